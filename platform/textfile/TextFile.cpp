// Loading and safe saving of document files.
#include "TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <string_view>
#include <vector>

namespace platform {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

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

QString resolveTarget(const QString& path) {
    QFileInfo fi(path);
    // Follow a chain of links by hand so that a dangling one still names the
    // file it points to.
    for (int hops = 0; fi.isSymLink() && hops < 40; ++hops) {
        QString target = fi.symLinkTarget();
        if (target.isEmpty()) break;
        fi = QFileInfo(target);
    }
    return fi.absoluteFilePath();
}

// Writes the file's new bytes through the sink, in pieces; false when the sink failed.
using ChunkSink = std::function<bool(const char*, std::size_t)>;
using Producer = std::function<bool(const ChunkSink&)>;

void rewriteInPlace(const QString& target, const Producer& produce) {
    const QByteArray name = QFile::encodeName(target);
    Fd fd(::open(name.constData(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0) throw FileError(FileError::Kind::Create, target);
    // The copy of the old bytes that puts things back if the rewrite fails.
    QByteArray old;
    {
        char buf[1 << 16];
        ssize_t r;
        while ((r = ::read(fd.get(), buf, sizeof buf)) != 0) {
            if (r < 0) {
                if (errno == EINTR) continue;
                throw FileError(FileError::Kind::Create, target);
            }
            old.append(buf, r);
        }
    }
    off_t written = 0;
    const bool ok = ::lseek(fd.get(), 0, SEEK_SET) == 0 &&
                    produce([&](const char* p, std::size_t n) {
                        if (!writeAll(fd.get(), p, n)) return false;
                        written += off_t(n);
                        return true;
                    }) &&
                    ::ftruncate(fd.get(), written) == 0 && ::fsync(fd.get()) == 0;
    if (!ok) {
        if (::lseek(fd.get(), 0, SEEK_SET) == 0 && writeAll(fd.get(), old.constData(), std::size_t(old.size())))
            (void)::ftruncate(fd.get(), old.size());
        throw FileError(FileError::Kind::Create, target);
    }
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

LoadedText loadTextFile(const QString& path) {
    struct stat st {};
    const Fd fd = openForReading(path, st);
    LoadedText out;
    // Read straight into the final buffer; a file that grows meanwhile is read to its end.
    const std::size_t expected = std::size_t(st.st_size) + 1;  // the extra byte sees the end
    for (;;) {
        const std::size_t want = out.bytes.size() < expected ? expected - out.bytes.size() : 64 << 10;
        const std::size_t r = readSome(fd.get(), out.bytes.room(want), want, path);
        if (r == 0) break;
        out.bytes.commit(r);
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

namespace {

void saveSafely(const QString& path, const Producer& produce) {
    const QString target = resolveTarget(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw FileError(FileError::Kind::Create, path);

    if (exists && st.st_nlink > 1) {
        rewriteInPlace(target, produce);
        return;
    }

    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        // No temporary file beside it (a folder we may not write): rewrite an
        // existing file in place instead.
        if (exists && ::access(name.constData(), W_OK) == 0) {
            rewriteInPlace(target, produce);
            return;
        }
        throw FileError(FileError::Kind::Create, path);
    }
    const int fd = out.handle();
    if (exists) {
        (void)::fchmod(fd, st.st_mode & 07777);
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)::fchown(fd, uid_t(-1), st.st_gid);
    }
    const bool ok = produce([&](const char* p, std::size_t n) { return out.write(p, qint64(n)) == qint64(n); });
    // commit() syncs the temporary file to disk before renaming it.
    if (!ok || !out.commit()) {
        out.cancelWriting();
        throw FileError(FileError::Kind::Create, path);
    }
}

}  // namespace

void saveTextFile(const QString& path, const char* data, std::size_t len, bool crlf) {
    saveSafely(path, [&](const ChunkSink& sink) { return forEachConvertedChunk(data, len, crlf, sink); });
}

void saveFileBytes(const QString& path, std::initializer_list<std::string_view> pieces) {
    saveSafely(path, [&](const ChunkSink& sink) {
        for (const std::string_view piece : pieces)
            if (!piece.empty() && !sink(piece.data(), piece.size())) return false;
        return true;
    });
}

}  // namespace platform
