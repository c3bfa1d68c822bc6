// The date and time texts a print shows, formatted once per print.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace printing {

struct PrintMoment {
    QString date;  // the locale's short date format
    QString time;  // the locale's long time format, without a time zone
};

PrintMoment formatPrintMoment(const QDateTime& moment, const QLocale& locale = QLocale::system());

}  // namespace printing
