#pragma once

#include <QString>
#include <exception>

// What the user is told of an error that no handler caught and that reached
// the event loop: what it was, that the action it broke off did not finish,
// and that what was saved before is kept (the library commits whole changes
// only).
QString UnhandledErrorMessage(const std::exception_ptr& error);
