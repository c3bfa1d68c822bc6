// Pure typing rules of the editor, kept apart from the control so they are tested without a screen.
#include "EditRules.h"

#include <cstring>

namespace platform::editrules {

// Works tab by tab: memchr finds the next tab, the bytes before it count one column each less the
// UTF-8 continuation bytes (10xxxxxx), and advance() jumps to the stop. "a", a tab and a two-byte
// letter give 1, 8, then 9.
int columnOfUtf8(const unsigned char* line, std::size_t len) {
    int column = 0;
    std::size_t from = 0;
    // Between tabs a column is a byte that does not continue a character.
    for (;;) {
        const auto* tab = static_cast<const unsigned char*>(std::memchr(line + from, '\t', len - from));
        const std::size_t to = tab ? std::size_t(tab - line) : len;
        int continuations = 0;
        for (std::size_t i = from; i < to; ++i) continuations += (line[i] & 0xC0) == 0x80;
        column += int(to - from) - continuations;
        if (!tab) return column;
        column = advance('\t', column);
        from = to + 1;
    }
}

qsizetype trimmedLength(QByteArrayView line) {
    qsizetype keep = line.size();
    while (keep > 0 && isBlank(line[keep - 1])) --keep;
    return keep;
}

namespace {
bool isEmptyOrBlank(QByteArrayView line) { return trimmedLength(line) == 0; }
}  // namespace

int tabTarget(const std::function<QByteArrayView(int)>& lineAt, int line, int column) {
    for (int l = line - 1; l >= 0; --l) {
        const QByteArrayView above = lineAt(l);
        // Blank lines don't end the search, so the words above a gap still serve as stops.
        if (isEmptyOrBlank(above)) continue;
        int col = 0;
        qsizetype i = 0;
        while (i < above.size() && col < column) col = advance(above[i++], col);
        // Leaves the word the column falls in, then the blanks after it: above "int  foo", column
        // 0 gives 5, while column 5 finds no further word and falls through to the tab stop, 8.
        while (i < above.size() && !isBlank(above[i])) {
            ++i;
            ++col;
        }
        while (i < above.size() && isBlank(above[i])) col = advance(above[i++], col);
        if (i < above.size() && col > column) return col;
        break;  // only the nearest non-empty line counts
    }
    return (column / kTabWidth + 1) * kTabWidth;
}

bool isMakefileName(QStringView path) {
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path.
    const QStringView name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name == u"Makefile" || name == u"makefile" || name == u"GNUmakefile" ||
           (name.endsWith(u".mk") && name.size() > 3) || (name.endsWith(u".mak") && name.size() > 4);
}

int backspaceTarget(const std::function<std::optional<int>(int)>& indentOf, int line, int column) {
    for (int l = line - 1; l >= 0; --l) {
        const std::optional<int> ind = indentOf(l);
        // Strictly less, so the caret really moves: at column 4 below indentations 2 and then 4,
        // the 4 is passed over and 2 returned.
        if (ind && *ind < column) return *ind;
    }
    return 0;
}

bool inIndentation(QByteArrayView beforeCaret) { return !beforeCaret.isEmpty() && isEmptyOrBlank(beforeCaret); }

LineBreak lineBreak(QByteArrayView line, qsizetype cut) {
    // A caret beyond the line end counts as standing at the end.
    cut = std::min(cut, line.size());
    qsizetype keep = cut;
    while (keep > 0 && isBlank(line[keep - 1])) --keep;
    qsizetype indent = 0;
    while (indent < line.size() && isBlank(line[indent])) ++indent;
    // With only blanks before the caret, keep is 0 and the caret's offset limits the indent: "
    // foo" cut at 2 gives {0, 2}, cut at 7 gives {7, 4}.
    return {keep, std::min(indent, keep == 0 ? cut : keep)};
}

}  // namespace platform::editrules
