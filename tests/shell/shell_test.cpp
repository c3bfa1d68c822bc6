// File-manager entry: formats checked with the desktop's own parsers, registration, removal, failures.
#include "DesktopTools.h"
#include "TempDir.h"
#include "shell/ActionFormats.h"
#include "shell/FileManagerActions.h"
#include "shell/ProgramPath.h"
#include "shell/ShellExtensions.h"
#include "platform/textfile/TextFile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using shell::FileManagerActions;

namespace {

// A file that cannot be opened gives "<missing>" rather than empty bytes, so an absent file and an
// existing empty one never compare as equal.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns the first such line whole, with the key still on it, because launchWithGio pastes it
// unchanged into an entry of its own. Empty when the file has no Exec line.
QString execLine(const QByteArray& file) {
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith("Exec=")) return QString::fromUtf8(line);
    return {};
}

// The '=' belongs to the prefix that is searched for, so asking for "Name" does not match
// "Name[C]=...". The first match counts, whatever group it stands in, and the value stays raw:
// escapes are not undone and a closing ';' is kept, which is why the expected lists below end in
// one.
QString keyValue(const QByteArray& file, const char* key) {
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith(QByteArray(key) + '=')) return QString::fromUtf8(line.mid(qstrlen(key) + 1));
    return {};
}

// Every file below root with its bytes and permission bits.
QMap<QString, QByteArray> snapshot(const QString& root, bool withMimeCache = true) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The root has no trailing slash, so the keys begin with one, as in "/.local/share". The
        // filter below and the expected keys in the tests rely on that form.
        const QString rel = path.mid(root.size());
        // Leaves out what update-mime-database generates below mime/ but keeps packages/, where
        // the sources lie. The folder "/.local/share/mime" itself stays in the snapshot, since the
        // prefix ends in a slash that its key lacks.
        if (!withMimeCache && rel.startsWith(QLatin1String("/.local/share/mime/")) &&
            !rel.startsWith(QLatin1String("/.local/share/mime/packages")))
            continue;
        const QFileInfo fi(path);
        // Folders are recorded too, so a leftover empty folder counts as a difference, and so does
        // a changed permission bit. Times and inodes are not recorded: a rewrite with the same
        // bytes is invisible here.
        files[rel] = QByteArray::number(int(fi.permissions()), 8) + ' ' + (fi.isDir() ? QByteArray("<dir>") : readAll(path));
    }
    return files;
}

// What differs between two snapshots, one path a line.
std::vector<std::string> differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    // Lost and changed paths come first and new ones after them, each group in path order because
    // QMap is sorted. An empty result means that both snapshots are equal.
    std::vector<std::string> out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key())) out.push_back("gone: " + it.key().toStdString());
        else if (b[it.key()] != it.value()) out.push_back("changed: " + it.key().toStdString());
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) out.push_back("new: " + it.key().toStdString());
    return out;
}

// Gives each test a home below its own temporary folder. Programs and documents are put beside
// home/, not in it, so snapshot(home()) sees only what registration, the tools or the test put
// into the home. data() must stay the folder that homeEnvironment sets as XDG_DATA_HOME, or the
// tools would look elsewhere than FileManagerActions writes.
struct ScratchHome : ::testing::Test {
    TempDir dir;
    QString home() const { return dir.path(QStringLiteral("home")); }
    QString data() const { return home() + QStringLiteral("/.local/share"); }
    QProcessEnvironment env() const { return homeEnvironment(home()); }
    void SetUp() override { QDir().mkpath(home()); }
    FileManagerActions actions(const QString& program) { return FileManagerActions(program, data()); }
};

}  // namespace

// ---- the formats, parsed the way each desktop parses them ---------------------

// Program paths that a naive command line would break, and a file name to match.
const char* const kAwkwardFolders[] = {
    "plain",
    "with blanks/and more",
    "it's \"quoted\"",
    "$HOME and `date` ${x}",
    "100% %f %F %U %% %",
    "back\\slash \\\\ \\n \\\"",
    "all of it 'a' \"b\" $c %d \\e",
};
// The literal %f and %F check that a file name put in for a placeholder is not expanded a second
// time. The name holds no slash, as it has to be a single path component.
const QString kAwkwardFile = QStringLiteral("a b 'c' \"d\" $e %f %F \\g `h`.txt");

// Runs one generated format for each awkward program folder. The program is a recorder that writes
// one argument a line, so an output of exactly the file's path and a newline proves that the right
// program ran with one unsplit argument: a name cut at its blanks would give several lines.
struct FormatCase : ScratchHome, ::testing::WithParamInterface<const char*> {
    QString program, file, out;
    void SetUp() override {
        ScratchHome::SetUp();
        program = dir.path(QString::fromUtf8(GetParam())) + QStringLiteral("/quillmark");
        writeRecorder(program);
        // GLib's loader looks for the program before it undoes "%%": give it
        // something to find there, which would write "decoy" if started.
        if (program.contains(QLatin1Char('%'))) {
            // replace() changes this copy in place and returns it, so program keeps its single
            // percent signs. A folder "100% %f" gets its decoy in "100%% %%f". If the decoy ran,
            // the output would be "decoy" and the comparison with the file's path would fail.
            QString unexpanded = program;
            writeExecutable(unexpanded.replace(QLatin1Char('%'), QStringLiteral("%%")),
                            "#!/bin/sh\necho decoy > \"$QM_OUT\"\n");
        }
        QDir().mkpath(dir.path(QStringLiteral("docs")));
        file = dir.path(QStringLiteral("docs/")) + kAwkwardFile;
        // Creates the document empty. The temporary QFile closes it at the end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        out = dir.path(QStringLiteral("out.txt"));
    }
    QProcessEnvironment recorderEnv() const {
        QProcessEnvironment e = env();
        // The output path travels in the environment because the arguments are what is being
        // tested and must hold nothing else.
        e.insert(QStringLiteral("QM_OUT"), out);
        return e;
    }
    shell::ActionEntry entry() const { return {shell::kShellVerb, program, shell::shellExtensions()}; }
    // Starts an Exec line through GLib's desktop-entry launcher.
    QString launchWithGio(const QString& exec) {
        // The probe entry holds nothing but the required keys and the line under test, so a
        // failure comes from the quoting of that line and not from the other keys of the format.
        const QString desktop = dir.path(QStringLiteral("probe.desktop"));
        QFile f(desktop);
        f.open(QIODevice::WriteOnly);
        // The line goes in exactly as generated, with its key and its escapes. GLib has to undo
        // the key-file escapes, the quoting and the %-codes in turn.
        f.write("[Desktop Entry]\nType=Application\nName=probe\n" + exec.toUtf8() + '\n');
        f.close();
        const ToolRun r = runTool(requireTool("gio"), {QStringLiteral("launch"), desktop, file}, recorderEnv());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // gio only has to start the program, so its exit does not mean that the output exists yet.
        // The recorder writes to a ".part" file and renames it, so once the file is there it is
        // complete.
        return waitForFile(out);
    }
};

TEST_P(FormatCase, KdeServiceMenuStartsTheProgramWithTheFileAsOneArgument) {
    const QByteArray menu = shell::kdeServiceMenu(entry());
    EXPECT_EQ(launchWithGio(execLine(menu)), file + QLatin1Char('\n'));
}

TEST_P(FormatCase, NemoActionStartsTheProgramWithTheFileAsOneArgument) {
    // Nemo reads Exec with GLib's key-file reader, expands its %-codes and
    // splits the line with g_shell_parse_argv: the same steps as GLib's launcher.
    const QByteArray action = shell::nemoAction(entry());
    EXPECT_EQ(launchWithGio(execLine(action)), file + QLatin1Char('\n'));
}

TEST_P(FormatCase, FileManagerActionRunsThroughCajasActionEngine) {
    // The engine looks for actions in this folder below the data home, and the file's base name,
    // "probe", is the id that is passed with -i.
    QDir().mkpath(data() + QStringLiteral("/file-manager/actions"));
    QFile f(data() + QStringLiteral("/file-manager/actions/probe.desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(shell::fileManagerAction(entry()));
    f.close();
    // The target is given as a fully encoded URL, so a "%f" in the file's name travels as "%25f"
    // and is not mistaken for an escape when the engine decodes it.
    const ToolRun r = runTool(requireTool("caja-actions-run"),
                              {QStringLiteral("-i"), QStringLiteral("probe"), QStringLiteral("-t"),
                               QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)},
                              recorderEnv());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(waitForFile(out), file + QLatin1Char('\n')) << r.out.toStdString() << r.err.toStdString();
}

TEST_P(FormatCase, NautilusScriptStartsTheProgramWithTheAbsolutePath) {
    // The script gets a bare file name and the docs folder as its working directory, yet the
    // recorder must see the absolute path. So the script itself has to join the two, and still
    // keep blanks and quotes intact.
    const QString script = dir.path(QStringLiteral("script"));
    writeExecutable(script, shell::nautilusScript(entry()));
    // Nautilus runs scripts in the folder shown, with the names chosen there.
    runTool(script, {QFileInfo(file).fileName()}, recorderEnv(), QFileInfo(file).path());
    EXPECT_EQ(waitForFile(out), file + QLatin1Char('\n'));
}

// Seven folders and four parameterised tests make 28 cases. A new folder in the list is run
// through all the formats without further changes.
INSTANTIATE_TEST_SUITE_P(AwkwardPaths, FormatCase, ::testing::ValuesIn(kAwkwardFolders));

TEST_F(ScratchHome, DesktopFileValidateFindsNothingButEachFormatsOwnKeys) {
    // Nothing is created at this path, since the validator is only given the text. The quotes, the
    // dollar, the percent and the backslash are there to bring the escaping into what it reads.
    const QString program = dir.path(QStringLiteral("it's \"a\" $b %c \\d/quillmark"));
    const shell::ActionEntry entry{shell::kShellVerb, program, shell::shellExtensions()};
    // The validator knows only the standard entry types; what it says of the
    // keys each file manager adds to the format is expected, anything else is not.
    const struct {
        // The expected texts are fragments to be found in a line, since each message also carries
        // the path and other wording. They are allowed, not required: a message that does not
        // appear is no failure.
        QByteArray bytes;
        QStringList expected;
    } files[] = {
        {shell::kdeServiceMenu(entry),
         {QStringLiteral("key \"MimeType\" is present in group \"Desktop Entry\", but the type is \"Service\""),
          QStringLiteral("key \"Actions\" is present in group \"Desktop Entry\", but the type is \"Service\"")}},
        {shell::fileManagerAction(entry),
         {QStringLiteral("value \"Action\" for key \"Type\" in group \"Desktop Entry\" is not a registered type"),
          QStringLiteral("file contains key \"Tooltip\" in group \"Desktop Entry\", but keys extending"),
          QStringLiteral("file contains key \"Profiles\" in group \"Desktop Entry\", but keys extending")}},
    };
    for (const auto& f : files) {
        const QString path = dir.write(QStringLiteral("check.desktop"), f.bytes);
        // The lines decide, not the exit code, because some of the findings are expected for these
        // formats.
        const ToolRun r = runTool(requireTool("desktop-file-validate"), {path}, env());
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const bool known = std::any_of(f.expected.begin(), f.expected.end(),
                                           [&](const QString& e) { return line.contains(e); });
            EXPECT_TRUE(known) << line.toStdString();
        }
    }
}

TEST(ShellFormats, MatchingCoversTheExtensionsInOrder) {
    const shell::ActionEntry entry{shell::kShellVerb, QStringLiteral("/q"), shell::shellExtensions()};
    // The number is fixed on purpose: adding or dropping an extension has to be repeated here.
    // ASSERT stops the test, as the comparisons below would only repeat the mismatch.
    ASSERT_EQ(shell::shellExtensions().size(), 32);
    EXPECT_EQ(keyValue(shell::nemoAction(entry), "Extensions"), shell::shellExtensions().join(QLatin1Char(';')) + ';');
    // The patterns are lower case and Matchcase is false, so "*.pas" also takes a file such as
    // Unit1.PAS.
    EXPECT_TRUE(keyValue(shell::fileManagerAction(entry), "Basenames").startsWith(QStringLiteral("*.java;*.ini;*.vbs;")));
    EXPECT_EQ(keyValue(shell::fileManagerAction(entry), "Matchcase"), QStringLiteral("false"));
    QStringList kdeTypes = keyValue(shell::kdeServiceMenu(entry), "MimeType").split(';', Qt::SkipEmptyParts);
    // Several extensions can share a type, as bat and cmd share application/x-bat. So the list
    // must cover each extension and still name no type twice: removeDuplicates returns how many it
    // took out.
    for (const QString& ext : shell::shellExtensions()) EXPECT_TRUE(kdeTypes.contains(shell::extensionType(ext).mimeType)) << ext.toStdString();
    EXPECT_EQ(kdeTypes.removeDuplicates(), 0);
}

// The installed menu entry offers the editor for the same files as the file-manager entry.
TEST(ShellFormats, TheDesktopEntryListsTheTypesOfTheExtensions) {
    // The macro holds the path of the entry that is checked. The comparison is of whole strings,
    // so the order of the types counts as well as the set, and a new extension usually means
    // editing that entry too.
    QFile desktopEntry(QStringLiteral(QUILLMARK_DESKTOP_ENTRY));
    ASSERT_TRUE(desktopEntry.open(QIODevice::ReadOnly)) << QUILLMARK_DESKTOP_ENTRY;
    EXPECT_EQ(keyValue(desktopEntry.readAll(), "MimeType"),
              shell::mimeTypesOf(shell::shellExtensions()).join(QLatin1Char(';')) + QLatin1Char(';'));
}

// ---- registration in a home, checked with the desktop's tools -----------------

TEST_F(ScratchHome, RegistrationGivesTheTypesTheDesktopLacksAndChangesNoDefault) {
    const QString xdgMime = requireTool("xdg-mime");
    // A default the user chose, which must survive.
    QDir().mkpath(data() + QStringLiteral("/applications"));
    // The entry claims both types but is made the default for text/plain alone. So the test covers
    // an explicit default as well as a type for which the system picks a handler.
    dir.write(QStringLiteral("home/.local/share/applications/myeditor.desktop"),
              "[Desktop Entry]\nType=Application\nName=My editor\nExec=true %f\nMimeType=text/plain;text/html;\n");
    runTool(xdgMime, {QStringLiteral("default"), QStringLiteral("myeditor.desktop"), QStringLiteral("text/plain")}, env());
    // Asks xdg-mime afresh at each call, so the same question can be put before registration,
    // after it and after removal.
    auto defaults = [&] {
        QStringList d;
        for (const char* type : {"text/plain", "text/html"})
            d << runTool(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)}, env()).out.trimmed();
        return d;
    };
    const QStringList before = defaults();
    // Makes sure that the user's choice took effect. Otherwise the later comparisons could hold
    // without any default to protect.
    EXPECT_EQ(before.first(), QStringLiteral("myeditor.desktop"));

    FileManagerActions a = actions(dir.path(QStringLiteral("bin/quillmark")));
    a.RegisterShellVerbs();
    EXPECT_EQ(defaults(), before);

    // update-mime-database has built the cache; running it again finds nothing to complain of.
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("/mime/mime.cache")));
    // Run directly, so that its exit code and messages can be seen here. Empty error output shows
    // that the package written by registration is well formed.
    const ToolRun rebuild = runTool(requireTool("update-mime-database"), {data() + QStringLiteral("/mime")}, env());
    EXPECT_EQ(rebuild.exitCode, 0);
    EXPECT_EQ(rebuild.err.trimmed(), QString());

    const QString gio = requireTool("gio");
    // Pairs a file name with the type it must get. RUN.BAT checks that upper case matches, and
    // run.cmd that a second extension leads to the same type.
    const struct {
        const char* name;
        const char* type;
    } samples[] = {{"project.dpr", "text/x-pascal"}, {"page.phtml", "application/x-php"}, {"RUN.BAT", "application/x-bat"},
                   {"run.cmd", "application/x-bat"}, {"boot.asm", "text/x-asm"},         {"setup.ini", "text/x-ini"},
                   {"main.bas", "text/x-basic"},     {"notes.txt", "text/plain"}};
    QProcessEnvironment gnome = env();
    // homeEnvironment removes the desktop's name. With GNOME named, xdg-mime asks the desktop's
    // own tool, which goes by the MIME database, instead of its generic fallback.
    gnome.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    for (const auto& s : samples) {
        // The samples have the same plain text in them, so the differing types can only come from
        // their names.
        const QString path = dir.write(QStringLiteral("docs-") + QLatin1String(s.name), "some text\n");
        const ToolRun info = runTool(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), path}, env());
        EXPECT_THAT(info.out.toStdString(), ::testing::HasSubstr(std::string("standard::content-type: ") + s.type)) << s.name;
        const ToolRun query = runTool(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), path}, gnome);
        EXPECT_EQ(query.out.trimmed(), QLatin1String(s.type)) << s.name << " " << query.err.toStdString();
    }

    a.UnregisterShellVerbs();
    EXPECT_EQ(defaults(), before);
    // Looks at a sample that is still there. Its type must be gone, which shows that removal also
    // brought the MIME cache up to date and did not just delete the package.
    const ToolRun asm_ = runTool(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
                                       dir.path(QStringLiteral("docs-boot.asm"))}, env());
    EXPECT_THAT(asm_.out.toStdString(), ::testing::Not(::testing::HasSubstr("text/x-asm")));
}

TEST_F(ScratchHome, CajasActionEngineOffersTheEntryForTheExtensionsOnly) {
    const QString program = dir.path(QStringLiteral("bin/quillmark"));
    // The recorder takes the program's place before registration, so the registered entry starts
    // it and its output shows which file was handed over.
    writeRecorder(program);
    FileManagerActions a = actions(program);
    a.RegisterShellVerbs();
    QProcessEnvironment e = env();
    const QString out = dir.path(QStringLiteral("out.txt"));
    e.insert(QStringLiteral("QM_OUT"), out);
    // Position 1 in entryFiles is the action for this engine, and position 0 the KDE menu. The
    // order is relied on in several tests. The base name without its last suffix is the id the
    // engine knows.
    const QString id = QFileInfo(a.entryFiles(shell::kShellVerb)[1]).completeBaseName();
    const ToolRun listed = runTool(requireTool("caja-actions-print"), {QStringLiteral("-i"), id}, e);
    EXPECT_THAT(listed.out.toStdString(), ::testing::HasSubstr("Name[C]=Edit with Quillmark"));
    for (const char* name : {"Unit1.PAS", "index.html", "picture.png"}) {
        // Without this the output of the file before would still be there, and waitForFile would
        // return it at once.
        QFile::remove(out);
        const QString path = dir.write(QLatin1String(name), "x\n");
        const ToolRun r = runTool(requireTool("caja-actions-run"), {QStringLiteral("-i"), id, QStringLiteral("-t"), QUrl::fromLocalFile(path).toString()}, e);
        // The picture's extension is not registered, so the engine must find no profile for it and
        // start nothing. The other two names must reach the recorder, one of them in spite of its
        // upper case.
        if (QLatin1String(name) == QLatin1String("picture.png")) {
            EXPECT_THAT(r.out.toStdString() + r.err.toStdString(), ::testing::HasSubstr("No valid profile"));
            EXPECT_FALSE(QFile::exists(out));
        } else {
            EXPECT_EQ(waitForFile(out), path + QLatin1Char('\n'));
        }
    }
}

TEST_F(ScratchHome, RemovalLeavesAFreshHomeEmpty) {
    FileManagerActions a = actions(dir.path(QStringLiteral("bin/quillmark")));
    a.RegisterShellVerbs();
    for (const QString& f : a.entryFiles(shell::kShellVerb)) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    // Positions 0 and 3 must carry the execute permission; existing with the right bytes is not
    // enough for them.
    EXPECT_TRUE(QFileInfo(a.entryFiles(shell::kShellVerb)[0]).isExecutable());
    EXPECT_TRUE(QFileInfo(a.entryFiles(shell::kShellVerb)[3]).isExecutable());
    a.UnregisterShellVerbs();
    // The snapshot lists folders too, so this asks for more than deleted files: the folders that
    // registration made, up to .local, must be gone as well.
    EXPECT_THAT(snapshot(home()).keys(), ::testing::IsEmpty());
}

TEST_F(ScratchHome, RemovalLeavesAUsedHomeByteForByteAsBefore) {
    // A home with the folders already in use: a user's own MIME package, other
    // actions and scripts, an empty KDE menu folder.
    QDir().mkpath(data() + QStringLiteral("/mime/packages"));
    dir.write(QStringLiteral("home/.local/share/mime/packages/mine.xml"),
              "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "<mime-type type=\"text/x-mine\"><comment>Mine</comment><glob pattern=\"*.mine\"/></mime-type>\n</mime-info>\n");
    // Builds the cache for the user's own package first, so the home starts out as one in which
    // that type already works.
    ASSERT_EQ(runTool(requireTool("update-mime-database"), {data() + QStringLiteral("/mime")}, env()).exitCode, 0);
    QDir().mkpath(data() + QStringLiteral("/nemo/actions"));
    dir.write(QStringLiteral("home/.local/share/nemo/actions/other.nemo_action"), "[Nemo Action]\nName=Other\n");
    QDir().mkpath(data() + QStringLiteral("/nautilus/scripts"));
    dir.write(QStringLiteral("home/.local/share/nautilus/scripts/Other"), "#!/bin/sh\n");
    // Stays empty on purpose. Removal may not simply delete each empty folder it meets, only those
    // that registration made, so this one has to survive.
    QDir().mkpath(data() + QStringLiteral("/kio/servicemenus"));
    QDir().mkpath(home() + QStringLiteral("/.config"));
    dir.write(QStringLiteral("home/.config/mimeapps.list"), "[Default Applications]\ntext/plain=myeditor.desktop\n");
    const auto before = snapshot(home(), false);

    FileManagerActions a = actions(dir.path(QStringLiteral("bin/quillmark")));
    a.RegisterShellVerbs();
    // Shows that registration did change this home. If it wrote nothing, the comparison after
    // removal would hold trivially.
    EXPECT_THAT(differences(before, snapshot(home(), false)), ::testing::Not(::testing::IsEmpty()));
    a.UnregisterShellVerbs();
    // Apart from the cache update-mime-database rebuilds (it keeps empty
    // folders of media types it once had).
    EXPECT_THAT(differences(before, snapshot(home(), false)), ::testing::IsEmpty());
    // The cache is left out of the snapshots, so it is checked by its effect: the user's type must
    // still be recognised after the rebuild.
    const ToolRun mine = runTool(requireTool("gio"), {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
                                                      dir.write(QStringLiteral("x.mine"), "x\n")}, env());
    EXPECT_THAT(mine.out.toStdString(), ::testing::HasSubstr("text/x-mine"));
}

TEST_F(ScratchHome, AMovedProgramRewritesTheEntriesAndTheOlderVerbGoes) {
    FileManagerActions old = actions(dir.path(QStringLiteral("old place/quillmark")));
    // As if an older version had offered its entry under the German name.
    for (const QString& ext : {QStringLiteral("txt"), QStringLiteral("pas")})
        old.AddShellVerb(ext, shell::kLegacyShellVerb, old.programPath());
    old.RegisterShellVerbs();
    // Registering under the current verb also clears what stands under the older one, so a user
    // does not see two entries for the same program.
    for (const QString& f : old.entryFiles(shell::kLegacyShellVerb)) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    const QString kde = old.entryFiles(shell::kShellVerb)[0];
    EXPECT_THAT(readAll(kde).toStdString(), ::testing::HasSubstr("old place"));
    const auto first = snapshot(home());
    // The snapshot cannot tell an untouched file from one replaced by equal bytes, but a
    // replacement by renaming gives a new inode. So the inode is noted before the second
    // registration and compared after it.
    struct stat before {};
    ::stat(QFile::encodeName(kde).constData(), &before);
    // The same place again writes nothing new: not even the same bytes anew.
    old.RegisterShellVerbs();
    EXPECT_THAT(differences(first, snapshot(home())), ::testing::IsEmpty());
    struct stat after {};
    ::stat(QFile::encodeName(kde).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // Works on the same data folder with another program path, so both objects name the same entry
    // files. Registration must compare what is in them and not stop because they exist.
    FileManagerActions moved = actions(dir.path(QStringLiteral("new place/quillmark")));
    moved.RegisterShellVerbs();
    for (const QString& f : moved.entryFiles(shell::kShellVerb)) {
        EXPECT_THAT(readAll(f).toStdString(), ::testing::HasSubstr("new place")) << f.toStdString();
        EXPECT_THAT(readAll(f).toStdString(), ::testing::Not(::testing::HasSubstr("old place"))) << f.toStdString();
    }
    // The object for the new place removes everything, including what the old one first created.
    // Ownership therefore follows the home and not the object that registered.
    moved.UnregisterShellVerbs();
    EXPECT_THAT(snapshot(home()).keys(), ::testing::IsEmpty());
}

TEST_F(ScratchHome, ARefusedWriteStopsAtThatExtensionAndRemovalStillCleansUp) {
    // A file where Nemo's folder should be: no one, not even root, can write there.
    QDir().mkpath(data());
    // With a plain file named nemo, the folder nemo/actions cannot be made. A permission bit would
    // not do for this, as root ignores it.
    dir.write(QStringLiteral("home/.local/share/nemo"), "in the way\n");
    FileManagerActions a = actions(dir.path(QStringLiteral("bin/quillmark")));
    try {
        a.RegisterShellVerbs();
        // Reached only if no exception came. FAIL leaves the test, so the checks below run on a
        // home in which registration did stop halfway.
        FAIL() << "no error";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(e.kind(), platform::FileError::Kind::Create);
        EXPECT_EQ(e.path(), data() + QStringLiteral("/nemo/actions"));
    }
    // The first extension got as far as the formats before Nemo's.
    const QByteArray kde = readAll(a.entryFiles(shell::kShellVerb)[0]);
    // One type and one pattern show that registration goes extension by extension through the
    // formats. Had it finished one format before the next, these two files would list all the
    // extensions.
    EXPECT_EQ(keyValue(kde, "MimeType"), QStringLiteral("text/x-java;"));
    EXPECT_EQ(keyValue(readAll(a.entryFiles(shell::kShellVerb)[1]), "Basenames"), QStringLiteral("*.java;"));
    // The obstacle is the test's own and has to go first, so that the final snapshot shows only
    // what removal left behind.
    QFile::remove(data() + QStringLiteral("/nemo"));
    a.UnregisterShellVerbs();
    // Both folders existed before registration, so removal must keep them, unlike in a fresh home
    // where they go too. The keys come sorted, so the list can be compared in order.
    EXPECT_EQ(snapshot(home()).keys(), QStringList({QStringLiteral("/.local"), QStringLiteral("/.local/share")}))
        << "only the folders the test made itself";
}

TEST_F(ScratchHome, RemovalWithoutTheRecordStillFindsTheFiles) {
    FileManagerActions a = actions(dir.path(QStringLiteral("bin/quillmark")));
    a.RegisterShellVerbs();
    // Deletes the record between registration and removal. The entries and the MIME package then
    // have to be found by their known places alone.
    QFile::remove(a.recordFile());
    a.UnregisterShellVerbs();
    for (const QString& f : a.entryFiles(shell::kShellVerb)) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFile::exists(a.mimePackageFile()));
}

// ---- the program's path -------------------------------------------------------

TEST(StableProgramPath, KeepsTheWayTheProgramWasStartedWhenItNamesTheRunningFile) {
    TempDir dir;
    // The running file. The arguments below are, in order, the name the program was started by,
    // the working folder, the running file and the search path.
    const QString real = dir.path(QStringLiteral("build/quillmark"));
    writeExecutable(real, "#!/bin/sh\n");
    QDir().mkpath(dir.path(QStringLiteral("bin")));
    const QString link = dir.path(QStringLiteral("bin/quillmark"));
    ASSERT_TRUE(QFile::link(real, link));
    // Has the same base name but is another file, so a check by name alone would wrongly accept
    // it.
    const QString other = dir.path(QStringLiteral("other/quillmark"));
    writeExecutable(other, "#!/bin/sh\n");
    // The first folder does not exist, so the search has to go on to the second one, where the
    // link lies.
    const QByteArray path = QFile::encodeName(dir.path(QStringLiteral("none"))) + ':' + QFile::encodeName(dir.path(QStringLiteral("bin")));

    // The link is returned as it stands and not resolved to its target, so an entry keeps working
    // when the link is later pointed at another build.
    EXPECT_EQ(shell::stableProgramPath(link, QStringLiteral("/"), real, path), link);
    // A relative name is joined to the working folder and tidied: "bin/../bin/./quillmark" becomes
    // bin/quillmark below it, which is the link.
    EXPECT_EQ(shell::stableProgramPath(QStringLiteral("bin/../bin/./quillmark"), dir.path(), real, path), link);
    // A name without a slash is looked up in the search path and not in the working folder, which
    // is "/" here.
    EXPECT_EQ(shell::stableProgramPath(QStringLiteral("quillmark"), QStringLiteral("/"), real, path), link);
    // The start name is used only if it leads to the running file. This one exists but is a
    // different file, so the running file's own path is returned, as it is for an empty name and
    // for one the search path does not yield.
    EXPECT_EQ(shell::stableProgramPath(other, QStringLiteral("/"), real, path), real);
    EXPECT_EQ(shell::stableProgramPath(QString(), QStringLiteral("/"), real, path), real);
    EXPECT_EQ(shell::stableProgramPath(QStringLiteral("quillmark"), QStringLiteral("/"), real, QByteArray("/nowhere")), real);
}
