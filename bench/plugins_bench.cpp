// Building the plug-in strip from 50 registered files of 100 buttons each (16 x 16 glyphs): reading and
// decoding alone, the whole loadPlugins with its widgets, and loadPlugins until the window has painted.
#include "platform/editor/CodeEditor.h"
#include "platform/registry/RegFileStore.h"
#include "plugins/PluginBuild.h"
#include "plugins/PluginCommands.h"
#include "plugins/PluginRegistry.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Times the stages of filling the plug-in strip, and its removal, over a generated set of files.
// Files writes them to a temporary directory once and the benchmarks share them through files().
// The reading benchmark needs no window; the others each build a Host, which registers the paths
// in a settings store and shows a window before the loop starts. They pair loadPlugins with
// removePlugins and pause the clock around the half that is not measured.
constexpr int kFiles = 50;
constexpr int kButtons = 100;
const QString kKey = QStringLiteral("Software\\Quillmark");

// A 16 x 16 glyph: a frame of one colour on a background that the bottom-left pixel makes transparent.
QByteArray glyph() {
    // The literal is split because a hex escape swallows all hex digits after it, so an unbroken
    // \xA716 would not end at A7.
    QByteArray g = "16\xA7" "16$";
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            g += (x == 1 || x == 14 || y == 1 || y == 14) ? "$FF" : "0";
            g += y == 15 ? "|" : ",";
        }
    }
    return g;
}

struct Files {
    QTemporaryDir dir;
    QStringList paths;
    Files() {
        const QByteArray g = glyph();
        for (int f = 0; f < kFiles; ++f) {
            QByteArray text = "[Plugin]\r\nCaption=Tab " + QByteArray::number(f) + "\r\n";
            for (int b = 0; b < kButtons; ++b)
                text += "[b" + QByteArray::number(b) + "]\r\nCaption=B" + QByteArray::number(b) +
                        "\r\nHint=Button " + QByteArray::number(b) + "\r\nText=<b" + QByteArray::number(b) +
                        ">|</b>\r\nWidth=40\r\nGlyph=" + g + "\r\n";
            const QString path = dir.path() + QStringLiteral("/p%1.ini").arg(f);
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(text);
            paths << path;
        }
    }
};

Files& files() {
    static Files f;
    return f;
}

void BM_ReadAndDecode(benchmark::State& state) {
    const QStringList paths = files().paths;
    for (auto _ : state) {
        const plugins::PluginBuild build = plugins::buildPlugins(paths);
        benchmark::DoNotOptimize(build.tabs.data());
    }
    state.counters["buttons"] = kFiles * kButtons;
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

// The window's part: a main window with the editor, the plug-ins key in a settings file.
struct Host {
    QTemporaryDir dir;
    platform::RegFileStore store{dir.path() + QStringLiteral("/registry.reg")};
    QMainWindow window;
    platform::CodeEditor* editor = new platform::CodeEditor;
    // Member order matters: commands refers to the store, editor and window declared above it and
    // is destroyed before them. The strip callback looks up the central widget when it is called,
    // so loadPlugins must wait until the constructor has set one.
    plugins::PluginCommands commands{plugins::PluginServices{
        &store, [] { return kKey; }, editor, [] { return true; }, &window,
        [this](QWidget* strip) { static_cast<QVBoxLayout*>(window.centralWidget()->layout())->insertWidget(0, strip); },
        {}}};
    Host() {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        // The editor is created without a parent; through this layout and setCentralWidget it
        // comes to belong to window, which deletes it.
        layout->addWidget(editor, 1);
        window.setCentralWidget(central);
        window.resize(766, 586);
        plugins::rewritePlugins(store, kKey, files().paths);
        window.show();
        QApplication::processEvents();
    }
};

void BM_LoadPlugins(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        host.commands.loadPlugins();
        state.PauseTiming();
        // Clearing the strip off the clock makes the next timed load start from an empty one.
        host.commands.removePlugins();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["buttons"] = kFiles * kButtons;
}
BENCHMARK(BM_LoadPlugins)->Unit(benchmark::kMillisecond);

// Until the strip is laid out and painted, as at start-up.
void BM_LoadPluginsAndPaint(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        host.commands.loadPlugins();
        // repaint paints at once, which puts the painting inside the timed part instead of leaving
        // it to a later event.
        host.window.repaint();
        QApplication::processEvents();
        state.PauseTiming();
        host.commands.removePlugins();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPluginsAndPaint)->Unit(benchmark::kMillisecond);

void BM_KillPlugins(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        host.commands.loadPlugins();
        QApplication::processEvents();
        state.ResumeTiming();
        host.commands.removePlugins();
    }
}
BENCHMARK(BM_KillPlugins)->Unit(benchmark::kMillisecond);

}  // namespace
