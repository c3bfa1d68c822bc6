// Expansion of the execute placeholders.
#include "Placeholders.h"

#include "core/Paths.h"
#include "platform/runner/CommandLine.h"

#include <array>

namespace execute {

namespace {

// Fills the current file's name and folder into a configured command. expandCommandLine splits the
// command first and then expands each argument in a single left-to-right pass over a table of
// eight names. The helper here cuts at the last dot: "a.tar.gz" gives "a.tar", a name without a
// dot stays whole.
QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

struct Placeholder {
    QLatin1String name;
    QString value;
};

}  // namespace

QString ExpandExecutePlaceholders(const QString& command, const QString& currentFileName) {
    const QString full = currentFileName;
    const QString shortFull = core::ShortPathOf(currentFileName);
    // In the order the replacements are documented; none is a part of another.
    const std::array<Placeholder, 8> table{{
        {QLatin1String("%FULLFILENAME_W%"), full},
        {QLatin1String("%FILENAME_W%"), core::fileNamePart(full)},
        {QLatin1String("%FILENAME_P_W%"), withoutExtension(core::fileNamePart(full))},
        {QLatin1String("%FILEPATH_W%"), core::folderOf(full)},
        {QLatin1String("%FULLFILENAME_D%"), shortFull},
        {QLatin1String("%FILENAME_D%"), core::fileNamePart(shortFull)},
        {QLatin1String("%FILENAME_P_D%"), withoutExtension(core::fileNamePart(shortFull))},
        {QLatin1String("%FILEPATH_D%"), core::folderOf(shortFull)},
    }};

    QString out;
    out.reserve(command.size());
    qsizetype i = 0;
    while (i < command.size()) {
        const qsizetype percent = command.indexOf(QLatin1Char('%'), i);
        if (percent < 0) break;
        out += QStringView(command).mid(i, percent - i);
        const Placeholder* hit = nullptr;
        for (const Placeholder& p : table)
            if (QStringView(command).mid(percent).startsWith(p.name)) hit = &p;
        if (hit) {
            // The scan resumes behind the placeholder, so an inserted file name that itself
            // contains "%FILENAME_W%" is not expanded again.
            out += hit->value;
            i = percent + hit->name.size();
        } else {
            // An unknown percent sign stays as text and only it is skipped: "%%FILENAME_W%" gives
            // "%Test it.php".
            out += QLatin1Char('%');
            i = percent + 1;
        }
    }
    out += QStringView(command).mid(i);
    return out;
}

QStringList expandCommandLine(const QString& command, const QString& currentFileName) {
    // Splitting comes before expanding, so "/home/ann/My Scripts/Test it.php" stays one argument
    // despite its blanks.
    QStringList args = platform::splitCommandLine(command);
    for (QString& a : args) a = ExpandExecutePlaceholders(a, currentFileName);
    return args;
}

}  // namespace execute
