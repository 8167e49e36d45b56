/*
 * Turns a captured exception into the text shown to the user, by rethrowing it and catching it by
 * type.
 */
#include "app/UnhandledError.h"

#include "platform/db/DatabaseException.h"

#include <new>

namespace {

QString Cause(const std::exception_ptr& error)
{
    try {
        // The pointer must not be null. Handlers run from specific to general: bad_alloc is itself
        // a std::exception and would otherwise show its what() text.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There was not enough memory.");
    } catch (const DatabaseException& failure) {
        return failure.Message();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

} // namespace

QString UnhandledErrorMessage(const std::exception_ptr& error)
{
    return QStringLiteral("Tomekeep could not finish what it was doing.\n\n%1\n\nEverything saved before is kept.")
        .arg(Cause(error));
}
