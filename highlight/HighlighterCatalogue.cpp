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
    // Changes the foreground only, so a style set earlier, such as the italic of INI comments,
    // stays. It compiles for any highlighter type with these three attribute members.
    h.CommentAttri->Foreground = platform::clNavy;
    h.NumberAttri->Foreground = platform::clBlue;
    h.StringAttri->Foreground = platform::clRed;
}

}  // namespace

// Sets up the highlighters first, then the mixed ones, then the table. Rows and schemes hold
// pointers to members of this very object, which is why the class cannot be copied.
HighlighterCatalogue::HighlighterCatalogue()
    : javaScript(javaScriptLanguage()),
      vbScript(vbScriptLanguage()),
      php(phpLanguage()),
      perl(perlLanguage()),
      sql(sqlSybaseLanguage()),
      cpp(cppLanguage()),
      pascal(pascalLanguage()),
      visualBasic(visualBasicLanguage()),
      java(javaLanguage()),
      batch(batchLanguage()),
      assembler(asmLanguage()),
      phpInHtml(QStringLiteral("PHP"), &html),
      htmlWithScripts(QStringLiteral("HTML"), &html) {
    xml.WantBracesParsed = false;
    // The css, batch, html and xml highlighters are not passed to cns() and keep the colours they
    // were built with.
    cns(javaScript);
    cns(vbScript);
    cns(php);
    cns(perl);
    cns(sql);
    cns(cpp);
    cpp.DirecAttri->Foreground = platform::clGreen;
    cns(pascal);
    cns(visualBasic);
    cns(java);
    cns(ini);
    cns(assembler);

    // Text that opens with the long PHP mark also fits the short one below. Keep the longer
    // pattern first unless the scheme lookup is known not to depend on the order.
    phpInHtml.addScheme(QString(), QStringLiteral("<\\?php"), QStringLiteral("\\?>"), false, &php, platform::clNone,
                           fsBold);
    phpInHtml.addScheme(QString(), QStringLiteral("<\\?"), QStringLiteral("\\?>"), true, &php, platform::clNone, 0);

    // Both style spellings lead to the one css member and the three script spellings to the one
    // javaScript member, so a colour changed there shows in stand-alone files and inside HTML
    // alike. Another spelling of a start tag takes its own addScheme call.
    htmlWithScripts.addScheme(QStringLiteral("CSS Full"), QStringLiteral("<style type=\"text/css\">"),
                           QStringLiteral("</style>"), false, &css, platform::clPurple, fsBold);
    htmlWithScripts.addScheme(QStringLiteral("CSS Style"), QStringLiteral("<style>"), QStringLiteral("</style>"), false,
                           &css, platform::clFuchsia, fsBold);
    htmlWithScripts.addScheme(QStringLiteral("JS Full"),
                           QStringLiteral("<script language=\"JavaScript\" type=\"text/javascript\">"),
                           QStringLiteral("</script>"), false, &javaScript, platform::clMaroon, fsBold);
    htmlWithScripts.addScheme(QStringLiteral("JS Script"), QStringLiteral("<script>"), QStringLiteral("</script>"), false,
                           &javaScript, platform::clRed, fsBold);
    htmlWithScripts.addScheme(QStringLiteral("Java Script"), QStringLiteral("<SCRIPT Language=JavaScript>"),
                           QStringLiteral("</script>"), false, &javaScript, platform::clNone, 0);

    // Splits at every single blank, so a doubled blank in a list would add an empty extension.
    auto exts = [](const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); };
    // The order here is the menu order. Codes and extensions must be upper-case, because the
    // lookups below raise the case of what they search for or expect it raised, and compare
    // exactly.
    rows_ = {
        {"HTML", "HTML1", "HTML", &htmlWithScripts, exts(".HTM .HTML"), true},
        {"XML", "XML1", "XML", &xml, exts(".XML .XSD .XSL .XSLT")},
        {"CSS", "CSS1", "CSS", &css, exts(".CSS")},
        {"JS", "JavaScript1", "Java Script", &javaScript, exts(".JS"), true},
        {"VBS", "VBScript1", "VB Script", &vbScript, exts(".VBS")},
        {"PHP", "PHP1", "PHP", &phpInHtml, exts(".PHP .PHP3 .PHTML"), true},
        {"PERL", "Perl1", "Perl", &perl, exts(".PL .PM .CGI")},
        {"SQL", "SQL1", "SQL", &sql, exts(".SQL")},
        {"C", "CC1", "C/C++", &cpp, exts(".C .CPP .H .HPP"), true},
        {"PAS", "PascalDelphi1", "Pascal/Delphi", &pascal, exts(".PAS .DPR .DPK .INC")},
        {"VB", "VisualBasic1", "Visual Basic", &visualBasic, exts(".BAS")},
        {"JAVA", "Java1", "Java", &java, exts(".JAVA")},
        {"BAT", "MSDosBAT1", "MSDos BAT", &batch, exts(".BAT"), true},
        {"INI", "INI1", "INI", &ini, exts(".INI")},
        {"ASM", "Assembler1", "Assembler", &assembler, exts(".ASM")},
    };
}

// Only the argument is upper-cased: "html" finds the row "HTML". The pointer leads into rows_ and
// lives as long as the catalogue.
const HighlighterCatalogue::Row* HighlighterCatalogue::rowForCode(const QString& code) const {
    const QString upper = asciiUpper(code);
    for (const Row& r : rows_)
        if (r.code == upper) return &r;
    return nullptr;
}

// Compares exactly, so pass the result of extensionOf(): ".HTM" gives "HTML", ".htm" gives
// nothing.
QString HighlighterCatalogue::codeForExtension(const QString& ext) const {
    if (ext.isEmpty()) return QString();
    for (const Row& r : rows_)
        if (r.extensions.contains(ext)) return r.code;
    return QString();
}

QString HighlighterCatalogue::extensionOf(const QString& path) {
    // Cuts off the directories first, so the dot in "/a.b/readme" is not taken for an extension.
    // Without a slash the search gives -1 and the whole path is the name. "x.tar.gz" gives ".GZ".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : asciiUpper(name.mid(dot));
}

}  // namespace highlight
