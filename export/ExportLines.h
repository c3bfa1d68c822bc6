// The lines of a document as the exporters walk them.
#pragma once

#include <cstddef>
#include <string_view>

namespace exporter {

// The document's lines as the editor holds them: split at CR LF and LF (a CR
// alone belongs to its line); a final line break adds no empty line, and an
// empty text has no lines.
class DocumentLines {
public:
    explicit DocumentLines(std::string_view text) : text_(text) {}
    std::size_t count() const;
    // The next line, false after the last.
    bool next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace exporter
