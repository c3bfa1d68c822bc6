// Keyboard accelerators for menu captions: one "&" per caption, no letter twice within a menu.
#pragma once

#include <QStringList>

namespace core {

// The captions of one menu with an accelerator each. A caption that carries
// one keeps it ("&&" is a literal "&", not a mark); the others get an "&"
// before the first free letter that starts a word, else before the first free
// letter anywhere; captions with fewer letters choose first. Letters are
// compared without regard to case; a caption with no free letter, and an empty
// one, stay as they are. No letter is changed.
QStringList withAccelerators(const QStringList& captions);

// The caption as shown: accelerator marks removed, "&&" turned into "&".
QString withoutAccelerator(const QString& caption);

}  // namespace core
