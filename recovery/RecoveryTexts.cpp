// The texts of recovery in both languages.
#include "RecoveryTexts.h"

namespace recovery {

namespace {

// The strings are matched to the fields of RecoveryTexts by position alone. All fields are
// QString, so two swapped entries still compile and show the wrong text, and one left out shifts
// those after it. A new field needs its entry at the same place in both tables. Button names
// quoted inside a question, such as Später and Auswählen, must agree with the button entries
// further down.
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
    QStringLiteral("nicht genug Arbeitsspeicher"),
    QStringLiteral("Der Wiederherstellungsordner %1 wird nicht benutzt: %2\n\n"
                   "Sie können weiterarbeiten, aber ungespeicherte Änderungen überstehen in dieser Sitzung keinen "
                   "Absturz. Dateien im Ordner werden nicht angerührt."),
    QStringLiteral("Er gehört einem anderen Benutzer (Benutzernummer %1)."),
    QStringLiteral("Andere Benutzer dürfen in ihn schreiben (Rechte %1)."),
    QStringLiteral("Er ist ein symbolischer Verweis."),
    QStringLiteral("Quillmark wurde beendet, bevor Änderungen an %1 Texten gespeichert waren:\n\n%2\n\n"
                   "Alle wiederherstellen?\n\n"
                   "Auswählen: Sie wählen aus, welche wiederhergestellt oder verworfen werden.\n"
                   "Später: Beim nächsten Start wird wieder gefragt."),
    QStringLiteral("%1 (%2, %3)"),
    QStringLiteral("… und %1 weitere"),
    QStringLiteral("Alle wiederherstellen"),
    QStringLiteral("Auswählen …"),
    QStringLiteral("Ungespeicherte Änderungen dieser Texte sind noch vorhanden. "
                   "Markieren Sie die Texte, die wiederhergestellt oder verworfen werden sollen; "
                   "die übrigen werden beim nächsten Start wieder angeboten."),
    QStringLiteral("Markierte wiederherstellen"),
    QStringLiteral("Markierte verwerfen"),
    QStringLiteral("Die ungespeicherten Änderungen an %1 Texten endgültig verwerfen?"),
};

// Same order and same placeholders as the German table, since callers fill either one with the
// same arguments. A sentence may place %1 and %2 elsewhere but must keep their meaning. As %1 can
// be a path that itself contains %2, values put in by separate arg() calls could be replaced a
// second time; one arg() call with all values avoids that. In the time format MM is the month and
// mm the minutes, so their case matters.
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
    QStringLiteral("not enough memory"),
    QStringLiteral("The recovery folder %1 is not used: %2\n\n"
                   "You can go on editing, but unsaved changes will not survive a crash in this session. "
                   "Files in the folder are left untouched."),
    QStringLiteral("It belongs to another user (user id %1)."),
    QStringLiteral("Other users may write into it (permissions %1)."),
    QStringLiteral("It is a symbolic link."),
    QStringLiteral("Quillmark ended before changes to %1 texts were saved:\n\n%2\n\n"
                   "Recover all of them?\n\n"
                   "Choose: you pick which are recovered or discarded.\n"
                   "Later: you are asked again at the next start."),
    QStringLiteral("%1 (%2, %3)"),
    QStringLiteral("… and %1 more"),
    QStringLiteral("Recover All"),
    QStringLiteral("Choose …"),
    QStringLiteral("Unsaved changes to these texts are still there. Check the texts to recover or to discard; "
                   "the others are offered again at the next start."),
    QStringLiteral("Recover Checked"),
    QStringLiteral("Discard Checked"),
    QStringLiteral("Discard the unsaved changes to %1 texts for good?"),
};

}  // namespace

// The reference stays valid until the program ends its statics, so callers may keep it without
// copying the texts.
const RecoveryTexts& recoveryTexts(core::Language language) {
    // Built at the first call from the two tables above, German first; this order has to agree
    // with the one core::textsIn uses for a language. The first call should come after this file's
    // constants are set up, so not from the initialiser of a global in another file. Being static
    // also keeps the table alive for the reference returned.
    static const core::PerLanguage<RecoveryTexts> table{{kGerman, kEnglish}};
    return core::textsIn(table, language);
}

}  // namespace recovery
