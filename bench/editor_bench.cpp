// Editor costs on big documents: loading, a keystroke anywhere, saving.
// Run: build/bench/editor_bench (QT_QPA_PLATFORM=offscreen is set here).
#include "platform/editor/CodeEditor.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

QByteArray makeText(qsizetype bytes) {
    // Source-like lines of varying length.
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

platform::CodeEditor& editorWith(qsizetype bytes) {
    static platform::CodeEditor* editor = nullptr;
    static qsizetype loaded = -1;
    if (!editor) {
        editor = new platform::CodeEditor;
        editor->resize(800, 600);
        editor->show();
    }
    if (loaded != bytes) {
        const QByteArray text = makeText(bytes);
        editor->loadText(text.constData(), text.size(), platform::CodePage::Utf8);
        loaded = bytes;
    }
    return *editor;
}

void BM_LoadText(benchmark::State& state) {
    const QByteArray text = makeText(state.range(0) << 20);
    platform::CodeEditor editor;
    for (auto _ : state) editor.loadText(text.constData(), text.size(), platform::CodePage::Utf8);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LoadText)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// One typed character, its change event included; arg 1 = size in MB,
// arg 2 = where: 0 start, 1 middle, 2 end.
void BM_Keystroke(benchmark::State& state) {
    platform::CodeEditor& editor = editorWith(state.range(0) << 20);
    const long len = long(editor.textLength());
    const long at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? len / 2 : len;
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    int changes = 0;
    auto c = QObject::connect(&editor, &platform::CodeEditor::Change, [&] { ++changes; });
    for (auto _ : state) {
        QTest::keyClick(&editor, 'x');
        QApplication::processEvents();
    }
    QObject::disconnect(c);
    if (changes != int(state.iterations())) state.SkipWithError("change events went missing");
}
BENCHMARK(BM_Keystroke)->Args({1, 2})->Args({50, 0})->Args({50, 1})->Args({50, 2})->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    platform::CodeEditor& editor = editorWith(state.range(0) << 20);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.txt");
    for (auto _ : state)
        platform::saveTextFile(path, editor.characterPointer(), std::size_t(editor.textLength()), false);
    state.SetBytesProcessed(state.iterations() * editor.textLength());
}
BENCHMARK(BM_Save)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
