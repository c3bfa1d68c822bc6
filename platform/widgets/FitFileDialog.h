// Gives Qt's own file dialog the room its columns need, alike for every file dialog of the program.
#pragma once

class QFileDialog;

namespace platform {

// Qt's own file dialog opens small, with its columns cut ("pla…ent"): it
// gets room, the name column what is left and the others their contents'
// width. Call it before the dialog is shown.
void fitFileDialog(QFileDialog& dialog);

}  // namespace platform
