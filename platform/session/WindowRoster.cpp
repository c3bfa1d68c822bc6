// Publishing and reading window positions through per-process files.
#include "WindowRoster.h"

#include "ProcessIdentity.h"
#include "platform/textfile/Fd.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ProcessIdentity::toText, then "x y".
QByteArray entryFor(const ProcessIdentity& who, QPoint at) {
    return who.toText() + '\n' + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + '\n';
}

struct Entry {
    ProcessIdentity who;
    QPoint at;
};

std::optional<Entry> parse(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2) return std::nullopt;
    const ProcessIdentity who = ProcessIdentity::fromText(lines[0]);
    const QList<QByteArray> pos = lines[1].split(' ');
    bool xOk = false, yOk = false;
    const QPoint at(pos.value(0).toInt(&xOk), pos.value(1).toInt(&yOk));
    if (who.pid == 0 || pos.size() != 2 || !xOk || !yOk) return std::nullopt;
    return Entry{who, at};
}

// Our entries are named by their process id alone; anything else in the
// folder is not ours to read or remove.
bool isEntryName(const char* name) {
    if (!*name || *name == '0') return false;
    for (const char* c = name; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

// The roster folder, opened without following a link, when it is a folder
// of the effective user's that nobody else may write to; created when missing.
Fd openFolder(const QString& folder, bool create) {
    const QByteArray path = QFile::encodeName(folder);
    if (create) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash > 0) QDir().mkpath(folder.left(slash));
        ::mkdir(path.constData(), 0700);
    }
    Fd dir(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!dir.valid() || ::fstat(dir.get(), &st) != 0) return {};
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return {};
    return dir;
}

// An entry's text, when it is a regular file; never follows a link nor waits
// (a FIFO placed there is not read).
std::optional<QByteArray> readEntry(int dir, const char* name) {
    const Fd fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd.get(), buf, sizeof buf)) < 0 && errno == EINTR) {}
    return n < 0 ? std::nullopt : std::optional<QByteArray>(QByteArray(buf, qsizetype(n)));
}

}  // namespace

WindowRoster::WindowRoster(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) folder_ = runtime + QStringLiteral("/quillmark-windows");
    }
    if (!folder_.isEmpty()) ownName_ = QByteArray::number(ProcessIdentity::self().pid);
}

WindowRoster::~WindowRoster() { withdraw(); }

QList<QPoint> WindowRoster::others() const {
    QList<QPoint> out;
    if (folder_.isEmpty()) return out;
    const Fd dir = openFolder(folder_, false);
    if (!dir.valid()) return out;
    const int listing = ::fcntl(dir.get(), F_DUPFD_CLOEXEC, 0);
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0) ::close(listing);
        return out;
    }
    while (const dirent* e = ::readdir(d)) {
        if (!isEntryName(e->d_name) || ownName_ == e->d_name) continue;
        const std::optional<QByteArray> text = readEntry(dir.get(), e->d_name);
        if (!text) continue;
        const std::optional<Entry> entry = parse(*text);
        // A crashed instance leaves its file behind; a reused pid does not revive it.
        if (!entry || QByteArray::number(entry->who.pid) != e->d_name || !entry->who.alive()) {
            ::unlinkat(dir.get(), e->d_name, 0);
            continue;
        }
        out << entry->at;
    }
    ::closedir(d);
    return out;
}

void WindowRoster::publish(QPoint topLeft) {
    if (ownName_.isEmpty()) return;
    const Fd dir = openFolder(folder_, true);
    if (!dir.valid()) return;
    // Written whole under a name no reader takes, then renamed over the entry:
    // a link put in its place is replaced, never followed.
    const QByteArray temporary = ownName_ + ".new";
    ::unlinkat(dir.get(), temporary.constData(), 0);
    const Fd fd(::openat(dir.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) return;
    const QByteArray text = entryFor(ProcessIdentity::self(), topLeft);
    const bool written = ::write(fd.get(), text.constData(), size_t(text.size())) == text.size();
    if (!written || ::renameat(dir.get(), temporary.constData(), dir.get(), ownName_.constData()) != 0)
        ::unlinkat(dir.get(), temporary.constData(), 0);
}

void WindowRoster::withdraw() {
    if (ownName_.isEmpty()) return;
    const Fd dir = openFolder(folder_, false);
    if (dir.valid()) ::unlinkat(dir.get(), ownName_.constData(), 0);
}

}  // namespace platform
