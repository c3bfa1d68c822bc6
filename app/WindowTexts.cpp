// The German and English texts of the main window itself.
#include "WindowTexts.h"

namespace app {

const WindowTexts& windowTexts(core::Language language) {
    static const core::PerLanguage<WindowTexts> table{{
        {QStringLiteral("Quillmark"), QStringLiteral("Zeilennummern anzeigen"),
         QStringLiteral("Zeilennummern verbergen")},
        {QStringLiteral("Editor"), QStringLiteral("Show linenumbers"), QStringLiteral("Hide linenumbers")},
    }};
    return core::textsIn(table, language);
}

}  // namespace app
