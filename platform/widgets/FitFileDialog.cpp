// Sizes Qt's own file dialog and its columns.
#include "FitFileDialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace platform {

// A dialog already larger than 900 by 560 keeps its size; without a child tree named treeView the
// columns stay as they are.
void fitFileDialog(QFileDialog& dialog) {
    dialog.resize(std::max(dialog.width(), 900), std::max(dialog.height(), 560));
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        // A stretching last section would override its ResizeToContents mode set below.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 1; i < header->count(); ++i) header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
    }
}

}  // namespace platform
