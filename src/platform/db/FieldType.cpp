#include "platform/db/FieldType.h"
