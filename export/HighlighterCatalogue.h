// The catalogue of highlighters the editor and quillmark-export offer.
#pragma once

#include "platform/highlighters/CssHighlighter.h"
#include "platform/highlighters/MarkupHighlighter.h"
#include "platform/highlighters/SourceHighlighter.h"
#include "platform/highlighters/SynMultiSyn.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace exporter {

// The highlighters the main window offers, with their settings, and the rule
// that picks one by a file name's extension.
class HighlighterCatalogue {
public:
    struct Row {
        QString code;          // "HTML", "XML", ...
        QString menuItem;      // object name of its "Typ" item
        QString caption;       // the item's caption
        platform::SynHighlighter* highlighter;
        QStringList extensions;  // upper-case, with the dot
    };

    HighlighterCatalogue();
    HighlighterCatalogue(const HighlighterCatalogue&) = delete;
    HighlighterCatalogue& operator=(const HighlighterCatalogue&) = delete;

    // The fifteen highlighter rows in menu order (the "none" item is not a row).
    const std::vector<Row>& rows() const { return rows_; }
    // The row of a code, compared without regard to ASCII case; nullptr for
    // the empty code and for codes that are no row.
    const Row* rowForCode(const QString& code) const;
    // The code whose built-in extensions hold ext (upper-case), or empty.
    QString codeForExtension(const QString& ext) const;

    // The part of a path's name from its last "." on, upper-cased; empty when
    // the name has no dot.
    static QString extensionOf(const QString& path);

    // The components, under the names of the main form's design.
    platform::MarkupHighlighter SynHTMLSyn1{false};
    platform::MarkupHighlighter SynXMLSyn1{true};
    platform::CssHighlighter SynCssSyn1;
    platform::SourceHighlighter SynJScriptSyn1;
    platform::SourceHighlighter SynVBScriptSyn1;
    platform::SourceHighlighter SynPHPSyn1;
    platform::SourceHighlighter SynPerlSyn1;
    platform::SourceHighlighter SynSQLSyn1;
    platform::SourceHighlighter SynCppSyn1;
    platform::SourceHighlighter SynPasSyn1;
    platform::SourceHighlighter SynVBSyn1;
    platform::SourceHighlighter SynJavaSyn1;
    platform::SourceHighlighter SynBatSyn1;
    platform::IniHighlighter SynIniSyn1;
    platform::SourceHighlighter SynAsmSyn1;
    platform::SynMultiSyn SynMultiSyn1;  // PHP in HTML
    platform::SynMultiSyn SynMultiSyn2;  // HTML with CSS and JavaScript

private:
    std::vector<Row> rows_;
};

}  // namespace exporter
