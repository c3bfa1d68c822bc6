#!/usr/bin/env bash
# Keeps README.md in step with the program: it names every menu caption of both languages, every
# bold text in it is a caption the program shows, and every file of the checkout it names exists.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The README as one line, Markdown's escaped "*" unescaped, so wrapped captions compare whole.
text=$(tr '\n' ' ' <README.md | tr -s ' ' | sed 's/\\\*/*/g')

# C++ string literals of the given files, unescaped, without accelerator marks.
literals() {
  grep -ohP '"(?:[^"\\]|\\.)*"' "$@" | sed -E 's/^"//; s/"$//; s/\\"/"/g; s/&//g'
}

# The captions the menus show, both languages (MainMenu.cpp's tables).
menu_captions=$(sed -n '/^const QList<QPair<QString, QString>>& menuCaptions/,/^}/p' app/MainMenu.cpp \
  | grep -oP '\{"\w+", "(?:[^"\\]|\\.)*"\}' | sed -E 's/^\{"\w+", "//; s/"\}$//; s/\\"/"/g; s/&//g')
[ "$(wc -l <<<"$menu_captions")" -gt 70 ] || { echo "menu captions not found in app/MainMenu.cpp"; exit 1; }

# Everything a bold text may name: captions of menus, dialogs, the highlighters and the output pane.
known=$(printf '%s\n' "$menu_captions"; literals app/MainMenu.cpp app/WindowTexts.cpp \
  settings/SettingsTexts.cpp highlight/HighlighterCatalogue.cpp execute/ExecuteTexts.cpp \
  execute/QtOutputPane.cpp)

fail=0
while IFS= read -r caption; do
  grep -qF -- "$caption" <<<"$text" || { echo "README.md does not name the menu item \"$caption\""; fail=1; }
done <<<"$menu_captions"

# Bold is kept for what the program shows: each part of a path "A > B" must be such a caption.
while IFS= read -r bold; do
  bold=${bold#\*\*}; bold=${bold%\*\*}
  while IFS= read -r part; do
    grep -qxF -- "$part" <<<"$known" || { echo "README.md names \"$part\", which the program does not show"; fail=1; }
  done < <(sed 's/ > /\n/g' <<<"$bold")
done < <(grep -oP '\*\*.+?\*\*' <<<"$text")

# Files of the checkout: link targets and quoted paths. The pictures have a test of their own.
while IFS= read -r path; do
  case "$path" in *.png) continue ;; esac
  [ -e "$path" ] || { echo "README.md names $path, which does not exist"; fail=1; }
done < <({ grep -oP '\]\(\K[^)#:]+(?=\))' <<<"$text"
           grep -oP '`\K(examples|scripts|dist|docs|packaging|tests)/[^` ]*(?=`)' <<<"$text"; } | sort -u)

exit $fail
