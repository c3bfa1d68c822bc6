// Formats the moment of a print in the user's locale.
#include "PrintMoment.h"

namespace printing {

namespace {

// Takes the time-zone field ("t") out of a time format, with the blanks
// that set it apart; quoted text stays.
QString withoutZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!out.isEmpty() && out.back() == QLatin1Char(' ')) out.chop(1);
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t')) ++i;
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

}  // namespace

PrintMoment formatPrintMoment(const QDateTime& moment, const QLocale& locale) {
    return {locale.toString(moment.date(), QLocale::ShortFormat),
            locale.toString(moment.time(), withoutZone(locale.timeFormat(QLocale::LongFormat)))};
}

}  // namespace printing
