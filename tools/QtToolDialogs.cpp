// Colour dialog and about box for the tool commands.
#include "QtToolDialogs.h"

#include "AboutBox.h"

#include <QColorDialog>

namespace tools {

std::optional<TColor> QtToolDialogs::chooseColor(TColor current) {
    const QColor initial(int(current & 0xFF), int((current >> 8) & 0xFF), int((current >> 16) & 0xFF));
    const QColor c = QColorDialog::getColor(initial, parent_);
    if (!c.isValid()) return std::nullopt;
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

void QtToolDialogs::showAboutBox() {
    if (aboutBox_) aboutBox_->exec();
}

}  // namespace tools
