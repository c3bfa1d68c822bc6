// The extension table of the file-manager entry.
#include "ShellExtensions.h"

#include <QHash>

namespace shell {

namespace {

struct Row {
    const char* ext;
    const char* mimeType;
    bool ownGlob;
};

// Types as the shared MIME database names them. Extensions it has no glob
// for get one from our package; where we have to define the type ourselves
// we use the name other desktops already use for it, so a database that
// gains the type later merges with ours instead of competing. Ambiguous
// extensions (.inc, .cgi) follow the highlighter the editor picks for them.
constexpr Row kRows[] = {
    {"java", "text/x-java", false},
    {"ini", "text/x-ini", true},
    {"vbs", "text/vbscript", false},
    {"pas", "text/x-pascal", false},
    {"dpr", "text/x-pascal", true},
    {"dpk", "text/x-pascal", true},
    {"inc", "text/x-pascal", true},
    {"asm", "text/x-asm", true},
    {"c", "text/x-csrc", false},
    {"cpp", "text/x-c++src", false},
    {"h", "text/x-chdr", false},
    {"hpp", "text/x-c++hdr", false},
    {"bas", "text/x-basic", true},
    {"htm", "text/html", false},
    {"html", "text/html", false},
    {"xml", "application/xml", false},
    {"xsd", "application/xml", false},
    {"xsl", "application/xslt+xml", false},
    {"xslt", "application/xslt+xml", false},
    {"css", "text/css", false},
    {"php", "application/x-php", false},
    {"php3", "application/x-php", false},
    {"phtml", "application/x-php", true},
    {"pl", "application/x-perl", false},
    {"pm", "application/x-perl", false},
    {"cgi", "application/x-perl", true},
    {"js", "application/javascript", false},
    {"sql", "application/sql", false},
    {"txt", "text/plain", false},
    {"log", "text/x-log", false},
    {"bat", "application/x-bat", true},
    {"cmd", "application/x-bat", true},
};

}  // namespace

const QStringList& shellExtensions() {
    static const QStringList list = [] {
        QStringList l;
        for (const Row& r : kRows) l << QLatin1String(r.ext);
        return l;
    }();
    return list;
}

ExtensionType extensionType(const QString& ext) {
    static const QHash<QString, ExtensionType> table = [] {
        QHash<QString, ExtensionType> t;
        for (const Row& r : kRows) t.insert(QLatin1String(r.ext), {QLatin1String(r.mimeType), r.ownGlob});
        return t;
    }();
    return table.value(ext.toLower());
}

QString ownTypeComment(const QString& mimeType) {
    static const QHash<QString, QString> comments = {
        {QStringLiteral("text/x-ini"), QStringLiteral("INI file")},
        {QStringLiteral("text/x-asm"), QStringLiteral("Assembler source code")},
        {QStringLiteral("text/x-basic"), QStringLiteral("BASIC source code")},
        {QStringLiteral("application/x-bat"), QStringLiteral("Batch file")},
    };
    return comments.value(mimeType);
}

}  // namespace shell
