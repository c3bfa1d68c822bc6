// The collected output of a captured run (output).
#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace execute {

// The lines of output as the pane shows them, oldest first. Memory is
// bounded: beyond kMaxLines lines or kMaxChars characters the oldest lines
// are dropped and counted (the newest line always stays). A partial line, the
// start of a line the program has not finished, is shown after the lines but
// is not one of them.
class OutputBuffer {
public:
    static constexpr qsizetype kMaxLines = 10000;
    static constexpr qsizetype kMaxChars = qsizetype(1) << 20;

    void clear();
    void append(const QString& line);
    void setPartial(const QString& text) { partial_ = text; }

    const std::deque<QString>& lines() const { return lines_; }
    const QString& partial() const { return partial_; }
    qsizetype droppedLines() const { return dropped_; }

    // The lines, each followed by CR LF, in UTF-8: the source of the output.
    QByteArray sourceBytes() const;
    // The lines and the partial line as the HTML text of the pane, for a page
    // whose white space is "pre-line": a line's closing "<br>" becomes a line
    // break of the text, so that each such line is a paragraph of its own (one
    // paragraph of thousands of lines is laid out in one piece, which held the
    // window up for a second); a line without one runs on, as after "<br>".
    QString html() const;

private:
    std::deque<QString> lines_;
    qsizetype chars_ = 0;
    qsizetype dropped_ = 0;
    QString partial_;
};

}  // namespace execute
