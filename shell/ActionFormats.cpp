// Builders of the file-manager entry files.
#include "ActionFormats.h"

#include "ShellExtensions.h"

#include <QHash>

namespace shell {

namespace {

// Turns one menu entry (text, program, extensions) into the bytes of four file-manager formats,
// and a list of extensions into a MIME package. The builders work on text alone: they touch no
// files and share just the constants here. In the key-file formats the program path is quoted as a
// command-line argument first, then "%" is doubled, and line() applies the key-file escapes last.
// Equal input gives equal bytes, so the caller can compare a result with the file on disk and skip
// a rewrite.
const QString kIcon = QStringLiteral("accessories-text-editor");
const QString kTooltip = QStringLiteral("Open the file in Quillmark");
// Goes into an XML comment in mimePackage and into a "#" line elsewhere, so it must contain
// neither "--" nor a line break.
const char kWrittenBy[] = "Written by Quillmark for its file-manager entry; removed with it.";

// The last item gets its ";" too: "pas" and "dpr" with the prefix "*." become "*.pas;*.dpr;".
// Items are not escaped, so none may contain ";".
QString joined(const QStringList& items, const QString& prefix = QString()) {
    QString out;
    for (const QString& item : items) out += prefix + item + QLatin1Char(';');
    return out;
}

QString line(const QString& key, const QString& value) {
    return key + QLatin1Char('=') + keyFileEscape(value) + QLatin1Char('\n');
}

QString percentDoubled(QString s) { return s.replace(QLatin1Char('%'), QStringLiteral("%%")); }

}  // namespace

QString keyFileEscape(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    // The index is there for the leading blank, which a key-file reader would drop after "=": " a
    // b" is stored as "\sa b", its inner blank unchanged.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t')) out += QStringLiteral("\\t");
        else if (c == QLatin1Char(' ') && i == 0) out += QStringLiteral("\\s");
        else out += c;
    }
    return out;
}

// The path /opt/a$b 5% becomes "/opt/a\$b 5%%" here; line() then doubles the backslash, so the
// file holds "/opt/a\\$b 5%%". A reader undoes the layers in reverse.
QString desktopExecArgument(const QString& arg) {
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return percentDoubled(out);
}

// Between single quotes the shell has no escapes, so a quote in the text closes the string, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
QString shellQuote(const QString& arg) {
    QString out = arg;
    out.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QStringList mimeTypesOf(const QStringList& extensions) {
    QStringList types;
    for (const QString& ext : extensions) {
        const QString type = extensionType(ext).mimeType;
        // Extensions can share a type, so pas, dpr and dpk give one text/x-pascal. An unknown
        // extension has an empty type and is left out.
        if (!type.isEmpty() && !types.contains(type)) types << type;
    }
    return types;
}

QByteArray kdeServiceMenu(const ActionEntry& entry) {
    QString s = QStringLiteral("# ") + QLatin1String(kWrittenBy) + QLatin1Char('\n');
    s += QStringLiteral("[Desktop Entry]\n");
    s += line(QStringLiteral("Type"), QStringLiteral("Service"));
    s += line(QStringLiteral("Name"), entry.verb);
    // Matching by type means that an extension such as dpr depends on the glob that mimePackage
    // supplies for it.
    s += line(QStringLiteral("MimeType"), joined(mimeTypesOf(entry.extensions)));
    s += line(QStringLiteral("X-KDE-ServiceTypes"), QStringLiteral("KonqPopupMenu/Plugin"));
    s += line(QStringLiteral("Actions"), QStringLiteral("open;"));
    s += line(QStringLiteral("X-KDE-Priority"), QStringLiteral("TopLevel"));
    s += QStringLiteral("\n[Desktop Action open]\n");
    s += line(QStringLiteral("Name"), entry.verb);
    s += line(QStringLiteral("Icon"), kIcon);
    // %f: one file per started program, as a double-click would.
    s += line(QStringLiteral("Exec"), desktopExecArgument(entry.program) + QStringLiteral(" %f"));
    return s.toUtf8();
}

QByteArray fileManagerAction(const ActionEntry& entry) {
    QString s = QStringLiteral("# ") + QLatin1String(kWrittenBy) + QLatin1Char('\n');
    s += QStringLiteral("[Desktop Entry]\n");
    s += line(QStringLiteral("Type"), QStringLiteral("Action"));
    s += line(QStringLiteral("Name"), entry.verb);
    s += line(QStringLiteral("Tooltip"), kTooltip);
    s += line(QStringLiteral("Icon"), kIcon);
    s += line(QStringLiteral("Profiles"), QStringLiteral("main;"));
    s += QStringLiteral("\n[X-Action-Profile main]\n");
    s += line(QStringLiteral("Name"), entry.verb);
    // The command line is split by the shell's quoting rules after the
    // %-codes are expanded; the singular %f starts one program per file.
    s += line(QStringLiteral("Exec"), percentDoubled(shellQuote(entry.program)) + QStringLiteral(" %f"));
    // Matched by file name, so no MIME package is needed. With Matchcase=false below, "*.ini"
    // covers SETUP.INI too.
    s += line(QStringLiteral("Basenames"), joined(entry.extensions, QStringLiteral("*.")));
    s += line(QStringLiteral("Matchcase"), QStringLiteral("false"));
    s += line(QStringLiteral("MimeTypes"), QStringLiteral("all/allfiles;"));
    s += line(QStringLiteral("Schemes"), QStringLiteral("file;"));
    return s.toUtf8();
}

QByteArray nemoAction(const ActionEntry& entry) {
    QString s = QStringLiteral("# ") + QLatin1String(kWrittenBy) + QLatin1Char('\n');
    s += QStringLiteral("[Nemo Action]\n");
    s += line(QStringLiteral("Name"), percentDoubled(entry.verb));
    s += line(QStringLiteral("Comment"), kTooltip);
    // Nemo expands %-codes, then splits by the shell's quoting rules; it
    // escapes the file names it puts in itself. %F with a single selection
    // gives exactly one file.
    s += line(QStringLiteral("Exec"), percentDoubled(shellQuote(entry.program)) + QStringLiteral(" %F"));
    s += line(QStringLiteral("Icon-Name"), kIcon);
    s += line(QStringLiteral("Selection"), QStringLiteral("s"));
    s += line(QStringLiteral("Extensions"), joined(entry.extensions));
    return s.toUtf8();
}

// The result is a shell program, not a key file, so the path gets shell quoting alone, without "%"
// doubling or key-file escapes.
QByteArray nautilusScript(const ActionEntry& entry) {
    QString s = QStringLiteral("#!/bin/sh\n# ") + QLatin1String(kWrittenBy) + QLatin1Char('\n');
    s += QStringLiteral(
        "# Nautilus passes the chosen files as arguments, relative to the folder\n"
        "# it runs the script in; each opens in its own window.\n"
        "for f in \"$@\"; do\n"
        "    case $f in\n"
        "        /*) ;;\n"
        "        *) f=$PWD/$f ;;\n"
        "    esac\n");
    s += QStringLiteral("    ") + shellQuote(entry.program) + QStringLiteral(" \"$f\" &\n");
    s += QStringLiteral("done\n");
    return s.toUtf8();
}

QByteArray mimePackage(const QStringList& extensions) {
    // Keeps the types in order of first appearance. A QHash promises no order, and a different
    // order would look like a changed package to the caller.
    QStringList types;
    QHash<QString, QStringList> globs;
    for (const QString& ext : extensions) {
        const ExtensionType t = extensionType(ext);
        // Of java, dpr, dpk and inc, java is skipped and the others become three globs under one
        // text/x-pascal.
        if (!t.ownGlob) continue;
        if (!types.contains(t.mimeType)) types << t.mimeType;
        if (!globs[t.mimeType].contains(ext)) globs[t.mimeType] << ext;
    }
    // The empty result tells the caller to delete its package file.
    if (types.isEmpty()) return {};
    QString s = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- ") + QLatin1String(kWrittenBy) + QStringLiteral(" -->\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const QString& type : types) {
        s += QStringLiteral("  <mime-type type=\"") + type + QStringLiteral("\">\n");
        // Types the database already has only gain globs: their names and
        // parents stay the database's.
        const QString comment = ownTypeComment(type);
        if (!comment.isEmpty()) {
            s += QStringLiteral("    <comment>") + comment + QStringLiteral("</comment>\n");
            s += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        }
        for (const QString& ext : globs[type]) s += QStringLiteral("    <glob pattern=\"*.") + ext + QStringLiteral("\"/>\n");
        s += QStringLiteral("  </mime-type>\n");
    }
    s += QStringLiteral("</mime-info>\n");
    return s.toUtf8();
}

}  // namespace shell
