#pragma once

#include <QLocale>

// Sets the default locale for one test and restores the previous one after,
// so that separators and symbols are known.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous_;
};

inline QLocale UnitedStates()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QLocale Germany()
{
    return QLocale(QLocale::German, QLocale::Germany);
}
