// Reading a plug-in file's bytes once and parsing them by the INI rules.
#include "PluginFile.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plugins {

namespace {

QByteArray readRegularFile(const QString& path) {
    // Non-blocking: opening a FIFO without a writer must not hang the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= PluginFile::kMaxFileSize) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += r;
        }
        // A file that shrank meanwhile is taken as far as it went.
        bytes.truncate(got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

PluginFile PluginFile::read(const QString& path) { return parse(readRegularFile(path)); }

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
