// Finds a plain search text in a document's bytes, in its code page.
#pragma once

#include "platform/textfile/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace search {

// The search text is plain text: no character has a special meaning. It is
// compared character by character in the document's code page, so "ä" finds
// "ä" in a UTF-8 and in a Windows-1252 document alike. Without matchCase,
// characters compare by simple Unicode case folding. With wholeWord, the
// characters just before and after an occurrence must not be word characters
// (letters, marks, digits and other numbers, "_"; see isWordChar).
class TextSearch {
public:
    struct Range {
        qsizetype begin = 0;
        qsizetype end = 0;
        bool operator==(const Range&) const = default;
    };
    // Bytes of the document from position begin to end; data holds them.
    // The view's ends count as the text's ends: callers give a few bytes
    // more than they search in (kContext) where the document has them.
    struct View {
        const char* data = nullptr;
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    static constexpr qsizetype kContext = 4;

    TextSearch(const QString& text, platform::CodePage codePage, bool matchCase, bool wholeWord);

    // Nothing can match: an empty text, or one the code page cannot hold.
    bool matchesNothing() const { return nothing_; }
    // The most bytes an occurrence can take.
    qsizetype maxMatchLength() const { return maxLen_; }

    // The first occurrence that begins at or after from and ends at or
    // before limit.
    std::optional<Range> findForward(const View& view, qsizetype from, qsizetype limit) const {
        return find(view, from, limit, false);
    }
    // The last occurrence that begins at or after from and ends at or before limit.
    std::optional<Range> findBackward(const View& view, qsizetype from, qsizetype limit) const {
        return find(view, from, limit, true);
    }

    // The text as document bytes; characters Windows-1252 lacks become "?",
    // as typing them would.
    static QByteArray encode(const QString& text, platform::CodePage codePage);

private:
    enum class Mode { Exact, FixedFold, Utf8Fold };
    struct ByteSet {
        std::array<unsigned char, 4> bytes{};
        int count = 0;
        std::array<bool, 256> table{};
        void add(unsigned char b);
    };

    std::optional<Range> find(const View& view, qsizetype from, qsizetype limit, bool backwards) const;
    // The end of an occurrence that begins at p, or -1.
    qsizetype matchAt(const unsigned char* base, qsizetype viewLen, qsizetype p, qsizetype limit) const;
    bool wordBoundaryAt(const unsigned char* base, qsizetype viewLen, qsizetype p, bool before) const;

    platform::CodePage codePage_;
    bool wholeWord_;
    bool nothing_ = false;
    Mode mode_ = Mode::Exact;
    QByteArray bytes_;              // Exact, FixedFold: the text's bytes
    QList<char32_t> folded_;        // FixedFold: per byte; Utf8Fold: per character
    const std::array<char32_t, 256>* foldTable_ = nullptr;  // FixedFold
    qsizetype minLen_ = 0, maxLen_ = 0;
    ByteSet first_;                 // bytes an occurrence can start with
    ByteSet last_;                  // bytes it can end with (fixed length only)
    bool useLast_ = false;
};

}  // namespace search
