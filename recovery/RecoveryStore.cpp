// Recovery records on disk: atomic snapshots, synced appends, the scan for orphans and setting bad files aside.
#include "RecoveryStore.h"

#include "platform/textfile/Fd.h"
#include "platform/textfile/FileName.h"
#include "platform/textfile/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recovery {

namespace {

// The system's text for an errno value, decoded from the locale's encoding. The value comes in as
// an argument because a later call may overwrite errno; code that does more work before reporting
// saves it in err first.
QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray nativeName(const QString& path) { return platform::fileNameBytes(path); }

// Boot, process, start time and serial: a record's name says whose it is.
const QRegularExpression& recordName() {
    // Captures 1 to 3 are the boot prefix, pid and start time; the serial is matched but not
    // captured. For 0a1b2c3d-4711-98765-2.qmr they are 0a1b2c3d, 4711 and 98765. recordFile()
    // builds names in this shape, so the two must change together.
    static const QRegularExpression re(QStringLiteral("^([0-9a-f]{8})-([0-9]+)-([0-9]+)-[0-9]+\\.qmr$"));
    return re;
}

QString bootPrefix(const QByteArray& bootId) {
    // Padded to the eight digits recordName() demands: an id of 3F2a gives 3f2a0000.
    QByteArray hex = bootId.left(8).toLower();
    while (hex.size() < 8) hex.append('0');
    return QString::fromLatin1(hex);
}

// Whether the process a record's name names still runs.
bool nameOwnerAlive(const QRegularExpressionMatch& m) {
    // Pids and start times mean something only within one boot, so a name from another boot
    // belongs to a process that is gone, whatever runs under that pid now.
    if (m.captured(1) != bootPrefix(platform::currentBootId())) return false;
    // The pid alone is not enough, since the system reuses pids: a process found under it counts
    // as the owner only when its start time matches too.
    const platform::ProcessIdentity now = platform::ProcessIdentity::ofPid(m.captured(2).toLongLong());
    return now.pid != 0 && now.startTime == m.captured(3).toULongLong();
}

// Turns a failed write into WriteFailed, taking errno before anything else can change it. The file
// name serves the message only.
void writeAll(int fd, const char* data, qsizetype len, const QString& file) {
    if (!platform::writeAll(fd, data, std::size_t(len))) throw WriteFailed(file, systemReason(errno));
}

// A regular file of this user in the folder, read whole when it is at most
// largest bytes; never through a link, never waiting on a FIFO.
enum class ReadResult { Ok, Gone, NotRegular, TooLarge, Failed };
ReadResult readRegular(int folderFd, const QByteArray& name, qint64 largest, QByteArray* out, QString* why) {
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK lets the open of a FIFO return
    // without a writer, so that fstat can then turn it down.
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (why) *why = systemReason(err);
        // The distinction steers scan(): a vanished file and a failed open are passed over, while
        // a link is set aside like other things that are not regular files.
        return err == ENOENT ? ReadResult::Gone : err == ELOOP ? ReadResult::NotRegular : ReadResult::Failed;
    }
    platform::Fd guard(fd);
    // Asked of the open descriptor, not the name, so type and size belong to the very file read
    // below even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (why) *why = systemReason(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        if (why) *why = QStringLiteral("not a regular file");
        return ReadResult::NotRegular;
    }
    // Checked before anything is read: a sparse file of 100 GB costs no disk but would cost the memory.
    if (qint64(st.st_size) > largest) {
        if (why) *why = QStringLiteral("%1 bytes, more than %2").arg(qint64(st.st_size)).arg(largest);
        return ReadResult::TooLarge;
    }
    // Too little memory is a failure of the moment, not damage: reported as Failed, it makes
    // scan() leave the file where it is.
    try {
        out->resize(qsizetype(st.st_size));
    } catch (const std::bad_alloc&) {
        if (why) *why = systemReason(ENOMEM);
        return ReadResult::Failed;
    }
    // One read may deliver less than asked, so the loop goes on from at. Bytes appended after the
    // fstat are not read; if the file shrank, the loop stops at its end and truncate drops the
    // unfilled rest.
    qsizetype at = 0;
    while (at < out->size()) {
        const ssize_t n = ::read(fd, out->data() + at, std::size_t(out->size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
    }
    out->truncate(at);
    return ReadResult::Ok;
}

}  // namespace

Claim& Claim::operator=(Claim&& o) noexcept {
    // Without this check a move onto itself would close the descriptor and lose it. Otherwise the
    // claim held so far is closed first, and o is left at -1 so that the descriptor has one owner.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Claim::~Claim() {
    // Closing the descriptor also ends the lock that claim() took on it.
    if (fd_ >= 0) ::close(fd_);
}

int Claim::release() {
    // From here on held() is false and the destructor does nothing; the caller has to close the
    // descriptor.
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

// Built from the same parts that scan() later compares with the record's header, so a header
// written with another owner than this process would get its record set aside.
QString RecoveryStore::recordFile(int serial) const {
    const platform::ProcessIdentity& me = platform::ProcessIdentity::self();
    return folder_ + QStringLiteral("/%1-%2-%3-%4.qmr")
                         .arg(bootPrefix(me.bootId))
                         .arg(me.pid)
                         .arg(me.startTime)
                         .arg(serial);
}

// Capped at INT64_MAX before the cast, so a huge input limit cannot turn into a negative size.
qint64 RecoveryStore::largestRecord() { return qint64(std::min<std::size_t>(platform::inputLimit(), INT64_MAX)); }

QString RecoveryStore::nameIn(const QString& file) const {
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    // A comparison of text, with no path resolved: for the folder /a/rec, /a/rec/x.qmr gives
    // x.qmr, while /a/rec/sub/x.qmr gives nothing because the part before its last slash is
    // /a/rec/sub.
    if (slash < 0 || file.left(slash) != folder_) return {};
    const QString name = file.mid(slash + 1);
    // Both dot names would lead out of the set of files, to the folder itself or its parent.
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

void RecoveryStore::refuse(Failure failure, const QString& why) const {
    std::lock_guard lock(refusalMutex_);
    // The first refusal is kept and thrown again later. It is stored before refused_ is set, so
    // whoever sees the flag finds the reason in place.
    if (!refusal_) refusal_ = WriteFailed(folder_, why, failure);
    refused_ = true;
    throw *refusal_;
}

int RecoveryStore::openFolder(bool create) const {
    // After a refusal the file system is not touched again: each later call ends here with the
    // same exception.
    if (refused_) {
        std::lock_guard lock(refusalMutex_);
        throw *refusal_;
    }
    const qsizetype slash = folder_.lastIndexOf(QLatin1Char('/'));
    // The last part is split off so that it can be opened relative to its parent:
    // /home/u/state/rec gives /home/u/state and rec, and /rec gives / and rec. A slash at the end
    // of folder_ would leave the name empty.
    const QString parent = slash <= 0 ? QStringLiteral("/") : folder_.left(slash);
    const QByteArray name = nativeName(folder_.mid(slash + 1));
    if (create) {
        // Each missing level above is made private too, so the reason a level fails is the one reported.
        for (qsizetype at = parent.indexOf(QLatin1Char('/'), 1);; at = parent.indexOf(QLatin1Char('/'), at + 1)) {
            // For the parent /home/u/state the levels tried are /home, /home/u and /home/u/state;
            // at is -1 for the last one. A level that exists already is fine.
            const QByteArray level = nativeName(at < 0 ? parent : parent.left(at));
            if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST) throw WriteFailed(folder_, systemReason(errno));
            if (at < 0) break;
        }
    }
    const int parentFd = ::open(nativeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        // A missing parent means a missing folder, which is no error for a caller that does not
        // create.
        if (!create && errno == ENOENT) return -1;
        throw WriteFailed(folder_, systemReason(errno));
    }
    platform::Fd parentGuard(parentFd);
    if (create && ::mkdirat(parentFd, name.constData(), 0700) != 0 && errno != EEXIST)
        throw WriteFailed(folder_, systemReason(errno));
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved because the fstatat below may change errno.
        const int err = errno;
        // The error of the open may not tell a link from another entry that is no directory, so
        // the entry itself is looked at. refuse() throws, so a link never reaches the lines after
        // it.
        struct stat st {};
        if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            refuse(Failure::FolderLink, systemReason(ELOOP));
        if (!create && err == ENOENT) return -1;
        throw WriteFailed(folder_, systemReason(err));
    }
    platform::Fd guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw WriteFailed(folder_, systemReason(errno));
    if (st.st_uid != ::geteuid()) refuse(Failure::FolderNotOurs, QStringLiteral("uid %1").arg(st.st_uid));
    // Mode 0775 has the group's write bit and is refused with the text 0775; mode 0755 passes here
    // and is narrowed to 0700 below.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        refuse(Failure::FolderOpen, QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    // Ours and closed to writers: only reading is left to take away.
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0700);
    // The descriptor passes to the caller, who must close it.
    return guard.release();
}

void RecoveryStore::writeSnapshot(const QString& file, const RecordHeader& header, const QByteArray& text) const {
    const QString name = nameIn(file);
    if (name.isEmpty()) throw WriteFailed(file, systemReason(EXDEV));
    platform::Fd folder(openFolder(true));
    // The text goes out as it is: a second copy of a big text may be more than memory allows.
    const QByteArray head = encodeSnapshotHead(header, text);
    // scan() recognises leftovers by this leading dot and .tmp around a record name; another form
    // would be set aside as foreign.
    const QByteArray tempName = nativeName(QStringLiteral(".") + name + QStringLiteral(".tmp"));
    const QString temp = folder_ + QLatin1Char('/') + QString::fromUtf8(tempName);
    const auto create = [&] {
        // O_EXCL makes sure the file is new, so no old content or wider permissions carry over.
        return ::openat(folder.get(), tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    int fd = create();
    if (fd < 0 && errno == EEXIST) {
        // This process's own snapshot cut short: the name holds our pid and start time, the folder is ours.
        ::unlinkat(folder.get(), tempName.constData(), 0);
        fd = create();
    }
    if (fd < 0) throw WriteFailed(temp, systemReason(errno));
    try {
        // The text must follow the head directly: the head is the encoded record without the text
        // at its end.
        writeAll(fd, head.constData(), head.size(), temp);
        writeAll(fd, text.constData(), text.size(), temp);
        // Synced before the rename; otherwise a crash could leave the record's name on a file
        // whose content never reached the disk.
        if (::fsync(fd) != 0) throw WriteFailed(temp, systemReason(errno));
    } catch (...) {
        ::close(fd);
        ::unlinkat(folder.get(), tempName.constData(), 0);
        throw;
    }
    ::close(fd);
    // The rename swaps the old record for the new in one step, and the folder's sync makes the
    // swap last. The name now stands for another inode, which claim() checks for.
    if (::renameat(folder.get(), tempName.constData(), folder.get(), nativeName(name).constData()) != 0) {
        const int err = errno;
        ::unlinkat(folder.get(), tempName.constData(), 0);
        throw WriteFailed(file, systemReason(err));
    }
    ::fsync(folder.get());
}

void RecoveryStore::append(const QString& file, const QByteArray& encodedDeltas) const {
    const QString name = nameIn(file);
    if (name.isEmpty()) throw WriteFailed(file, systemReason(EXDEV));
    platform::Fd folder(openFolder(true));
    // There is no O_CREAT: a change without a snapshot before it could not be read back, so
    // appending to a missing record fails.
    const int fd = ::openat(folder.get(), nativeName(name).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw WriteFailed(file, systemReason(errno));
    platform::Fd guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw WriteFailed(file, systemReason(EINVAL));
    writeAll(fd, encodedDeltas.constData(), encodedDeltas.size(), file);
    // fdatasync also writes the new file length, which is needed to read the appended bytes; it
    // may skip times.
    if (::fdatasync(fd) != 0) throw WriteFailed(file, systemReason(errno));
}

void RecoveryStore::remove(const QString& file) const {
    const QString name = nameIn(file);
    if (name.isEmpty()) throw WriteFailed(file, systemReason(EXDEV));
    platform::Fd folder(openFolder(false));
    if (folder.get() < 0) return;  // no folder, no record
    if (::unlinkat(folder.get(), nativeName(name).constData(), 0) != 0) {
        if (errno == ENOENT) return;
        throw WriteFailed(file, systemReason(errno));
    }
    // Synced, so that a crash right after a save cannot bring back what the save made stale.
    ::fsync(folder.get());
}

QString RecoveryStore::setAside(int folderFd, const QString& name, QString* why) const {
    const QByteArray aside = "set-aside";
    ::mkdirat(folderFd, aside.constData(), 0700);
    // The result of the mkdirat is not looked at: whether the folder was there, was made or could
    // not be made, this open decides.
    const int asideFd = ::openat(folderFd, aside.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (asideFd < 0) {
        if (why) *why = systemReason(errno);
        return {};
    }
    platform::Fd guard(asideFd);
    struct stat st {};
    if (::fstat(asideFd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        if (why) *why = systemReason(EPERM);
        return {};
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QByteArray from = nativeName(name);
    // The first try uses the stamp alone, the next ones add -2 up to -99. Only a taken name leads
    // to another try, as a new suffix would not cure other errors.
    for (int n = 1; n < 100; ++n) {
        const QString target = name + QLatin1Char('.') + stamp + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        // Never over another file.
        if (::renameat2(folderFd, from.constData(), asideFd, nativeName(target).constData(), RENAME_NOREPLACE) == 0)
            return folder_ + QStringLiteral("/set-aside/") + target;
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
    int folderFd = -1;
    try {
        folderFd = openFolder(false);
    } catch (const WriteFailed& e) {
        // A refusal is passed on for the user to hear of; other failures give an empty result.
        if (e.failure != Failure::System) out.refused = e;
        return out;
    }
    if (folderFd < 0) return out;  // nothing written yet
    platform::Fd folder(folderFd);
    // Names are collected before any is handled, since the loop below renames and removes entries
    // of the folder being listed.
    QList<QByteArray> names;
    // closedir closes the descriptor it was given, so it gets a duplicate and folderFd stays
    // usable.
    if (DIR* d = ::fdopendir(::dup(folderFd))) {
        while (const dirent* e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    const uid_t me = ::geteuid();
    const qint64 largest = largest_ > 0 ? largest_ : largestRecord();
    const auto moveAside = [&](const QString& name) {
        QString why;
        const QString to = setAside(folderFd, name, &why);
        if (!to.isEmpty()) out.setAside << to;
        else out.notMoved << folder_ + QLatin1Char('/') + name + QStringLiteral(" (") + why + QLatin1Char(')');
    };
    for (const QByteArray& raw : names) {
        const QString name = platform::fileNameOf(raw);
        if (name == QLatin1String("set-aside")) continue;
        struct stat st {};
        if (::fstatat(folderFd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        // Links are not followed, so a link fails this test just as a directory, a FIFO or another
        // user's file does.
        const bool ours = S_ISREG(st.st_mode) && st.st_uid == me;
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp"))) {
            // A snapshot cut short: its record is still whole under the real name.
            const QRegularExpressionMatch m = recordName().match(name.mid(1, name.size() - 5));
            // The five characters cut off are the dot in front and .tmp. While its owner lives,
            // the file may be a snapshot being written right now and is left alone.
            if (ours && m.hasMatch()) {
                if (!nameOwnerAlive(m)) ::unlinkat(folderFd, raw.constData(), 0);
                continue;
            }
            moveAside(name);
            continue;
        }
        const QRegularExpressionMatch m = recordName().match(name);
        if (!ours || !m.hasMatch()) {
            moveAside(name);
            continue;
        }
        QByteArray bytes;
        switch (readRegular(folderFd, raw, largest, &bytes, nullptr)) {
        case ReadResult::Ok: break;
        case ReadResult::Gone: continue;
        case ReadResult::Failed: continue;  // asked about at the next start
        case ReadResult::NotRegular:
        case ReadResult::TooLarge: moveAside(name); continue;
        }
        Record record;
        ParseResult parsed = ParseResult::Damaged;
        try {
            parsed = parseRecord(bytes, &record);
        } catch (const std::bad_alloc&) {
            continue;  // no room for its text now: asked about at the next start
        }
        switch (parsed) {
        case ParseResult::Damaged: moveAside(name); continue;
        case ParseResult::NewerFormat: continue;  // a newer Quillmark's: not ours to judge
        case ParseResult::Ok: break;
        }
        // The name says whose the record is; a header claiming another process is not to be trusted.
        const platform::ProcessIdentity& owner = record.header.owner;
        // Compared as text with the name's captures, so a pid written as 007 does not match a
        // header's 7.
        if (bootPrefix(owner.bootId) != m.captured(1) || QString::number(owner.pid) != m.captured(2) ||
            QString::number(owner.startTime) != m.captured(3)) {
            moveAside(name);
            continue;
        }
        if (owner.alive()) continue;  // kept by a running instance
        // Only the text's length is kept, so many large records do not fill memory; read() loads
        // the text again. Locks are not looked at here: claim() decides whether another instance
        // has the record.
        out.orphans.append({folder_ + QLatin1Char('/') + name, record.header, record.text.size()});
    }
    // Records changed at the same millisecond stay in the order of their names, as sorted above.
    std::stable_sort(out.orphans.begin(), out.orphans.end(), [](const Orphan& a, const Orphan& b) {
        return a.header.changedAtMs > b.header.changedAtMs;
    });
    return out;
}

Claim RecoveryStore::claim(const QString& file) const {
    const QString name = nameIn(file);
    if (name.isEmpty()) return {};
    int folderFd = -1;
    try {
        folderFd = openFolder(false);
    } catch (const WriteFailed&) {
        return {};
    }
    if (folderFd < 0) return {};
    platform::Fd folder(folderFd);
    const QByteArray raw = nativeName(name);
    const int fd = ::openat(folderFd, raw.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    // Owned before the lock is tried, so each return below closes the descriptor.
    Claim c(fd);
    // Does not wait: a lock held through another open of the file, even in this process, fails at
    // once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
    // Still the file under that name: not removed or replaced before the lock was taken.
    struct stat held {}, now {};
    // The lock belongs to the inode, not the name. If a snapshot was renamed over the record
    // between open and lock, the two inodes differ and the claim would guard a file nobody finds
    // any more.
    if (::fstat(fd, &held) != 0 || ::fstatat(folderFd, raw.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        held.st_ino != now.st_ino || held.st_dev != now.st_dev)
        return {};
    return c;
}

std::optional<Record> RecoveryStore::read(const QString& file, QString* why) const {
    const QString name = nameIn(file);
    if (name.isEmpty()) {
        if (why) *why = QStringLiteral("not in %1").arg(folder_);
        return std::nullopt;
    }
    int folderFd = -1;
    try {
        // A refused or unreadable folder comes back as nullopt with the reason, where the writing
        // methods throw.
        folderFd = openFolder(false);
    } catch (const WriteFailed& e) {
        if (why) *why = e.reason;
        return std::nullopt;
    }
    if (folderFd < 0) {
        if (why) *why = systemReason(ENOENT);
        return std::nullopt;
    }
    platform::Fd folder(folderFd);
    QByteArray bytes;
    if (readRegular(folderFd, nativeName(name), largest_ > 0 ? largest_ : largestRecord(), &bytes, why) !=
        ReadResult::Ok)
        return std::nullopt;
    Record record;
    // Applying the changes can need more memory than the file's bytes took, so running out here is
    // reported apart from damage.
    try {
        if (parseRecord(bytes, &record) != ParseResult::Ok) {
            if (why) *why = QStringLiteral("damaged");
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        if (why) *why = systemReason(ENOMEM);
        return std::nullopt;
    }
    return record;
}

}  // namespace recovery
