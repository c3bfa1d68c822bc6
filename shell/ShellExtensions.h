// The file types the entry is offered for, the entry's names and the MIME type each extension is matched by.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The entry's menu text, in every interface language.
inline const QString kShellVerb = QStringLiteral("Edit with Quillmark");
// An entry of older versions, only ever removed.
inline const QString kLegacyShellVerb = QStringLiteral("Bearbeiten mit Quillmark");

// The 32 extensions, lower case, without dot, in registration order.
const QStringList& shellExtensions();

struct ExtensionType {
    QString mimeType;
    // The desktop's database has no glob for the extension: our own package adds it.
    bool ownGlob = false;
};

// The MIME type files with this extension (lower case, no dot) have, or will
// have once our package is installed. Unknown extensions give an empty type.
ExtensionType extensionType(const QString& ext);

// A MIME type our package defines because the desktop's database lacks it:
// its description; empty for types the database already has.
QString ownTypeComment(const QString& mimeType);

}  // namespace shell
