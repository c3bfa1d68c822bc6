// In-process export throughput (no process start, no file output): both writers over the
// HTML and C corpora, beside the lexing alone. Run: build/bench/export_bench [corpora-dir]
#include "highlight/HighlighterCatalogue.h"
#include "export/HtmlExporter.h"
#include "export/RtfExporter.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

// Measures how fast text is lexed and exported in memory. main may replace this directory, then
// registers one benchmark per pair of corpus and format; each loads its text, picks a writer or
// none, and repeats the whole text per iteration. The lex-only case gives the share of the time
// that the writers spend on top of lexing.
QString corporaDir = QStringLiteral(QUILLMARK_SOURCE_DIR "/bench/corpora");

QByteArray corpus(const char* code, benchmark::State& state) {
    QFile f(corporaDir + QStringLiteral("/lex.") + QString::fromLatin1(code));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("corpus missing: run bench/make_lexer_corpora.sh");
        return {};
    }
    return f.read(10 << 20);  // the size of the page the peers are compared on
}

// format: 0 lexing only, 1 HTML, 2 RTF. The sink takes the pieces and drops them.
void BM_Export(benchmark::State& state, const char* code, int format) {
    const QByteArray text = corpus(code, state);
    // If the file could not be opened, corpus has already marked the state as skipped, so the
    // timing loop is not entered.
    if (text.isEmpty()) return;
    const std::string_view view(text.constData(), std::size_t(text.size()));
    highlight::HighlighterCatalogue catalogue;
    highlight::Highlighter* h = catalogue.rowForCode(QString::fromLatin1(code))->highlighter;
    std::unique_ptr<exporter::Exporter> writer;
    if (format == 1) writer = std::make_unique<exporter::HtmlExporter>();
    if (format == 2) writer = std::make_unique<exporter::RtfExporter>();
    if (writer) writer->setHighlighter(h);
    std::size_t out = 0;
    const exporter::Exporter::Sink sink = [&out](std::string_view piece) { out += piece.size(); };
    for (auto _ : state) {
        if (writer) {
            writer->ExportText(view, sink);
            continue;
        }
        // Lexer state carries over from line to line, so a construct left open at the end of the
        // text must not leak into the next pass.
        h->ResetState();
        for (std::size_t pos = 0; pos < view.size();) {
            std::size_t nl = view.find('\n', pos);
            if (nl == std::string_view::npos) nl = view.size();
            // For "ab\ncd" the first line is 0 to 2 and pos becomes 3; no newline follows, so nl
            // becomes 5, and pos 6 ends the loop.
            for (h->StartLine(view.substr(pos, nl - pos)); !h->AtLineEnd(); h->NextToken()) ++out;
            pos = nl + 1;
        }
    }
    benchmark::DoNotOptimize(out);
    state.SetBytesProcessed(state.iterations() * text.size());
}

}  // namespace

int main(int argc, char** argv) {
    // A last argument without a leading dash is the directory; --argc also removes it from what
    // benchmark::Initialize parses.
    if (argc > 1 && argv[argc - 1][0] != '-') corporaDir = QString::fromLocal8Bit(argv[--argc]);
    for (const char* code : {"HTML", "C"}) {
        for (int format : {0, 1, 2}) {
            const std::string name =
                std::string("BM_Export/") + code + (format == 0 ? "/lex-only" : format == 1 ? "/html" : "/rtf");
            benchmark::RegisterBenchmark(name.c_str(), BM_Export, code, format)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
