// Makes a message box wide enough that the window frame shows its whole title.
#pragma once

class QMessageBox;

namespace platform {

// A short message gives a narrow box, and the frame cuts a long title such
// as "notes.txt - Quillmark" down to "not... ark". Call it before the box is
// shown; the box's width then has room for the title, its icon and the
// frame's buttons, as far as the screen allows.
void showWholeTitle(QMessageBox& box);

}  // namespace platform
