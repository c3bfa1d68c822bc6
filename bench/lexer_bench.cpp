// Lexing throughput of every highlighter over bench/corpora/lex.<CODE>
// (bench/make_lexer_corpora.sh makes them). Run: build/bench/lexer_bench [corpora-dir]
#include "highlight/HighlighterCatalogue.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace {

// Measures pure lexing speed, one benchmark per language code. main settles this directory first,
// because the registered functions read it when they run. BM_Lex loads the corpus and cuts it into
// lines before timing starts, so an iteration covers nothing but the lexer's reset, line starts
// and token steps.
QString corporaDir = QStringLiteral(QUILLMARK_SOURCE_DIR "/bench/corpora");

void BM_Lex(benchmark::State& state, const QString& code) {
    QFile f(corporaDir + QStringLiteral("/lex.") + code);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("corpus missing: run bench/make_lexer_corpora.sh");
        return;
    }
    const QByteArray text = f.readAll();
    // The views point into text, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype nl = text.indexOf('\n', start);
        if (nl < 0) nl = text.size();
        // Drops the CR of a CRLF ending: in "a\r\nb" the newline is at 2 and the line ends at 1.
        // The nl > start test keeps an empty line from looking at the byte before its own start.
        qsizetype end = nl > start && text[nl - 1] == '\r' ? nl - 1 : nl;
        lines.emplace_back(text.constData() + start, std::size_t(end - start));
        start = nl + 1;
    }
    highlight::HighlighterCatalogue catalogue;
    highlight::Highlighter* h = catalogue.rowForCode(code)->highlighter;
    std::size_t tokens = 0;
    for (auto _ : state) {
        h->ResetState();
        for (std::string_view line : lines)
            for (h->StartLine(line); !h->AtLineEnd(); h->NextToken()) ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    state.SetBytesProcessed(state.iterations() * text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[argc - 1][0] != '-') corporaDir = QString::fromLocal8Bit(argv[--argc]);
    for (const char* code : {"C", "HTML", "XML", "CSS", "JS", "VBS", "PHP", "PERL", "SQL", "PAS", "VB", "JAVA", "BAT",
                             "INI", "ASM"})
        benchmark::RegisterBenchmark((std::string("BM_Lex/") + code).c_str(), BM_Lex, QString::fromLatin1(code))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
