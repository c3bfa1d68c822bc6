// The settings file: parsing and writing the registry export format, the lock, the parse kept per version.
#include "RegFileStore.h"

#include "RegistryError.h"
#include "platform/textfile/Fd.h"
#include "platform/textfile/FileStamp.h"
#include "platform/textfile/SafeFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <optional>

namespace platform {

// The parse of one version of the file. The file stays open, so that its
// inode cannot be reused by a later version while the parse is kept: the same
// device, inode, size and time then mean the same bytes.
struct RegFileStore::Cache {
    std::mutex mutex;
    Fd file;
    FileStamp stamp;
    std::shared_ptr<const Hive> hive;
};

namespace {

// An exclusive lock on "<file>.lock" held for one operation. A lock held by
// another process is waited for at most waitMs. flock has no deadline of its
// own, and polling would starve behind busy writers, so the blocking flock
// runs on a thread of its own through a duplicate of the descriptor (the same
// lock): given up, that thread lets the lock go as soon as it gets it. Waits
// of up to kPollMs poll instead, leaving no thread behind. The kernel drops
// the lock of a process that dies.
// The lock file, opened in a folder of the effective user's without
// following a link or waiting on what is there: a link, a FIFO or a device
// in its place is refused, never created through or opened for good.
// failed: the folder or the lock file, whichever was the trouble.
int openLockFile(const QString& lockPath, QString& failed) {
    const QByteArray path = QFile::encodeName(lockPath);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    failed = QFile::decodeName(folder);
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!dir.valid() || ::fstat(dir.get(), &st) != 0) return -1;
    if (st.st_uid != ::geteuid()) {
        errno = EPERM;
        return -1;
    }
    failed = lockPath;
    const int fd = ::openat(dir.get(), path.constData() + slash + 1,
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

class FileLock {
public:
    FileLock(const QString& path, int waitMs) : path_(path + QStringLiteral(".lock")) {
        fd_ = openLockFile(path_, failedPath_);
        if (fd_ < 0) return;
        int r;
        while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        if (r == 0) locked_ = true;
        else if (errno == EWOULDBLOCK) waitForIt(waitMs);
        if (locked_) return;
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        errno = err;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return locked_; }
    // Held by another process for longer than the wait.
    bool busy() const { return busy_; }
    const QString& path() const { return path_; }
    // Not locked, and not busy: the lock file or its folder, whichever failed.
    const QString& failedPath() const { return failedPath_; }

private:
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        enum { Waiting, Locked, Failed, GivenUp } state = Waiting;
        int error = 0;
    };

    static constexpr int kPollMs = 50;

    void waitForIt(int waitMs) {
        busy_ = true;
        if (waitMs <= kPollMs) {
            for (int slept = 0; slept < waitMs; ++slept) {
                ::usleep(1000);
                if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                    busy_ = false;
                    locked_ = true;
                    return;
                }
            }
            return;
        }
        const int dup = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (dup < 0) return;
        auto wait = std::make_shared<Wait>();
        std::thread([wait, dup] {
            int r;
            while ((r = ::flock(dup, LOCK_EX)) != 0 && errno == EINTR) {}
            const int err = errno;
            {
                std::lock_guard guard(wait->mutex);
                if (wait->state == Wait::Waiting) {
                    wait->state = r == 0 ? Wait::Locked : Wait::Failed;
                    wait->error = err;
                } else if (r == 0) {
                    ::flock(dup, LOCK_UN);  // too late: nobody waits for it any more
                }
            }
            wait->done.notify_one();
            ::close(dup);  // the lock stays with the waiter's descriptor
        }).detach();
        std::unique_lock guard(wait->mutex);
        wait->done.wait_for(guard, std::chrono::milliseconds(waitMs), [&] { return wait->state != Wait::Waiting; });
        switch (wait->state) {
        case Wait::Locked:
            busy_ = false;
            locked_ = true;
            break;
        case Wait::Failed:
            busy_ = false;
            errno = wait->error;
            break;
        default: wait->state = Wait::GivenUp; break;
        }
    }

    QString path_;
    QString failedPath_;
    int fd_ = -1;
    bool locked_ = false;
    bool busy_ = false;
};

// The lock file and who holds it, as far as /proc/locks tells ("PID 4711 (quillmark)").
QString lockHolder(const QString& lockPath) {
    QString holder = lockPath;
    struct stat st {};
    if (::stat(QFile::encodeName(lockPath).constData(), &st) != 0) return holder;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return holder;
    // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF"; waiters have "->" after the number.
    const QByteArray inode = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                             QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] == "->" || f[5] != inode) continue;
        bool ok = false;
        const qint64 pid = f[4].toLongLong(&ok);
        if (!ok || pid <= 0) break;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
        holder += QStringLiteral(", PID %1").arg(pid);
        if (!name.isEmpty()) holder += QStringLiteral(" (%1)").arg(name);
        break;
    }
    return holder;
}

const QByteArray kHeader = "Windows Registry Editor Version 5.00";
const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");

QString normalizeKey(const QString& key) {
    QString k = key;
    while (k.startsWith(QLatin1Char('\\'))) k.remove(0, 1);
    while (k.endsWith(QLatin1Char('\\'))) k.chop(1);
    return k;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

RegFileStore::Key* findKey(RegFileStore::Hive& h, const QString& key) {
    const QString k = normalizeKey(key);
    for (auto& entry : h.keys)
        if (sameName(entry.path, k)) return &entry;
    return nullptr;
}

const RegFileStore::Key* findKey(const RegFileStore::Hive& h, const QString& key) {
    return findKey(const_cast<RegFileStore::Hive&>(h), key);
}

RegFileStore::Key& ensureKey(RegFileStore::Hive& h, const QString& key) {
    const QString k = normalizeKey(key);
    // Parents first, as the registry has them.
    const QStringList parts = k.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString path;
    RegFileStore::Key* last = nullptr;
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
        last = findKey(h, path);
        if (!last) {
            h.keys.push_back({path, {}});
            last = &h.keys.back();
        }
    }
    return *last;
}

QString decodeUtf16Le(const QByteArray& bytes) {
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8));
        if (c == 0) break;
        s.append(QChar(c));
    }
    return s;
}

QByteArray encodeUtf16LeZ(const QString& s) {
    QByteArray out;
    out.reserve((s.size() + 1) * 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    out.append('\0');
    out.append('\0');
    return out;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool parseQuoted(QStringView s, qsizetype& pos, QString& out) {
    if (pos >= s.size() || s[pos] != QLatin1Char('"')) return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        qsizetype stop = pos;
        while (stop < s.size() && s[stop] != QLatin1Char('\\') && s[stop] != QLatin1Char('"')) ++stop;
        out.append(s.mid(pos, stop - pos));
        pos = stop;
        if (pos >= s.size()) return false;
        if (s[pos++] == QLatin1Char('"')) return true;
        // A backslash: the next character as it is, or \uXXXX, a code unit
        // a line cannot hold (only in names we write).
        if (pos >= s.size()) return false;
        int unit = s[pos] == QLatin1Char('u') && pos + 5 <= s.size() ? 0 : -1;
        for (qsizetype k = pos + 1; unit >= 0 && k < pos + 5; ++k) {
            const int digit = hexDigit(s[k]);
            unit = digit < 0 ? -1 : unit * 16 + digit;
        }
        if (unit >= 0) {
            out.append(QChar(char16_t(unit)));
            pos += 5;
        } else {
            out.append(s[pos++]);
        }
    }
    return false;
}

bool parseHexBytes(QStringView s, QByteArray& out) {
    out.clear();
    const QStringView t = s.trimmed();
    if (t.isEmpty()) return true;
    for (const QStringView part : t.split(QLatin1Char(','))) {
        bool ok = false;
        const QStringView p = part.trimmed();
        const uint b = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || b > 0xff) return false;
        out.append(char(b));
    }
    return true;
}

bool parseData(QStringView data, RegValue& v) {
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        QString text;
        if (!parseQuoted(data, pos, text) || !data.mid(pos).trimmed().isEmpty()) return false;
        v.type = RegType::String;
        const qsizetype nul = text.indexOf(QChar(0));
        v.text = nul >= 0 ? text.left(nul) : text;
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = data.mid(6).trimmed();
        bool ok = false;
        const uint d = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8) return false;
        v.type = RegType::DWord;
        v.dword = d;
        return true;
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        int rawType = 3;
        qsizetype colon = data.indexOf(QLatin1Char(':'));
        if (colon < 0) return false;
        const QStringView head = data.left(colon);
        if (head.size() > 3) {
            if (!(head.size() > 5 && head[3] == QLatin1Char('(') && head.endsWith(QLatin1Char(')'))))
                return false;
            bool ok = false;
            rawType = head.mid(4, head.size() - 5).toInt(&ok, 16);
            if (!ok) return false;
        }
        QByteArray bytes;
        if (!parseHexBytes(data.mid(colon + 1), bytes)) return false;
        if (rawType == 1 || rawType == 2) {
            v.type = rawType == 1 ? RegType::String : RegType::ExpandString;
            v.text = decodeUtf16Le(bytes);
        } else if (rawType == 4 && bytes.size() == 4) {
            v.type = RegType::DWord;
            v.dword = uint(uchar(bytes[0])) | uint(uchar(bytes[1])) << 8 | uint(uchar(bytes[2])) << 16 |
                      uint(uchar(bytes[3])) << 24;
        } else {
            v.type = RegType::Raw;
            v.rawType = rawType;
            v.raw = bytes;
        }
        return true;
    }
    return false;
}

// A UTF-16 code unit that is not half of a valid pair cannot go to UTF-8.
bool isLoneSurrogate(const QString& s, qsizetype i) {
    const QChar c = s[i];
    if (c.isHighSurrogate()) return i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !s[i - 1].isHighSurrogate();
    return false;
}

bool fitsOnALine(const QString& s, qsizetype i) { return s[i].unicode() >= 0x20 && !isLoneSurrogate(s, i); }

// A quoted text in UTF-8; escapeOdd: also what a line cannot hold, as \\uXXXX.
QByteArray quote(const QString& s, bool escapeOdd = false) {
    qsizetype i = 0;
    while (i < s.size() && s[i] != QLatin1Char('\\') && s[i] != QLatin1Char('"') && (!escapeOdd || fitsOnALine(s, i))) ++i;
    if (i == s.size()) return '"' + s.toUtf8() + '"';  // usually nothing to escape
    QString out = QStringLiteral("\"") + s.left(i);
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out.append(QLatin1Char('\\'));
        } else if (escapeOdd && !fitsOnALine(s, i)) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            continue;
        }
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out.toUtf8();
}

QByteArray hexData(const QByteArray& prefix, const QByteArray& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    QByteArray out = prefix;
    qsizetype lineLen = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += kDigits[uchar(bytes[i]) >> 4];
        out += kDigits[uchar(bytes[i]) & 15];
        lineLen += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++lineLen;
            if (lineLen > 76) {
                out += "\\\n  ";
                lineLen = 2;
            }
        }
    }
    return out;
}

bool needsHexForm(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!fitsOnALine(s, i)) return true;
    return false;
}

// A key path goes into a section line as it is.
bool keyStorable(const QString& key) { return !needsHexForm(key); }

// The registry ends names and strings at a NUL.
bool valueStorable(const RegValue& v) {
    if (v.name.contains(QChar(0))) return false;
    return (v.type != RegType::String && v.type != RegType::ExpandString) || !v.text.contains(QChar(0));
}

}  // namespace

QString RegFileStore::defaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Quillmark/registry.reg");
}

bool RegFileStore::parse(const QByteArray& bytes, Hive& out) {
    out.keys.clear();
    QByteArrayView raw(bytes);
    if (raw.startsWith("\xEF\xBB\xBF")) raw = raw.sliced(3);
    const QString text = QString::fromUtf8(raw);
    const QStringView all(text);
    // Lines as the split at LF gives them (a last empty one included), CR at the end dropped.
    qsizetype next = 0;
    auto nextLine = [&](QStringView& line) {
        if (next > all.size()) return false;
        qsizetype end = all.indexOf(QLatin1Char('\n'), next);
        if (end < 0) end = all.size();
        line = all.mid(next, end - next);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        next = end + 1;
        return true;
    };

    QStringView line;
    bool more = nextLine(line);
    while (more && line.trimmed().isEmpty()) more = nextLine(line);
    if (!more || line.trimmed() != QLatin1String(kHeader)) return false;

    Key* current = nullptr;
    std::vector<std::unordered_map<QString, std::size_t>> names;  // per key: folded name -> index
    bool skipping = false;  // inside a "[-key]" deletion block
    while (nextLine(line)) {
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']'))) return false;
            QString path = t.mid(1, t.size() - 2).toString();
            skipping = path.startsWith(QLatin1Char('-'));
            if (skipping) continue;
            if (!path.startsWith(kRoot, Qt::CaseInsensitive)) return false;
            path = normalizeKey(path.mid(kRoot.size()));
            if (path.isEmpty()) return false;
            current = &ensureKey(out, path);
            continue;
        }
        if (skipping) continue;
        if (!current) return false;
        RegValue v;
        qsizetype pos = 0;
        if (t.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!parseQuoted(t, pos, v.name)) {
            return false;
        }
        if (pos >= t.size() || t[pos] != QLatin1Char('=')) return false;
        // A name the registry would end at its NUL cannot be written back:
        // accepting it would make every later write of its key fail.
        if (v.name.contains(QChar(0))) return false;
        QStringView data = t.mid(pos + 1).trimmed();
        // Hex data may go on over several lines, each but the last ending in a backslash.
        QString joined;
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) && data.endsWith(QLatin1Char('\\'))) {
            joined = data.toString();
            while (joined.endsWith(QLatin1Char('\\')) && nextLine(line)) {
                joined.chop(1);
                joined += line.trimmed();
            }
            data = joined;
        }
        if (data == QLatin1String("-")) continue;
        if (!parseData(data, v)) return false;
        // A name given twice: the later data wins (found through an index, a
        // settings file may hold tens of thousands of values).
        const std::size_t keyIndex = std::size_t(current - out.keys.data());
        if (names.size() < out.keys.size()) names.resize(out.keys.size());
        const auto [at, added] = names[keyIndex].try_emplace(v.name.toCaseFolded(), current->values.size());
        if (added) current->values.push_back(std::move(v));
        else current->values[at->second] = std::move(v);
    }
    return true;
}

QByteArray RegFileStore::serialize(const Hive& hive) {
    QByteArray out = kHeader + "\n\n";
    qsizetype estimate = out.size();
    for (const Key& key : hive.keys) estimate += 64 + qsizetype(key.values.size()) * 64;
    out.reserve(estimate);
    for (const Key& key : hive.keys) {
        out += '[' + kRoot.toUtf8() + '\\' + key.path.toUtf8() + "]\n";
        for (const RegValue& v : key.values) {
            out += v.name.isEmpty() ? QByteArray("@") : quote(v.name, true);
            out += '=';
            switch (v.type) {
            case RegType::String:
                out += needsHexForm(v.text) ? hexData("hex(1):", encodeUtf16LeZ(v.text)) : quote(v.text);
                break;
            case RegType::ExpandString: out += hexData("hex(2):", encodeUtf16LeZ(v.text)); break;
            case RegType::DWord: out += "dword:" + QByteArray::number(v.dword, 16).rightJustified(8, '0'); break;
            case RegType::Raw:
                out += hexData(v.rawType == 3 ? QByteArray("hex:") : "hex(" + QByteArray::number(v.rawType, 16) + "):",
                               v.raw);
                break;
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

RegValue RegFileStore::normalized(const RegValue& value) {
    RegValue v;
    v.name = value.name;
    v.type = value.type;
    switch (value.type) {
    case RegType::String:
    case RegType::ExpandString: v.text = value.text; break;
    case RegType::DWord: v.dword = value.dword; break;
    case RegType::Raw:
        if (value.rawType == 1 || value.rawType == 2) {
            v.type = value.rawType == 1 ? RegType::String : RegType::ExpandString;
            v.text = decodeUtf16Le(value.raw);
        } else if (value.rawType == 4 && value.raw.size() == 4) {
            v.type = RegType::DWord;
            v.dword = uint(uchar(value.raw[0])) | uint(uchar(value.raw[1])) << 8 | uint(uchar(value.raw[2])) << 16 |
                      uint(uchar(value.raw[3])) << 24;
        } else {
            v.rawType = value.rawType;
            v.raw = value.raw;
        }
        break;
    }
    return v;
}

namespace {

bool readAll(int fd, QByteArray& out) {
    out.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r == 0) return true;
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, r);
    }
}

// The file opened for reading with its bytes; false when it is not there or cannot be read.
bool openAndRead(const QString& path, Fd& fd, struct stat& st, QByteArray& bytes) {
    fd = Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return false;
    bytes.reserve(qsizetype(st.st_size) + 1);
    return readAll(fd.get(), bytes);
}

}  // namespace

RegFileStore::RegFileStore(QString filePath) : filePath_(std::move(filePath)), cache_(std::make_unique<Cache>()) {}

RegFileStore::~RegFileStore() = default;

std::shared_ptr<const RegFileStore::Hive> RegFileStore::read(bool locked, QString& movedAside) const {
    static const auto empty = std::make_shared<const Hive>();
    const QByteArray name = QFile::encodeName(filePath_);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT) return empty;
        return nullptr;
    }
    {
        std::lock_guard guard(cache_->mutex);
        if (cache_->hive && cache_->stamp == FileStamp::of(st)) return cache_->hive;
    }
    Fd fd;
    QByteArray bytes;
    if (!openAndRead(filePath_, fd, st, bytes)) return errno == ENOENT ? empty : nullptr;
    auto hive = std::make_shared<Hive>();
    if (!parse(bytes, *hive)) {
        // Keep the unreadable file under a name of its own and go on empty.
        std::optional<FileLock> lock;
        if (!locked) {
            // While another process holds the lock it may be repairing the file:
            // go on without it, as with a file that cannot be read.
            lock.emplace(filePath_, lockWait());
            lockBusy_ = lock->busy();
            if (lockBusy_) return nullptr;
        }
        if (!openAndRead(filePath_, fd, st, bytes)) return errno == ENOENT ? empty : nullptr;
        if (!parse(bytes, *hive)) {
            const QString aside = filePath_ + QStringLiteral(".corrupt-") +
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
            if (!QFile::rename(filePath_, aside)) return nullptr;
            movedAside = aside;
            return empty;
        }
        // Another writer repaired it meanwhile.
    }
    std::lock_guard guard(cache_->mutex);
    cache_->file = std::move(fd);
    cache_->stamp = FileStamp::of(st);
    cache_->hive = hive;
    return hive;
}

std::shared_ptr<const RegFileStore::Hive> RegFileStore::snapshot() const {
    QString aside;
    std::shared_ptr<const Hive> hive = read(false, aside);
    if (!aside.isEmpty() && corruptHandler_) corruptHandler_(aside);
    static const auto empty = std::make_shared<const Hive>();
    return hive ? hive : empty;
}

bool RegFileStore::modify(const QString& valueName, const std::function<bool(Hive&)>& fn) {
    // A file that cannot be changed at all (a read-only home) names itself
    // (or its lock, when that was the trouble) and the reason.
    const auto failed = [&](const QString& file, int err) {
        return RegistryError(RegistryError::Kind::WriteFailed, valueName, file, QString::fromLocal8Bit(std::strerror(err)));
    };
    const auto fileFailed = [&](int err) { return failed(filePath_, err); };
    const QFileInfo info(filePath_);
    if (!QDir().mkpath(info.absolutePath())) throw fileFailed(errno);
    QString aside;
    bool changed = false;
    {
        FileLock lock(filePath_, lockWait());
        lockBusy_ = lock.busy();
        if (!lock.locked()) {
            if (lock.busy()) throw RegistryError::lockBusy(valueName, filePath_, lockHolder(lock.path()));
            throw failed(lock.failedPath(), errno);
        }
        // A file that cannot be read, or not moved aside, is never written over.
        const std::shared_ptr<const Hive> current = read(true, aside);
        if (!current) throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
        auto hive = std::make_shared<Hive>(*current);
        changed = fn(*hive);
        if (changed) {
            const QByteArray bytes = serialize(*hive);
            FileStamp written;
            try {
                SafeFileWriter out(filePath_);
                out.write(bytes.constData(), std::size_t(bytes.size()));
                written = out.commit();
            } catch (const FileError&) {
                throw fileFailed(errno);
            }
            // The file now holds this hive: keep it as the parse of the new version.
            Fd fd(::open(QFile::encodeName(filePath_).constData(), O_RDONLY | O_CLOEXEC));
            struct stat st {};
            std::lock_guard guard(cache_->mutex);
            cache_->hive.reset();
            if (fd.valid() && ::fstat(fd.get(), &st) == 0 && FileStamp::of(st) == written) {
                cache_->file = std::move(fd);
                cache_->stamp = written;
                cache_->hive = std::move(hive);
            }
        }
    }
    if (!aside.isEmpty() && corruptHandler_) corruptHandler_(aside);
    return changed;
}

namespace {

void requireStorableKey(const QString& key, const QString& valueName) {
    if (!keyStorable(key)) throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
}

}  // namespace

bool RegFileStore::keyExists(const QString& key) const { return findKey(*snapshot(), key) != nullptr; }

void RegFileStore::createKey(const QString& key) {
    requireStorableKey(key, QString());
    modify(QString(), [&](Hive& h) {
        if (findKey(h, key)) return false;
        ensureKey(h, key);
        return true;
    });
}

bool RegFileStore::deleteKey(const QString& key) {
    bool existed = false;
    modify(QString(), [&](Hive& h) {
        const QString k = normalizeKey(key);
        const QString prefix = k + QLatin1Char('\\');
        const auto before = h.keys.size();
        std::erase_if(h.keys, [&](const Key& e) {
            return sameName(e.path, k) || e.path.startsWith(prefix, Qt::CaseInsensitive);
        });
        existed = h.keys.size() != before;
        return existed;
    });
    return existed;
}

std::optional<RegValue> RegFileStore::value(const QString& key, const QString& name) const {
    const std::shared_ptr<const Hive> h = snapshot();
    if (const Key* k = findKey(*h, key)) {
        for (const auto& v : k->values)
            if (sameName(v.name, name)) return v;
    }
    return std::nullopt;
}

QStringList RegFileStore::valueNames(const QString& key) const {
    QStringList names;
    const std::shared_ptr<const Hive> h = snapshot();
    if (const Key* k = findKey(*h, key))
        for (const auto& v : k->values) names << v.name;
    return names;
}

std::vector<RegValue> RegFileStore::values(const QString& key) const {
    const std::shared_ptr<const Hive> h = snapshot();
    const Key* k = findKey(*h, key);
    return k ? k->values : std::vector<RegValue>();
}

void RegFileStore::setValue(const QString& key, const RegValue& value) {
    requireStorableKey(key, value.name);
    if (!valueStorable(value)) throw RegistryError(RegistryError::Kind::WriteFailed, value.name);
    const RegValue stored = normalized(value);
    modify(value.name, [&](Hive& h) {
        Key& k = ensureKey(h, key);
        for (auto& existing : k.values) {
            if (sameName(existing.name, stored.name)) {
                const QString keptName = existing.name;
                existing = stored;
                existing.name = keptName;
                return true;
            }
        }
        k.values.push_back(stored);
        return true;
    });
}

bool RegFileStore::deleteValue(const QString& key, const QString& name) {
    bool existed = false;
    modify(name, [&](Hive& h) {
        Key* k = findKey(h, key);
        if (!k) return false;
        const auto before = k->values.size();
        std::erase_if(k->values, [&](const RegValue& v) { return sameName(v.name, name); });
        existed = k->values.size() != before;
        return existed;
    });
    return existed;
}

void RegFileStore::updateKey(const QString& key, const std::function<void(std::vector<RegValue>& values)>& fn) {
    requireStorableKey(key, QString());
    modify(QString(), [&](Hive& h) {
        std::vector<RegValue>& values = ensureKey(h, key).values;
        fn(values);
        for (RegValue& v : values) {
            if (!valueStorable(v)) throw RegistryError(RegistryError::Kind::WriteFailed, v.name);
            v = normalized(v);
        }
        return true;
    });
}

}  // namespace platform
