#include "platform/db/Database.h"

#include "platform/db/DatabaseException.h"

bool Database::TryConnect()
{
    try {
        Connect();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}
