#!/usr/bin/env bash
# scripts/web-fonts on small sources of its own: a character of a string literal that DejaVu
# lacks fails the cut and names the file and line, characters of comments and of raw and escaped
# literals are read as the compiler reads them, and the faces cut keep what the texts need.
# Usage: web-fonts-test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: web-fonts-test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fonts=/usr/share/fonts/truetype/dejavu
mkdir -p "$work/good" "$work/bad"
# U+6F22 (a CJK character) is in no DejaVu face: in a comment it needs nothing.
cat > "$work/good/texts.cpp" <<'CPP'
// 漢 is only a comment
/* and 漢 here */
const char* ARROW = "\xE2\x86\x92 next";
const char* DOT = "a \u00B7 b";
auto raw = R"x(check ✓ "quoted")x";
int thousand = 1'000; char quote = '"';
CPP
cat > "$work/bad/texts.cpp" <<'CPP'
const char* OK = "fine";
const char* STAR = "best \u2B50";
CPP
"$source_dir/scripts/web-fonts" "$work/out" "$fonts" "$work/good" >/dev/null
/usr/bin/python3 - "$work/out" <<'PY'
import sys
from fontTools.ttLib import TTFont
for face in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
    cmap = TTFont(f"{sys.argv[1]}/{face}").getBestCmap()
    for c in "\u2192\u00b7\u2713\"AZaz09 ":
        assert ord(c) in cmap, f"{face} lacks {c!r}"
    assert 0x6F22 not in cmap, f"{face} kept a character of a comment"
PY
if "$source_dir/scripts/web-fonts" "$work/out2" "$fonts" "$work/bad" 2>"$work/bad.log"; then
  echo "web-fonts accepted a text with a character DejaVu lacks" >&2
  exit 1
fi
grep -q "texts.cpp:2: U+2B50" "$work/bad.log" || { cat "$work/bad.log" >&2; exit 1; }
[ ! -e "$work/out2/DejaVuSans.ttf" ] || { echo "a failed cut left a face behind" >&2; exit 1; }
echo "web-fonts: checks passed"
