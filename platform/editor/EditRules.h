// The editor's typing rules over line bytes: smart tab, smart backspace, line break, block indent, trailing blanks.
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>

#include <functional>
#include <optional>

namespace platform::editrules {

constexpr int kTabWidth = 8;
constexpr int kBlockIndent = 2;

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The column after a character at column col, tabs counted to the next stop.
inline int advance(char c, int col) { return c == '\t' ? (col / kTabWidth + 1) * kTabWidth : col + 1; }

// The column at the end of len bytes of a line of UTF-8: a character is one
// column, a tab runs to the next stop.
int columnOfUtf8(const unsigned char* line, std::size_t len);

// The line's length without its trailing blanks.
qsizetype trimmedLength(QByteArrayView line);

// Tab: the next word start after column in the nearest non-empty line above
// (lineAt(l) gives line l's bytes, for l counting down from line - 1),
// else the next tab stop.
int tabTarget(const std::function<QByteArrayView(int)>& lineAt, int line, int column);

// Files whose name says they are makefiles (Makefile, makefile, GNUmakefile,
// *.mk, *.mak; path is a file name with or without its folder): make takes a
// rule's commands only after a tab character, so Tab types one there.
bool isMakefileName(QStringView path);

// Backspace in the indentation goes back to the indentation of the nearest
// non-blank line above that is less indented, else to column 0.
// indentOf(l) gives line l's indentation, or none for a blank line.
int backspaceTarget(const std::function<std::optional<int>(int)>& indentOf, int line, int column);

// True when the text before the caret is non-empty and only blanks.
bool inIndentation(QByteArrayView beforeCaret);

// Enter at byte offset cut of line: the part left behind loses its trailing
// blanks (keep = its new length), and the new line takes the indentation of
// this one, no deeper than the caret stood (indent = bytes to copy).
struct LineBreak {
    qsizetype keep;
    qsizetype indent;
};
LineBreak lineBreak(QByteArrayView line, qsizetype cut);

// Ctrl+Shift+I / U move a line's indentation by kBlockIndent, never below 0.
inline int blockIndented(int indentation, bool indent) {
    return indent ? indentation + kBlockIndent : std::max(0, indentation - kBlockIndent);
}

}  // namespace platform::editrules
