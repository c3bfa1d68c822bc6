// Writes the status bar's panels in the interface language.
#include "StatusLine.h"

#include "Document.h"
#include "DocumentTexts.h"
#include "platform/textfile/FileName.h"
#include "platform/widgets/StatusPanels.h"

namespace document {

void showStatus(platform::StatusPanels& panels, const platform::CodeEditor& editor, const Document& document,
                platform::CodeEditor::StatusChanges changes, core::Language language) {
    using E = platform::CodeEditor;
    const DocumentTexts& t = documentTexts(language);
    panels.setPanelText(3, platform::readableFileName(document.fileName));
    if (changes & (E::scAll | E::scCaretX | E::scCaretY))
        panels.setPanelText(0, QString::asprintf("%6d:%3d", editor.caretLine(), editor.caretColumn()));
    // Only a load, clear or save takes the mark away; undo never does.
    if (document.modified) panels.setPanelText(1, t.modified);
    if (changes & (E::scAll | E::scInsertMode | E::scReadOnly))
        panels.setPanelText(2, editor.insertMode() ? t.insertMode : t.overwriteMode);
}

void fitStatusPanels(platform::StatusPanels& panels, core::Language language) {
    // "Überschreiben" and "Overwrite-Mode" are wider than the designed panel.
    const DocumentTexts& t = documentTexts(language);
    panels.fitPanel(2, {t.insertMode, t.overwriteMode});
}

}  // namespace document
