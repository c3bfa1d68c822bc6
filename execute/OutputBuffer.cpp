// The bounded list of output lines.
#include "OutputBuffer.h"

namespace execute {

// Collects finished lines in a deque and renders them as source bytes or as HTML. chars_ must
// always equal the summed line sizes, because append trims by it.
void OutputBuffer::clear() {
    lines_.clear();
    chars_ = 0;
    dropped_ = 0;
    partial_.clear();
}

void OutputBuffer::append(const QString& line) {
    lines_.push_back(line);
    chars_ += line.size();
    // The finished line replaces the partial text shown until now.
    partial_.clear();
    // A single line longer than kMaxChars is kept whole.
    while (lines_.size() > 1 && (qsizetype(lines_.size()) > kMaxLines || chars_ > kMaxChars)) {
        chars_ -= lines_.front().size();
        lines_.pop_front();
        ++dropped_;
    }
}

QByteArray OutputBuffer::sourceBytes() const {
    QByteArray out;
    out.reserve(chars_ + 2 * qsizetype(lines_.size()));
    for (const QString& line : lines_) {
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

QString OutputBuffer::html() const {
    QString out;
    out.reserve(chars_ + qsizetype(lines_.size()) + partial_.size());
    const QLatin1String br("<br>");
    for (const QString& line : lines_) {
        // "a<br>" becomes "a" and a line feed, plain "a" gets a blank.
        if (line.endsWith(br)) {
            out += QStringView(line).chopped(br.size());
            out += QLatin1Char('\n');
        } else {
            out += line;
            out += QLatin1Char(' ');
        }
    }
    out += partial_;
    return out;
}

}  // namespace execute
