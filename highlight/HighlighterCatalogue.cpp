// The fifteen highlighters with their settings, and choosing one by extension.
#include "HighlighterCatalogue.h"

#include "platform/strings/AsciiCase.h"
#include "Languages.h"

namespace highlight {

using namespace platform;

namespace {

// Comments navy, numbers blue, strings red.
template <typename H>
void cns(H& h) {
    h.CommentAttri->Foreground = platform::clNavy;
    h.NumberAttri->Foreground = platform::clBlue;
    h.StringAttri->Foreground = platform::clRed;
}

}  // namespace

HighlighterCatalogue::HighlighterCatalogue()
    : SynJScriptSyn1(javaScriptLanguage()),
      SynVBScriptSyn1(vbScriptLanguage()),
      SynPHPSyn1(phpLanguage()),
      SynPerlSyn1(perlLanguage()),
      SynSQLSyn1(sqlSybaseLanguage()),
      SynCppSyn1(cppLanguage()),
      SynPasSyn1(pascalLanguage()),
      SynVBSyn1(visualBasicLanguage()),
      SynJavaSyn1(javaLanguage()),
      SynBatSyn1(batchLanguage()),
      SynAsmSyn1(asmLanguage()),
      SynMultiSyn1(QStringLiteral("PHP"), &SynHTMLSyn1),
      SynMultiSyn2(QStringLiteral("HTML"), &SynHTMLSyn1) {
    SynXMLSyn1.WantBracesParsed = false;
    cns(SynJScriptSyn1);
    cns(SynVBScriptSyn1);
    cns(SynPHPSyn1);
    cns(SynPerlSyn1);
    cns(SynSQLSyn1);
    cns(SynCppSyn1);
    SynCppSyn1.DirecAttri->Foreground = platform::clGreen;
    cns(SynPasSyn1);
    cns(SynVBSyn1);
    cns(SynJavaSyn1);
    cns(SynIniSyn1);
    cns(SynAsmSyn1);

    SynMultiSyn1.addScheme(QString(), QStringLiteral("<\\?php"), QStringLiteral("\\?>"), false, &SynPHPSyn1, platform::clNone,
                           fsBold);
    SynMultiSyn1.addScheme(QString(), QStringLiteral("<\\?"), QStringLiteral("\\?>"), true, &SynPHPSyn1, platform::clNone, 0);

    SynMultiSyn2.addScheme(QStringLiteral("CSS Full"), QStringLiteral("<style type=\"text/css\">"),
                           QStringLiteral("</style>"), false, &SynCssSyn1, platform::clPurple, fsBold);
    SynMultiSyn2.addScheme(QStringLiteral("CSS Style"), QStringLiteral("<style>"), QStringLiteral("</style>"), false,
                           &SynCssSyn1, platform::clFuchsia, fsBold);
    SynMultiSyn2.addScheme(QStringLiteral("JS Full"),
                           QStringLiteral("<script language=\"JavaScript\" type=\"text/javascript\">"),
                           QStringLiteral("</script>"), false, &SynJScriptSyn1, platform::clMaroon, fsBold);
    SynMultiSyn2.addScheme(QStringLiteral("JS Script"), QStringLiteral("<script>"), QStringLiteral("</script>"), false,
                           &SynJScriptSyn1, platform::clRed, fsBold);
    SynMultiSyn2.addScheme(QStringLiteral("Java Script"), QStringLiteral("<SCRIPT Language=JavaScript>"),
                           QStringLiteral("</script>"), false, &SynJScriptSyn1, platform::clNone, 0);

    auto exts = [](const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    rows_ = {
        {"HTML", "HTML1", "HTML", &SynMultiSyn2, exts(".HTM .HTML")},
        {"XML", "XML1", "XML", &SynXMLSyn1, exts(".XML .XSD .XSL .XSLT")},
        {"CSS", "CSS1", "CSS", &SynCssSyn1, exts(".CSS")},
        {"JS", "JavaScript1", "Java Script", &SynJScriptSyn1, exts(".JS")},
        {"VBS", "VBScript1", "VB Script", &SynVBScriptSyn1, exts(".VBS")},
        {"PHP", "PHP1", "PHP", &SynMultiSyn1, exts(".PHP .PHP3 .PHTML")},
        {"PERL", "Perl1", "Perl", &SynPerlSyn1, exts(".PL .PM .CGI")},
        {"SQL", "SQL1", "SQL", &SynSQLSyn1, exts(".SQL")},
        {"C", "CC1", "C/C++", &SynCppSyn1, exts(".C .CPP .H .HPP")},
        {"PAS", "PascalDelphi1", "Pascal/Delphi", &SynPasSyn1, exts(".PAS .DPR .DPK .INC")},
        {"VB", "VisualBasic1", "Visual Basic", &SynVBSyn1, exts(".BAS")},
        {"JAVA", "Java1", "Java", &SynJavaSyn1, exts(".JAVA")},
        {"BAT", "MSDosBAT1", "MSDos BAT", &SynBatSyn1, exts(".BAT")},
        {"INI", "INI1", "INI", &SynIniSyn1, exts(".INI")},
        {"ASM", "Assembler1", "Assembler", &SynAsmSyn1, exts(".ASM")},
    };
}

const HighlighterCatalogue::Row* HighlighterCatalogue::rowForCode(const QString& code) const {
    const QString upper = asciiUpper(code);
    for (const Row& r : rows_)
        if (r.code == upper) return &r;
    return nullptr;
}

QString HighlighterCatalogue::codeForExtension(const QString& ext) const {
    if (ext.isEmpty()) return QString();
    for (const Row& r : rows_)
        if (r.extensions.contains(ext)) return r.code;
    return QString();
}

QString HighlighterCatalogue::extensionOf(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : asciiUpper(name.mid(dot));
}

}  // namespace highlight
