#include "RegFileStore.h"

#include "RegistryError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

// An exclusive lock on "<file>.lock" held for one operation. flock waits
// without back-off, so no writer starves, and the kernel drops the lock of a
// process that dies.
class FileLock {
public:
    explicit FileLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        locked_ = true;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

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

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool parseQuoted(const QString& s, qsizetype& pos, QString& out) {
    if (pos >= s.size() || s[pos] != QLatin1Char('"')) return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        const QChar c = s[pos++];
        if (c == QLatin1Char('\\')) {
            if (pos >= s.size()) return false;
            out.append(s[pos++]);
        } else if (c == QLatin1Char('"')) {
            return true;
        } else {
            out.append(c);
        }
    }
    return false;
}

bool parseHexBytes(const QString& s, QByteArray& out) {
    out.clear();
    const QString t = s.trimmed();
    if (t.isEmpty()) return true;
    for (const QString& part : t.split(QLatin1Char(','))) {
        bool ok = false;
        const QString p = part.trimmed();
        const uint b = p.toUInt(&ok, 16);
        if (!ok || p.size() > 2 || b > 0xff) return false;
        out.append(char(b));
    }
    return true;
}

bool parseData(const QString& data, RegValue& v) {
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
        const QString digits = data.mid(6).trimmed();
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
        const QString head = data.left(colon);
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

QString quote(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

QString hexData(const QString& prefix, const QByteArray& bytes) {
    QString out = prefix;
    int lineLen = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += QStringLiteral("%1").arg(uint(uchar(bytes[i])), 2, 16, QLatin1Char('0'));
        lineLen += 2;
        if (i + 1 < bytes.size()) {
            out += QLatin1Char(',');
            ++lineLen;
            if (lineLen > 76) {
                out += QStringLiteral("\\\n  ");
                lineLen = 2;
            }
        }
    }
    return out;
}

bool needsHexForm(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20) return true;
    return false;
}

}  // namespace

RegFileStore::RegFileStore(QString filePath) : filePath_(std::move(filePath)) {}

QString RegFileStore::defaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Quillmark/registry.reg");
}

bool RegFileStore::parse(const QByteArray& bytes, Hive& out) {
    out.keys.clear();
    QByteArray raw = bytes;
    if (raw.startsWith("\xEF\xBB\xBF")) raw.remove(0, 3);
    const QString text = QString::fromUtf8(raw);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);

    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty()) ++i;
    if (i >= lines.size() || lines[i].trimmed().toUtf8() != kHeader) return false;
    ++i;

    Key* current = nullptr;
    bool skipping = false;  // inside a "[-key]" deletion block
    for (; i < lines.size(); ++i) {
        QString line = lines[i];
        // Hex data may continue over several lines, each ending in a backslash.
        if (line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)) {
            while (line.trimmed().endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                line = line.trimmed();
                line.chop(1);
                line += lines[++i].trimmed();
            }
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']'))) return false;
            QString path = t.mid(1, t.size() - 2);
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
        const QString data = t.mid(pos + 1).trimmed();
        if (data == QLatin1String("-")) continue;
        if (!parseData(data, v)) return false;
        bool replaced = false;
        for (auto& existing : current->values) {
            if (sameName(existing.name, v.name)) {
                existing = v;
                replaced = true;
                break;
            }
        }
        if (!replaced) current->values.push_back(v);
    }
    return true;
}

QByteArray RegFileStore::serialize(const Hive& hive) {
    QString out = QString::fromLatin1(kHeader) + QStringLiteral("\n\n");
    for (const Key& key : hive.keys) {
        out += QLatin1Char('[') + kRoot + QLatin1Char('\\') + key.path + QStringLiteral("]\n");
        for (const RegValue& v : key.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : quote(v.name);
            out += QLatin1Char('=');
            switch (v.type) {
            case RegType::String:
                out += needsHexForm(v.text) ? hexData(QStringLiteral("hex(1):"), encodeUtf16LeZ(v.text))
                                            : quote(v.text);
                break;
            case RegType::ExpandString:
                out += hexData(QStringLiteral("hex(2):"), encodeUtf16LeZ(v.text));
                break;
            case RegType::DWord:
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
                break;
            case RegType::Raw:
                out += hexData(v.rawType == 3 ? QStringLiteral("hex:")
                                              : QStringLiteral("hex(%1):").arg(v.rawType, 0, 16),
                               v.raw);
                break;
            }
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

RegFileStore::Hive RegFileStore::load(bool locked) const {
    Hive hive;
    QFile f(filePath_);
    if (!f.open(QIODevice::ReadOnly)) return hive;
    const QByteArray bytes = f.readAll();
    f.close();
    if (parse(bytes, hive)) return hive;

    // Keep the unreadable file under a name of its own and go on empty.
    std::optional<FileLock> lock;
    if (!locked) lock.emplace(filePath_);
    QFile again(filePath_);
    if (again.open(QIODevice::ReadOnly)) {
        const QByteArray now = again.readAll();
        again.close();
        if (parse(now, hive)) return hive;  // another writer repaired it meanwhile
        const QString aside = filePath_ + QStringLiteral(".corrupt-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        if (QFile::rename(filePath_, aside) && corruptHandler_) corruptHandler_(aside);
    }
    return Hive{};
}

bool RegFileStore::modify(const QString& valueName, const std::function<bool(Hive&)>& fn) {
    const QFileInfo info(filePath_);
    if (!QDir().mkpath(info.absolutePath()))
        throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
    FileLock lock(filePath_);
    if (!lock.locked()) throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
    Hive hive = load(true);
    if (QFile::exists(filePath_)) {
        // load() could not move a corrupt file aside; never write over it.
        QFile f(filePath_);
        Hive check;
        if (f.open(QIODevice::ReadOnly) && !parse(f.readAll(), check))
            throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
    }
    if (!fn(hive)) return false;
    QSaveFile out(filePath_);
    if (!out.open(QIODevice::WriteOnly)) throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
    const QByteArray bytes = serialize(hive);
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw RegistryError(RegistryError::Kind::WriteFailed, valueName);
    return true;
}

bool RegFileStore::keyExists(const QString& key) const {
    const Hive h = load();
    return findKey(h, key) != nullptr;
}

void RegFileStore::createKey(const QString& key) {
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
    const Hive h = load();
    if (const Key* k = findKey(h, key)) {
        for (const auto& v : k->values)
            if (sameName(v.name, name)) return v;
    }
    return std::nullopt;
}

QStringList RegFileStore::valueNames(const QString& key) const {
    QStringList names;
    for (const auto& v : values(key)) names << v.name;
    return names;
}

std::vector<RegValue> RegFileStore::values(const QString& key) const {
    const Hive h = load();
    const Key* k = findKey(h, key);
    return k ? k->values : std::vector<RegValue>();
}

void RegFileStore::setValue(const QString& key, const RegValue& value) {
    modify(value.name, [&](Hive& h) {
        Key& k = ensureKey(h, key);
        for (auto& existing : k.values) {
            if (sameName(existing.name, value.name)) {
                const QString keptName = existing.name;
                existing = value;
                existing.name = keptName;
                return true;
            }
        }
        k.values.push_back(value);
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

}  // namespace platform

namespace platform {

void RegFileStore::updateKey(const QString& key, const std::function<void(std::vector<RegValue>& values)>& fn) {
    modify(QString(), [&](Hive& h) {
        fn(ensureKey(h, key).values);
        return true;
    });
}

}  // namespace platform
