// What the plug-in strip shows, read from the registered files: tabs, buttons, their places and snippets.
#pragma once

#include "ConvertError.h"
#include "GlyphText.h"
#include "PluginFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plugins {

// A button is 1 to kMaxButtonWidth pixels wide, and a file gives at most
// kMaxButtonsPerFile buttons: a typing slip must not give a tool bar of
// millions of pixels or a file of millions of buttons.
inline constexpr int kMaxButtonWidth = 4096;
inline constexpr int kMaxButtonsPerFile = 1000;
// All files together give at most kMaxButtonsInAll buttons and glyphs of
// kMaxGlyphPixelsInAll pixels (16 MiB as the button pictures hold them): a
// glyph header of a few bytes asks for up to 256 x 256 pixels, so many files,
// or one file registered many times, must not take gigabytes and a long start.
inline constexpr int kMaxButtonsInAll = 5000;
inline constexpr qint64 kMaxGlyphPixelsInAll = 4 * 1024 * 1024;
inline constexpr int kFirstButtonLeft = 2;
inline constexpr int kToolBarTail = 50;

struct PluginButton {
    QString caption;
    QString hint;
    QString text;  // the "Text" value as written; snippetText() turns it into what is inserted
    int left = 0;
    int width = 0;
    std::optional<GlyphBitmap> glyph;
};

struct PluginTab {
    QString caption;
    std::vector<PluginButton> buttons;
    // The last button's right edge + kToolBarTail; none without buttons.
    std::optional<int> toolBarWidth;
};

// A registered file that gave no tab, and why.
struct UnreadablePlugin {
    QString path;
    FileProblem problem = FileProblem::None;
    QString reason;  // FileProblem::Unreadable: the system's words
};

struct PluginBuild {
    std::vector<PluginTab> tabs;
    // Files that could not be read as plug-ins (missing, a folder, a FIFO, a
    // binary file, ...): they give no tab, and the files after them are read.
    std::vector<UnreadablePlugin> unreadable;
    // The error that ended the build at a button. The tabs and the buttons
    // before it are kept; the failing button, the rest of its file and the
    // files after it are not read.
    std::optional<ConvertError> error;
};

// One tab per readable path, in order; each section other than "Plugin" (any
// case) is a button, in file order. Never throws for a file's contents: a bad
// number or a limit ends the build in PluginBuild::error.
PluginBuild buildPlugins(const QStringList& paths);

}  // namespace plugins
