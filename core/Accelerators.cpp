// Chooses menu accelerators so that every item of a menu can be reached by its own letter.
#include "Accelerators.h"

#include <QSet>

#include <algorithm>

namespace core {

namespace {

// The position of the letter a caption marks, or -1.
qsizetype markedAt(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

}  // namespace

QStringList withAccelerators(const QStringList& captions) {
    QSet<QChar> taken;
    for (const QString& c : captions)
        if (const qsizetype at = markedAt(c); at >= 0) taken.insert(c[at].toLower());

    // Captions with few letters choose first, so that "C/C++" still gets its C.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < captions.size(); ++i) order << i;
    const auto letterCount = [&](qsizetype i) {
        QSet<QChar> letters;
        for (const QChar c : captions[i])
            if (c.isLetter()) letters.insert(c.toLower());
        return letters.size();
    };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return letterCount(a) < letterCount(b); });

    QStringList out = captions;
    for (const qsizetype index : order) {
        QString& caption = out[index];
        if (caption.isEmpty() || markedAt(caption) >= 0) continue;
        qsizetype choice = -1;
        for (int pass = 0; pass < 2 && choice < 0; ++pass) {
            for (qsizetype i = 0; i < caption.size(); ++i) {
                if (caption[i] == QLatin1Char('&')) {
                    ++i;  // "&&" is a literal "&"
                    continue;
                }
                const QChar c = caption[i];
                const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
                if (c.isLetter() && (pass == 1 || wordStart) && !taken.contains(c.toLower())) {
                    choice = i;
                    break;
                }
            }
        }
        if (choice < 0) continue;
        taken.insert(caption[choice].toLower());
        caption.insert(choice, QLatin1Char('&'));
    }
    return out;
}

QString withoutAccelerator(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

}  // namespace core
