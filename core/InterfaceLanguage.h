// The language the interface speaks now: every part reads it when it speaks, widgets follow its changes.
#pragma once

#include "Language.h"

#include <QObject>

namespace core {

// The window owns one and hands it to every part the same way (a pointer in
// the part's services); a part looks its texts up in its own table with
// current() when it speaks, and widgets that show captions listen to changed.
class InterfaceLanguage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Language current() const { return current_; }
    // Announces the language even when it is the same: a part made since
    // the last change takes its captions from the announcement.
    void set(Language language) {
        current_ = language;
        emit changed(language);
    }

signals:
    void changed(core::Language language);

private:
    Language current_ = Language::German;
};

}  // namespace core
