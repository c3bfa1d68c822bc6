#!/usr/bin/env bash
# Packs the build the way scripts/package.sh does and looks into the package: name, control
# fields, files, and lintian's verdict (no errors; the warnings it still gives are printed).
# Usage: package_test.sh BUILD-FOLDER
set -uo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION-STATUS
    if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED $1"; fi
}

umask 022
if ! (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1); then
    cat "$tmp/cpack.log"
    echo "FAILED cpack"
    exit 1
fi
deb=$tmp/out/quillmark_2.21-1_$(dpkg --print-architecture).deb
[ -f "$deb" ]; check "the package has Debian's name: $(ls "$tmp/out")" $?

info=$(dpkg-deb --info "$deb")
for field in "Package: quillmark" "Version: 2.21-1" "Section: editors" "Priority: optional"; do
    grep -qx " $field" <<<"$info"; check "control: $field" $?
done
# Computed from the programs' libraries, not written by hand.
for lib in libqt6widgets6 libqscintilla2-qt6 libc6; do
    grep -q "^ Depends:.*$lib" <<<"$info"; check "depends on $lib" $?
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/quillmark ./usr/bin/quillmark-export ./usr/share/doc/quillmark/copyright \
         ./usr/share/doc/quillmark/changelog.Debian.gz; do
    grep -qx "$f" <<<"$contents"; check "contains $f" $?
done
! grep -q '^./usr/local' <<<"$contents"; check "nothing under /usr/local" $?

if command -v lintian >/dev/null; then
    lintian --no-tag-display-limit "$deb" >"$tmp/lintian.log" 2>&1
    ! grep -q '^E:' "$tmp/lintian.log"; check "lintian reports no errors" $?
    grep -E '^(E|W):' "$tmp/lintian.log"
else
    echo "FAILED lintian is missing (scripts/deps.sh installs it)"
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
