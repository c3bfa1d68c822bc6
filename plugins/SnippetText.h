// A button's "Text" value turned into the text a click inserts.
#pragma once

#include <QString>
#include <QStringView>

namespace plugins {

// Every "|" becomes lineBreak (the document's own: CR LF or LF); everything
// else is taken as it is.
QString snippetText(QStringView text, QStringView lineBreak);

}  // namespace plugins
