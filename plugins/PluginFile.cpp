// Reading a plug-in file's bytes once and parsing them by the INI rules.
#include "PluginFile.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plugins {

namespace {

// What keeps a file that is not regular from being read; None for a regular one.
FileProblem kindProblem(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return FileProblem::Folder;
    return S_ISREG(st.st_mode) ? FileProblem::None : FileProblem::NotRegular;
}

// The bytes of a regular text file, or why there are none.
QByteArray readRegularFile(const QString& path, FileProblem& problem, int& error) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: opening a FIFO without a writer must not hang the start.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        error = errno;
        problem = FileProblem::Unreadable;
        if (error == ENOENT || error == ENOTDIR) problem = FileProblem::Missing;
        // A socket cannot be opened at all, a folder without permission neither.
        else if (::stat(name.constData(), &st) == 0 && kindProblem(st) != FileProblem::None) problem = kindProblem(st);
        return {};
    }
    QByteArray bytes;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        problem = FileProblem::Unreadable;
    } else {
        problem = kindProblem(st);
    }
    if (problem == FileProblem::None && st.st_size > PluginFile::kMaxFileSize) problem = FileProblem::TooLarge;
    if (problem == FileProblem::None) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                error = errno;
                problem = FileProblem::Unreadable;
                got = 0;
            }
            if (r <= 0) break;
            got += r;
        }
        // A file that shrank meanwhile is taken as far as it went.
        bytes.truncate(got);
        if (bytes.contains('\0')) {
            problem = FileProblem::Binary;
            bytes.clear();
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

PluginFile PluginFile::read(const QString& path) {
    FileProblem problem = FileProblem::None;
    int error = 0;
    PluginFile file = parse(readRegularFile(path, problem, error));
    file.problem_ = problem;
    if (problem == FileProblem::Unreadable) file.reason_ = QString::fromLocal8Bit(std::strerror(error));
    return file;
}

PluginFile PluginFile::parse(const QByteArray& all) {
    PluginFile file;
    file.codePage_ = platform::detectCodePage(all.constData(), std::size_t(all.size()));
    const bool utf8 = file.codePage_ == platform::CodePage::Utf8;
    std::size_t current = std::size_t(-1);
    qsizetype start = 0;
    // A byte-order mark is no part of the text, whatever the code page.
    if (all.startsWith("\xEF\xBB\xBF") && !utf8) start = 3;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) end = all.size();
        QByteArrayView raw(all.constData() + start, end - start);
        start = end + 1;
        if (raw.endsWith('\r')) raw.chop(1);
        // Decoded line by line as IniFile does (so a byte-order mark at a
        // line's start is dropped the same way), in the file's code page.
        const QString text =
            (utf8 ? QString(QStringDecoder(QStringDecoder::Utf8)(raw)) : platform::decode1252(raw.toByteArray()))
                .trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.contains(QLatin1Char(']'))) {
            const QString name = text.mid(1, text.indexOf(QLatin1Char(']')) - 1).trimmed();
            file.sections_ << name;
            const QString folded = name.toCaseFolded();
            const auto it = file.byName_.constFind(folded);
            if (it != file.byName_.cend()) {
                current = *it;
            } else {
                current = file.entries_.size();
                file.byName_.insert(folded, current);
                file.entries_.emplace_back();
            }
        } else if (current != std::size_t(-1) && !text.startsWith(QLatin1Char(';')) && text.contains(QLatin1Char('='))) {
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            file.entries_[current].push_back(
                {text.left(eq).trimmed(), text.mid(eq + 1).trimmed().left(platform::IniFile::kMaxValueLength)});
        }
    }
    return file;
}

QString PluginFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const auto it = byName_.constFind(section.toCaseFolded());
    if (it == byName_.cend()) return fallback;
    for (const Entry& e : entries_[*it])
        if (e.name.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return fallback;
}

}  // namespace plugins
