// Highlighting in the window: a 100 MB C file (first screen, jump to the last
// line, a keystroke in line 1) and typing in a 200 KB HTML page with the
// preview visible. Run: build/bench/highlight_bench
#include "platform/htmlview/HtmlView.h"
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "app/TFormQuillmark.h"
#include "platform/registry/RegFileStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

class SilentPrompter : public app::Prompter {
public:
    Answer askYesNoCancel(const QString&) override { return Answer::No; }
    Answer askYesNo(const QString&) override { return Answer::No; }
    void showError(const QString&) override {}
    void showPlain(const QString&) override {}
    std::optional<QString> chooseOpenFile(const QString&, const QList<app::FileFilter>&) override { return {}; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override { return {}; }
};

struct Env {
    QTemporaryDir dir;
    platform::RegFileStore store{dir.path() + "/registry.reg"};
    SilentPrompter prompter;
    app::SystemLauncher launcher;

    std::unique_ptr<app::TFormQuillmark> open(const QString& path) {
        auto form = std::make_unique<app::TFormQuillmark>(app::AppServices{&store, &prompter, &launcher},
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
        form->Memo1->repaint();
        state.PauseTiming();
        form->document().DocumentChanged = false;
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
        form->Memo1->repaint();
        state.ResumeTiming();
        form->Memo1->executeCommand(platform::EditorCommand::ecEditorBottom);
        form->Memo1->repaint();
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
    form->Memo1->repaint();
    std::vector<double> times;  // the first keys after a 100 MB load pay for warming up
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(form->Memo1, 'x');
        QApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p90_ms"] = times[times.size() * 9 / 10];
    form->document().DocumentChanged = false;
}
BENCHMARK(BM_KeystrokeLineOne)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Median time of a keystroke at the end of a 200 KB page, preview render included.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Typing in a 200 KB page with the preview visible, one key at a time:
// "busy" is the window's own thread time per keystroke (the key, the editor,
// handing the page over, showing the parsed page and painting); "shown" is
// the time from the key until the preview shows the new text. With a pause
// after each key (the argument, in ms) the view lays out the rest of the page
// meanwhile; "longest_stall" is the longest it kept the window from input.
void BM_TypeInHtmlWithPreview(benchmark::State& state) {
    QByteArray page = "<html><body>\n";
    for (int i = 0; page.size() < 200 * 1024; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>bold</b> and <a href=\"#x\">a link</a>.</p>\n";
    page += "</body></html>\n";
    const QString path = env().write("page.html", page);
    auto form = env().open(path);
    form->Memo1->executeCommand(platform::EditorCommand::ecEditorBottom);
    form->viewer->waitForPage();
    std::vector<double> busy, shown;
    double stall = 0;  // the longest the window did not take input while it was laying out
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        QTest::keyClick(form->Memo1, 'x');
        QApplication::processEvents();
        form->viewer->waitForPage();
        shown.push_back(double(t.nsecsElapsed()) / 1e6);
        busy.push_back(threadCpuMs() - cpu);
        // A typist's pause: the view finishes laying out the page meanwhile.
        if (state.range(0)) {
            QElapsedTimer gap;
            gap.start();
            QTimer ticker;
            ticker.callOnTimeout([&] { stall = std::max(stall, double(gap.nsecsElapsed()) / 1e6); gap.restart(); });
            ticker.start(0);
            QTest::qWait(int(state.range(0)));
        }
    }
    const auto put = [&](const char* name, std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
        state.counters[std::string(name) + "_p90_ms"] = v[v.size() * 9 / 10];
    };
    put("busy", busy);
    put("shown", shown);
    if (state.range(0)) state.counters["longest_stall_ms"] = stall;
    form->document().DocumentChanged = false;
}
BENCHMARK(BM_TypeInHtmlWithPreview)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
