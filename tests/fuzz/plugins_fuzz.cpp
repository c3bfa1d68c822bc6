// libFuzzer target over the plug-in reader, the glyph decoder, the number syntax and the snippet conversion.
// The input is a plug-in file: every button is built, every glyph decoded, every snippet converted.
// A valid UTF-8 input must read exactly as the program's INI reader reads it; a build's buttons must
// sit side by side within their limits, and a decoded glyph must be within its size limit.
// Set TMPDIR to a tmpfs (/dev/shm) for speed.
#include "platform/ini/IniFile.h"
#include "platform/textfile/CodePage.h"
#include "plugins/ConvertError.h"
#include "plugins/GlyphText.h"
#include "plugins/IntegerText.h"
#include "plugins/PluginBuild.h"
#include "plugins/PluginFile.h"
#include "plugins/SnippetText.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void checkGlyph(const QString& text) {
    plugins::GlyphBitmap b;
    try {
        plugins::GlyphFromText(text, b);
    } catch (const plugins::ConvertError& e) {
        check(e.what()[0] == '\'');
        return;
    }
    check(b.Width >= 1 && b.Width <= plugins::kMaxGlyphSide && b.Height >= 1 && b.Height <= plugins::kMaxGlyphSide);
    check(b.colors.size() == std::size_t(b.Width) * std::size_t(b.Height) && b.set.size() == b.colors.size());
    const auto pixels = plugins::glyphPixels(b, [](std::int32_t c) { return plugins::rgbOf(c); });
    check(pixels.size() == b.colors.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) check(b.set[i] || pixels[i] == 0);
}

void checkNumber(const QString& text) {
    try {
        const qint32 v = plugins::StrToInt(text);
        // A plain decimal number reads as the C library reads it.
        const QString t = text.trimmed();
        bool ok = false;
        const qint64 ref = t.toLongLong(&ok, 10);
        if (ok && t == text.mid(text.size() - t.size())) check(ref == v);
    } catch (const plugins::ConvertError& e) {
        check(e.kind() == plugins::ConvertError::Kind::NotAnInteger && e.text() == text);
    }
}

void checkSnippet(const QString& text) {
    const QString out = plugins::snippetText(text, u"\r\n");
    check(out.size() == text.size() + text.count(u'|'));
    check(!out.contains(u'|'));
}

const QString& scratchFile() {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/fuzz.ini");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const plugins::PluginFile file = plugins::PluginFile::parse(bytes);

    for (const QString& section : file.sections()) {
        for (const char* key : {"Glyph", "Width", "Text", "Caption"}) {
            const QString value = file.readString(section, QLatin1String(key), QString());
            check(value.size() <= platform::IniFile::kMaxValueLength);
            checkGlyph(value);
            checkNumber(value);
            checkSnippet(value);
        }
    }
    // The whole input as a glyph text, a number and a snippet, too.
    const QString text = platform::decode1252(bytes);
    checkGlyph(text);
    checkNumber(text.left(40));
    checkSnippet(text);

    QFile out(scratchFile());
    check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(out.write(bytes) == bytes.size());
    out.close();

    if (file.codePage() == platform::CodePage::Utf8) {
        const platform::IniFile ini(scratchFile());
        check(ini.sections() == file.sections());
        for (const QString& section : file.sections())
            for (const QString& key : ini.keys(section))
                check(ini.readString(section, key, QStringLiteral("-")) == file.readString(section, key, QStringLiteral("-")));
    }

    const plugins::PluginBuild build = plugins::buildPlugins({scratchFile()});
    check(build.tabs.size() == 1);
    const plugins::PluginTab& tab = build.tabs[0];
    int x = plugins::kFirstButtonLeft;
    for (const plugins::PluginButton& b : tab.buttons) {
        check(b.left == x && b.width >= 1 && b.width <= plugins::kMaxButtonWidth);
        x += b.width;
    }
    check(tab.buttons.size() <= std::size_t(plugins::kMaxButtonsPerFile));
    check(tab.buttons.empty() ? !tab.toolBarWidth : tab.toolBarWidth == x + plugins::kToolBarTail);
    return 0;
}
