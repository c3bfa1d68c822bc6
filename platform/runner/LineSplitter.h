// Splits a console program's output bytes into lines.
#pragma once

#include <QByteArray>

#include <cstddef>

namespace platform {

// Lines end at LF, CR or CR LF; NUL bytes are dropped. A CR LF split between
// two reads is still one break. A line that grows beyond kMaxLine bytes
// without a break is handed out in pieces of that size, so a program that
// never ends its line cannot make the reader hold unbounded memory.
class LineSplitter {
public:
    static constexpr qsizetype kMaxLine = qsizetype(1) << 20;

    // Calls line(const char* data, qsizetype size) for every line completed in
    // these bytes, in order.
    template <typename Fn>
    void feed(const char* data, qsizetype size, Fn&& line);

    // The text after the last break, NUL bytes removed.
    const QByteArray& pending() const { return pending_; }

    // Hands out the pending text as a last line, when there is any.
    template <typename Fn>
    void finish(Fn&& line) {
        if (!pending_.isEmpty()) line(pending_.constData(), pending_.size());
        pending_.clear();
        afterCr_ = false;
    }

private:
    template <typename Fn>
    void keep(const char* data, qsizetype size, Fn& line) {
        while (size > 0) {
            // A full line goes out only when more of it comes: a line of
            // exactly kMaxLine bytes and its break stay one line.
            if (pending_.size() == kMaxLine) {
                line(pending_.constData(), pending_.size());
                pending_.clear();
            }
            const qsizetype room = kMaxLine - pending_.size();
            const qsizetype take = size < room ? size : room;
            pending_.append(data, take);
            data += take;
            size -= take;
        }
    }

    QByteArray pending_;
    bool afterCr_ = false;  // the last byte seen ended a line with CR
};

template <typename Fn>
void LineSplitter::feed(const char* data, qsizetype size, Fn&& line) {
    qsizetype start = 0;  // first byte of the current piece of the line
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) > '\r') continue;  // the common case: no byte of interest
        if (c == '\n' && afterCr_ && i == start && pending_.isEmpty()) {
            // The LF of a CR LF: the line already ended at the CR.
            afterCr_ = false;
            start = i + 1;
            continue;
        }
        if (c == '\0') {
            // Dropped as if it were not there: a CR, NUL, LF is still one break.
            if (i > start) {
                keep(data + start, i - start, line);
                afterCr_ = false;
            }
            start = i + 1;
            continue;
        }
        if (c != '\n' && c != '\r') continue;
        if (pending_.isEmpty() && i - start <= kMaxLine) {
            line(data + start, i - start);
        } else {
            keep(data + start, i - start, line);
            line(pending_.constData(), pending_.size());
            pending_.clear();
        }
        afterCr_ = c == '\r';
        start = i + 1;
    }
    if (start < size) {
        keep(data + start, size - start, line);
        afterCr_ = false;
    }
}

}  // namespace platform
