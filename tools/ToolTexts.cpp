// The German and English texts of the tool commands.
#include "ToolTexts.h"

namespace tools {

// Picks the removal question and notice for a language from one table built at the first call. The
// table is static because callers get a reference. Entries are told apart by position, German
// before English.
const ToolTexts& toolTexts(core::Language language) {
    static const core::PerLanguage<ToolTexts> table{{
        {
            QStringLiteral("Wollen Sie das Programm wirklich von der Registry entfernen ?"),
            QStringLiteral("Programm von der Registry gel\u00f6scht. Das Programm wird beendet."),
        },
        {
            QStringLiteral("Really want to delete the program from Registry ?"),
            QStringLiteral("The Registry ist now clean from the Quillmark. Program will be closed."),
        },
    }};
    return core::textsIn(table, language);
}

}  // namespace tools
