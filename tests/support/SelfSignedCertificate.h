#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A throwaway certificate for 127.0.0.1 and its key, made anew by openssl
// for the test that asks: trusted only where the test says so.
struct SelfSignedCertificate
{
    QSslCertificate Certificate;
    QSslKey Key;

    // Throws std::runtime_error when openssl cannot make one.
    static SelfSignedCertificate ForLocalHost();
};
