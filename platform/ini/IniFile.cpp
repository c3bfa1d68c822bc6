// INI files read and written one value at a time.
#include "IniFile.h"

#include "platform/textfile/FileError.h"
#include "platform/textfile/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Line {
    QByteArray raw;  // without its line break
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // entries only
};

QString decode(const QByteArray& bytes) {
    // Files written by hand may be in an 8-bit code page; take those as Latin-1
    // rather than losing bytes to replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return s;
}

struct Parsed {
    std::vector<Line> lines;
    QByteArray eol = "\n";
    bool endsWithEol = true;
};

// The whole file, or nothing for one that is absent or may not be read (the
// defaults then apply, as for a missing key). A FIFO or a device would block
// or never end, and a huge file would cost seconds at every access: those throw.
QByteArray readBounded(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: a FIFO without a writer must not hang the window at the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) throw FileError(FileError::Kind::Open, path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileWouldWait(path);
    if (st.st_size > IniFile::kMaxFileBytes) throw FileTooLarge(path, std::size_t(IniFile::kMaxFileBytes));
    QByteArray all(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < all.size()) {
        const ssize_t r = ::read(fd, all.data() + got, std::size_t(all.size() - got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += r;
    }
    // A file that shrank meanwhile is taken as far as it went; one that grew, as far as it was.
    all.truncate(got);
    return all;
}

Parsed parseFile(const QString& path) {
    Parsed p;
    const QByteArray all = readBounded(path);
    if (all.contains("\r\n")) p.eol = "\r\n";
    p.endsWithEol = all.isEmpty() || all.endsWith('\n');
    QList<QByteArray> rawLines = all.split('\n');
    if (!all.isEmpty() && all.endsWith('\n')) rawLines.removeLast();
    if (all.isEmpty()) rawLines.clear();
    for (QByteArray& r : rawLines) {
        if (r.endsWith('\r')) r.chop(1);
        Line line;
        line.raw = r;
        const QString text = decode(r).trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.contains(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = text.mid(1, text.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!text.startsWith(QLatin1Char(';')) && text.contains(QLatin1Char('='))) {
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            line.kind = Line::Entry;
            line.name = text.left(eq).trimmed();
            line.value = text.mid(eq + 1).trimmed().left(IniFile::kMaxValueLength);
        }
        p.lines.push_back(std::move(line));
    }
    return p;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Calls fn(index) for each entry line of the section, in file order.
template <typename Fn>
void forEachEntry(const Parsed& p, const QString& section, Fn fn) {
    bool inside = false;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const Line& l = p.lines[i];
        if (l.kind == Line::Section) inside = same(l.name, section);
        else if (inside && l.kind == Line::Entry && !fn(i)) return;
    }
}

}  // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const Parsed p = parseFile(path_);
    QString result = fallback;
    forEachEntry(p, section, [&](size_t i) {
        if (!same(p.lines[i].name, key)) return true;
        result = p.lines[i].value;
        return false;
    });
    return result;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    const QString v = readString(section, key, QString());
    if (v.isEmpty()) return fallback;
    if (same(v, QStringLiteral("true")) || v == QLatin1String("1")) return true;
    if (same(v, QStringLiteral("false")) || v == QLatin1String("0")) return false;
    return fallback;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : parseFile(path_).lines)
        if (l.kind == Line::Section) out << l.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    const Parsed p = parseFile(path_);
    QStringList out;
    forEachEntry(p, section, [&](size_t i) {
        out << p.lines[i].name;
        return true;
    });
    return out;
}

bool IniFile::sectionExists(const QString& section) const {
    for (const Line& l : parseFile(path_).lines)
        if (l.kind == Line::Section && same(l.name, section)) return true;
    return false;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Parsed p = parseFile(path_);
    const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8();

    std::optional<size_t> existing;
    forEachEntry(p, section, [&](size_t i) {
        if (!same(p.lines[i].name, key)) return true;
        existing = i;
        return false;
    });

    if (existing) {
        // The key keeps the spelling it has in the file.
        p.lines[*existing].raw = (p.lines[*existing].name + QLatin1Char('=') + value).toUtf8();
    } else {
        // After the last non-blank line of the section, or a new section at the end.
        std::optional<size_t> insertAt;
        bool inside = false;
        for (size_t i = 0; i < p.lines.size(); ++i) {
            const Line& l = p.lines[i];
            if (l.kind == Line::Section) {
                if (inside) break;
                inside = same(l.name, section);
                if (inside) insertAt = i + 1;
            } else if (inside && !decode(l.raw).trimmed().isEmpty()) {
                insertAt = i + 1;
            }
        }
        Line l;
        l.raw = entry;
        if (insertAt) {
            p.lines.insert(p.lines.begin() + qsizetype(*insertAt), l);
        } else {
            Line head;
            head.raw = (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8();
            p.lines.push_back(head);
            p.lines.push_back(l);
        }
        p.endsWithEol = true;
    }

    QByteArray out;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        out += p.lines[i].raw;
        if (i + 1 < p.lines.size() || p.endsWithEol) out += p.eol;
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    try {
        SafeFileWriter f(path_);
        f.write(out.constData(), std::size_t(out.size()));
        f.commit();
    } catch (const FileError&) {
        throw IniWriteError(path_);
    }
}

}  // namespace platform
