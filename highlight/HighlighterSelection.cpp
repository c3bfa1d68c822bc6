// Choosing, showing and remembering the editor's highlighter.
#include "HighlighterSelection.h"

#include "HighlighterChoice.h"
#include "HighlighterLexer.h"
#include "HighlighterMenu.h"
#include "platform/strings/AsciiCase.h"

namespace highlight {

// Keeps the current highlighter code and whether to store it. pick() and setCode() only change
// these values; show() then brings the menu and the editor in line with the code, and
// rememberFor() writes it to the settings.
HighlighterSelection::HighlighterSelection(platform::CodeEditor& editor, QMenu* typeMenu, QObject* owner,
                                           platform::SettingsStore& store, QString settingsKey)
    : editor_(editor),
      store_(store),
      settingsKey_(std::move(settingsKey)),
      menu_(new HighlighterMenu(typeMenu, catalogue_, owner)) {}

bool HighlighterSelection::isHtml() const { return platform::asciiUpper(code_) == QLatin1String("HTML"); }

void HighlighterSelection::pick(const QString& fileName) {
    const HighlighterChoice choice = chooseHighlighter(catalogue_, store_, settingsKey_, fileName);
    code_ = choice.code;
    remember_ = choice.remember;
}

void HighlighterSelection::setCode(const QString& code, bool remember) {
    code_ = code;
    remember_ = remember;
}

void HighlighterSelection::show() {
    menu_->mark(code_);
    // Null selects plain text. The lexer is left alone when it already has the highlighter given,
    // so a repeated show() restyles nothing.
    if (code_.isEmpty()) setHighlighter(editor_, nullptr);
    if (const HighlighterCatalogue::Row* row = catalogue_.rowForCode(code_)) setHighlighter(editor_, row->highlighter);
}

// The flag comes from the last pick() or two-argument setCode(), so one of them has to run first:
// it starts as false.
void HighlighterSelection::rememberFor(const QString& fileName) {
    if (remember_) rememberHighlighter(store_, settingsKey_, fileName, code_);
}

}  // namespace highlight
