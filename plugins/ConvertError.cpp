// The plug-in conversion error: typed where it happens, worded in the interface language where it is shown.
#include "ConvertError.h"

#include "PluginTexts.h"

namespace plugins {

ConvertError::ConvertError(Kind kind, QString text)
    : core::TranslatableError("plug-in value not convertible: " + text.toStdString()),
      kind_(kind),
      text_(std::move(text)) {}

QString ConvertError::message(core::Language language) const {
    const QString what = convertErrorText(kind_, text_, language);
    return place_ ? placedErrorText(*place_, what, language) : what;
}

}  // namespace plugins
