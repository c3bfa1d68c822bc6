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

    // Text in this style takes no room and is not drawn: the part of a line
    // beyond kShownLineBytes (a line that long cannot usefully be shown, and
    // laying it out whole would take seconds per keystroke). The bytes stay
    // as they are and can be edited.
    static constexpr int kHiddenStyle = 250;
    static constexpr std::size_t kShownLineBytes = 20000;

    // Gives the tails of the long lines between two positions kHiddenStyle
    // (text is laid out, when the caret moves, before it is styled).
    virtual void hideLongLineTails(long from, long to) = 0;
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
