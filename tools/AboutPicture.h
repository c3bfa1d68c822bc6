// The about box's picture, drawn here rather than loaded.
#pragma once

#include <QPixmap>

namespace tools {

// 400 x 274 pixels: a ruled sheet with the program's name on a band at the
// top and a quill, left open where the box puts its labels.
QPixmap aboutPicture();

}  // namespace tools
