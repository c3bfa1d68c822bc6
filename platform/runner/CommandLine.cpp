// The POSIX shell's quoting rules for a command line started without a shell.
#include "CommandLine.h"

namespace platform {

QStringList splitCommandLine(const QString& commandLine) {
    const QStringView s(commandLine);
    QStringList words;
    QString word;
    bool inWord = false;  // a word has started, maybe still empty ('' or "")
    const auto endWord = [&] {
        // Without a started word nothing is added, so several blanks in a row make no empty words.
        if (inWord) words << word;
        word.clear();
        inWord = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            endWord();
        } else if (c == u'\'') {
            inWord = true;
            const qsizetype close = s.indexOf(u'\'', i + 1);
            // With no closing quote the text runs to the end, and i = end then finishes the loop.
            // For 'ab' at 0, close is 3, mid(1, 2) gives ab, and the loop's ++i steps past the
            // quote.
            const qsizetype end = close < 0 ? s.size() : close;
            word += s.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'"') {
            inWord = true;
            for (++i; i < s.size() && s[i] != u'"'; ++i) {
                if (s[i] == u'\\' && i + 1 < s.size()) {
                    const QChar next = s[i + 1];
                    if (next == u'\n') {
                        ++i;
                        continue;
                    }
                    // Before any other character the backslash itself is kept: "a\b" stays a\b.
                    if (next == u'$' || next == u'`' || next == u'"' || next == u'\\') {
                        word += next;
                        ++i;
                        continue;
                    }
                }
                word += s[i];
            }
        } else if (c == u'\\') {
            if (i + 1 >= s.size()) {
                word += c;
                inWord = true;
            } else if (s[i + 1] != u'\n') {
                word += s[++i];
                inWord = true;
            } else {
                ++i;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no separator after it to end it.
    endWord();
    return words;
}

}  // namespace platform
