// Time and date in the user's regional formats.
#include "TimeDateText.h"

#include <QLocale>

#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace tools {

namespace {

// The long time format may name the time zone; the inserted text never does.
QByteArray withoutZone(const char* format) {
    QByteArray f(format);
    for (const char* code : {"%Z", "%z"}) {
        qsizetype at;
        while ((at = f.indexOf(code)) >= 0) {
            // Blanks before the code go with it: "%I:%M %p %Z" becomes "%I:%M %p". Only when the
            // code leads the format are the blanks after it taken instead, so "%Z %T" becomes
            // "%T". Each pass shortens the text, so the loop ends.
            qsizetype from = at, to = at + 2;
            while (from > 0 && f[from - 1] == ' ') --from;
            if (from == 0) while (to < f.size() && f[to] == ' ') ++to;
            f.remove(from, to - from);
        }
    }
    return f.trimmed();
}

QString formatted(const QByteArray& format, const std::tm& tm, locale_t loc) {
    char buffer[256];
    // The result is 0 when the text does not fit, and the buffer is then undefined; taking just n
    // bytes gives an empty text.
    const std::size_t n = strftime_l(buffer, sizeof buffer, format.constData(), &tm, loc);
    const QByteArray bytes(buffer, qsizetype(n));
    return QByteArray(nl_langinfo_l(CODESET, loc)) == "UTF-8" ? QString::fromUtf8(bytes) : QString::fromLocal8Bit(bytes);
}

// Qt's long time format names the zone with "t" letters outside quotes.
QString qtTimeFormatWithoutZone(const QString& format) {
    // A doubled quote flips the state twice and so leaves it as it was. "HH:mm:ss t" becomes
    // "HH:mm:ss" after trimming.
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.trimmed();
}

}  // namespace

QString TimeDateText(const QDateTime& when, const QByteArray& localeName) {
    const QDate d = when.date();
    const QTime t = when.time();
    // LC_CTYPE is needed besides LC_TIME because formatted asks this locale for its character
    // encoding.
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, localeName.constData(), locale_t(nullptr));
    if (!loc) {
        const QLocale ql = localeName.isEmpty() ? QLocale::system() : QLocale(QString::fromLatin1(localeName));
        return ql.toString(t, qtTimeFormatWithoutZone(ql.timeFormat(QLocale::LongFormat))) + QLatin1Char(' ') +
               ql.toString(d, QLocale::ShortFormat);
    }
    std::tm tm{};
    tm.tm_sec = t.second();
    tm.tm_min = t.minute();
    tm.tm_hour = t.hour();
    tm.tm_mday = d.day();
    // C counts months from 0, years from 1900 and weekdays from Sunday as 0, where Qt has Sunday
    // as 7. Monday 14 December 2026 gives month 11, year 126, weekday 1 and day of the year 347.
    tm.tm_mon = d.month() - 1;
    tm.tm_year = d.year() - 1900;
    tm.tm_wday = d.dayOfWeek() % 7;
    tm.tm_yday = d.dayOfYear() - 1;
    tm.tm_isdst = -1;
    const QString text = formatted(withoutZone(nl_langinfo_l(T_FMT, loc)), tm, loc) + QLatin1Char(' ') +
                         formatted(QByteArray(nl_langinfo_l(D_FMT, loc)), tm, loc);
    // Only after both formats are used, since nl_langinfo_l's strings belong to the locale.
    freelocale(loc);
    return text;
}

}  // namespace tools
