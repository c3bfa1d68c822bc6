// Makes a message box wide enough that the window frame shows its whole title; the title boxes take.
#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace platform {

// A short message gives a narrow box, and the frame cuts a long title such
// as "notes.txt - Quillmark" down to "not... ark". Call it before the box is
// shown; the box's width then has room for the title, its icon and the
// frame's buttons, as far as the screen allows.
void showWholeTitle(QMessageBox& box);

// The title of a box over parent: its window's title ("notes.txt - Quillmark"),
// or the program's name when there is none.
QString boxTitle(const QWidget* parent);

}  // namespace platform
