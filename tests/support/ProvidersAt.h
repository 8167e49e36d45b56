#pragma once

#include <QUrl>
#include <QtGlobal>

// The environment's addresses point the program's look-ups at a test's own
// server for the test's length.
class ProvidersAt
{
public:
    explicit ProvidersAt(const QUrl& address)
    {
        for (const char* variable : Variables)
            qputenv(variable, address.toString().toUtf8());
    }
    ~ProvidersAt()
    {
        for (const char* variable : Variables)
            qunsetenv(variable);
    }
    ProvidersAt(const ProvidersAt&) = delete;
    ProvidersAt& operator=(const ProvidersAt&) = delete;

private:
    static constexpr const char* Variables[] = {"TOMEKEEP_OPENLIBRARY_URL", "TOMEKEEP_OPENLIBRARY_COVERS_URL",
                                                "TOMEKEEP_GOOGLE_BOOKS_URL"};
};
