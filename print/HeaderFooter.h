// Header and footer lines of a printout: rules, macros and the three parts of a line.
#pragma once

#include <QString>

namespace printing {

// What the macros of one page stand for.
struct MacroValues {
    int pageNum = 1;
    int pageCount = 1;
    QString title;
    QString date;
    QString time;
};

// One header or footer line as it prints on a page.
struct HeaderFooterLine {
    enum class Kind { Blank, Rule, Text };
    enum class RulePosition { Middle, Top, Bottom };
    Kind kind = Kind::Blank;
    RulePosition rule = RulePosition::Middle;
    QString left, centre, right;
};

// A line that is blank after trimming takes a line's height and prints
// nothing; "$LINE$", "$LINETOP$" or "$LINEBOTTOM$" alone is a rule; any other
// line is scanned untrimmed, macros expanded, "$RIGHT$" and "$CENTER$"
// switching the part that text goes to. A dollar sign that starts no known
// macro is text, up to the next dollar sign.
HeaderFooterLine expandHeaderFooterLine(const QString& line, const MacroValues& values);

}  // namespace printing
