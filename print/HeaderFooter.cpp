// Expands the macros of a header or footer line.
#include "HeaderFooter.h"

#include "platform/strings/AsciiCase.h"

namespace printing {

namespace {

// The comparison takes in NUL and the other control characters, which isSpace() does not all
// cover; isSpace() adds Unicode blanks such as the no-break space.
bool isTrimmed(QChar c) { return c.unicode() <= 0x20 || c.isSpace(); }

QString trimmedLine(const QString& line) {
    // b and e enclose what is left of the line. When it holds only blanks, the first loop ends
    // with b equal to e, the second does not run, and mid() returns an empty string.
    qsizetype b = 0, e = line.size();
    while (b < e && isTrimmed(line[b])) ++b;
    while (e > b && isTrimmed(line[e - 1])) --e;
    return line.mid(b, e - b);
}

}  // namespace

HeaderFooterLine expandHeaderFooterLine(const QString& line, const MacroValues& values) {
    HeaderFooterLine out;
    const QString trimmed = trimmedLine(line);
    if (trimmed.isEmpty()) return out;
    // Rules are matched on the trimmed, upper-cased copy, so "  $line$ " is a rule too. With other
    // text beside it, "$LINE$" is no rule and the loop below keeps it as typed.
    const QString upper = platform::asciiUpper(trimmed);
    if (upper == QLatin1String("$LINE$") || upper == QLatin1String("$LINETOP$") ||
        upper == QLatin1String("$LINEBOTTOM$")) {
        out.kind = HeaderFooterLine::Kind::Rule;
        out.rule = upper == QLatin1String("$LINETOP$")      ? HeaderFooterLine::RulePosition::Top
                   : upper == QLatin1String("$LINEBOTTOM$") ? HeaderFooterLine::RulePosition::Bottom
                                                            : HeaderFooterLine::RulePosition::Middle;
        return out;
    }

    out.kind = HeaderFooterLine::Kind::Text;
    // Text goes wherever part points. "a$RIGHT$b$CENTER$c" gives left "a", right "b" and centre
    // "c"; no macro leads back to the left part, and a part chosen twice is appended to.
    QString* part = &out.left;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    while (pos < n) {
        const qsizetype dollar = line.indexOf(QLatin1Char('$'), pos);
        if (dollar < 0) {
            part->append(QStringView(line).mid(pos));
            break;
        }
        // The text before the dollar sign has to be added before the macro is looked at, since the
        // macro may switch part.
        part->append(QStringView(line).mid(pos, dollar - pos));
        const qsizetype close = line.indexOf(QLatin1Char('$'), dollar + 1);
        if (close < 0) {  // no closing dollar: the rest as typed
            part->append(QStringView(line).mid(dollar));
            break;
        }
        const QString name = platform::asciiUpper(line.mid(dollar + 1, close - dollar - 1));
        pos = close + 1;
        if (name == QLatin1String("RIGHT")) part = &out.right;
        else if (name == QLatin1String("CENTER")) part = &out.centre;
        else if (name == QLatin1String("PAGENUM")) part->append(QString::number(values.pageNum));
        else if (name == QLatin1String("PAGECOUNT")) part->append(QString::number(values.pageCount));
        else if (name == QLatin1String("TITLE")) part->append(values.title);
        else if (name == QLatin1String("DATE")) part->append(values.date);
        else if (name == QLatin1String("TIME")) part->append(values.time);
        else if (name == QLatin1String("DATETIME")) *part += values.date + QLatin1Char(' ') + values.time;
        else if (name == QLatin1String("TIMEDATE")) *part += values.time + QLatin1Char(' ') + values.date;
        else {
            // Not a macro: the text up to the next dollar sign as typed; that
            // dollar sign may start a macro itself.
            part->append(QStringView(line).mid(dollar, close - dollar));
            // Steps back onto the closing dollar sign. In "Cost $5 $TITLE$" the signs at 5 and 8
            // enclose "5 ", so "$5 " is added and the scan resumes at 8, where the title macro is
            // found. close is greater than dollar, so the loop still moves on, even for "$$".
            pos = close;
        }
    }
    return out;
}

}  // namespace printing
