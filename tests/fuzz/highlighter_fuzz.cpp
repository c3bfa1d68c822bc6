// libFuzzer target over all highlighters. The first input byte picks one
// (or QUILLMARK_FUZZ_CODE=C pins it); the rest is the text. Checks that the
// tokens of each line give the line, that no token is empty, and that lexing
// from a stored line state gives the same tokens as lexing from the top.
#include "highlight/HighlighterCatalogue.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Token {
    std::size_t pos, len;
    const highlight::HighlighterAttributes* attr;
    bool operator==(const Token& o) const { return pos == o.pos && len == o.len && attr == o.attr; }
};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<Token> lexLine(highlight::Highlighter& h, std::string_view line) {
    std::vector<Token> out;
    std::size_t covered = 0;
    for (h.StartLine(line); !h.AtLineEnd(); h.NextToken()) {
        const std::string_view t = h.TokenText();
        check(!t.empty());
        check(h.TokenAttributes() != nullptr);
        check(h.TokenPos() == covered);
        check(t.data() == line.data() + covered);
        covered += t.size();
        out.push_back({h.TokenPos(), t.size(), h.TokenAttributes()});
    }
    check(covered == line.size());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static highlight::HighlighterCatalogue catalogue;
    if (size == 0) return 0;
    const auto& rows = catalogue.rows();
    std::size_t pick = data[0] % rows.size();
    if (const char* code = std::getenv("QUILLMARK_FUZZ_CODE")) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].code == QLatin1String(code)) pick = i;
    }
    highlight::Highlighter& h = *rows[pick].highlighter;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    std::vector<std::vector<Token>> tokens;
    std::vector<std::uint32_t> states;
    h.ResetState();
    for (std::string_view line : lines) {
        tokens.push_back(lexLine(h, line));
        states.push_back(h.GetRange());
    }
    for (std::size_t from = 1; from < lines.size(); from += 1 + lines.size() / 8) {
        h.SetRange(states[from - 1]);
        for (std::size_t i = from; i < lines.size(); ++i) {
            check(lexLine(h, lines[i]) == tokens[i]);
            check(h.GetRange() == states[i]);
        }
    }
    return 0;
}
