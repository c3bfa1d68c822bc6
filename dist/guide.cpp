// Build-time tool: turns README.md into the installed guide, README.html, with the pictures it names beside it.
// Usage: quillmark-guide README.md OUT-FOLDER
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "quillmark-guide: %s\n", qPrintable(message));
    return 1;
}

// The local pictures the document shows, as written in it (relative to the Markdown file).
QStringList picturesOf(const QTextDocument& doc) {
    QStringList names;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QString name = f.toImageFormat().name();
            if (!name.contains(QLatin1String("://")) && !names.contains(name)) names << name;
        }
    return names;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Fonts need a GUI application, and the build has no display. Offscreen, code gets the
    // generic "monospace" that browsers know.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) return fail(QStringLiteral("usage: quillmark-guide README.md OUT-FOLDER"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(source + QStringLiteral(": ") + in.errorString());
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("sans-serif"), 11));
    doc.setMarkdown(QString::fromUtf8(in.readAll()));
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Quillmark"));

    if (!QDir().mkpath(out.path())) return fail(out.path() + QStringLiteral(": cannot create the folder"));
    const QDir sourceDir = QFileInfo(source).absoluteDir();
    for (const QString& name : picturesOf(doc)) {
        // A picture outside the README's folder would land outside the guide's.
        if (QDir::isAbsolutePath(name) || QDir::cleanPath(name).startsWith(QLatin1String("..")))
            return fail(name + QStringLiteral(": pictures must lie in the README's folder or below"));
        const QString from = sourceDir.filePath(name);
        const QString to = out.filePath(name);
        QFile::remove(to);
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return fail(name + QStringLiteral(": the picture the README shows cannot be copied from ") + from);
    }

    QFile html(out.filePath(QStringLiteral("README.html")));
    if (!html.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(html.fileName() + QStringLiteral(": ") + html.errorString());
    html.write(doc.toHtml().toUtf8());
    if (!html.flush()) return fail(html.fileName() + QStringLiteral(": ") + html.errorString());
    return 0;
}
