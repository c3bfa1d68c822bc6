// Reading the registered plug-in files into tabs and buttons.
#include "PluginBuild.h"

#include "IntegerText.h"
#include "PluginFile.h"
#include "platform/strings/AsciiCase.h"

namespace plugins {

namespace {

// Builds the strip's data in one pass over the paths. buildPlugins notes unreadable files and goes
// on; for the others readTab fills a tab already in the list, so the buttons made before an
// exception survive. A single Budget passes through all files, which makes its limits count across
// the whole build. Conversions run inside at, which adds the place to an error, while the count
// and pixel limits carry the path as their text.
const QString kTabSection = QStringLiteral("Plugin");

int buttonWidth(const QString& text) {
    // Hexadecimal is accepted too: "$1B" is a width of 27.
    const qint32 width = StrToInt(text);
    if (width < 1 || width > kMaxButtonWidth) throw ConvertError(ConvertError::Kind::ButtonWidth, text);
    return width;
}

// Runs one value's conversion; a failure names the file, section and key it came from.
template <typename Fn>
auto at(const QString& path, const QString& section, const QString& key, Fn convert) {
    try {
        return convert();
    } catch (ConvertError& e) {
        // Caught by reference and rethrown with a bare throw, so the same exception object leaves
        // with its place set.
        e.setPlace({path, section, key});
        throw;
    }
}

// What all files together may still give.
struct Budget {
    int buttons = kMaxButtonsInAll;
    qint64 glyphPixels = kMaxGlyphPixelsInAll;
};

// Fills tab from the file; throws at the first button it cannot make.
void readTab(const QString& path, const PluginFile& file, PluginTab& tab, Budget& budget) {
    tab.caption = file.readString(kTabSection, QStringLiteral("Caption"), QStringLiteral("No name"));
    int x = kFirstButtonLeft;
    // A section name that occurs twice gives two buttons with equal values, because readString
    // looks values up by name.
    for (const QString& section : file.sections()) {
        if (platform::asciiUpper(section) == QLatin1String("PLUGIN")) continue;
        // Tested before the button is read, so exactly kMaxButtonsPerFile buttons are kept and the
        // next one throws.
        if (tab.buttons.size() == std::size_t(kMaxButtonsPerFile))
            throw ConvertError(ConvertError::Kind::TooManyButtons, path);
        if (budget.buttons == 0) throw ConvertError(ConvertError::Kind::TooManyButtonsInAll, path);
        PluginButton b;
        b.caption = file.readString(section, QStringLiteral("Caption"), QString());
        const QString glyph = file.readString(section, QStringLiteral("Glyph"), QString());
        b.hint = file.readString(section, QStringLiteral("Hint"), QString());
        b.text = file.readString(section, QStringLiteral("Text"), QStringLiteral("NoText"));
        const QString width = file.readString(section, QStringLiteral("Width"), QStringLiteral("27"));
        b.width = at(path, section, QStringLiteral("Width"), [&] { return buttonWidth(width); });
        if (!glyph.isEmpty()) {
            // Counted before a pixel is allocated.
            const GlyphHeader header = at(path, section, QStringLiteral("Glyph"), [&] { return glyphHeader(glyph); });
            const qint64 pixels = qint64(header.width) * header.height;
            // A glyph that uses up the remainder exactly is still accepted: 64 glyphs of 256 x 256
            // fit in kMaxGlyphPixelsInAll.
            if (pixels > budget.glyphPixels) throw ConvertError(ConvertError::Kind::TooManyGlyphPixels, path);
            budget.glyphPixels -= pixels;
            // The bitmap is decoded in place inside b, which is not yet in the tab, so a failure
            // here discards the whole button.
            at(path, section, QStringLiteral("Glyph"), [&] { GlyphFromText(glyph, b.glyph.emplace()); });
        }
        --budget.buttons;
        // Buttons stand edge to edge: two of width 27 get left 2 and 29, and toolBarWidth becomes
        // 56 + 50 = 106.
        b.left = x;
        x += b.width;
        tab.toolBarWidth = x + kToolBarTail;
        tab.buttons.push_back(std::move(b));
    }
}

}  // namespace

PluginBuild buildPlugins(const QStringList& paths) {
    PluginBuild build;
    Budget budget;
    for (const QString& path : paths) {
        const PluginFile file = PluginFile::read(path);
        if (file.problem() != FileProblem::None) {
            build.unreadable.push_back({path, file.problem(), file.reason()});
            continue;
        }
        try {
            readTab(path, file, build.tabs.emplace_back(), budget);
        } catch (const ConvertError& e) {
            build.error = e;
            break;
        }
    }
    return build;
}

}  // namespace plugins
