// The language tables the table-driven lexer is configured with.
#pragma once

#include "SourceHighlighter.h"

namespace highlight {

// The languages served by the table-driven lexer.
SourceLanguage cppLanguage();
SourceLanguage javaLanguage();
SourceLanguage javaScriptLanguage();
SourceLanguage vbScriptLanguage();
SourceLanguage phpLanguage();
SourceLanguage perlLanguage();
SourceLanguage sqlSybaseLanguage();
SourceLanguage pascalLanguage();
SourceLanguage visualBasicLanguage();
SourceLanguage batchLanguage();
SourceLanguage asmLanguage();

}  // namespace highlight
