// The German and English texts of the execute commands.
#include "ExecuteTexts.h"

namespace execute {

const ExecuteTexts& executeTexts(const QString& languageCode) {
    static const ExecuteTexts german{
        QStringLiteral("nach %s kann nicht geschrieben werden"),
        QStringLiteral("Nur die letzten %1 Zeilen der Ausgabe werden behalten; %2 frühere Zeilen wurden verworfen."),
        QStringLiteral("Die Ausgabe wurde nur in den ersten %1 Sekunden gesammelt; das Programm läuft ungesehen "
                       "weiter."),
        QStringLiteral("Die Ausgabe wurde nur in den ersten %1 Sekunden gesammelt; danach wurde das Programm "
                       "beendet."),
        QStringLiteral("Das Programm wurde beendet."),
        QStringLiteral("Programm beenden"),
    };
    static const ExecuteTexts english{
        QStringLiteral("Unable to write to %s"),
        QStringLiteral("Only the last %1 lines of output are kept; %2 earlier lines were dropped."),
        QStringLiteral("Output was collected for the first %1 seconds only; the program goes on running unseen."),
        QStringLiteral("Output was collected for the first %1 seconds only; the program was stopped afterwards."),
        QStringLiteral("The program was stopped."),
        QStringLiteral("Stop program"),
    };
    return languageCode == QLatin1String("US") ? english : german;
}

}  // namespace execute
