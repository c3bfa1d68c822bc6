// Small steps of reading HTML markup as text, shared by the page rewrites done before parsing.
#pragma once

#include <QStringView>

namespace preview {

// Whether an element's content is raw text, not markup (script, style, textarea, title, xmp).
bool rawTextElement(QStringView name);

// Just behind the '>' that ends the tag starting at i, or the end; a '>' in
// a quoted attribute value does not end it.
qsizetype tagEnd(QStringView s, qsizetype i);

}  // namespace preview
