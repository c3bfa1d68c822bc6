// Reading document files whole, the line-break rule of saving, and saving through the safe writer.
#include "TextFile.h"

#include "Fd.h"
#include "FileName.h"
#include "SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <functional>
#include <utility>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Whether some line break differs from the chosen one.
bool hasForeignBreaks(const char* data, std::size_t len, bool crlf) {
    if (!crlf) {
        // A file without any CR is common and found in one pass.
        for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(data + len - p))));
             ++p)
            if (p + 1 < data + len && p[1] == '\n') return true;
        return false;
    }
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(data + len - p)))); ++p)
        if (p == data || p[-1] != '\r') return true;
    return false;
}

// Feeds the converted bytes to sink in large pieces, so a big document is
// never copied whole a second time.
bool forEachConvertedChunk(const char* data, std::size_t len, bool crlf,
                           const std::function<bool(const char*, std::size_t)>& sink) {
    const std::string_view brk = crlf ? std::string_view("\r\n", 2) : std::string_view("\n", 1);
    // Usually every line already ends in the right break: hand the text over
    // as it is, without copying it.
    if (!hasForeignBreaks(data, len, crlf)) {
        if (len > 0 && !sink(data, len)) return false;
        return len == 0 || data[len - 1] == '\n' || sink(brk.data(), brk.size());
    }
    constexpr std::size_t kChunk = 1 << 20;
    std::string buf;
    buf.reserve(kChunk + 2);
    std::size_t pos = 0;
    while (pos < len) {
        const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', len - pos));
        std::size_t end = nl ? std::size_t(nl - data) : len;
        std::size_t textEnd = end;
        if (nl && textEnd > pos && data[textEnd - 1] == '\r') --textEnd;
        const char* seg = data + pos;
        std::size_t segLen = textEnd - pos;
        if (segLen >= kChunk) {
            if (!buf.empty() && !sink(buf.data(), buf.size())) return false;
            buf.clear();
            if (!sink(seg, segLen)) return false;
        } else {
            buf.append(seg, segLen);
        }
        buf.append(brk);
        if (buf.size() >= kChunk) {
            if (!sink(buf.data(), buf.size())) return false;
            buf.clear();
        }
        pos = nl ? end + 1 : len;
    }
    return buf.empty() || sink(buf.data(), buf.size());
}

}  // namespace

bool containsCrLf(const char* data, std::size_t len) {
    const char* p = data;
    const char* end = data + len;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!nl) return false;
        if (nl > data && nl[-1] == '\r') return true;
        p = nl + 1;
    }
    return false;
}

namespace {

// Opens a file for reading; a folder or a missing file is an open error.
// Without waiting: a FIFO is refused (opening it for reading waits for a
// writer, reading it for the writer's bytes), and a device is read only as
// far as it gives bytes at once.
Fd openForReading(const QString& path, struct stat& st, bool withoutWaiting) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (withoutWaiting ? O_NONBLOCK : 0);
    Fd fd(::open(fileNameBytes(path).constData(), flags));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) throw FileError(FileError::Kind::Open, path, errno);
    if (S_ISDIR(st.st_mode)) throw FileError(FileError::Kind::Open, path, EISDIR);
    if (withoutWaiting && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) throw FileWouldWait(path);
    return fd;
}

// Up to n bytes into p; 0 at the end of the file.
std::size_t readSome(int fd, char* p, std::size_t n, const QString& path) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r >= 0) return std::size_t(r);
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw FileWouldWait(path);
        if (errno != EINTR) throw FileError(FileError::Kind::Open, path, errno);
    }
}

// The rest of an open file, whole, into out.bytes.
void readWhole(int fd, const struct stat& st, const QString& path, std::size_t maxBytes, LoadedText& out) {
    if (std::size_t(st.st_size) > maxBytes) throw FileTooLarge(path, maxBytes);
    // Read straight into the final buffer; a file that grows meanwhile is read to its end.
    const std::size_t expected = std::size_t(st.st_size) + 1;  // the extra byte sees the end
    for (;;) {
        const std::size_t want = out.bytes.size() < expected ? expected - out.bytes.size() : 64 << 10;
        const std::size_t r = readSome(fd, out.bytes.room(want), want, path);
        if (r == 0) break;
        out.bytes.commit(r);
        if (out.bytes.size() > maxBytes) throw FileTooLarge(path, maxBytes);
    }
}

// Whether a CR is followed by LF; CRs are rare in files without CR LF, so
// they are what is looked for.
bool crBeforeLf(const char* p, std::size_t n) {
    const char* end = p + n;
    while ((p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))) && p + 1 < end) {
        if (p[1] == '\n') return true;
        ++p;
    }
    return false;
}

// Hands the pieces of a file to a sink as UTF-8 and learns on the way what
// the file's bytes say (CR LF, code page).
class Feed {
public:
    Feed(TextSink& sink, bool as1252) : sink_(sink), as1252_(as1252) {}

    // False when the pieces so far must come again from the start (they
    // were handed over as UTF-8 and turned out not to be).
    bool piece(const char* p, std::size_t n) {
        if (n == 0) return true;
        if (!crlf_) crlf_ = (lastCr_ && p[0] == '\n') || crBeforeLf(p, n);
        lastCr_ = p[n - 1] == '\r';
        if (!as1252_) {
            const bool before = utf8_.sawNonAscii();
            if (utf8_.feed(p, n)) {
                sink_.append(p, n);
                return true;
            }
            as1252_ = true;
            // ASCII so far reads the same in both code pages.
            if (before) return false;
        }
        // Stretches of ASCII read the same in both code pages: handed over as they are.
        const std::size_t ascii = asciiLength(p, n);
        sink_.append(p, ascii);
        p += ascii;
        n -= ascii;
        if (n == 0) return true;
        if (scratchSize_ < 3 * n) {
            scratch_ = std::make_unique<char[]>(3 * n);
            scratchSize_ = 3 * n;
        }
        sink_.append(scratch_.get(), utf8Of1252(p, n, scratch_.get()));
        return true;
    }
    // False when the file must come again (a UTF-8 sequence cut short at its end).
    bool finish() {
        if (as1252_ || utf8_.complete()) return true;
        as1252_ = true;
        return false;
    }
    // Everything handed over so far was ASCII, and the file is not UTF-8.
    void decide1252() { as1252_ = true; }
    bool crlf() const { return crlf_; }
    CodePage codePage() const { return as1252_ ? CodePage::Windows1252 : CodePage::Utf8; }

private:
    TextSink& sink_;
    bool as1252_;
    bool crlf_ = false;
    bool lastCr_ = false;
    Utf8Validator utf8_;
    std::unique_ptr<char[]> scratch_;
    std::size_t scratchSize_ = 0;
};

constexpr std::size_t kPiece = 1 << 20;

// Whether the bytes of piece and the rest of the file are valid UTF-8; the
// file's read position stays where it was. Stops at the first invalid byte.
bool restIsUtf8(int fd, const char* piece, std::size_t n, char* buffer, const QString& path) {
    const off_t back = ::lseek(fd, 0, SEEK_CUR);
    Utf8Validator utf8;
    bool valid = utf8.feed(piece, n);
    while (valid)
        if (const std::size_t r = readSome(fd, buffer, kPiece, path)) valid = utf8.feed(buffer, r);
        else break;
    if (back < 0 || ::lseek(fd, back, SEEK_SET) != back) throw FileError(FileError::Kind::Open, path, errno);
    return valid && utf8.complete();
}

}  // namespace

LoadedText loadTextFile(const QString& path, std::size_t maxBytes) {
    struct stat st {};
    const Fd fd = openForReading(path, st, false);
    LoadedText out;
    out.stamp = FileStamp::of(st);
    readWhole(fd.get(), st, path, maxBytes, out);
    out.crlf = containsCrLf(out.bytes.data(), out.bytes.size());
    out.codePage = detectCodePage(out.bytes.data(), out.bytes.size());
    return out;
}

TextFileInfo streamTextFile(const QString& path, TextSink& sink, std::size_t maxBytes) {
    struct stat st {};
    const Fd fd = openForReading(path, st, true);
    TextFileInfo info;
    info.stamp = FileStamp::of(st);
    if (!S_ISREG(st.st_mode)) {
        // A pipe or a device cannot be read twice: whole first, then decided.
        LoadedText whole;
        readWhole(fd.get(), st, path, maxBytes, whole);
        const CodePage cp = detectCodePage(whole.bytes.data(), whole.bytes.size());
        sink.begin(whole.bytes.size());
        Feed feed(sink, cp == CodePage::Windows1252);
        for (std::size_t at = 0; at < whole.bytes.size(); at += kPiece)
            feed.piece(whole.bytes.data() + at, std::min(kPiece, whole.bytes.size() - at));
        info.crlf = feed.crlf();
        info.codePage = cp;
        return info;
    }
    if (std::size_t(st.st_size) > maxBytes) throw FileTooLarge(path, maxBytes);
    const auto buffer = std::make_unique<char[]>(kPiece);
    std::unique_ptr<char[]> ahead;
    for (bool as1252 = false;; as1252 = true) {
        // Decoded Windows-1252 is a little longer: room for some of it.
        sink.begin(std::size_t(st.st_size) + (as1252 ? std::size_t(st.st_size) / 32 : 0));
        Feed feed(sink, as1252);
        std::size_t total = 0;
        bool whole = true, decided = as1252;
        while (const std::size_t r = readSome(fd.get(), buffer.get(), kPiece, path)) {
            total += r;
            if (total > maxBytes) throw FileTooLarge(path, maxBytes);
            // Up to the first byte above ASCII both code pages read the same;
            // from there the rest of the file decides, read ahead once, so
            // that nothing is handed over twice.
            if (!decided && asciiLength(buffer.get(), r) < r) {
                decided = true;
                if (!ahead) ahead = std::make_unique<char[]>(kPiece);
                if (!restIsUtf8(fd.get(), buffer.get(), r, ahead.get(), path)) feed.decide1252();
            }
            if (!feed.piece(buffer.get(), r)) {
                whole = false;
                break;
            }
        }
        if (whole && feed.finish()) {
            info.crlf = feed.crlf();
            info.codePage = feed.codePage();
            return info;
        }
        // Not UTF-8 after all (the file changed while it was read): Windows-1252 from the start.
        if (::lseek(fd.get(), 0, SEEK_SET) != 0) throw FileError(FileError::Kind::Open, path, errno);
    }
}

QByteArray withLineBreaks(const char* data, std::size_t len, bool crlf) {
    QByteArray out;
    forEachConvertedChunk(data, len, crlf, [&](const char* p, std::size_t n) {
        out.append(p, qsizetype(n));
        return true;
    });
    return out;
}

FileStamp saveTextFile(const QString& path, const char* data, std::size_t len, bool crlf, CodePage codePage) {
    SafeFileWriter out(path);
    out.open();
    std::unique_ptr<char[]> encoded;
    std::size_t room = 0;
    forEachConvertedChunk(data, len, crlf, [&](const char* p, std::size_t n) {
        if (codePage == CodePage::Utf8) {
            out.write(p, n);
            return true;
        }
        // Pieces of at most 1 MB end at line ends, so no character is cut.
        for (std::size_t at = 0; at < n;) {
            const std::size_t take = std::min<std::size_t>(n - at, 1 << 20);
            if (room < take) {
                encoded = std::make_unique<char[]>(take);
                room = take;
            }
            std::size_t consumed = 0;
            const std::size_t written = win1252OfUtf8(p + at, take, encoded.get(), consumed);
            if (consumed < take) {
                // A character cut at the edge of this slice is whole in the next one.
                const auto lead = static_cast<unsigned char>(p[at + consumed]);
                const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                if (at + take == n || at + consumed + need <= at + take || consumed == 0) {
                    const std::size_t end = std::min(n, at + consumed + need);
                    throw Unencodable1252(QString::fromUtf8(p + at + consumed, qsizetype(end - at - consumed)));
                }
            }
            out.write(encoded.get(), written);
            at += consumed;
        }
        return true;
    });
    return out.commit();
}

FileStamp saveFileBytes(const QString& path, std::initializer_list<std::string_view> pieces) {
    SafeFileWriter out(path);
    out.open();
    for (const std::string_view piece : pieces) out.write(piece.data(), piece.size());
    return out.commit();
}

std::size_t inputLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    std::uint64_t memory = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : UINT64_MAX;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    return std::size_t(std::min<std::uint64_t>(memory / 4, SIZE_MAX));
}

}  // namespace platform
