// Editor costs on big documents: loading, a keystroke anywhere in either code page,
// very long lines, jumping to the end, the first keystrokes after a load, saving.
// Run: build/bench/editor_bench (QT_QPA_PLATFORM=offscreen is set here).
#include "platform/editor/CodeEditor.h"
#include "highlight/HighlighterLexer.h"
#include "highlight/Languages.h"
#include "highlight/SourceHighlighter.h"
#include "platform/textfile/TextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using platform::CodePage;

// Source-like lines of varying length; in Windows-1252 some carry bytes
// 0x80..0xFF (a euro sign, typographic quotes, umlauts).
QByteArray makeText(qsizetype bytes, CodePage cp = CodePage::Utf8) {
    static const char* lines[] = {
        "int main(int argc, char **argv)\n", "{\n", "    return compute(argc, argv) + 42; /* comment */\n",
        "}\n", "    if (value > limit) { value = limit; }\n", "\n",
    };
    static const char* lines1252[] = {
        "int main(int argc, char **argv)\n", "{\n", "    return compute(argc, argv) + 42; /* \x80 \x84gr\xF6\xDF\x93 */\n",
        "}\n", "    if (value > limit) { value = limit; }\n", "\n",
    };
    const char** table = cp == CodePage::Utf8 ? lines : lines1252;
    QByteArray out;
    out.reserve(bytes + 64);
    for (size_t i = 0; out.size() < bytes; ++i) out += table[i % 6];
    out.truncate(bytes);
    return out;
}

platform::CodeEditor& shownEditor() {
    static platform::CodeEditor* editor = nullptr;
    if (!editor) {
        editor = new platform::CodeEditor;
        highlight::installHighlighterLexer(*editor);
        editor->resize(800, 600);
        editor->show();
        QApplication::processEvents();
    }
    return *editor;
}

platform::CodeEditor& editorWith(qsizetype bytes, CodePage cp = CodePage::Utf8) {
    static qsizetype loaded = -1;
    static CodePage loadedCp = CodePage::Utf8;
    platform::CodeEditor& editor = shownEditor();
    if (loaded != bytes || loadedCp != cp) {
        const QByteArray text = makeText(bytes, cp);
        editor.loadText(text.constData(), text.size(), cp);
        loaded = bytes;
        loadedCp = cp;
    }
    return editor;
}

// Loads text and paints the first screen.
void loadShown(platform::CodeEditor& editor, const QByteArray& text) {
    editor.loadText(text.constData(), text.size(), CodePage::Utf8);
    editor.repaint();
    QApplication::processEvents();
}

// Milliseconds that one typed character (or a Backspace) takes, its change event and paint included.
double timedKeystroke(platform::CodeEditor& editor, Qt::Key key = Qt::Key_X) {
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&editor, key);
    QApplication::processEvents();
    editor.repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

void putMedianAndSpread(benchmark::State& state, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    state.counters["min_ms"] = v.front();
    state.counters["median_ms"] = v[v.size() / 2];
    state.counters["max_ms"] = v.back();
}

void BM_LoadText(benchmark::State& state) {
    const QByteArray text = makeText(state.range(0) << 20);
    platform::CodeEditor editor;
    highlight::installHighlighterLexer(editor);
    for (auto _ : state) editor.loadText(text.constData(), text.size(), CodePage::Utf8);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LoadText)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// One typed character, its change event and paint included; arg 1 = size in
// MB, arg 2 = where: 0 start, 1 middle, 2 end; arg 3 = code page: 0 UTF-8,
// 1 Windows-1252.
void BM_Keystroke(benchmark::State& state) {
    const CodePage cp = state.range(2) ? CodePage::Windows1252 : CodePage::Utf8;
    platform::CodeEditor& editor = editorWith(state.range(0) << 20, cp);
    const long len = long(editor.textLength());
    const long at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? len / 2 : len;
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    editor.repaint();
    int changes = 0;
    auto c = QObject::connect(&editor, &platform::CodeEditor::Change, [&] { ++changes; });
    std::vector<double> times;
    for (auto _ : state) times.push_back(timedKeystroke(editor));
    QObject::disconnect(c);
    if (changes != int(state.iterations())) state.SkipWithError("change events went missing");
    putMedianAndSpread(state, times);
}
BENCHMARK(BM_Keystroke)
    ->Args({1, 2, 0})
    ->Args({50, 0, 0})
    ->Args({50, 1, 0})
    ->Args({50, 2, 0})
    ->Args({50, 0, 1})
    ->Args({50, 1, 1})
    ->Args({50, 2, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// The first keystrokes after a fresh load of 50 MB: each run loads again and
// types five characters at the start; the dearest of them counts. Arg 1:
// with the C highlighter, 0: plain text.
void BM_FirstKeystrokes(benchmark::State& state) {
    const QByteArray text = makeText(50 << 20);
    platform::CodeEditor& editor = shownEditor();
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    highlight::setHighlighter(editor, state.range(0) ? &cpp : nullptr);
    std::vector<double> worst;
    for (auto _ : state) {
        state.PauseTiming();
        loadShown(editor, text);
        state.ResumeTiming();
        double dearest = 0;
        for (int k = 0; k < 5; ++k) dearest = std::max(dearest, timedKeystroke(editor));
        worst.push_back(dearest);
    }
    putMedianAndSpread(state, worst);
    highlight::setHighlighter(editor, nullptr);
    editorWith(-1);  // the next benchmark loads its own text
}
BENCHMARK(BM_FirstKeystrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ctrl+End in a freshly loaded 50 MB document and the screen painted there
// (the first jump after a load is the dear one).
void BM_JumpToEnd(benchmark::State& state) {
    const QByteArray text = makeText(50 << 20);
    platform::CodeEditor& editor = shownEditor();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        loadShown(editor, text);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        editor.executeCommand(platform::EditorCommand::ecEditorBottom);
        editor.repaint();
        QApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    putMedianAndSpread(state, times);
    editorWith(-1);
}
BENCHMARK(BM_JumpToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

// One line of arg MB (no line break): the time to load and paint it, then a
// keystroke at its start and one at its end (paint included).
QByteArray longLine(qsizetype bytes) {
    QByteArray out;
    out.reserve(bytes);
    static const char chunk[] = "var a=function(b){return b*2+1;};";
    while (out.size() < bytes) out += chunk;
    out.truncate(bytes);
    return out;
}

void BM_LongLineShow(benchmark::State& state) {
    const QByteArray text = longLine(state.range(0) << 20);
    platform::CodeEditor& editor = shownEditor();
    for (auto _ : state) loadShown(editor, text);
    editorWith(-1);
}
BENCHMARK(BM_LongLineShow)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LongLineShow)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arg 2: where, 0 start, 1 end; arg 3: 1 with the C highlighter, 0 plain
// text; arg 4: 1 Backspace (behind the tenth byte at the start), 0 a letter.
void BM_LongLineKeystroke(benchmark::State& state) {
    const QByteArray text = longLine(state.range(0) << 20);
    platform::CodeEditor& editor = shownEditor();
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    highlight::setHighlighter(editor, state.range(2) ? &cpp : nullptr);
    loadShown(editor, text);
    const bool backspace = state.range(3);
    const long at = state.range(1) ? long(editor.textLength()) : backspace ? 10 : 0;
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    editor.repaint();
    std::vector<double> times;
    for (auto _ : state) times.push_back(timedKeystroke(editor, backspace ? Qt::Key_Backspace : Qt::Key_X));
    putMedianAndSpread(state, times);
    highlight::setHighlighter(editor, nullptr);
    editorWith(-1);
}
BENCHMARK(BM_LongLineKeystroke)
    ->Args({10, 0, 0, 0})
    ->Args({10, 1, 0, 0})
    ->Args({10, 0, 1, 0})
    ->Args({10, 1, 1, 0})
    ->Args({10, 0, 0, 1})
    ->Args({10, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LongLineKeystroke)->Args({200, 0, 0, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

// A line just short enough to show whole (a minified script): a keystroke at
// its end; arg 1 with the C highlighter, 0 plain text.
void BM_WholeLineKeystroke(benchmark::State& state) {
    const QByteArray text = longLine(qsizetype(platform::EditorLexer::kWholeLineBytes));
    platform::CodeEditor& editor = shownEditor();
    highlight::SourceHighlighter cpp(highlight::cppLanguage());
    highlight::setHighlighter(editor, state.range(0) ? &cpp : nullptr);
    loadShown(editor, text);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(editor.textLength()));
    editor.repaint();
    std::vector<double> times;
    for (auto _ : state) times.push_back(timedKeystroke(editor, Qt::Key_X));
    putMedianAndSpread(state, times);
    highlight::setHighlighter(editor, nullptr);
    editorWith(-1);
}
BENCHMARK(BM_WholeLineKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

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
