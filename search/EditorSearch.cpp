// Search and replace in the editor through Scintilla's messages.
#include "EditorSearch.h"

#include "platform/editor/CodeEditor.h"

#include <algorithm>
#include <cstring>

namespace search {

namespace {
// Runs find and replace over Scintilla's text, working on byte positions in its UTF-8 buffer.
// SearchReplace fixes the scope and start, then finds, selects and possibly replaces one
// occurrence at a time, asking through the ReplaceText signal when prompting. Once no more
// questions are needed, replaceRest takes over and edits window by window. Both share a Run, whose
// positions are shifted by the run's own edits and, through a modification notice, by edits others
// make while a signal is being handled.
constexpr qsizetype kContext = TextSearch::kContext;

// Nearby occurrences of one line and the text between them become one edit.
// An edit that kept a line end would delete the lines it passes and insert
// them again: the editor marks only an edit's first line as edited (for the
// trim at the next save), and a deleted line's marks and bookmarks go to the
// line above, so a run's lines would be treated unlike those Yes replaced.
bool joined(const TextSearch::View& v, const TextSearch::Range& a, const TextSearch::Range& b) {
    // Ranges are document positions while v.data starts at v.begin, hence the subtraction. a must
    // end at or before b's start.
    const char* gap = v.data + (a.end - v.begin);
    const auto n = size_t(b.begin - a.end);
    return b.begin - a.end <= EditorSearch::kBatchGap && !std::memchr(gap, '\n', n) && !std::memchr(gap, '\r', n);
}
}  // namespace

// One call of SearchReplace. Positions it keeps across a prompt or a
// progress report follow edits that others make meanwhile (their event loops
// run whatever was queued).
struct EditorSearch::Run {
    // The finder is held by reference and must outlive the run; SearchReplace declares it first.
    Run(const TextSearch& f, QByteArray r) : finder(f), replacement(std::move(r)) {}
    const TextSearch& finder;
    QByteArray replacement;
    bool backwards = false;
    qsizetype scopeBegin = 0, scopeEnd = 0;
    // Forward: where the next search starts; backward: where it must end.
    qsizetype pos = 0;
    // The occurrence last visited, or its replacement.
    TextSearch::Range occ{-1, -1};
    // Set by trackForeignEdit and cleared before each prompt, so afterwards it tells whether the
    // text changed during the question.
    bool foreignEdit = false;
    // True only while replaceRange edits, so that the run's own changes are not followed as
    // foreign ones.
    bool ownEdit = false;
    bool undoOpen = false;
    QElapsedTimer busy;
    // Time of the last progress report on the busy clock; -1 when there was none since the clock
    // started.
    qint64 lastReport = -1;
    qsizetype progressBase = 0;
};

// The editor is also the QObject parent, so this object is deleted along with it.
EditorSearch::EditorSearch(platform::CodeEditor* editor) : QObject(editor), editor_(editor) {}

long EditorSearch::send(unsigned msg, unsigned long w, long l) const { return editor_->SendScintilla(msg, w, l); }

qsizetype EditorSearch::length() const { return send(QsciScintillaBase::SCI_GETLENGTH); }

qsizetype EditorSearch::selectionBegin() const { return send(QsciScintillaBase::SCI_GETSELECTIONSTART); }
qsizetype EditorSearch::selectionEnd() const { return send(QsciScintillaBase::SCI_GETSELECTIONEND); }

void EditorSearch::setSelection(qsizetype anchor, qsizetype caret) {
    send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), long(caret));
}

void EditorSearch::setCaretPos(qsizetype pos) { send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos)); }

QPoint EditorSearch::RowColumnToPixels(int line, int column) const {
    // Line and column count from 1 here and from 0 in Scintilla. The column is a display column
    // with tabs expanded, matching the SCI_GETCOLUMN value that SearchReplace reports.
    const long pos = send(QsciScintillaBase::SCI_FINDCOLUMN, static_cast<unsigned long>(line - 1), column - 1);
    return {int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
            int(send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos))};
}

QPoint EditorSearch::ClientToScreen(const QPoint& p) const { return editor_->viewport()->mapToGlobal(p); }

int EditorSearch::LineHeight() const { return int(send(QsciScintillaBase::SCI_TEXTHEIGHT, 0)); }

// The bytes from begin to end (clipped to the text) without moving
// Scintilla's gap unless it lies inside them.
TextSearch::View EditorSearch::view(qsizetype begin, qsizetype end) const {
    begin = std::max<qsizetype>(0, begin);
    end = std::min(length(), end);
    // Also catches a range wholly outside the text. The empty view still has begin equal to end,
    // so its length is zero.
    if (end <= begin) return {"", begin, begin};
    // Points into Scintilla's own buffer and holds only until the next change of the text;
    // whatever is needed later must be copied out before editing.
    const auto* p = reinterpret_cast<const char*>(
        send(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(begin), long(end - begin)));
    return {p, begin, end};
}

std::optional<TextSearch::Range> EditorSearch::findNext(const Run& run) const {
    // run.pos is the end bound when going backwards and the start bound otherwise. The view
    // reaches kContext past both bounds, but the bounds passed along still limit the match.
    if (run.backwards)
        return run.finder.findBackward(view(run.scopeBegin - kContext, run.pos + kContext), run.scopeBegin, run.pos);
    return run.finder.findForward(view(run.pos - kContext, run.scopeEnd + kContext), run.pos, run.scopeEnd);
}

void EditorSearch::select(const TextSearch::Range& r, bool backwards) {
    // The caret lands on the side the search is heading for. A later search starting at the caret
    // therefore goes on past this occurrence instead of finding it again.
    if (backwards) setSelection(r.end, r.begin);
    else setSelection(r.begin, r.end);
}

void EditorSearch::replaceRange(Run& run, qsizetype begin, qsizetype end, const QByteArray& bytes) {
    // The undo action opens at the first replacement, so a run that changes nothing opens none,
    // and all replacements of one run are undone together. Finish in SearchReplace closes it.
    if (!run.undoOpen) {
        send(QsciScintillaBase::SCI_BEGINUNDOACTION);
        run.undoOpen = true;
    }
    run.ownEdit = true;
    send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(begin), long(end));
    // The length is passed explicitly, so a replacement may be empty or contain zero bytes.
    editor_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    run.ownEdit = false;
    // Keeps the scope's end on the same text: replacing 3 bytes by 5 moves it by 2. Other
    // positions are left to the caller.
    run.scopeEnd += bytes.size() - (end - begin);
}

void EditorSearch::trackForeignEdit(Run& run, qsizetype at, int type, qsizetype len) {
    // Each edit is announced before it happens; other notices (the editor may ask for more) repeat them.
    if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE))) return;
    run.foreignEdit = true;
    const bool insert = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    // Moves one position along with the edit. After deleting 5 bytes at 10, position 20 becomes
    // 15, 12 becomes 10 and 8 stays. stickRight decides only for an insertion exactly at x.
    const auto follow = [&](qsizetype& x, bool stickRight) {
        if (insert) {
            if (x > at || (x == at && stickRight)) x += len;
        } else if (x >= at + len) {
            x -= len;
        } else if (x > at) {
            x = at;
        }
    };
    // Beginnings stick right and ends do not, so text inserted exactly at an edge of the
    // occurrence or the scope stays outside it.
    follow(run.occ.begin, true);
    follow(run.occ.end, false);
    follow(run.scopeBegin, true);
    follow(run.scopeEnd, false);
    follow(run.pos, false);
}

bool EditorSearch::progress(Run& run, qint64 done, qint64 total) {
    const qint64 now = run.busy.elapsed();
    // Silent until the run has been busy for progressAfterMs_, then at most one report per
    // kProgressEveryMs.
    if (now < progressAfterMs_ || (run.lastReport >= 0 && now - run.lastReport < kProgressEveryMs)) return false;
    run.lastReport = now;
    bool cancel = false;
    // cancel is passed by reference, so a slot must answer before the emit returns. Queued events
    // may run here and edit the text.
    emit Progress(done, total, cancel);
    return cancel;
}

int EditorSearch::SearchReplace(const QString& search, const QString& replace, SearchOptionSet options) {
    if (search.isEmpty()) return 0;
    // The editor holds UTF-8 whatever the file's code page.
    const TextSearch finder(search, platform::CodePage::Utf8, options & MatchCase, options & WholeWord);
    if (finder.matchesNothing()) return 0;
    Run run(finder, TextSearch::encode(replace, platform::CodePage::Utf8));
    run.backwards = options & Backwards;
    const qsizetype selBegin = selectionBegin(), selEnd = selectionEnd(), len = length();
    // With SelectedOnly but nothing selected, the whole text becomes the scope, as without the
    // option.
    if ((options & SelectedOnly) && selBegin < selEnd) {
        run.scopeBegin = selBegin;
        run.scopeEnd = selEnd;
        run.pos = run.backwards ? selEnd : selBegin;
    } else {
        run.scopeEnd = len;
        // Without EntireScope the run starts at the caret and goes to the text's end or beginning;
        // it does not wrap around.
        run.pos = (options & EntireScope) ? (run.backwards ? len : 0) : send(QsciScintillaBase::SCI_GETCURRENTPOS);
    }
    run.progressBase = run.pos;
    run.busy.start();

    run_ = &run;
    const QMetaObject::Connection tracking = connect(
        editor_, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int at, int type, const char*, int len, int, int, int, int, int, int) {
            if (run_ && !run_->ownEdit) trackForeignEdit(*run_, at, type, len);
        });
    // Cleans up on every way out. Declared after run, it is destroyed first, so the tracking
    // lambda can never reach a dead Run.
    struct Finish {
        EditorSearch* self;
        Run& run;
        QMetaObject::Connection tracking;
        ~Finish() {
            disconnect(tracking);
            if (run.undoOpen) self->send(QsciScintillaBase::SCI_ENDUNDOACTION);
            self->run_ = nullptr;
        }
    } finish{this, run, tracking};

    const bool replacing = options & Replace;
    // For a plain find from the caret: a match that is exactly the current selection is stepped
    // over rather than reported again.
    const bool passSelected = (options & PassSelected) && !replacing && !(options & (EntireScope | SelectedOnly)) &&
                              selBegin < selEnd;
    const qsizetype replLen = run.replacement.size();
    int count = 0;
    while (auto occ = findNext(run)) {
        if (passSelected && occ->begin == selBegin && occ->end == selEnd) {
            run.pos = run.backwards ? occ->begin : occ->end;
            continue;
        }
        // Nothing to ask, so the rest is done in batches. replaceRest starts with this occurrence
        // and counts it itself.
        if (replacing && (options & ReplaceAll) && !(options & Prompt)) {
            count += replaceRest(run, *occ);
            break;
        }
        ++count;
        run.occ = *occ;
        select(*occ, run.backwards);
        if (!replacing) break;
        ReplaceAction action = ReplaceAction::raReplace;
        if (options & Prompt) {
            send(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(occ->end), long(occ->begin));
            const int line = int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(occ->begin))) + 1;
            const int column = int(send(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(occ->begin))) + 1;
            run.foreignEdit = false;
            // The answer if no connected slot sets another one: the run then stops without
            // replacing.
            action = ReplaceAction::raCancel;
            emit ReplaceText(search, replace, line, column, action);
            // The time the user took to answer must not count as busy time, or progress would be
            // reported right after the prompt.
            run.busy.restart();
            run.lastReport = -1;
            *occ = run.occ;
            // The text changed while the user looked: replace only what was shown.
            if (run.foreignEdit && action != ReplaceAction::raSkip && action != ReplaceAction::raCancel &&
                finder.findForward(view(occ->begin - kContext, occ->end + kContext), occ->begin, occ->end) != occ)
                action = ReplaceAction::raSkip;
        }
        if (action == ReplaceAction::raCancel) break;
        if (action == ReplaceAction::raReplaceAll && (options & ReplaceAll)) {
            // The current occurrence was counted above and replaceRest counts it again, hence the
            // -1.
            count += replaceRest(run, *occ) - 1;
            break;
        }
        if (action == ReplaceAction::raSkip) {
            run.pos = run.backwards ? occ->begin : occ->end;
        } else {
            replaceRange(run, occ->begin, occ->end, run.replacement);
            run.occ = {occ->begin, occ->begin + replLen};
            select(run.occ, run.backwards);
            // Going on behind the new text keeps the replacement from being searched: replacing
            // "a" by "aa" would otherwise never end.
            run.pos = run.backwards ? occ->begin : occ->begin + replLen;
        }
        if (!(options & ReplaceAll)) break;
        if (progress(run, std::abs(run.pos - run.progressBase), run.backwards ? run.progressBase - run.scopeBegin
                                                                               : run.scopeEnd - run.progressBase))
            break;
    }
    return count;
}

int EditorSearch::replaceRest(Run& run, TextSearch::Range first) {
    const TextSearch& finder = run.finder;
    const QByteArray& rep = run.replacement;
    const qsizetype maxLen = finder.maxMatchLength();
    std::vector<TextSearch::Range> found;
    std::vector<std::pair<TextSearch::Range, QByteArray>> edits;
    int count = 0;
    // Starts on the near edge of first, so that the first window finds it again.
    run.pos = run.backwards ? first.end : first.begin;
    const qsizetype base = run.pos;
    while (true) {
        found.clear();
        edits.clear();
        qsizetype next;
        bool last;
        if (!run.backwards) {
            const qsizetype windowEnd = std::min(run.scopeEnd, run.pos + kBatchWindow);
            // A match may begin inside the window and end beyond it; maxLen more bytes are enough
            // to see it whole.
            const qsizetype limit = std::min(run.scopeEnd, windowEnd + maxLen);
            const TextSearch::View v = view(run.pos - kContext, limit + kContext);
            qsizetype from = run.pos;
            while (const auto r = finder.findForward(v, from, limit)) {
                // Matches starting at or after windowEnd are left for the next round, so none is
                // counted twice.
                if (r->begin >= windowEnd) break;
                found.push_back(*r);
                from = r->end;
            }
            for (size_t i = 0; i < found.size();) {
                size_t j = i;
                QByteArray bytes = rep;
                while (j + 1 < found.size() && joined(v, found[j], found[j + 1])) {
                    // The text between two joined occurrences is copied before any edit of this
                    // round, because the edits invalidate the view.
                    bytes.append(v.data + (found[j].end - v.begin), found[j + 1].begin - found[j].end);
                    bytes.append(rep);
                    ++j;
                }
                edits.push_back({{found[i].begin, found[j].end}, std::move(bytes)});
                i = j + 1;
            }
            // The ranges were found in the unedited text, so each later edit shifts by the growth
            // so far. With two separate edits at 10-13 and 40-43 and a 5-byte replacement, the
            // second is made at 42-45.
            qsizetype delta = 0;
            for (const auto& [r, bytes] : edits) {
                replaceRange(run, r.begin + delta, r.end + delta, bytes);
                delta += bytes.size() - (r.end - r.begin);
            }
            // The last replacement ends where its match ended plus the whole shift: 43 + 4 = 47 in
            // that example, giving 42-47.
            if (!found.empty()) run.occ = {found.back().end + delta - rep.size(), found.back().end + delta};
            last = windowEnd + delta >= run.scopeEnd;
            // A match reaching over the window's end has already been replaced, so the next round
            // starts behind it, not at the window's end.
            next = std::max(found.empty() ? 0 : found.back().end + delta, windowEnd + delta);
        } else {
            const qsizetype windowBegin = std::max(run.scopeBegin, run.pos - kBatchWindow);
            const qsizetype from = std::max(run.scopeBegin, windowBegin - maxLen);
            const TextSearch::View v = view(from - kContext, run.pos + kContext);
            qsizetype limit = run.pos;
            while (const auto r = finder.findBackward(v, from, limit)) {
                // The mirror of the forward rule: a match that reaches into the window belongs to
                // this round, one that ends at or before windowBegin to the next.
                if (r->end <= windowBegin) break;
                found.push_back(*r);
                limit = r->begin;
            }
            for (size_t i = 0; i < found.size();) {
                size_t j = i;
                while (j + 1 < found.size() && joined(v, found[j + 1], found[j])) ++j;
                QByteArray bytes = rep;
                // found runs from the end toward the start, so the joined text is put together
                // from the highest index down to i.
                for (size_t k = j; k > i; --k) {
                    bytes.append(v.data + (found[k].end - v.begin), found[k - 1].begin - found[k].end);
                    bytes.append(rep);
                }
                edits.push_back({{found[j].begin, found[i].end}, std::move(bytes)});
                i = j + 1;
            }
            // From the end toward the start: earlier positions stay put.
            for (const auto& [r, bytes] : edits) replaceRange(run, r.begin, r.end, bytes);
            // The leftmost match is edited last and nothing before it changes, so its begin needs
            // no shift.
            if (!found.empty()) run.occ = {found.back().begin, found.back().begin + rep.size()};
            last = windowBegin <= run.scopeBegin;
            next = found.empty() ? windowBegin : std::min(found.back().begin, windowBegin);
        }
        count += int(found.size());
        run.pos = next;
        if (last) break;
        const qsizetype total = run.backwards ? base - run.scopeBegin : run.scopeEnd - base;
        if (progress(run, std::abs(run.pos - base), total)) break;
    }
    // Selected once at the end rather than per replacement. run.occ has also followed edits made
    // during progress reports.
    select(run.occ, run.backwards);
    return count;
}

}  // namespace search
