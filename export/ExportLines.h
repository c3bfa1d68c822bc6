#pragma once

#include <string_view>
#include <vector>

namespace exporter {

// The document's lines as the editor holds them: split at CR LF and LF (a CR
// alone belongs to its line); a final line break adds no empty line, and an
// empty text has no lines.
std::vector<std::string_view> splitDocumentLines(std::string_view text);

}  // namespace exporter
