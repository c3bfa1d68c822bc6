// The texts of recovery in both languages.
#include "RecoveryTexts.h"

namespace recovery {

namespace {

const RecoveryTexts kGerman{
    QStringLiteral("Quillmark wurde beendet, bevor diese Änderungen gespeichert waren:\n\n%1\n"
                   "Letzte Änderung: %2\nGröße: %3\n\nDen Text wiederherstellen?\n\n"
                   "Nein: Die Wiederherstellungsdaten werden verworfen.\n"
                   "Später: Beim nächsten Start wird wieder gefragt."),
    QStringLiteral("Später"),
    QStringLiteral("neues Dokument"),
    QStringLiteral("Die ungespeicherten Änderungen an %1 endgültig verwerfen?"),
    QStringLiteral("Die Wiederherstellungsdaten können nicht nach %1 geschrieben werden (%2).\n\n"
                   "Sie können weiterarbeiten, aber ungespeicherte Änderungen überstehen keinen Absturz."),
    QStringLiteral("Beschädigte oder fremde Dateien im Wiederherstellungsordner wurden beiseitegelegt:\n\n%1"),
    QStringLiteral("Nicht verschoben werden konnten:"),
    QStringLiteral("Die Wiederherstellungsdaten %1 können nicht gelesen werden (%2)."),
    QStringLiteral("dd.MM.yyyy HH:mm:ss"),
    QStringLiteral("%1 Bytes"),
};

const RecoveryTexts kEnglish{
    QStringLiteral("Quillmark ended before these changes were saved:\n\n%1\n"
                   "Last change: %2\nSize: %3\n\nRecover the text?\n\n"
                   "No: the recovery data is discarded.\n"
                   "Later: you are asked again at the next start."),
    QStringLiteral("Later"),
    QStringLiteral("new document"),
    QStringLiteral("Discard the unsaved changes to %1 for good?"),
    QStringLiteral("Recovery data cannot be written to %1 (%2).\n\n"
                   "You can go on editing, but unsaved changes will not survive a crash."),
    QStringLiteral("Damaged or foreign files in the recovery folder were set aside:\n\n%1"),
    QStringLiteral("Could not be moved:"),
    QStringLiteral("The recovery data %1 cannot be read (%2)."),
    QStringLiteral("yyyy-MM-dd HH:mm:ss"),
    QStringLiteral("%1 bytes"),
};

}  // namespace

const RecoveryTexts& recoveryTexts(core::Language language) {
    static const core::PerLanguage<RecoveryTexts> table{{kGerman, kEnglish}};
    return core::textsIn(table, language);
}

}  // namespace recovery
