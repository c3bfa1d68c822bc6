# Compares the comment, string and number colours of quillmark-export with Pygments, character
# by character, on real files of this machine; run through bench/highlight_quality.sh.
import argparse
import collections
import hashlib
import html
import io
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile
import zipfile

from pygments.lexers import CLexer, DelphiLexer, JavaLexer, JavascriptLexer, PerlLexer, SqlLexer
from pygments.token import Comment, Number, String

# Character classes. Whitespace, and what the peer calls preprocessor text, are left out of the
# comparison; our directive colour counts as "other" where the peer sees a comment, string or number.
OTHER, COMMENT, STRING, NUMBER, PRE, SKIP = range(6)
NAMES = {COMMENT: "comment", STRING: "string", NUMBER: "number"}
SHOW = {**NAMES, PRE: "directive"}

# Our side: the export's font colours. export/HighlighterCatalogue.cpp gives every compared row
# comments navy, numbers blue and strings red; the C row's directives are green (the directive
# attribute's own colour in every source highlighter). Any other colour is "other".
EXPORT_COLOURS = {"#000080": COMMENT, "#FF0000": STRING, "#0000FF": NUMBER, "#008000": PRE}


def peer_class(ttype):
    if ttype in Comment.Preproc or ttype in Comment.PreprocFile:
        return PRE
    if ttype in Comment:
        return COMMENT
    if ttype in String:
        return STRING
    if ttype in Number:
        return NUMBER
    return OTHER


def ordered(paths):
    # A fixed order that does not follow the folders, so a budget takes a spread of files.
    return sorted(set(paths), key=lambda p: hashlib.sha1(p.encode()).hexdigest())


def find(roots, suffixes):
    out = []
    for root in roots:
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if d not in (".git",)]
            for f in filenames:
                if f.endswith(suffixes):
                    p = os.path.join(dirpath, f)
                    if os.path.isfile(p) and not os.path.islink(p):
                        out.append(p)
    return out


SEARCH_ROOTS = ["/usr", "/opt", "/etc"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def c_files():
    return [(p, None) for p in ordered(find(["/usr/include"], (".h",)))]


def perl_files():
    try:
        dirs = subprocess.run(["perl", "-MConfig", "-e", 'print "$Config{privlib}\\n$Config{archlib}\\n"'],
                              capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        return []
    return [(p, None) for p in ordered(find(dirs, (".pm",)))]


def js_files():
    return [(p, None) for p in ordered(find(SEARCH_ROOTS, (".js", ".mjs", ".cjs")))]


def sql_files():
    return [(p, None) for p in ordered(find(SEARCH_ROOTS, (".sql",)))]


def pascal_files():
    return [(p, None) for p in ordered(find(SEARCH_ROOTS, (".pas", ".pp", ".dpr", ".dpk")))]


def java_files():
    zips = sorted({os.path.realpath(z) for z in find(["/usr/lib/jvm"], ("src.zip",))})
    out = []
    for z in zips[:1]:
        with zipfile.ZipFile(z) as zf:
            out = [(z, n) for n in zf.namelist() if n.endswith(".java")]
    return sorted(out, key=lambda zn: hashlib.sha1(zn[1].encode()).hexdigest())


_zip_sizes = {}


def zip_sizes(path):
    if path not in _zip_sizes:
        with zipfile.ZipFile(path) as zf:
            _zip_sizes[path] = {i.filename: i.file_size for i in zf.infolist()}
    return _zip_sizes[path]


def load(src):
    path, member = src
    if member is None:
        return read(path)
    with zipfile.ZipFile(path) as zf:
        return zf.read(member)


PERL_DATA = re.compile(rb"^__(?:END|DATA)__\s*$", re.M)

# name, code, peer lexer, file finder, what the files are
LANGUAGES = [
    ("C", "C", CLexer, c_files, ".c"),
    ("Perl", "PERL", PerlLexer, perl_files, ".pm"),
    ("JavaScript", "JS", JavascriptLexer, js_files, ".js"),
    ("Java", "JAVA", JavaLexer, java_files, ".java"),
    ("SQL", "SQL", SqlLexer, sql_files, ".sql"),
    ("Pascal", "PAS", DelphiLexer, pascal_files, ".pas"),
]


def prepare(code, raw):
    """The text both sides see: decoded, LF line ends; a Perl module without its data section."""
    if code == "PERL":
        m = PERL_DATA.search(raw)
        if m:
            raw = raw[:m.start()]
    try:
        text, codepage = raw.decode("utf-8"), "utf-8"
    except UnicodeDecodeError:
        text, codepage = raw.decode("cp1252", errors="replace"), "1252"
    text = text.replace("\r\n", "\n").replace("\r", "\n").replace("\0", " ")
    return text, codepage


TAG = re.compile(r"<[^>]*>|[^<]+")
FONT_COLOUR = re.compile(r'color="?(#[0-9A-Fa-f]{6})', re.I)


def our_classes(page):
    body = page[page.index("<code>") + 6:page.rindex("</code>")]
    stack, out = [], []
    for m in TAG.finditer(body):
        piece = m.group(0)
        if piece[0] == "<":
            low = piece[:6].lower()
            if low.startswith("<font"):
                c = FONT_COLOUR.search(piece)
                stack.append(EXPORT_COLOURS.get(c.group(1).upper(), OTHER) if c else None)
            elif low.startswith("</font"):
                stack.pop()
            continue
        text = html.unescape(piece).replace("\r", "")
        cls = next((c for c in reversed(stack) if c is not None), OTHER)
        out.append((text, cls))
    text = "".join(t for t, _ in out)
    classes = bytearray()
    for t, c in out:
        classes += bytes([c]) * len(t)
    return text, classes


def peer_classes(lexer, text):
    classes = bytearray(len(text))
    for index, ttype, value in lexer.get_tokens_unprocessed(text):
        c = peer_class(ttype)
        if c:
            classes[index:index + len(value)] = bytes([c]) * len(value)
    return classes


WS = re.compile(r"\s+")


def compare(job):
    name, code, lexer_cls, suffix, src, exporter, examples = job
    text, codepage = prepare(code, load(src))
    if not text.strip():
        return name, collections.Counter(), []
    with tempfile.NamedTemporaryFile("w", suffix=suffix, encoding="utf-8" if codepage == "utf-8" else "cp1252",
                                     errors="replace", newline="\n", delete=False) as f:
        f.write(text)
        tmp = f.name
    try:
        r = subprocess.run([exporter, "--highlighter", code, "--codepage", codepage, tmp], capture_output=True)
    finally:
        os.unlink(tmp)
    if r.returncode != 0:
        return name, None, []
    page = r.stdout.decode("utf-8" if codepage == "utf-8" else "cp1252", errors="replace")
    ours_text, ours = our_classes(page)
    if ours_text.rstrip("\n") != text.rstrip("\n"):
        return name, None, []
    n = len(text.rstrip("\n"))
    ours = ours[:n]
    lexer = lexer_cls(stripnl=False, stripall=False, ensurenl=False)
    peer = peer_classes(lexer, text)[:n]
    for m in WS.finditer(text, 0, n):
        ours[m.start():m.end()] = bytes([SKIP]) * (m.end() - m.start())
    counts = collections.Counter(zip(ours, peer))
    samples = []
    if examples:
        samples = disagreements(text, ours, peer, src, examples)
    return name, counts, samples


def disagreements(text, ours, peer, src, limit):
    out = []
    i, n = 0, len(ours)
    while i < n and len(out) < limit:
        o, p = ours[i], peer[i]
        if o != SKIP and p != PRE and o != p and (o in NAMES or p in NAMES):
            j = i
            while j < n and (ours[j] == SKIP or (ours[j], peer[j]) == (o, p)):
                j += 1
            line_start = text.rfind("\n", 0, i) + 1
            line_no = text.count("\n", 0, i) + 1
            line_end = text.find("\n", j)
            snippet = text[line_start:line_end if line_end >= 0 else n]
            where = src[0] if src[1] is None else f"{src[0]}:{src[1]}"
            out.append(f"{where}:{line_no}: ours {SHOW.get(o, 'other')}, peer {SHOW.get(p, 'other')}: "
                       f"{text[i:j][:80]!r}\n    | {snippet[:200]}")
            i = j
        else:
            i += 1
    return out


def f1(counts, cls):
    tp = sum(v for (o, p), v in counts.items() if o == cls and p == cls)
    fp = sum(v for (o, p), v in counts.items() if o == cls and p != cls and p != PRE)
    fn = sum(v for (o, p), v in counts.items() if p == cls and o != cls and o != SKIP)
    return tp, fp, fn


def main():
    ap = argparse.ArgumentParser(description="Compares quillmark-export's colours with Pygments on files of this machine.")
    ap.add_argument("--exporter", required=True)
    ap.add_argument("--mb", type=float, default=2.0, help="megabytes of text per language (default 2)")
    ap.add_argument("--only", help="comma-separated row names, e.g. Perl,C")
    ap.add_argument("--examples", type=int, default=0, help="list up to N disagreements per file")
    ap.add_argument("--min-chars", type=int, default=1000,
                    help="fewer characters of a class on both sides together print as '-' (default 1000)")
    args = ap.parse_args()
    only = {s.strip().lower() for s in args.only.split(",")} if args.only else None

    rows = []
    with multiprocessing.Pool(os.cpu_count() or 2) as pool:
        for name, code, lexer_cls, finder, suffix in LANGUAGES:
            if only and name.lower() not in only:
                continue
            jobs, budget = [], args.mb * 1024 * 1024
            for src in finder():
                if budget <= 0:
                    break
                size = os.path.getsize(src[0]) if src[1] is None else zip_sizes(src[0])[src[1]]
                if size == 0 or size > 2 * 1024 * 1024:
                    continue
                budget -= size
                jobs.append((name, code, lexer_cls, suffix, src, args.exporter, args.examples))
            total, files, skipped = collections.Counter(), 0, 0
            for _, counts, samples in pool.imap_unordered(compare, jobs, chunksize=4):
                if counts is None:
                    skipped += 1
                    continue
                files += 1
                total.update(counts)
                for s in samples:
                    print(s)
            rows.append((name, files, skipped, total))

    print()
    print(f"{'language':<11} {'files':>6} {'chars':>10}   {'comment':>7} {'string':>7} {'number':>7}")
    for name, files, skipped, total in rows:
        chars = sum(v for (o, _), v in total.items() if o != SKIP)
        cells = []
        for cls in (COMMENT, STRING, NUMBER):
            tp, fp, fn = f1(total, cls)
            if tp + fp + fn < args.min_chars:
                cells.append("-")
            else:
                cells.append(f"{2 * tp / (2 * tp + fp + fn):.3f}")
        note = f"  ({skipped} skipped)" if skipped else ""
        if files == 0:
            print(f"{name:<11} {'none found':>17}")
            continue
        print(f"{name:<11} {files:>6} {chars:>10}   {cells[0]:>7} {cells[1]:>7} {cells[2]:>7}{note}")
    print()
    print("F1 per class over non-blank characters outside the peer's preprocessor text; '-': too few characters\n"
          "to judge; skipped: files whose export does not line up with their text (binary files).")


if __name__ == "__main__":
    main()
