// The catalogue of highlighters the editor and quillmark-export offer, with their menu items and groups.
#pragma once

#include "CssHighlighter.h"
#include "MarkupHighlighter.h"
#include "SourceHighlighter.h"
#include "MultiHighlighter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace highlight {

// The highlighters the main window offers, with their settings, and the rule
// that picks one by a file name's extension.
class HighlighterCatalogue {
public:
    struct Row {
        QString code;          // "HTML", "XML", ...
        QString menuItem;      // object name of its "Typ" item
        QString caption;       // the item's caption
        highlight::Highlighter* highlighter;
        QStringList extensions;  // upper-case, with the dot
        // The "Typ" submenu puts a separator before the row.
        bool startsGroup = false;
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

    // The highlighters, one per language (PHP and HTML mix others in).
    highlight::MarkupHighlighter html{false};
    highlight::MarkupHighlighter xml{true};
    highlight::CssHighlighter css;
    highlight::SourceHighlighter javaScript;
    highlight::SourceHighlighter vbScript;
    highlight::SourceHighlighter php;
    highlight::SourceHighlighter perl;
    highlight::SourceHighlighter sql;
    highlight::SourceHighlighter cpp;
    highlight::SourceHighlighter pascal;
    highlight::SourceHighlighter visualBasic;
    highlight::SourceHighlighter java;
    highlight::SourceHighlighter batch;
    highlight::IniHighlighter ini;
    highlight::SourceHighlighter assembler;
    highlight::MultiHighlighter phpInHtml;  // PHP in HTML
    highlight::MultiHighlighter htmlWithScripts;  // HTML with CSS and JavaScript

private:
    std::vector<Row> rows_;
};

}  // namespace highlight
