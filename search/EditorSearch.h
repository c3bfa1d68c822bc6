// The editor's search-and-replace operation: finds, selects, asks and
// replaces in a CodeEditor's document.
#pragma once

#include "SearchOptions.h"
#include "TextSearch.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>

#include <vector>

namespace platform {
class CodeEditor;
}

namespace search {

// Works on the editor through Scintilla's public messages. A replace run is
// one undo step; Cancel keeps what was replaced before it. After Yes to all
// (or without a prompt) the remaining occurrences are replaced in batches,
// nearby occurrences of one line in one document edit, so a run over a big
// file stays linear in its size. Every line a run replaces in is an edited
// line to the editor (its trailing blanks go at the next save), as when the
// user types there.
class EditorSearch : public QObject {
    Q_OBJECT
public:
    explicit EditorSearch(platform::CodeEditor* editor);

    platform::CodeEditor* editor() const { return editor_; }

    // Finds search in the scope the options give and returns how many
    // occurrences it visited (0 when none, and at once for an empty text).
    // Each visited occurrence becomes the selection, the caret at its end
    // (forward) or start (backward). With Replace and Prompt it raises
    // ReplaceText for each one, with the occurrence scrolled into view.
    // With PassSelected, searching from the caret without replacing passes
    // over an occurrence that is the selection already.
    int SearchReplace(const QString& search, const QString& replace, SearchOptionSet options);

    // Document positions (bytes).
    qsizetype selectionBegin() const;
    qsizetype selectionEnd() const;
    void setSelection(qsizetype anchor, qsizetype caret);
    void setCaretPos(qsizetype pos);

    // Top left of the character at line and column (from 1, as ReplaceText
    // gives them) in the editor's coordinates, and on the screen.
    QPoint RowColumnToPixels(int line, int column) const;
    QPoint ClientToScreen(const QPoint& p) const;
    int LineHeight() const;

    // Batches never span more than this many bytes; an edit never spans a
    // line end between occurrences nor a gap wider than kBatchGap (so
    // unchanged stretches stay out of the undo record).
    static constexpr qsizetype kBatchWindow = 1 << 20;
    static constexpr qsizetype kBatchGap = 4096;
    // A stretch without prompts this long (500 ms unless set) reports
    // progress, then again every kProgressEveryMs.
    void setProgressDelay(int ms) { progressAfterMs_ = ms; }
    static constexpr int kProgressEveryMs = 50;

signals:
    // One prompt of a replace run: Line and Column (from 1) of the
    // occurrence's first character. Action comes in as raCancel.
    void ReplaceText(const QString& ASearch, const QString& AReplace, int Line, int Column, search::ReplaceAction& Action);
    // A long run: done of total bytes of the scope. Setting cancel stops the
    // run, keeping what it replaced. Whoever shows it may let the window repaint.
    void Progress(qint64 done, qint64 total, bool& cancel);

private:
    struct Run;

    long send(unsigned msg, unsigned long w = 0, long l = 0) const;
    qsizetype length() const;
    TextSearch::View view(qsizetype begin, qsizetype end) const;
    std::optional<TextSearch::Range> findNext(const Run& run) const;
    void select(const TextSearch::Range& r, bool backwards);
    void replaceRange(Run& run, qsizetype begin, qsizetype end, const QByteArray& bytes);
    // Replaces the occurrence at first and every later one of the scope.
    int replaceRest(Run& run, TextSearch::Range first);
    bool progress(Run& run, qint64 done, qint64 total);
    void trackForeignEdit(Run& run, qsizetype pos, int type, qsizetype len);

    platform::CodeEditor* editor_;
    Run* run_ = nullptr;
    int progressAfterMs_ = 500;
};

}  // namespace search
