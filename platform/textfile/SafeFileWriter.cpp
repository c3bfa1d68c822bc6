// Safe saving: a temporary file renamed over the target, or an in-place rewrite guarded by a copy on disk.
#include "SafeFileWriter.h"
#include "Fd.h"
#include "FileName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::string dirOf(const std::string& p) {
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string nameOf(const std::string& p) {
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool pwriteAll(int fd, const char* p, std::size_t n, off_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        at += w;
        n -= std::size_t(w);
    }
    return true;
}

// Copies the whole of `from` to the start of `to`; *copied gets the size.
bool copyContents(int from, int to, off_t* copied) {
    off_t in = 0, out = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, std::size_t(1) << 30, 0);
        if (n == 0) {
            *copied = out;
            return true;
        }
        if (n > 0 || errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
        break;  // not between these files: copy by hand from where it stopped
    }
    std::vector<char> buf(std::size_t(1) << 20);
    for (;;) {
        const ssize_t r = ::pread(from, buf.data(), buf.size(), in);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        if (!pwriteAll(to, buf.data(), std::size_t(r), out)) return false;
        in += r;
        out += r;
    }
    *copied = out;
    return true;
}

void syncFolder(const std::string& dir) {
    const Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) (void)::fsync(fd.get());
}

std::string randomName() {
    return ".qmsave-" + std::to_string(QRandomGenerator::global()->generate64());
}

// A new file in a folder that has no name until it is complete, so a crash
// never leaves a half-written one behind (a named one where the file system
// cannot do that).
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { discard(); }

    bool create(const std::string& dir, mode_t mode) {
        discard();
        dir_ = dir;
        fd_ = Fd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd_.valid()) return true;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = dir + "/" + randomName();
            fd_ = Fd(::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode));
            if (fd_.valid()) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }

    // Gives the file the name `to`; fails with EEXIST when that is taken.
    bool linkTo(const std::string& to) {
        if (!name_.empty()) {
            if (::link(name_.c_str(), to.c_str()) != 0) return false;
            ::unlink(name_.c_str());
            name_.clear();
            return true;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != ENOENT) return false;
        return ::linkat(fd_.get(), "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0;
    }

    // Puts the file in the place of `to`, replacing what is there.
    bool renameOver(const std::string& to) {
        for (int attempt = 0; name_.empty(); ++attempt) {
            const std::string name = dir_ + "/" + randomName();
            if (linkTo(name)) {
                name_ = name;
            } else if (errno != EEXIST || attempt > 100) {
                return false;
            }
        }
        if (::rename(name_.c_str(), to.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

    void discard() {
        if (!name_.empty()) {
            const int saved = errno;
            ::unlink(name_.c_str());
            errno = saved;
        }
        name_.clear();
        fd_.reset();
    }

private:
    std::string dir_;
    std::string name_;  // empty while unnamed
    Fd fd_;
};

constexpr int kCopySlots = 10;

std::string slotSuffix(int slot) { return slot == 0 ? std::string() : "-" + std::to_string(slot + 1); }

std::string copiesCacheFolder() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.cache");
    return QFile::encodeName(base + QStringLiteral("/Quillmark/old-copies")).toStdString();
}

// Where copies of the file at `canonical` go, in the order they are tried:
// beside the file, then in the cache folder under a name that stands for
// the whole path.
std::vector<std::string> copyFolders(const std::string& canonical) { return {dirOf(canonical), copiesCacheFolder()}; }

std::string copyName(const std::string& canonical, int folder, int slot) {
    const std::string name = nameOf(canonical);
    if (folder == 0) return dirOf(canonical) + "/." + name + ".quillmark-old" + slotSuffix(slot);
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    return copiesCacheFolder() + "/" + hash.toStdString() + "-" + name.substr(0, 200) + slotSuffix(slot);
}

std::string canonicalOf(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

struct SafeFileWriter::State {
    enum class Mode { Closed, Replace, InPlace, Direct };

    QString path;  // as given, for the error
    Options options;
    Mode mode = Mode::Closed;
    std::string target;  // after symbolic links
    struct stat old {};  // the target as found
    bool existed = false;
    TempFile temp;          // Replace
    Fd out;                 // InPlace: the target; Direct: the FIFO or device
    Fd oldCopy;             // InPlace
    std::string oldCopyPath;
    off_t written = 0;
    bool touched = false;   // InPlace: the target has been written to
    bool committed = false;

    // error: what the system said (errno of the call that failed).
    [[noreturn]] void fail(int error = errno) {
        rollBack();
        throw FileError(FileError::Kind::Create, path, error);
    }

    void rollBack() noexcept {
        if (mode == Mode::InPlace && !oldCopyPath.empty()) {
            off_t n = 0;
            const bool restored = !touched || (copyContents(oldCopy.get(), out.get(), &n) &&
                                               ::ftruncate(out.get(), n) == 0 && ::fsync(out.get()) == 0);
            // Otherwise the copy stays where the next open finds it.
            if (restored) ::unlink(oldCopyPath.c_str());
        }
        temp.discard();
        out.reset();
        oldCopy.reset();
        oldCopyPath.clear();
        mode = Mode::Closed;
    }

    // Follows symbolic links by hand, so that a dangling one still names the
    // file it would create. False when there is nothing at the end.
    bool resolve(struct stat& st) {
        target = fileNameBytes(path).toStdString();
        if (target.empty()) fail(ENOENT);
        for (int hops = 0; hops < 40; ++hops) {
            if (::lstat(target.c_str(), &st) != 0) {
                if (errno == ENOENT) return false;
                fail();
            }
            if (!S_ISLNK(st.st_mode)) return true;
            char buf[PATH_MAX];
            const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
            if (n <= 0 || std::size_t(n) >= sizeof buf) fail(n < 0 ? errno : ENAMETOOLONG);
            const std::string link(buf, std::size_t(n));
            target = link[0] == '/' ? link : dirOf(target) + "/" + link;
        }
        fail(ELOOP);
    }

    void keepOldCopy(int from) {
        const std::string canonical = canonicalOf(target);
        if (canonical.empty()) fail(errno);
        const std::vector<std::string> folders = copyFolders(canonical);
        for (int folder = 0; folder < int(folders.size()); ++folder) {
            if (folder > 0) {
                QDir().mkpath(QFileInfo(QFile::decodeName(QByteArray::fromStdString(folders[folder]))).absolutePath());
                ::mkdir(folders[folder].c_str(), 0700);
            }
            TempFile copy;
            off_t n = 0;
            if (!copy.create(folders[folder], 0600) || !copyContents(from, copy.fd(), &n) || ::fsync(copy.fd()) != 0)
                continue;
            for (int slot = 0; slot < kCopySlots; ++slot) {
                const std::string name = copyName(canonical, folder, slot);
                if (copy.linkTo(name)) {
                    syncFolder(folders[folder]);
                    oldCopy = Fd(::dup(copy.fd()));
                    oldCopyPath = name;
                    return;
                }
                if (errno != EEXIST) break;
            }
        }
        fail();
    }

    void startInPlace() {
        temp.discard();
        Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0) fail();
        // Replaced meanwhile: not the file the user meant.
        if (!S_ISREG(st.st_mode) || st.st_ino != old.st_ino || st.st_dev != old.st_dev) fail(EBUSY);
        keepOldCopy(fd.get());
        out = std::move(fd);
        mode = Mode::InPlace;
        written = 0;
    }

    void openDirect(const struct stat& st) {
        int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
        if (S_ISFIFO(st.st_mode) && !options.waitForReader) flags |= O_NONBLOCK;
        Fd fd(::open(target.c_str(), flags));
        if (!fd.valid()) fail();
        if (flags & O_NONBLOCK) ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        out = std::move(fd);
        mode = Mode::Direct;
    }

    void open() {
        struct stat st {};
        if (!resolve(st)) {
            if (nameOf(target).empty()) fail(EISDIR);
            if (!temp.create(dirOf(target), 0666)) fail();
            mode = Mode::Replace;
            return;
        }
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return openDirect(st);
        old = st;
        existed = true;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) fail();  // a read-only file stays so
        if (st.st_nlink > 1) return startInPlace();
        if (!temp.create(dirOf(target), 0600)) {
            // A folder we may not write.
            if (errno == EACCES || errno == EPERM) return startInPlace();
            fail();
        }
        // The new file keeps the owner, group and permission bits; where it
        // could not, the old one is rewritten instead of being replaced.
        struct stat mine {};
        if (::fstat(temp.fd(), &mine) != 0) fail();
        if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) && ::fchown(temp.fd(), st.st_uid, st.st_gid) != 0)
            return startInPlace();
        if (::fchmod(temp.fd(), st.st_mode & 07777) != 0) return startInPlace();
        mode = Mode::Replace;
    }

    void write(const char* p, std::size_t n) {
        bool ok = false;
        switch (mode) {
        case Mode::Replace: ok = writeAll(temp.fd(), p, n); break;
        case Mode::InPlace:
            touched = true;
            ok = pwriteAll(out.get(), p, n, written);
            break;
        case Mode::Direct: ok = writeAll(out.get(), p, n); break;
        case Mode::Closed: break;
        }
        if (!ok) fail();
        written += off_t(n);
    }

    FileStamp finishInPlace() {
        struct stat st {};
        if (::ftruncate(out.get(), written) != 0 || ::fsync(out.get()) != 0 || ::fstat(out.get(), &st) != 0) fail();
        ::unlink(oldCopyPath.c_str());
        oldCopyPath.clear();
        return FileStamp::of(st);
    }

    FileStamp commit() {
        struct stat st {};
        switch (mode) {
        case Mode::Closed: fail();
        case Mode::Direct:
            // FIFOs and most devices cannot be synced; only a failed write-back counts.
            if (::fsync(out.get()) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) fail();
            if (::fstat(out.get(), &st) != 0) fail();
            break;
        case Mode::InPlace: return finishInPlace();
        case Mode::Replace:
            if (::fsync(temp.fd()) != 0) fail();
            if (!temp.renameOver(target)) {
                // A sticky folder refuses to replace another user's file
                // that we may still write: rewrite it in place.
                if (!existed || (errno != EPERM && errno != EACCES)) fail();
                Fd written_(::dup(temp.fd()));
                startInPlace();
                touched = true;
                if (!written_.valid() || !copyContents(written_.get(), out.get(), &written)) fail();
                return finishInPlace();
            }
            syncFolder(dirOf(target));
            // Taken after the rename, which moves the change time.
            if (::fstat(temp.fd(), &st) != 0) fail();
            break;
        }
        return FileStamp::of(st);
    }
};

SafeFileWriter::SafeFileWriter(const QString& path) : SafeFileWriter(path, Options()) {}

SafeFileWriter::SafeFileWriter(const QString& path, Options options) : d(std::make_unique<State>()) {
    d->path = path;
    d->options = options;
}

SafeFileWriter::~SafeFileWriter() {
    if (!d->committed) d->rollBack();
}

void SafeFileWriter::open() {
    if (d->mode == State::Mode::Closed && !d->committed) d->open();
}

bool SafeFileWriter::isOpen() const { return d->mode != State::Mode::Closed; }

void SafeFileWriter::write(const char* data, std::size_t len) {
    open();
    d->write(data, len);
}

FileStamp SafeFileWriter::commit() {
    open();
    const FileStamp stamp = d->commit();
    d->committed = true;
    d->rollBack();  // closes what is still open; nothing is left to put back
    return stamp;
}

QStringList oldCopiesOf(const QString& path) {
    std::string canonical = canonicalOf(fileNameBytes(path).toStdString());
    if (canonical.empty()) canonical = fileNameBytes(QFileInfo(path).absoluteFilePath()).toStdString();
    QStringList found;
    for (int folder = 0; folder < 2; ++folder) {
        for (int slot = 0; slot < kCopySlots; ++slot) {
            const std::string name = copyName(canonical, folder, slot);
            struct stat st {};
            if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                found << fileNameOf(QByteArray::fromStdString(name));
        }
    }
    return found;
}

}  // namespace platform
