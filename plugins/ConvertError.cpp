// The plug-in conversion error, with the German text as its what().
#include "ConvertError.h"

#include "PluginTexts.h"

namespace plugins {

ConvertError::ConvertError(Kind kind, QString text)
    : std::runtime_error(convertErrorText(kind, text, QStringLiteral("DE")).toStdString()),
      kind_(kind),
      text_(std::move(text)) {}

}  // namespace plugins
