// Reading the registered plug-in files into tabs and buttons.
#include "PluginBuild.h"

#include "IntegerText.h"
#include "PluginFile.h"
#include "platform/strings/AsciiCase.h"

namespace plugins {

namespace {

const QString kTabSection = QStringLiteral("Plugin");

int buttonWidth(const QString& text) {
    const qint32 width = StrToInt(text);
    if (width < 1 || width > kMaxButtonWidth) throw ConvertError(ConvertError::Kind::ButtonWidth, text);
    return width;
}

// Fills tab from the file; throws at the first button it cannot make.
void readTab(const QString& path, PluginTab& tab) {
    const PluginFile file = PluginFile::read(path);
    tab.caption = file.readString(kTabSection, QStringLiteral("Caption"), QStringLiteral("No name"));
    int x = kFirstButtonLeft;
    for (const QString& section : file.sections()) {
        if (platform::asciiUpper(section) == QLatin1String("PLUGIN")) continue;
        if (tab.buttons.size() == std::size_t(kMaxButtonsPerFile))
            throw ConvertError(ConvertError::Kind::TooManyButtons, path);
        PluginButton b;
        b.caption = file.readString(section, QStringLiteral("Caption"), QString());
        const QString glyph = file.readString(section, QStringLiteral("Glyph"), QString());
        b.hint = file.readString(section, QStringLiteral("Hint"), QString());
        b.text = file.readString(section, QStringLiteral("Text"), QStringLiteral("NoText"));
        b.width = buttonWidth(file.readString(section, QStringLiteral("Width"), QStringLiteral("27")));
        if (!glyph.isEmpty()) GlyphFromText(glyph, b.glyph.emplace());
        b.left = x;
        x += b.width;
        tab.toolBarWidth = x + kToolBarTail;
        tab.buttons.push_back(std::move(b));
    }
}

}  // namespace

PluginBuild buildPlugins(const QStringList& paths) {
    PluginBuild build;
    for (const QString& path : paths) {
        try {
            readTab(path, build.tabs.emplace_back());
        } catch (const ConvertError& e) {
            build.error = e;
            break;
        }
    }
    return build;
}

}  // namespace plugins
