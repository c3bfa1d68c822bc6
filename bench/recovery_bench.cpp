// Recovery's cost while typing: keystrokes in a 50 MB file with recovery on and off in one run
// (median, p99, the longest event-loop block, bytes written per keystroke), the time from the
// last key to synced recovery data, and handing a 100 MB unsaved document over without a stall.
// Run: build/bench/recovery_bench [folder for the records, default: a new folder under the
// current one, which should be on a real disk]
#include "platform/editor/CodeEditor.h"
#include "highlight/HighlighterLexer.h"
#include "recovery/RecoveryKeeper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The window thread's own CPU time: on a machine shared with other work the
// wall time also holds the time the thread waited for a core.
qint64 threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

QByteArray makeText(qsizetype bytes) {
    static const char* lines[] = {
        "int main(int argc, char **argv)\n", "{\n", "    return compute(argc, argv) + 42; /* comment */\n",
        "}\n", "    if (value > limit) { value = limit; }\n", "\n",
    };
    QByteArray out;
    out.reserve(bytes + 64);
    for (size_t i = 0; out.size() < bytes; ++i) out += lines[i % 6];
    out.truncate(bytes);
    return out;
}

class EditorSource : public recovery::TextSource {
public:
    explicit EditorSource(platform::CodeEditor& e) : e_(e) {}
    ChangeSpan takeChangeSpan() override {
        const auto s = e_.takeChangeSpan();
        return {s.changed, s.head, s.tail};
    }
    qint64 length() override { return e_.textLength(); }
    QByteArray bytes(qint64 from, qint64 to) override { return e_.textRange(from, to); }

private:
    platform::CodeEditor& e_;
};

// The longest single turn of the event loop seen while spinning, in wall and in thread CPU time.
struct LoopWatch {
    double longestMs = 0;
    double longestCpuMs = 0;
    void spin(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) turn();
    }
    void turn() {
        const qint64 a = nowNs(), c = threadCpuNs();
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        longestMs = std::max(longestMs, double(nowNs() - a) / 1e6);
        longestCpuMs = std::max(longestCpuMs, double(threadCpuNs() - c) / 1e6);
    }
};

struct Figures {
    std::vector<double> keys;
    std::vector<double> keysCpu;
    double longestMs = 0;
    double longestCpuMs = 0;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Types keys at a typist's pace (one every gapMs), timing each keystroke with
// its change event and paint, and the event loop's longest turn in between.
void typeKeys(platform::CodeEditor& editor, int keys, int gapMs, Figures& f) {
    LoopWatch watch;
    for (int i = 0; i < keys; ++i) {
        const qint64 a = nowNs(), c = threadCpuNs();
        QTest::keyClick(&editor, Qt::Key(Qt::Key_A + i % 26));
        QApplication::processEvents();
        editor.repaint();
        const double ms = double(nowNs() - a) / 1e6, cpuMs = double(threadCpuNs() - c) / 1e6;
        f.keys.push_back(ms);
        f.keysCpu.push_back(cpuMs);
        watch.longestMs = std::max(watch.longestMs, ms);
        watch.longestCpuMs = std::max(watch.longestCpuMs, cpuMs);
        watch.spin(gapMs);
    }
    f.longestMs = std::max(f.longestMs, watch.longestMs);
    f.longestCpuMs = std::max(f.longestCpuMs, watch.longestCpuMs);
}

void report(const char* what, const Figures& f) {
    std::printf("%-16s keys %4zu  median %6.3f ms  p99 %6.3f ms  longest event-loop block %6.2f ms\n"
                "%-16s   window thread's CPU: median %6.3f ms  p99 %6.3f ms  longest block %6.2f ms\n",
                what, f.keys.size(), percentile(f.keys, 0.5), percentile(f.keys, 0.99), f.longestMs, "",
                percentile(f.keysCpu, 0.5), percentile(f.keysCpu, 0.99), f.longestCpuMs);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch(QDir::currentPath() + QStringLiteral("/recovery-bench-XXXXXX"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path() + QStringLiteral("/recovery");
    recovery::RecoveryStore store(folder);

    platform::CodeEditor editor;
    highlight::installHighlighterLexer(editor);
    editor.resize(800, 600);
    editor.show();
    const QByteArray text = makeText(50 << 20);
    editor.loadText(text.constData(), text.size(), platform::CodePage::Utf8);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(text.size() / 2));
    editor.repaint();
    QApplication::processEvents();

    // The first keys after a load lay the text out: the editor's own cost, not measured here.
    Figures warmUp;
    typeKeys(editor, 20, 0, warmUp);

    EditorSource source(editor);
    recovery::DocumentMeta meta{QStringLiteral("/bench/50mb.c"), platform::CodePage::Utf8, false, QStringLiteral("C"), {}};
    std::unique_ptr<recovery::RecoveryKeeper> keeper;
    QObject::connect(&editor, &platform::CodeEditor::Change, [&] {
        if (keeper) keeper->textChanged();
    });

    // 1. Keystrokes in the middle of 50 MB, off and on in alternating rounds of one run.
    constexpr int kRounds = 4, kKeys = 100, kGapMs = 40;
    Figures off, on;
    qint64 keysOn = 0, firstSnapshotBytes = 0;
    keeper = std::make_unique<recovery::RecoveryKeeper>(store, source, [&] { return meta; });
    for (int round = 0; round < kRounds; ++round) {
        recovery::RecoveryKeeper* k = keeper.release();
        typeKeys(editor, kKeys, kGapMs, off);
        keeper.reset(k);
        if (round == 0) {
            // The first change hands the whole text over once; counted apart.
            typeKeys(editor, 1, 0, on);
            keeper->flushNow();
            firstSnapshotBytes = keeper->writer().bytesWritten;
            keysOn += 1;
        }
        typeKeys(editor, kKeys, kGapMs, on);
        keysOn += kKeys;
    }
    keeper->flushNow();
    const qint64 written = keeper->writer().bytesWritten;
    std::printf("50 MB file, a key every %d ms in its middle, %d rounds of %d keys each way:\n", kGapMs, kRounds, kKeys);
    report("  recovery off", off);
    report("  recovery on", on);
    std::printf("  bytes written: first snapshot %lld (once per unsaved stretch), then %.1f per keystroke\n",
                (long long)firstSnapshotBytes, double(written - firstSnapshotBytes) / double(keysOn - 1));

    // 2. From the last key of a burst to synced recovery data.
    std::vector<double> latency;
    for (int burst = 0; burst < 10; ++burst) {
        Figures f;
        typeKeys(editor, 15, 30, f);
        const qint64 lastKey = nowNs();
        LoopWatch w;
        while (keeper->writer().lastSyncNs.load() < lastKey) w.turn();
        latency.push_back(double(keeper->writer().lastSyncNs.load() - lastKey) / 1e6);
        w.spin(200);
    }
    std::printf("last key to synced recovery data (10 bursts): median %.0f ms, longest %.0f ms\n",
                percentile(latency, 0.5), *std::max_element(latency.begin(), latency.end()));
    keeper->documentSettled();
    keeper->flushNow();

    // 3. A 100 MB unsaved document: its first change hands the text over in pieces.
    const QByteArray big = makeText(100 << 20);
    editor.loadText(big.constData(), big.size(), platform::CodePage::Utf8);
    editor.repaint();
    QApplication::processEvents();
    meta.path.clear();
    recovery::RecoveryKeeper* k = keeper.release();
    typeKeys(editor, 20, 0, warmUp);
    keeper.reset(k);
    Figures f;
    typeKeys(editor, 1, 0, f);
    const qint64 start = nowNs();
    LoopWatch w;
    while (keeper->writer().lastSyncNs.load() < start) {
        w.turn();
        // Typing goes on meanwhile.
        if ((nowNs() - start) / 40'000'000 > qint64(f.keys.size())) typeKeys(editor, 1, 0, f);
    }
    std::printf("100 MB unsaved document: on disk %.0f ms after the first change; %zu keys typed meanwhile, "
                "longest %.2f ms (CPU %.2f ms); longest event-loop block %.2f ms (CPU %.2f ms)\n",
                double(keeper->writer().lastSyncNs.load() - start) / 1e6, f.keys.size(),
                *std::max_element(f.keys.begin(), f.keys.end()), *std::max_element(f.keysCpu.begin(), f.keysCpu.end()),
                w.longestMs, w.longestCpuMs);
    keeper->documentSettled();
    keeper->flushNow();
    return 0;
}
