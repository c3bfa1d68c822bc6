// The German and English texts of the execute commands.
#include "ExecuteTexts.h"

namespace execute {

// Holds the wording of the execute commands and their dialog in one table, German entry first,
// English second, and hands out the entry of the language asked for. The strings are matched to
// the fields of ExecuteTexts by position alone. A new field therefore needs its string at the same
// place in both entries: two swapped strings still compile and simply show the wrong message, and
// one left out moves those after it up a field. Callers fill in the markers themselves, so both
// translations of a text must carry the same ones.
const ExecuteTexts& executeTexts(core::Language language) {
    // Built at the first call and kept until the program ends, so later calls create no strings.
    // Two marker styles occur: writeError has %s for core::formatS, the others use numbered
    // markers, which a translation may place in another order. With 10000 and 250, the English
    // droppedLines reads "Only the last 10000 lines of output are kept; 250 earlier lines were
    // dropped."
    static const core::PerLanguage<ExecuteTexts> table{{
        {
            QStringLiteral("nach %s kann nicht geschrieben werden"),
            QStringLiteral("Nur die letzten %1 Zeilen der Ausgabe werden behalten; %2 frühere Zeilen wurden verworfen."),
            QStringLiteral("Die Ausgabe wurde nur in den ersten %1 Sekunden gesammelt; das Programm läuft ungesehen "
                           "weiter."),
            QStringLiteral("Die Ausgabe wurde nur in den ersten %1 Sekunden gesammelt; danach wurde das Programm "
                           "beendet."),
            QStringLiteral("Das Programm wurde beendet."),
            QStringLiteral("Das Programm endete mit dem Status %1."),
            QStringLiteral("Das Programm wurde durch das Signal %1 (%2) beendet."),
            QStringLiteral("Programm beenden"),
            QStringLiteral("Der Befehl nennt kein Programm."),
            QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden: Es wurde nicht gefunden."),
            QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden: Es ist nicht ausführbar."),
            QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden: Der Ordner \"%2\" kann nicht betreten "
                           "werden."),
            QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden: %2"),
            QStringLiteral("Einstellungen für"),
            QStringLiteral("Befehl:"),
            QStringLiteral("Konstanten:"),
            QStringLiteral("Vor dem Ausführen Datei speichern"),
            QStringLiteral("Der Befehl für \"%1\" in %2 enthält ein Null-Byte; ein Programm kann es nicht "
                           "erhalten, daher wird nichts ausgeführt."),
            QStringLiteral("Ohne Highlighter ist kein Befehl zum Ausführen eingestellt."),
        },
        {
            QStringLiteral("Unable to write to %s"),
            QStringLiteral("Only the last %1 lines of output are kept; %2 earlier lines were dropped."),
            QStringLiteral("Output was collected for the first %1 seconds only; the program goes on running unseen."),
            QStringLiteral("Output was collected for the first %1 seconds only; the program was stopped afterwards."),
            QStringLiteral("The program was stopped."),
            QStringLiteral("The program ended with status %1."),
            QStringLiteral("The program was ended by signal %1 (%2)."),
            QStringLiteral("Stop program"),
            QStringLiteral("The command names no program."),
            QStringLiteral("The program \"%1\" cannot be started: it was not found."),
            QStringLiteral("The program \"%1\" cannot be started: it is not executable."),
            QStringLiteral("The program \"%1\" cannot be started: the folder \"%2\" cannot be entered."),
            QStringLiteral("The program \"%1\" cannot be started: %2"),
            QStringLiteral("Config's for"),
            QStringLiteral("Command:"),
            QStringLiteral("Constant's:"),
            QStringLiteral("Save file before executing"),
            QStringLiteral("The command for \"%1\" in %2 contains a zero byte, which no program can be given, "
                           "so nothing is run."),
            QStringLiteral("No command to execute is set for a document without a highlighter."),
        },
    }};
    // The reference handed out must point into the static table, never into a local copy, since
    // callers go on using it after the return.
    return core::textsIn(table, language);
}

}  // namespace execute
