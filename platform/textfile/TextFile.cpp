// Reading document files whole, the line-break rule of saving, and saving through the safe writer.
#include "TextFile.h"

#include "Fd.h"
#include "SafeFileWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
Fd openForReading(const QString& path, struct stat& st) {
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) throw FileError(FileError::Kind::Open, path);
    return fd;
}

// Up to n bytes into p; 0 at the end of the file.
std::size_t readSome(int fd, char* p, std::size_t n, const QString& path) {
    for (;;) {
        const ssize_t r = ::read(fd, p, n);
        if (r >= 0) return std::size_t(r);
        if (errno != EINTR) throw FileError(FileError::Kind::Open, path);
    }
}

}  // namespace

LoadedText loadTextFile(const QString& path, std::size_t maxBytes) {
    struct stat st {};
    const Fd fd = openForReading(path, st);
    LoadedText out;
    out.stamp = FileStamp::of(st);
    if (std::size_t(st.st_size) > maxBytes) throw FileTooLarge(path, maxBytes);
    // Read straight into the final buffer; a file that grows meanwhile is read to its end.
    const std::size_t expected = std::size_t(st.st_size) + 1;  // the extra byte sees the end
    for (;;) {
        const std::size_t want = out.bytes.size() < expected ? expected - out.bytes.size() : 64 << 10;
        const std::size_t r = readSome(fd.get(), out.bytes.room(want), want, path);
        if (r == 0) break;
        out.bytes.commit(r);
        if (out.bytes.size() > maxBytes) throw FileTooLarge(path, maxBytes);
    }
    out.crlf = containsCrLf(out.bytes.data(), out.bytes.size());
    out.codePage = detectCodePage(out.bytes.data(), out.bytes.size());
    return out;
}

QByteArray withLineBreaks(const char* data, std::size_t len, bool crlf) {
    QByteArray out;
    forEachConvertedChunk(data, len, crlf, [&](const char* p, std::size_t n) {
        out.append(p, qsizetype(n));
        return true;
    });
    return out;
}

FileStamp saveTextFile(const QString& path, const char* data, std::size_t len, bool crlf) {
    SafeFileWriter out(path);
    out.open();
    forEachConvertedChunk(data, len, crlf, [&](const char* p, std::size_t n) {
        out.write(p, n);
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
