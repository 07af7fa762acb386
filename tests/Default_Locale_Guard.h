#pragma once

#include <QLocale>

// Qt's default locale is process-wide, so a test that changes it would pass its locale on to
// every later test of the program. The guard brings back the default it found when it goes out
// of scope, on every way out of the test (a failed ASSERT returns early); until then the given
// locale is the default.
class Default_Locale_Guard {
public:
    explicit Default_Locale_Guard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~Default_Locale_Guard() { QLocale::setDefault(m_saved); }
    Default_Locale_Guard(const Default_Locale_Guard&) = delete;
    Default_Locale_Guard& operator=(const Default_Locale_Guard&) = delete;

private:
    const QLocale m_saved; // QLocale() is the default in force
};
