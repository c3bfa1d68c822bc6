// Reads printed PDF files back with poppler's tools: text per page, page count, dark pixel rows.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace pdf {

inline QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return QByteArray();
    return p.readAllStandardOutput();
}

// The text of every page as pdftotext -layout lays it out.
inline QStringList pages(const QString& file) {
    QStringList out = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file,
                                                                          QStringLiteral("-")}))
                          .split(QLatin1Char('\f'));
    if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
    return out;
}

inline int pageCount(const QString& file) {
    for (const QString& line : QString::fromUtf8(run(QStringLiteral("pdfinfo"), {file})).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The pixel rows of a page, rendered in grey at dpi, in which more than half
// of the pixels are dark: rules drawn across the page.
inline std::vector<int> ruleRows(const QString& file, int page, int dpi = 100) {
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/p");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), file, base});
    QFile f(base + QStringLiteral(".pgm"));
    std::vector<int> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    const QByteArray pgm = f.readAll();
    // "P5", width, height, maximum, each followed by one blank.
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4) {
        while (pos < pgm.size() && QChar(pgm[pos]).isSpace()) ++pos;
        const qsizetype start = pos;
        while (pos < pgm.size() && !QChar(pgm[pos]).isSpace()) ++pos;
        fields << pgm.mid(start, pos - start);
    }
    ++pos;
    const int width = fields[1].toInt(), height = fields[2].toInt();
    for (int y = 0; y < height; ++y) {
        int dark = 0;
        for (int x = 0; x < width; ++x)
            if (static_cast<unsigned char>(pgm[pos + qsizetype(y) * width + x]) < 160) ++dark;
        if (dark > width / 2) rows.push_back(y);
    }
    return rows;
}

// Rows that follow each other count as one rule.
inline int ruleCount(const std::vector<int>& rows) {
    int n = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1) ++n;
    return n;
}

}  // namespace pdf
