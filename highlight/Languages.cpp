// The languages of the table-driven source lexer: keywords, comments, strings and oddities.
#include "Languages.h"

namespace highlight {

// Fills one table for C and C++ together, so C spellings such as restrict and _Bool stand beside
// the C++ words. What isn't set here, such as the quotes and the case rule, keeps the default of
// SourceLanguage. The words are string literals, which live as long as the program, so views of
// them stay valid after the local table is returned.
SourceLanguage cppLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("C/C++");
    l.keywords = {"alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t",
                  "char16_t", "char32_t", "class", "concept", "const", "consteval", "constexpr", "constinit",
                  "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do",
                  "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
                  "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
                  "nullptr", "operator", "or", "private", "protected", "public", "register", "reinterpret_cast",
                  "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
                  "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
                  "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
                  "wchar_t", "while", "xor", "_Bool", "_Complex", "_Noreturn", "_Static_assert", "_Thread_local",
                  "__asm", "__inline", "__attribute__", "__extension__", "__restrict"};
    // Names from the standard library and POSIX, not reserved words, so they stay out of the first
    // list.
    l.keywords2 = {"size_t", "ptrdiff_t", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t",
                   "uint64_t", "intptr_t", "uintptr_t", "ssize_t", "off_t", "FILE", "NULL", "std", "string"};
    l.lineComments = {"//"};
    // Each entry pairs an opening marker with its own closing one; a language with two comment
    // styles lists two pairs, as Pascal does.
    l.blockComments = {{"/*", "*/"}};
    // Only this table sets the flag: a leading # is a directive in C and C++, while PHP and Perl
    // list it as a line comment.
    l.preprocessor = true;
    return l;
}

// The first list goes beyond the strictly reserved words: true, false and null are literals, and
// var, record, yield, sealed and permits are special only in some places. A lookup by word alone
// can't tell these uses apart, so a variable named record is found too.
SourceLanguage javaLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("Java");
    l.keywords = {"abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
                  "continue", "default", "do", "double", "else", "enum", "extends", "final", "finally", "float", "for",
                  "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native", "new",
                  "package", "private", "protected", "public", "return", "short", "static", "strictfp", "super",
                  "switch", "synchronized", "this", "throw", "throws", "transient", "try", "void", "volatile", "while",
                  "true", "false", "null", "var", "record", "yield", "sealed", "permits"};
    l.keywords2 = {"String", "Object", "Integer", "Long", "Double", "Boolean", "System", "List", "Map"};
    l.lineComments = {"//"};
    l.blockComments = {{"/*", "*/"}};
    // Java variables carry no prefix, which leaves the setting free for names such as @Override.
    l.variablePrefixes = "@";  // annotations
    // Java allows the dollar sign in identifiers, as in Outer$Inner, so it must not split a name.
    l.dollarInNames = true;
    return l;
}

// Some of the words, such as async, of and undefined, are legal identifiers in places, but they
// are listed with the reserved ones and match wherever they stand.
SourceLanguage javaScriptLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("JavaScript");
    l.keywords = {"async", "await", "break", "case", "catch", "class", "const", "continue", "debugger", "default",
                  "delete", "do", "else", "export", "extends", "false", "finally", "for", "function", "if", "import",
                  "in", "instanceof", "let", "new", "null", "of", "return", "static", "super", "switch", "this",
                  "throw", "true", "try", "typeof", "undefined", "var", "void", "while", "with", "yield"};
    l.keywords2 = {"Array", "Boolean", "Date", "Error", "Function", "JSON", "Math", "Number", "Object", "Promise",
                   "RegExp", "String", "console", "document", "window", "alert", "parseInt", "parseFloat"};
    l.lineComments = {"//"};
    l.blockComments = {{"/*", "*/"}};
    // The backtick is left out because template strings have a setting of their own below; they
    // may span lines and hold embedded expressions, unlike the two plain kinds.
    l.quotes = "\"'";
    l.dollarInNames = true;
    l.templateStrings = true;
    // A slash either divides or opens a pattern in this language, as in a / b against /ab+c/, so
    // only JavaScript and Perl turn this on.
    l.regexLiterals = true;
    // A script may start with a #! line, yet # begins no comment in JavaScript. PHP and Perl need
    // no such flag, since their # comment marker covers that line.
    l.hashBang = true;
    return l;
}

// This table is also the base of visualBasicLanguage, which copies it and adds words, so a change
// here reaches both languages.
SourceLanguage vbScriptLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("VBScript");
    l.caseSensitive = false;
    // The words are in lower case, but a KeywordSet built without regard to case lowers its own
    // words and the text alike, so msgbox also matches MsgBox.
    l.keywords = {"and", "as", "byref", "byval", "call", "case", "class", "const", "dim", "do", "each", "else",
                  "elseif", "empty", "end", "eqv", "erase", "error", "exit", "explicit", "false", "for", "function",
                  "get", "goto", "if", "imp", "in", "is", "let", "loop", "mod", "new", "next", "not", "nothing",
                  "null", "on", "option", "or", "preserve", "private", "property", "public", "redim", "resume",
                  "select", "set", "step", "sub", "then", "to", "true", "until", "wend", "while", "with", "xor"};
    l.keywords2 = {"msgbox", "inputbox", "createobject", "getobject", "len", "left", "right", "mid", "trim", "ucase",
                   "lcase", "cstr", "cint", "clng", "cdbl", "isnull", "isempty", "now", "date", "wscript"};
    // The apostrophe opens a comment here, which is why the quotes below hold the double quote
    // alone.
    l.lineComments = {"'"};
    // Rem is a word and not a punctuation mark, so it can't go in lineComments as a bare prefix:
    // Remove must stay a name.
    l.remComments = true;
    l.quotes = "\"";
    // A backslash is an ordinary character in these strings, so "C:\" is complete. A quote inside
    // a string is written twice instead, as in "say ""hi""", and the two settings belong together.
    l.backslashEscapes = false;
    l.doubledQuotes = true;
    // Basic writes hexadecimal as &HFF and octal as &O17, where & on its own joins strings.
    l.vbNumbers = true;
    return l;
}

// Starts from a full copy of the VBScript table, so the comment, quote and number rules are the
// same; only the name is replaced and the keyword list made longer.
SourceLanguage visualBasicLanguage() {
    SourceLanguage l = vbScriptLanguage();
    l.name = QStringLiteral("Visual Basic");
    // The braced list ends with the loop, but each view points at a literal and stays valid. The
    // word date is in the copied second list too, so it belongs to both lists.
    for (std::string_view w : {"boolean", "byte", "currency", "date", "declare", "double", "enum", "event", "friend",
                               "global", "integer", "lib", "long", "object", "optional", "paramarray", "single",
                               "static", "string", "type", "variant", "withevents", "attribute", "begin", "open",
                               "close", "print", "input", "output", "append", "binary", "random"})
        l.keywords.push_back(w);
    return l;
}

SourceLanguage phpLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("PHP");
    // PHP ignores case in keywords and function names, so ECHO and StrLen count as well. Its
    // variable names do depend on case, but none are listed here.
    l.caseSensitive = false;
    l.keywords = {"abstract", "and", "array", "as", "break", "callable", "case", "catch", "class", "clone", "const",
                  "continue", "declare", "default", "do", "echo", "else", "elseif", "empty", "enddeclare", "endfor",
                  "endforeach", "endif", "endswitch", "endwhile", "enum", "extends", "false", "final", "finally", "fn",
                  "for", "foreach", "function", "global", "goto", "if", "implements", "include", "include_once",
                  "instanceof", "insteadof", "interface", "isset", "list", "match", "namespace", "new", "null", "or",
                  "print", "private", "protected", "public", "readonly", "require", "require_once", "return", "static",
                  "switch", "throw", "trait", "true", "try", "unset", "use", "var", "while", "xor", "yield"};
    l.keywords2 = {"strlen", "count", "explode", "implode", "str_replace", "substr", "strpos", "sprintf", "printf",
                   "htmlspecialchars", "json_encode", "json_decode", "array_map", "in_array", "is_array", "die", "exit"};
    // Both markers run to the end of the line, and either may be used in the same source.
    l.lineComments = {"//", "#"};
    l.blockComments = {{"/*", "*/"}};
    // A quoted PHP string may contain line breaks, so one left open at the end of a line goes on
    // in the next.
    l.multilineStrings = true;
    l.variablePrefixes = "$";
    return l;
}

// Case matters in Perl, and the table leaves the default case rule alone, so BEGIN, END and the
// names with double underscores are listed exactly as they are written.
SourceLanguage perlLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("Perl");
    // The short entries q, qq, qw, qr, m, s, tr and y are quoting and matching operators: each
    // takes its delimiter from the character behind it, as in qw(a b), which a plain list of
    // quotes can't express.
    l.keywords = {"if", "elsif", "else", "unless", "while", "until", "for", "foreach", "do", "last", "next", "redo",
                  "return", "sub", "my", "our", "local", "use", "no", "require", "package", "BEGIN", "END", "and",
                  "or", "not", "xor", "eq", "ne", "lt", "gt", "le", "ge", "cmp", "defined", "undef", "wantarray",
                  "die", "eval", "exit", "bless", "ref", "q", "qq", "qw", "qr", "m", "s", "tr", "y", "__END__",
                  "__DATA__", "__FILE__", "__LINE__", "__PACKAGE__"};
    // The word local is in the first list as well, so its class depends on which list is asked
    // first.
    l.keywords2 = {"print", "printf", "open", "close", "chomp", "chop", "split", "join", "push", "pop", "shift",
                   "unshift", "splice", "keys", "values", "each", "exists", "delete", "scalar", "sort", "reverse",
                   "map", "grep", "length", "substr", "index", "sprintf", "lc", "uc", "warn", "binmode", "local"};
    l.lineComments = {"#"};
    // Backticks enclose a command and work like a quoted string, so they are listed with the
    // quotes, unlike in JavaScript.
    l.quotes = "\"'`";
    l.multilineStrings = true;
    // The prefixes of scalars, arrays and hashes. The percent sign is also the remainder operator,
    // so it does not mark a variable in every place.
    l.variablePrefixes = "$@%";
    l.regexLiterals = true;
    l.perlSyntax = true;
    return l;
}

SourceLanguage sqlSybaseLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("SQL");
    l.caseSensitive = false;
    // Statement words, with go among them, which separates batches for the client tools and is no
    // SQL statement. The words left and right name both joins and string functions, and are listed
    // only here.
    l.keywords = {"add", "all", "alter", "and", "any", "as", "asc", "authorization", "backup", "begin", "between",
                  "break", "browse", "bulk", "by", "cascade", "case", "check", "checkpoint", "close", "clustered",
                  "coalesce", "column", "commit", "compute", "constraint", "continue", "convert", "create", "cross",
                  "current", "cursor", "database", "dbcc", "deallocate", "declare", "default", "delete", "deny", "desc",
                  "distinct", "distributed", "double", "drop", "dump", "else", "end", "errlvl", "escape", "except",
                  "exec", "execute", "exists", "exit", "fetch", "file", "fillfactor", "for", "foreign", "from", "full",
                  "function", "goto", "grant", "group", "having", "holdlock", "identity", "if", "in", "index", "inner",
                  "insert", "intersect", "into", "is", "join", "key", "kill", "left", "like", "lineno", "load", "merge",
                  "national", "nocheck", "nonclustered", "not", "null", "nullif", "of", "off", "on", "open", "option",
                  "or", "order", "outer", "over", "percent", "plan", "primary", "print", "proc", "procedure", "public",
                  "raiserror", "read", "readtext", "reconfigure", "references", "replication", "restore", "restrict",
                  "return", "revoke", "right", "rollback", "rowcount", "rule", "save", "schema", "select", "set",
                  "setuser", "shutdown", "some", "statistics", "table", "textsize", "then", "to", "top", "tran",
                  "transaction", "trigger", "truncate", "union", "unique", "update", "updatetext", "use", "user",
                  "values", "varying", "view", "waitfor", "when", "where", "while", "with", "writetext", "go"};
    l.keywords2 = {"int", "integer", "smallint", "tinyint", "bigint", "bit", "decimal", "numeric", "money",
                   "smallmoney", "float", "real", "datetime", "smalldatetime", "date", "time", "char", "varchar",
                   "nchar", "nvarchar", "text", "ntext", "binary", "varbinary", "image", "timestamp",
                   "uniqueidentifier", "count", "sum", "avg", "min", "max", "getdate", "isnull", "len", "substring",
                   "upper", "lower", "ltrim", "rtrim", "cast", "datediff", "dateadd", "object_id", "db_name"};
    l.lineComments = {"--"};
    l.blockComments = {{"/*", "*/"}};
    // Only the single quote encloses text. A quote within it is doubled, as in 'it''s', and a
    // backslash has no special meaning.
    l.quotes = "'";
    l.backslashEscapes = false;
    l.doubledQuotes = true;
    l.multilineStrings = true;
    // These open a delimited name and not a string: [order] is a column even though order is a
    // keyword. Only the opening character is given, and for the bracket the closing one differs.
    l.identifierQuotes = "\"[";
    // Local variables start with @, and system values such as @@rowcount with two.
    l.variablePrefixes = "@";
    return l;
}

SourceLanguage pascalLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("Pascal/Delphi");
    l.caseSensitive = false;
    // Directives such as read, write, index, stored and message have a meaning only in certain
    // declarations, but they are matched by word, so a variable named index is found too.
    l.keywords = {"absolute", "abstract", "and", "array", "as", "asm", "begin", "case", "class", "const",
                  "constructor", "destructor", "div", "do", "downto", "else", "end", "except", "exports", "file",
                  "finalization", "finally", "for", "function", "goto", "if", "implementation", "in", "inherited",
                  "initialization", "inline", "interface", "is", "label", "library", "mod", "nil", "not", "object",
                  "of", "on", "or", "out", "overload", "override", "packed", "private", "procedure", "program",
                  "property", "protected", "public", "published", "raise", "record", "repeat", "resourcestring", "set",
                  "shl", "shr", "string", "then", "threadvar", "to", "try", "type", "unit", "until", "uses", "var",
                  "virtual", "while", "with", "xor", "dynamic", "message", "reintroduce", "forward", "external",
                  "default", "read", "write", "stored", "index", "cdecl", "stdcall", "register", "pascal"};
    l.keywords2 = {"integer", "cardinal", "byte", "word", "longint", "int64", "char", "boolean", "real", "double",
                   "single", "extended", "pointer", "true", "false", "self", "result", "exit", "writeln", "readln"};
    l.lineComments = {"//"};
    // Braces enclose comments in Pascal, where begin and end mark the blocks. Both styles are in
    // use, and each opener is stored with its own closer.
    l.blockComments = {{"{", "}"}, {"(*", "*)"}};
    l.quotes = "'";
    l.backslashEscapes = false;
    l.doubledQuotes = true;
    // Pascal writes hexadecimal with a leading dollar sign, as in $FF, so the C forms don't fit.
    l.pascalNumbers = true;
    return l;
}

SourceLanguage batchLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("MS-DOS Batch");
    l.caseSensitive = false;
    // Commands are mixed with the comparison words equ, neq, lss, leq, gtr and geq, which stand in
    // for signs because < and > redirect input and output.
    l.keywords = {"call", "cd", "chdir", "cls", "copy", "del", "dir", "do", "echo", "else", "endlocal", "erase",
                  "errorlevel", "exist", "exit", "for", "goto", "if", "in", "md", "mkdir", "move", "not", "off", "on",
                  "path", "pause", "popd", "prompt", "pushd", "rd", "ren", "rename", "rmdir", "set", "setlocal",
                  "shift", "start", "title", "type", "ver", "verify", "vol", "equ", "neq", "lss", "leq", "gtr", "geq",
                  "defined", "nul"};
    // A double colon is in fact a label that can't be jumped to, and scripts use it as a comment;
    // the rem command has its own setting.
    l.lineComments = {"::"};
    l.remComments = true;
    l.quotes = "\"";
    // Paths are full of backslashes, so "C:\dir\" has to end at its second quote.
    l.backslashEscapes = false;
    l.batchSyntax = true;
    return l;
}

SourceLanguage asmLanguage() {
    SourceLanguage l;
    l.name = QStringLiteral("x86 Assembly");
    l.caseSensitive = false;
    // Holds instructions, operand sizes such as dword, and directives from more than one assembler
    // dialect, so extrn and extern are both there. Case is ignored, so MOV and mov are one entry.
    l.keywords = {"aaa", "aad", "aam", "aas", "adc", "add", "and", "call", "cbw", "cdq", "clc", "cld", "cli", "cmc",
                  "cmp", "cmpsb", "cmpsw", "cwd", "daa", "das", "dec", "div", "enter", "hlt", "idiv", "imul", "in",
                  "inc", "int", "into", "iret", "ja", "jae", "jb", "jbe", "jc", "jcxz", "je", "jg", "jge", "jl",
                  "jle", "jmp", "jna", "jnae", "jnb", "jnbe", "jnc", "jne", "jng", "jnge", "jnl", "jnle", "jno",
                  "jnp", "jns", "jnz", "jo", "jp", "jpe", "jpo", "js", "jz", "lahf", "lds", "lea", "leave", "les",
                  "lodsb", "lodsw", "lodsd", "loop", "loope", "loopne", "mov", "movsb", "movsw", "movsd", "movsx",
                  "movzx", "mul", "neg", "nop", "not", "or", "out", "pop", "popa", "popf", "push", "pusha", "pushf",
                  "rcl", "rcr", "rep", "repe", "repne", "ret", "retf", "rol", "ror", "sahf", "sal", "sar", "sbb",
                  "scasb", "scasw", "shl", "shr", "stc", "std", "sti", "stosb", "stosw", "stosd", "sub", "test",
                  "xchg", "xlat", "xor", "syscall", "sysenter", "cpuid", "rdtsc", "bswap", "bt", "bts", "btr",
                  "bsf", "bsr", "cmov", "cmove", "cmovne", "setz", "setnz", "db", "dw", "dd", "dq", "dt", "equ",
                  "org", "proc", "endp", "segment", "ends", "assume", "end", "include", "macro", "endm", "public",
                  "extrn", "extern", "global", "section", "byte", "word", "dword", "qword", "ptr", "offset", "near",
                  "far", "times", "resb", "resw", "resd", "bits", "model", "code", "data", "stack"};
    // Register names have the second list to themselves, which keeps operands apart from
    // instructions.
    l.keywords2 = {"al", "ah", "ax", "eax", "rax", "bl", "bh", "bx", "ebx", "rbx", "cl", "ch", "cx", "ecx", "rcx",
                   "dl", "dh", "dx", "edx", "rdx", "si", "esi", "rsi", "di", "edi", "rdi", "sp", "esp", "rsp", "bp",
                   "ebp", "rbp", "cs", "ds", "es", "fs", "gs", "ss", "r8", "r9", "r10", "r11", "r12", "r13", "r14",
                   "r15", "ip", "eip", "rip"};
    l.lineComments = {";"};
    l.quotes = "\"'";
    l.backslashEscapes = false;
    // Hexadecimal may carry a trailing h, as in 0FFh; the leading zero tells the number from a
    // name.
    l.asmNumbers = true;
    // A name followed by a colon marks a place to jump to, as in again: before an instruction.
    l.labels = true;
    return l;
}

}  // namespace highlight
