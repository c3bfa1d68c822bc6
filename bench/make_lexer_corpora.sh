#!/usr/bin/env bash
# Writes bench/corpora/lex.<CODE> (about 20 MB each) for the lexing benchmark, from
# real files on this machine where Debian has them, else from bench/samples.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/corpora"
mb=${1:-20}
mkdir -p "$out"
size=$((mb * 1024 * 1024))

fill() {  # fill CODE FILE...: concatenates the files, repeated up to the size
  local code=$1; shift
  local target="$out/lex.$code"
  [ -f "$target" ] && [ "$(stat -c %s "$target")" -ge "$size" ] && return 0
  local tmp; tmp=$(mktemp)
  cat "$@" > "$tmp" 2>/dev/null || true
  [ -s "$tmp" ] || { echo "no input for $code" >&2; rm -f "$tmp"; return 1; }
  # Small inputs are doubled first so that the fill takes few steps.
  while [ "$(stat -c %s "$tmp")" -lt 1048576 ]; do cat "$tmp" "$tmp" > "$tmp.2"; mv "$tmp.2" "$tmp"; done
  : > "$target"
  while [ "$(stat -c %s "$target")" -lt "$size" ]; do cat "$tmp" >> "$target"; done
  truncate -s "$size" "$target"
  rm -f "$tmp"
}
found() { find "$@" -type f -print0 2>/dev/null | sort -z | xargs -0 -r ls 2>/dev/null | head -${LIMIT:-4000}; }

fill C $(found /usr/include -name '*.h')
# Perl modules without their data sections: in one stream, everything behind the first
# __END__ would be data. (Corpora made before this still hold one and are made anew.)
grep -q -m1 '^__END__' "$out/lex.PERL" 2>/dev/null && rm -f "$out/lex.PERL"
perl_src=$(mktemp)
for f in $(found /usr/share/perl /usr/lib/x86_64-linux-gnu/perl -name '*.pm'); do
  awk '/^__(END|DATA)__/ { exit } { print }' "$f"
done > "$perl_src"
fill PERL "$perl_src"
rm -f "$perl_src"
fill HTML $(found /usr/share/doc -name '*.html')
fill XML $(found /usr/share/mime /usr/share/xml /usr/share/dbus-1 -name '*.xml')
fill CSS $(found /usr/share/doc /usr/share/javascript -name '*.css') "$here/samples/sample.css"
fill JS $(found /usr/share/javascript /usr/share/doc /usr/share/gitweb -name '*.js')
fill INI $(found /etc -maxdepth 2 -name '*.conf') $(found /usr/share/applications -name '*.desktop') "$here/samples/sample.ini"
fill PAS $(found /usr/share/doc -name '*.pp') $(found /usr/share/doc -name '*.pas') "$here/samples/sample.pas"
for code in JAVA VBS VB BAT ASM SQL PHP; do
  case $code in
    JAVA) f=sample.java ;; VBS) f=sample.vbs ;; VB) f=sample.bas ;; BAT) f=sample.bat ;;
    ASM) f=sample.asm ;; SQL) f=sample.sql ;; PHP) f=sample.php ;;
  esac
  fill $code "$here/samples/$f"
done
ls -la "$out"/lex.*
