#pragma once

#include "platform/ui/Services.h"

// Asks for a file to save through the services in force. A request with a
// Name opens in the folder that dialog last saved to, remembered in the
// program's settings; the request's InitialFolder serves the first time and
// when that folder is gone. Answers the chosen path, or empty when the user
// cancelled (and then remembers nothing).
QString AskForSaveFile(SaveFileRequest request);
