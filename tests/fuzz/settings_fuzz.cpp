// libFuzzer target over the settings store: writes values with random names,
// strings and types (line breaks, quotes, backslashes, NULs, lone surrogates,
// "=hex", long names...) and reads them back, through the same store (its
// kept parse) and through a fresh one (the file). Every value comes back as
// written, a refused one leaves the file byte for byte as it was, and the file
// is never found damaged. Set TMPDIR to a tmpfs (/dev/shm) for speed.
#include "platform/registry/RegFileStore.h"
#include "platform/registry/RegistryError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using platform::RegFileStore;
using platform::RegType;
using platform::RegValue;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool done() const { return p_ >= end_; }
    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::uint16_t unit() { return std::uint16_t(byte() | byte() << 8); }

    // Text biased towards what the format finds hard.
    QString text() {
        static const char16_t kOdd[] = {u'\n', u'\r', u'"', u'\\', u']', u'[', u'=', u'@', u';', u' ', u'h', u'e',
                                        u'x', u'u', u'0', u'a', 0, 0xD800, 0xDBFF, 0xDC00, 0x85, 0xA0, 0x2028,
                                        0xFEFF, 0xFFFE, 0xFFFF, u'\t', 0x1F, 0x7F, u'A', u'\u00e4', u'\u00c4'};
        const std::uint8_t head = byte();
        int len = head & 0x3f;
        if (head & 0x40) len *= 97;  // now and then a long one
        QString s;
        for (int i = 0; i < len && !done(); ++i) {
            const std::uint8_t b = byte();
            if (b < 0xC0) s.append(QChar(kOdd[b % std::size(kOdd)]));
            else if (b < 0xE0) s.append(QChar(unit()));
            else s.append(QChar(char16_t(u'a' + b % 26)));
        }
        return s;
    }

    RegValue value() {
        RegValue v;
        v.name = text();
        switch (byte() % 4) {
        case 0: v.type = RegType::String; v.text = text(); break;
        case 1: v.type = RegType::ExpandString; v.text = text(); break;
        case 2: v.type = RegType::DWord; v.dword = std::uint32_t(unit()) << 16 | unit(); break;
        default:
            v.type = RegType::Raw;
            v.rawType = byte() % 12;
            for (int n = byte() % 9; n > 0; --n) v.raw.append(char(byte()));
            break;
        }
        return v;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

bool same(const RegValue& a, const RegValue& b) {
    return a.name == b.name && a.type == b.type && a.text == b.text && a.dword == b.dword &&
           (a.type != RegType::Raw || (a.rawType == b.rawType && a.raw == b.raw));
}

bool storable(const RegValue& v) {
    return !v.name.contains(QChar(0)) &&
           ((v.type != RegType::String && v.type != RegType::ExpandString) || !v.text.contains(QChar(0)));
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void expectValues(const RegFileStore& store, const QString& key, const std::vector<RegValue>& expected) {
    const std::vector<RegValue> got = store.values(key);
    check(got.size() == expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) check(same(got[i], expected[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/registry.reg");
    QFile::remove(file);
    const QString keys[] = {QStringLiteral("Software\\Quillmark"), QStringLiteral("Software\\Quillmark\\plugins")};
    std::vector<RegValue> model[2];

    RegFileStore store(file);
    store.setCorruptHandler([](const QString&) { check(false); });
    Input in(data, size);
    for (int op = 0; op < 12 && !in.done(); ++op) {
        const int k = in.byte() & 1;
        const RegValue v = in.value();
        const QByteArray before = contents(file);
        try {
            store.setValue(keys[k], v);
            check(storable(v));
        } catch (const platform::RegistryError&) {
            check(!storable(v));
            check(contents(file) == before);
            continue;
        }
        RegValue stored = RegFileStore::normalized(v);
        bool replaced = false;
        for (RegValue& existing : model[k]) {
            if (existing.name.compare(v.name, Qt::CaseInsensitive) == 0) {
                stored.name = existing.name;
                existing = stored;
                replaced = true;
                break;
            }
        }
        if (!replaced) model[k].push_back(stored);
        expectValues(store, keys[k], model[k]);
    }
    RegFileStore fresh(file);
    fresh.setCorruptHandler([](const QString&) { check(false); });
    for (int k = 0; k < 2; ++k) expectValues(fresh, keys[k], model[k]);
    return 0;
}
