// Splits a document's bytes into lines the way the editor holds them.
#include "ExportLines.h"

#include <cstring>

namespace exporter {

// Finds line ends by searching for LF; next hands out views into the caller's bytes, which must
// outlive them, and count leaves next's position alone.
std::size_t DocumentLines::count() const {
    if (text_.empty()) return 0;
    // Counts an unterminated last line: "a\nb" gives 1 + 1, "a\n" gives 0 + 1.
    std::size_t n = text_.back() == '\n' ? 0 : 1;
    const char* end = text_.data() + text_.size();
    for (const char* p = text_.data(); (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p) ++n;
    return n;
}

bool DocumentLines::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const char* nl = static_cast<const char*>(std::memchr(text_.data() + pos_, '\n', text_.size() - pos_));
    const std::size_t end = nl ? std::size_t(nl - text_.data()) : text_.size();
    const std::size_t cut = (nl && end > pos_ && text_[end - 1] == '\r') ? end - 1 : end;
    line = text_.substr(pos_, cut - pos_);
    // Without a final LF this is size + 1, hence the >= test above.
    pos_ = end + 1;
    return true;
}

}  // namespace exporter
