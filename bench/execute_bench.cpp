// A captured run of a program printing a million lines, in a window with the
// real output pane: time until the pane shows the last line, and the longest
// time the event loop was held up meanwhile. Run: build/bench/execute_bench
#include "core/Launcher.h"
#include "core/InterfaceLanguage.h"
#include "execute/ExecuteCommands.h"
#include "execute/ExecuteDocument.h"
#include "execute/OutputArea.h"
#include "execute/QtOutputPane.h"
#include "execute/ExecuteSettingsOpener.h"
#include "preview/HtmlView.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/Splitter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Runs a command through the execute feature in a visible window and measures how soon the viewer
// shows the final line and how long the event loop stalls. The benchmarks differ in their command
// and expected last line and share runFlood, which builds the window and stub services once, then
// starts a run per iteration and pumps events by hand. Results arrive through the viewer's
// pageShown signal, whose handler shares its variables with the waiting loop.
struct Document : execute::ExecuteDocument {
    QString highlighterCode() const override { return QStringLiteral("PERL"); }
    QString currentFileName() const override { return QString(); }
    bool save() override { return false; }
};
struct NoDialog : execute::ExecuteSettingsOpener {
    void showModal(const QString&, const QString&, const QString&) override {}
};
struct NoLauncher : core::Launcher {
    void startDetached(const QString&, const QStringList&, const QString&) override {}
    void openWithDefaultHandler(const QString&) override {}
};

// command: what prints the lines; last: the last line as the pane shows it.
void runFlood(benchmark::State& state, const QString& command, const QString& last) {
    QTemporaryDir dir;
    platform::IniFile ini(dir.path() + "/execute.ini");
    // The section name equals the code that Document::highlighterCode returns, and the file is
    // filled before ExecuteCommands is given its path.
    ini.writeString("PERL", "command", command);
    ini.writeString("PERL", "dos", "true");

    // The bottom of the main window: editor, splitter, pane with the viewer.
    QWidget window;
    window.resize(900, 700);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QWidget(&window), 1);
    execute::OutputArea area(&window, 300);
    layout->addWidget(area.splitter);
    layout->addWidget(area.panel);
    auto* viewer = area.view;
    auto* splitter = area.splitter;
    window.show();

    Document document;
    NoDialog dialog;
    NoLauncher launcher;
    execute::QtOutputPane pane(viewer, splitter);
    core::InterfaceLanguage language;
    language.set(core::Language::English);
    execute::ExecuteCommands commands({&document, &pane, &dialog, &launcher, dir.path() + "/execute.ini",
                                       dir.path() + "/sourcetmp.html", {}, &language});

    double maxBlockMs = 0, pages = 0, lastShownMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 shownAt = -1;
        int shown = 0;
        const auto conn = QObject::connect(viewer, &preview::HtmlView::pageShown, [&] {
            ++shown;
            QTextBlock block = viewer->document()->lastBlock();
            while (block.isValid() && block.text().trimmed().isEmpty()) block = block.previous();
            // The shownAt < 0 test keeps the first match: if page 7 is the first to end in the
            // last line, page 8 does not move the time.
            if (shownAt < 0 && block.text().trimmed() == last) shownAt = clock.elapsed();
        });
        // The longest gap between two ticks of a 1 ms timer is the longest block.
        qint64 longest = 0;
        QElapsedTimer tick;
        QTimer probe;
        probe.setInterval(1);
        // restart returns the milliseconds since the previous tick, so a quiet loop gives about 1
        // and a layout that takes 40 ms gives about 40.
        QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, tick.restart()); });

        clock.start();
        tick.start();
        probe.start();
        commands.run();
        // Waits for two things, the line on screen and the end of the process, since either may
        // come first. The 30000 ms limit ends the wait when the line never shows.
        while ((shownAt < 0 || commands.runner().isRunning()) && clock.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Let the last page settle: layout and paint happen after it is shown.
        const qint64 settle = clock.elapsed() + 500;
        while (clock.elapsed() < settle) QApplication::processEvents(QEventLoop::AllEvents, 5);
        probe.stop();
        // The handler refers to this iteration's shown, shownAt and clock while viewer lives on,
        // so it must be cut off before they go out of scope.
        QObject::disconnect(conn);

        // Manual time is given in seconds, so 1500 ms becomes 1.5; settling and building the
        // window stay out of the result.
        state.SetIterationTime(double(shownAt) / 1000.0);
        lastShownMs = double(shownAt);
        maxBlockMs = std::max(maxBlockMs, double(longest));
        pages = shown;
        if (shownAt < 0) {
            const auto& kept = commands.output().lines();
            state.SkipWithError(("the last line never appeared; last kept: " +
                                 (kept.empty() ? QString("none") : kept.back()).toStdString())
                                    .c_str());
            break;
        }
    }
    state.counters["last_line_shown_ms"] = lastShownMs;
    state.counters["longest_block_ms"] = maxBlockMs;
    state.counters["pages"] = pages;
    state.counters["lines_kept"] = double(commands.output().lines().size());
}

void BM_MillionShortLines(benchmark::State& state) {
    runFlood(state, QStringLiteral("seq 1 1000000"), QStringLiteral("1000000"));
}
BENCHMARK(BM_MillionShortLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MillionLinesOf60Bytes(benchmark::State& state) {
    // %07d pads to seven digits: the first line starts with 0000001, while 1000000 needs no
    // padding.
    runFlood(state,
             QStringLiteral("perl -e \"printf qq(%07d: the quick brown fox jumps over the lazy dog...\\n), $_ for "
                            "1..1000000\""),
             QStringLiteral("1000000: the quick brown fox jumps over the lazy dog..."));
}
BENCHMARK(BM_MillionLinesOf60Bytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
