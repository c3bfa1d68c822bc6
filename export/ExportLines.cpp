#include "ExportLines.h"

#include <cstring>

namespace exporter {

std::vector<std::string_view> splitDocumentLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const char* nl = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
        const std::size_t end = nl ? std::size_t(nl - text.data()) : text.size();
        const std::size_t cut = (nl && end > start && text[end - 1] == '\r') ? end - 1 : end;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace exporter
