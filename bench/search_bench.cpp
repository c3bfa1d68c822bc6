// One whole replace run or one search again over a file in the editor, timed,
// with the memory it takes; bench/search_vs_peers.sh runs it beside sed and grep.
// Usage: search_bench replace|f3 FILE [--case] [--text T] [--with R]
#include "core/InterfaceLanguage.h"
#include "highlight/HighlighterLexer.h"
#include "platform/editor/CodeEditor.h"
#include "search/EditorSearch.h"
#include "platform/textfile/TextFile.h"
#include "search/SearchAnswerer.h"
#include "search/SearchCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Yes to all at the first prompt; every other box is counted, not shown.
struct BenchAnswerer : search::SearchAnswerer {
    int prompts = 0, notFound = 0, progressReports = 0;
    int execSearchDialog(search::SearchDialog&) override { return 0; }
    search::ConfirmAnswer confirmReplace(const search::ConfirmRequest&) override {
        ++prompts;
        return search::ConfirmAnswer::YesToAll;
    }
    void endRun() override {}
    void showNotFound(const QString&) override { ++notFound; }
    void beep() override {}
    std::optional<int> askLineNumber(const QString&, const QString&, int, int) override { return std::nullopt; }
    // Pending events are handled inside the timed run, so repaints made here count towards ms.
    bool progress(const QString&, const QString&, qint64, qint64) override {
        ++progressReports;
        QApplication::processEvents();
        return true;
    }
};

// Takes the number from a line such as "VmRSS:   1234 kB": the key is cut off, stol skips the
// blanks and stops before the unit, giving 1234. Without a matching line the result is -1.
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// On Linux, writing 5 here lowers the peak resident size, VmHWM, to the current one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is built, which picks its platform then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: search_bench replace|f3 FILE [--case] [--text T] [--with R]\n");
        return 2;
    }
    const bool replacing = args[1] == QLatin1String("replace");
    QString searchText = replacing ? "int" : "zqxjv";
    QString replaceText = "INT";
    bool matchCase = false;
    // Options start after the mode and the file. A --text or --with in last place has no value and
    // leaves the default.
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--case")) matchCase = true;
        else if (args[i] == QLatin1String("--text") && i + 1 < args.size()) searchText = args[++i];
        else if (args[i] == QLatin1String("--with") && i + 1 < args.size()) replaceText = args[++i];
    }

    QWidget window;
    // The window owns the editor and is declared before the search objects, so it is destroyed
    // after them.
    auto* editor = new platform::CodeEditor(&window);
    highlight::installHighlighterLexer(*editor);
    editor->resize(800, 600);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    // The baseline is taken with the window already shown, so the growth up to rss_loaded_kb comes
    // from loading the file.
    const long rssEmpty = statusKb("VmRSS:");
    qsizetype size = 0;
    {
        // The loaded bytes are released at the end of this block, before memory is read again;
        // only the size is kept.
        const platform::LoadedText file = platform::loadTextFile(args[2]);
        size = qsizetype(file.bytes.size());
        editor->loadText(file.bytes.data(), size, file.codePage);
    }
    QApplication::processEvents();
    const long rssLoaded = statusKb("VmRSS:");

    search::EditorSearch editorSearch(editor);
    BenchAnswerer answerer;
    core::InterfaceLanguage language;
    language.set(core::Language::English);
    search::SearchCommands commands({&window, &editorSearch, &answerer, &language});
    // The settings are filled in directly because the answerer shows no search dialog.
    commands.Settings.searchText = searchText;
    commands.Settings.replaceText = replaceText;
    commands.Settings.caseSensitive = matchCase;

    // Done after loading, so a higher peak from reading the file does not hide that of the search.
    resetPeak();
    QElapsedTimer t;
    t.start();
    if (replacing) commands.ExecuteSearch(true, false);
    else commands.findAgain();
    // Time and peak are read before the count below, whose copy of the whole text would otherwise
    // show in both.
    const double ms = t.nsecsElapsed() / 1e6;
    const long peak = statusKb("VmHWM:");
    // Counts the replacement text in the result, including places that held it before the run; a
    // search reports 0.
    const qsizetype count = replacing ? QByteArray(editor->characterPointer(), editor->textLength()).count(replaceText.toUtf8()) : 0;
    std::printf("ms=%.1f bytes=%lld prompts=%d notfound=%d progress=%d result_count=%lld rss_empty_kb=%ld rss_loaded_kb=%ld peak_kb=%ld\n",
                ms, (long long)size, answerer.prompts, answerer.notFound, answerer.progressReports, (long long)count,
                rssEmpty, rssLoaded, peak);
    return 0;
}
