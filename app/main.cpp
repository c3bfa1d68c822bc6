// Program entry: creates the window, its dialogs and services, and runs the event loop.
#include "MainWindow.h"
#include "core/CommandLine.h"
#include "core/DesktopIdentity.h"
#include "core/ErrorTexts.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "core/QtPrompter.h"
#include "core/QtTranslations.h"
#include "core/SystemLauncher.h"
#include "execute/ExecuteSettingsDialog.h"
#include "export/ClipboardHandOver.h"
#include "platform/registry/RegFileStore.h"
#include "platform/session/OwnFolders.h"
#include "platform/textfile/FileName.h"
#include "platform/session/EndSignals.h"
#include "recovery/RecoveryCommands.h"
#include "settings/SettingsDialog.h"
#include "shell/FileManagerActions.h"
#include "shell/ProgramPath.h"
#include "tools/AboutBox.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char* argv[]) {
    // As bytes: a file name that is not UTF-8 must still name its file.
    QStringList args = core::argumentsOf(argc, argv);
    // Taken off first, before the options are read, as the instance that asked gives it.
    QString recoverRecord;
    if (!args.isEmpty() && args.first().startsWith(QLatin1String(recovery::kRecoverArgument)))
        recoverRecord = args.takeFirst().mid(qsizetype(std::strlen(recovery::kRecoverArgument)));
    // Help, version and a mistyped option are answered before there is a window (or a display).
    const core::StartArguments start = core::parseStartArguments(args, core::desktopLanguage());
    if (start.exitStatus) return core::tellAndExit(start);
    // Root with a user's environment writes nothing of that user's: before
    // anything (Qt included) reads where the per-user folders are.
    const QString foreign = core::foreignFoldersNotice(platform::keepToOwnFolders(), core::desktopLanguage());
    if (!foreign.isEmpty()) std::fprintf(stderr, "quillmark: %s\n", foreign.toLocal8Bit().constData());

    // Qt reads its options from what it is given: the program's name and the
    // options of its own found before "--", never a file name.
    std::vector<QByteArray> toolkitArgs{QByteArray(argv[0])};
    for (const QString& option : start.toolkitOptions) toolkitArgs.push_back(platform::fileNameBytes(option));
    std::vector<char*> toolkitArgv;
    for (QByteArray& arg : toolkitArgs) toolkitArgv.push_back(arg.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = int(toolkitArgs.size());
    QApplication application(toolkitArgc, toolkitArgv.data());
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    core::useDesktopIdentity();
    // The path the program was started by, before anything changes the working folder.
    const QString programPath = shell::stableProgramPath();
    exporter::useApplicationPalette();

    core::QtPrompter prompter;
    core::SystemLauncher launcher;
    shell::FileManagerActions shellIntegration(programPath);
    platform::RegFileStore store(platform::RegFileStore::defaultFilePath());
    core::QtTranslations translations;
    store.setCorruptHandler([&prompter, &translations](const QString& movedTo) {
        // The stored language went with the file; the desktop's is the best guess.
        const core::Language language = core::desktopLanguage();
        translations.use(language);
        prompter.showError(core::formatS(core::errorTexts(language).settingsMovedAside, movedTo));
    });
    // Boxes before the settings are read (a file named on the command line)
    // speak the stored language, as their texts do.
    translations.use(core::storedLanguage(store, QStringLiteral("Software\\Quillmark")));

    // Logout, shutdown or a closed terminal: recovery data and settings are
    // written in the event loop, not lost with the process.
    platform::EndSignals endSignals;

    app::AppServices services;
    services.store = &store;
    services.prompter = &prompter;
    services.launcher = &launcher;
    services.shell = &shellIntegration;
    services.programPath = programPath;
    services.translations = &translations;
    services.recoverRecord = recoverRecord;
    // Before the window exists nothing has been typed: an end request then
    // only leaves the box that is open (and makes the next ones return at
    // once) so that the start-up runs through to the check below.
    app::MainWindow* window = nullptr;
    QObject::connect(&endSignals, &platform::EndSignals::requested, &application, [&window] {
        if (window) window->endSession();
        else QCoreApplication::exit(0);
    });
    app::MainWindow form(services, start.files);
    window = &form;
    // The session manager's request ends the program the same way, instead
    // of closing the window with questions nobody can answer.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.endSession(); }, Qt::DirectConnection);
    prompter.setParent(&form);
    settings::SettingsDialog settingsDialog(&form);
    execute::ExecuteSettingsDialog executeSettingsDialog(&form);
    tools::AboutBox aboutBox(&launcher, &form);
    form.attachDialogs(&settingsDialog, &executeSettingsDialog, &aboutBox);
    form.show();
    // An end asked for while the start-up still had a box open (no loop ran
    // yet that it could end, or none was connected) ends the program here.
    if (endSignals.wasRequested()) {
        if (!form.isEnding()) form.endSession();
        return 0;
    }
    return QApplication::exec();
}
