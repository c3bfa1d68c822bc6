// Highlighting in the window: a 100 MB C file (first screen, jump to the last
// line, a keystroke in line 1) and typing in 200 KB and 1 MB HTML pages with
// the preview visible. Run: QT_QPA_PLATFORM=offscreen build/bench/highlight_bench
#include "preview/HtmlView.h"
#include "core/SystemLauncher.h"
#include "core/Prompter.h"
#include "app/MainWindow.h"
#include "document/Document.h"
#include "platform/registry/RegFileStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

class SilentPrompter : public core::Prompter {
public:
    Answer askYesNoCancel(const QString&) override { return Answer::No; }
    Answer askYesNo(const QString&) override { return Answer::No; }
    void showError(const QString&) override {}
    void showPlain(const QString&) override {}
    std::optional<QString> chooseOpenFile(const QString&, const QList<core::FileFilter>&) override { return {}; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override { return {}; }
};

struct Env {
    QTemporaryDir dir;
    platform::RegFileStore store{dir.path() + "/registry.reg"};
    SilentPrompter prompter;
    core::SystemLauncher launcher;

    std::unique_ptr<app::MainWindow> open(const QString& path) {
        auto form = std::make_unique<app::MainWindow>(app::AppServices{&store, &prompter, &launcher},
                                                          QStringList{path});
        form->show();
        QApplication::processEvents();
        return form;
    }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

QByteArray cText(qsizetype bytes) {
    QFile f(QStringLiteral(QUILLMARK_SOURCE_DIR "/bench/corpora/lex.C"));
    QByteArray seed = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("int main(void) { return 0; } /* x */\n");
    QByteArray out;
    out.reserve(bytes);
    while (out.size() < bytes) out += seed;
    out.truncate(bytes);
    return out;
}

Env& env() {
    static Env e;
    return e;
}

// Opening and showing the first screen, with and without a highlighter.
void BM_OpenFirstScreen(benchmark::State& state) {
    static const QByteArray text = cText(100 << 20);
    const QString path = env().write(state.range(0) ? "big.c" : "big.txt", text);
    for (auto _ : state) {
        auto form = env().open(path);
        form->editor()->repaint();
        state.PauseTiming();
        form->document().modified = false;
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_JumpToLastLine(benchmark::State& state) {
    static const QByteArray text = cText(100 << 20);
    const QString path = env().write("jump.c", text);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = env().open(path);
        form->editor()->repaint();
        state.ResumeTiming();
        form->editor()->executeCommand(platform::EditorCommand::ecEditorBottom);
        form->editor()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JumpToLastLine)->Unit(benchmark::kMillisecond)->Iterations(2);

// Arg 1: highlighted (.c), 0: plain (.txt). The paint is part of the keystroke.
void BM_KeystrokeLineOne(benchmark::State& state) {
    static const QByteArray text = cText(100 << 20);
    const QString path = env().write(state.range(0) ? "type.c" : "type.txt", text);
    auto form = env().open(path);
    form->editor()->repaint();
    std::vector<double> times;  // the first keys after a 100 MB load pay for warming up
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(form->editor(), 'x');
        QApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    form->document().modified = false;
}
BENCHMARK(BM_KeystrokeLineOne)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Typing at the end of an HTML page with the preview visible. Arguments: the
// page's size in KB, and the pause between keys in ms (0: each key waits
// until the preview shows it). A key is due at its time and counts as done
// once the editor took it and the event loop had nothing more to do:
// "key" is that latency (so a render that holds up the window counts for
// the key it held up); "longest_stall" the longest single turn of the event
// loop; "shown" the time from a key until the preview shows a page with it.
// At the end the preview must show the newest text.
void BM_TypeInHtmlWithPreview(benchmark::State& state) {
    const int interval = int(state.range(1));
    QByteArray page = "<html><body>\n";
    for (int i = 0; page.size() < state.range(0) * 1024; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>bold</b> and <a href=\"#x\">a link</a>.</p>\n";
    page += "</body></html>\n";
    const QString path = env().write("page.html", page);
    auto form = env().open(path);
    form->editor()->executeCommand(platform::EditorCommand::ecEditorBottom);
    form->findChild<preview::HtmlView*>("viewer")->waitForPage(60000);
    // The page is laid out in the background once, when the preview opens; typing starts after that.
    QElapsedTimer settle;
    settle.start();
    for (int height = -1, steady = 0; steady < 30 && settle.elapsed() < 20000; QTest::qWait(10)) {
        const int now = form->findChild<preview::HtmlView*>("viewer")->verticalScrollBar()->maximum();
        steady = now == height ? steady + 1 : 0;
        height = now;
    }
    std::vector<double> keys, shown;
    double stall = 0;
    QElapsedTimer clock;
    clock.start();
    const auto turn = [&](int maxMs) {  // one turn of the event loop, timed
        const qint64 t = clock.nsecsElapsed();
        QApplication::processEvents(QEventLoop::AllEvents, maxMs);
        stall = std::max(stall, double(clock.nsecsElapsed() - t) / 1e6);
    };
    struct Waiting {
        double at;
        std::uint64_t page;
    };
    std::vector<Waiting> waiting;  // keys whose page is not on screen yet
    const auto collect = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        std::erase_if(waiting, [&](const Waiting& w) {
            if (form->findChild<preview::HtmlView*>("viewer")->pageOnScreen() < w.page) return false;
            shown.push_back(now - w.at);
            return true;
        });
    };
    int typed = 0;
    double due = 0;
    for (auto _ : state) {
        // Up to the key's time the window idles as it would between keys.
        while (double(clock.nsecsElapsed()) / 1e6 < due) {
            turn(1);
            collect();
            QThread::usleep(200);
        }
        // With pauses the key is pressed when due, however late the window comes to it.
        const double pressed = interval ? due : double(clock.nsecsElapsed()) / 1e6;
        QTest::keyClick(form->editor(), 'x');
        ++typed;
        turn(0);
        const double done = double(clock.nsecsElapsed()) / 1e6;
        keys.push_back(done - pressed);
        waiting.push_back({pressed, form->findChild<preview::HtmlView*>("viewer")->pagesHandedOver()});
        if (!interval) {
            while (!waiting.empty()) {
                turn(5);
                collect();
                QThread::usleep(200);
            }
        }
        due = (interval ? due : done) + interval;
    }
    // The preview always ends on the newest text.
    QElapsedTimer end;
    end.start();
    while (!waiting.empty() && end.elapsed() < 60000) {
        turn(5);
        collect();
        QThread::usleep(200);
    }
    if (!form->findChild<preview::HtmlView*>("viewer")->toPlainText().endsWith(QString(typed, QLatin1Char('x'))))
        state.SkipWithError("the preview does not show the newest text");
    const auto put = [&](const char* name, std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
        state.counters[std::string(name) + "_p90_ms"] = v[v.size() * 9 / 10];
    };
    put("key", keys);
    put("shown", shown);
    state.counters["longest_stall_ms"] = stall;
    form->document().modified = false;
}
BENCHMARK(BM_TypeInHtmlWithPreview)
    ->ArgNames({"kb", "pause_ms"})
    ->Args({200, 0})
    ->Args({200, 150})
    ->Args({1024, 0})
    ->Args({1024, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
