// The text F5 inserts: the time and the date as the user's regional settings write them.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tools {

// The time of day in the long time format of the regional settings, without
// a time zone, one blank, and the date in the short date format; for German
// settings "14:05:09 14.12.2026". The formats are the C library's for
// localeName (LC_TIME and LC_CTYPE from the environment when it is empty);
// a locale the system does not have falls back to Qt's data for its name.
QString TimeDateText(const QDateTime& when, const QByteArray& localeName = QByteArray());

}  // namespace tools
