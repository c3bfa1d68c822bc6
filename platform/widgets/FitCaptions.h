// Makes captions of dialogs laid out by pixel fit the fonts the desktop really has.
#pragma once

class QWidget;

namespace platform {

// Every button and label below root that no layout places and whose caption
// is wider than its designed width grows into the free room on its right
// (up to the next control beside it or its parent's edge); where that is not
// enough, its font is narrowed so that the whole caption shows. Call it after
// the captions are set.
void fitCaptions(QWidget* root);

}  // namespace platform
