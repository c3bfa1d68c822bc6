// The token stream every highlighter provides, one line at a time.
#include "Highlighter.h"

namespace highlight {

void Highlighter::StartLine(std::string_view line, int lineNumber) {
    line_ = line.data() ? line.data() : "";
    len_ = line.size();
    pos_ = 0;
    tokStart_ = 0;
    lineNumber_ = lineNumber;
    lineStarted();
    NextToken();
}

void Highlighter::NextToken() {
    tokStart_ = pos_;
    if (pos_ >= len_) {
        atEnd_ = true;
        return;
    }
    atEnd_ = false;
    scan();
    if (pos_ <= tokStart_) pos_ = tokStart_ + 1;  // never an empty token, never a hang
    if (pos_ > len_) pos_ = len_;
}

HighlighterAttributes* Highlighter::addAttribute(const QString& name, platform::TColor foreground, std::uint8_t style) {
    attributes_.push_back({name, platform::clNone, foreground, style});
    return &attributes_.back();
}

std::vector<const HighlighterAttributes*> Highlighter::allAttributes() const {
    std::vector<const HighlighterAttributes*> out;
    for (const auto& a : attributes_) out.push_back(&a);
    return out;
}

}  // namespace highlight
