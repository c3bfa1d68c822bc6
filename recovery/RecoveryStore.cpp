// Recovery records on disk: atomic snapshots, synced appends, the scan for orphans and setting bad files aside.
#include "RecoveryStore.h"

#include "platform/textfile/FileName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray nativeName(const QString& path) { return platform::fileNameBytes(path); }

// Boot, process, start time and serial: a record's name says whose it is.
const QRegularExpression& recordName() {
    static const QRegularExpression re(QStringLiteral("^([0-9a-f]{8})-([0-9]+)-([0-9]+)-[0-9]+\\.qmr$"));
    return re;
}

QString bootPrefix(const QByteArray& bootId) {
    QByteArray hex = bootId.left(8).toLower();
    while (hex.size() < 8) hex.append('0');
    return QString::fromLatin1(hex);
}

// Whether the process a record's name names still runs.
bool nameOwnerAlive(const QRegularExpressionMatch& m) {
    if (m.captured(1) != bootPrefix(platform::currentBootId())) return false;
    const platform::ProcessIdentity now = platform::ProcessIdentity::ofPid(m.captured(2).toLongLong());
    return now.pid != 0 && now.startTime == m.captured(3).toULongLong();
}

void syncFolder(const QString& folder) {
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void writeAll(int fd, const char* data, qsizetype len, const QString& file) {
    while (len > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(std::min<qsizetype>(len, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw WriteFailed(file, systemReason(errno));
        }
        data += n;
        len -= n;
    }
}

std::optional<QByteArray> readRegular(const QString& file, QString* why) {
    const int fd = ::open(nativeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = systemReason(errno);
        return std::nullopt;
    }
    struct stat st {};
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + at, std::size_t(bytes.size() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += n;
        }
        bytes.truncate(at);
    } else if (why) {
        *why = QStringLiteral("not a regular file");
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace

Claim& Claim::operator=(Claim&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Claim::~Claim() {
    if (fd_ >= 0) ::close(fd_);
}

int Claim::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

QString RecoveryStore::defaultFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are to be ignored, as for every XDG base folder.
    if (base.isEmpty() || !base.startsWith(QLatin1Char('/'))) base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Quillmark/recovery");
}

QString RecoveryStore::recordFile(int serial) const {
    const platform::ProcessIdentity& me = platform::ProcessIdentity::self();
    return folder_ + QStringLiteral("/%1-%2-%3-%4.qmr")
                         .arg(bootPrefix(me.bootId))
                         .arg(me.pid)
                         .arg(me.startTime)
                         .arg(serial);
}

void RecoveryStore::ensureFolder() const {
    // Each missing level is made private, so the reason a level fails is the one reported.
    for (qsizetype at = folder_.indexOf(QLatin1Char('/'), 1); ; at = folder_.indexOf(QLatin1Char('/'), at + 1)) {
        const QByteArray level = nativeName(at < 0 ? folder_ : folder_.left(at));
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST) throw WriteFailed(folder_, systemReason(errno));
        struct stat st {};
        if (::stat(level.constData(), &st) != 0) throw WriteFailed(folder_, systemReason(errno));
        if (!S_ISDIR(st.st_mode)) throw WriteFailed(folder_, systemReason(ENOTDIR));
        if (at < 0) {
            if ((st.st_mode & 0777) != 0700) ::chmod(level.constData(), 0700);
            return;
        }
    }
}

void RecoveryStore::writeSnapshot(const QString& file, const RecordHeader& header, const QByteArray& text) const {
    ensureFolder();
    const QByteArray bytes = encodeSnapshot(header, text);
    const QString temp = QFileInfo(file).path() + QStringLiteral("/.") + QFileInfo(file).fileName() +
                         QStringLiteral(".tmp");
    const QByteArray tempName = nativeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw WriteFailed(temp, systemReason(errno));
    try {
        writeAll(fd, bytes.constData(), bytes.size(), temp);
        if (::fsync(fd) != 0) throw WriteFailed(temp, systemReason(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(tempName.constData());
        throw;
    }
    ::close(fd);
    if (::rename(tempName.constData(), nativeName(file).constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        throw WriteFailed(file, systemReason(err));
    }
    syncFolder(folder_);
}

void RecoveryStore::append(const QString& file, const QByteArray& encodedDeltas) const {
    const int fd = ::open(nativeName(file).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw WriteFailed(file, systemReason(errno));
    try {
        writeAll(fd, encodedDeltas.constData(), encodedDeltas.size(), file);
        if (::fdatasync(fd) != 0) throw WriteFailed(file, systemReason(errno));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void RecoveryStore::remove(const QString& file) const {
    if (::unlink(nativeName(file).constData()) != 0) {
        if (errno == ENOENT) return;
        throw WriteFailed(file, systemReason(errno));
    }
    // Synced, so that a crash right after a save cannot bring back what the save made stale.
    syncFolder(folder_);
}

QString RecoveryStore::setAside(const QString& name, QString* why) const {
    const QString asideFolder = folder_ + QStringLiteral("/set-aside");
    ::mkdir(nativeName(asideFolder).constData(), 0700);
    const QString base = asideFolder + QLatin1Char('/') + name + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QByteArray from = nativeName(folder_ + QLatin1Char('/') + name);
    for (int n = 1; n < 100; ++n) {
        const QString target = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        // Never over another file.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, nativeName(target).constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST) {
            if (why) *why = systemReason(errno);
            return {};
        }
    }
    if (why) *why = systemReason(EEXIST);
    return {};
}

RecoveryStore::Scan RecoveryStore::scan() const {
    Scan out;
    const QStringList names =
        QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const uid_t me = ::geteuid();
    const auto moveAside = [&](const QString& name) {
        QString why;
        const QString to = setAside(name, &why);
        if (!to.isEmpty()) out.setAside << to;
        else out.notMoved << folder_ + QLatin1Char('/') + name + QStringLiteral(" (") + why + QLatin1Char(')');
    };
    for (const QString& name : names) {
        if (name == QLatin1String("set-aside")) continue;
        const QString path = folder_ + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(nativeName(path).constData(), &st) != 0) continue;  // gone meanwhile
        const bool ours = S_ISREG(st.st_mode) && st.st_uid == me;
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp"))) {
            // A snapshot cut short: its record is still whole under the real name.
            const QRegularExpressionMatch m = recordName().match(name.mid(1, name.size() - 5));
            if (ours && m.hasMatch()) {
                if (!nameOwnerAlive(m)) ::unlink(nativeName(path).constData());
                continue;
            }
            moveAside(name);
            continue;
        }
        if (!ours || !recordName().match(name).hasMatch()) {
            moveAside(name);
            continue;
        }
        const std::optional<QByteArray> bytes = readRegular(path, nullptr);
        if (!bytes) continue;  // gone meanwhile
        Record record;
        switch (parseRecord(*bytes, &record)) {
        case ParseResult::Damaged: moveAside(name); continue;
        case ParseResult::NewerFormat: continue;  // a newer Quillmark's: not ours to judge
        case ParseResult::Ok: break;
        }
        if (record.header.owner.alive()) continue;  // kept by a running instance
        out.orphans.append({path, record.header, record.text.size()});
    }
    std::stable_sort(out.orphans.begin(), out.orphans.end(), [](const Orphan& a, const Orphan& b) {
        return a.header.changedAtMs > b.header.changedAtMs;
    });
    return out;
}

Claim RecoveryStore::claim(const QString& file) const {
    const QByteArray name = nativeName(file);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    Claim c(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
    // Still the file under that name: not removed or replaced before the lock was taken.
    struct stat held {}, now {};
    if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &now) != 0 || held.st_ino != now.st_ino ||
        held.st_dev != now.st_dev)
        return {};
    return c;
}

std::optional<Record> RecoveryStore::read(const QString& file, QString* why) const {
    const std::optional<QByteArray> bytes = readRegular(file, why);
    if (!bytes) return std::nullopt;
    Record record;
    if (parseRecord(*bytes, &record) != ParseResult::Ok) {
        if (why) *why = QStringLiteral("damaged");
        return std::nullopt;
    }
    return record;
}

}  // namespace recovery
