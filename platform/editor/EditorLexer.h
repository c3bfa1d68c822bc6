// What the editor control asks of the lexer that styles its text, long lines included.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <cstddef>

namespace platform {

// The editor keeps one lexer for its whole life (installing one restyles
// every byte of the document) and tells it about edits that need styling at
// once. The lexer that shows highlighters derives from this.
class EditorLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    using QsciLexerCustom::QsciLexerCustom;

    // Text in this style takes no room and is not drawn. A line longer than
    // kWholeLineBytes is laid out lazily: Scintilla lays out and measures a
    // line whole, which takes seconds for megabytes, so only a window of
    // about kShownLineBytes is shown and the rest of the line takes this
    // style. The window of the caret's line lies around the caret and follows
    // it (caretMoved), so what is typed and the text around it always show;
    // other long lines show their start. The bytes stay as they are and can
    // be edited. Lines up to kWholeLineBytes (minified scripts and style
    // sheets mostly are) show whole: laying one out costs a few milliseconds.
    static constexpr int kHiddenStyle = 250;
    static constexpr std::size_t kShownLineBytes = 20000;
    static constexpr std::size_t kWholeLineBytes = 65536;

    // Gives the parts of the long lines between two positions that lie
    // outside their windows kHiddenStyle, and the windows style 0 (text is
    // laid out, when the caret moves, before it is styled).
    virtual void hideLongLineTails(long from, long to) = 0;
    // The caret stands at pos now: on a long line its window follows it.
    virtual void caretMoved(long pos) = 0;
    // The whole text was replaced: no line has a window of the caret's.
    virtual void textReplaced() = 0;
    // Text just inserted into a long line is styled now: the hidden style in
    // its tail, the lexer's own in its shown part; the editor would lay the
    // line out twice otherwise.
    virtual void styleInserted(long pos, long length) = 0;
    // The same after text was deleted from a long line: what came over the
    // border into the shown part shows at once.
    virtual void styleDeleted(long pos, long length) = 0;
    // After an edit, before the editor paints.
    virtual void styleAfterEdit() = 0;
    virtual void setBaseFont(const QFont& font) = 0;
};

}  // namespace platform
