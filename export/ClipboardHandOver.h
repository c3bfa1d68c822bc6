// Export results on the clipboard, and system colours in exports following the application's palette.
#pragma once

#include "platform/textfile/CodePage.h"

#include <QByteArray>

namespace exporter {

// Puts an export on the clipboard as plain text, read in the document's code page.
void CopyToClipboardAsText(const QByteArray& bytes, platform::CodePage codePage);

// Makes system colour roles in exports follow the application's palette.
void useApplicationPalette();

}  // namespace exporter
