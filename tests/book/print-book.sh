#!/usr/bin/env bash
# The printable book in a real browser: qvlib.exe (under Wine) writes a
# library as HTML, headless Chromium prints it to PDF, and the PDF's text and
# pages are read back: the chapters in the tree's natural order (not stored
# order), items under their chapter wherever stored, escaped text, a table of
# contents, each chapter on a page of its own.
#   print-book.sh WINE_RUN QVLIB_EXE WORKDIR
set -euo pipefail
wine_run=$1 qvlib=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }
win() { echo "Z:${1//\//\\}"; }

# Stored out of the tree's order: 第10章 before 第2章, 第二节 before 第一节;
# an item of 2.1.0 stored after everything else; text that must be escaped.
cat > "$work/seed.txt" <<'SEED'
[10.0.0] 第10章 屋面工程
  - 10-1 | 卷材屋面 <b>不是粗体</b> & 防水 | 100m2 | 100m2
[2.0.0] 第2章 桩基工程
  [2.2.0] 第二节 灌注桩
    - 2-5 | 钻孔灌注桩 | 10m3 | 10m3
  [2.1.0] 第一节 预制桩
    - 2-1 | 打预制方桩 | 10m3 | 10m3
[1.0.0] 第1章 土石方工程
  [1.1.0] 第一节 人工土石方
    [1.1.1] 1 挖土
      - 1-1 | 人工挖土方 | 100m3 | 100m3
@ 2.1.0
  - 2-2 | 后加的预制桩 | 10m3 | 10m3
SEED
timeout 120 "$wine_run" "$qvlib" create "$(win "$work/定额库/示例.mdb")" --from "$(win "$work/seed.txt")" </dev/null >/dev/null \
  || fail "qvlib create"
timeout 120 "$wine_run" "$qvlib" export --html "$(win "$work/定额库/示例.mdb")" "$(win "$work/book.html")" </dev/null >/dev/null \
  || fail "qvlib export --html"
grep -q '&lt;b&gt;不是粗体&lt;/b&gt; &amp; 防水' "$work/book.html" || fail "the item's name is not escaped"
grep -q 'break-before: page' "$work/book.html" || fail "no page break before chapters"
grep -q '"Microsoft YaHei", "SimSun", "WenQuanYi Zen Hei"' "$work/book.html" || fail "no Chinese fonts named"

# The browser's own profile in the work folder; a bounded wait.
timeout 90 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
  --no-pdf-header-footer --print-to-pdf="$work/book.pdf" "file://$work/book.html" </dev/null >"$work/chromium.log" 2>&1 \
  || { cat "$work/chromium.log"; fail "chromium did not print the page"; }
[ -s "$work/book.pdf" ] || fail "no PDF"

pages=$(pdfinfo "$work/book.pdf" | sed -n 's/^Pages: *//p')
# The title and contents, then one page for each of the three chapters.
[ "$pages" = 4 ] || fail "the PDF has $pages pages, not 4"
page() { pdftotext -layout -f "$1" -l "$1" "$work/book.pdf" - | tr -s ' ' | sed 's/^ //'; }
# In order on a page's text: each argument after the one before it.
in_order() {
  local text=$1 at=0 rest; shift
  for word in "$@"; do
    rest=${text:$at}
    [[ $rest == *"$word"* ]] || { echo "$text"; fail "'$word' is missing or out of order"; }
    local before=${rest%%"$word"*}
    at=$((at + ${#before} + ${#word}))
  done
}
contents=$(page 1)
in_order "$contents" "示例" "目录" "1.0.0 第1章 土石方工程" "1.1.0 第一节 人工土石方" "1.1.1 1 挖土" \
  "2.0.0 第2章 桩基工程" "2.1.0 第一节 预制桩" "2.2.0 第二节 灌注桩" "10.0.0 第10章 屋面工程"
in_order "$(page 2)" "1.0.0 第1章 土石方工程" "1.1.0 第一节 人工土石方" "1.1.1 1 挖土" "定额编号" "定额名称" "定额单位" "计算单位" \
  "1-1" "人工挖土方" "100m3"
in_order "$(page 3)" "2.0.0 第2章 桩基工程" "2.1.0 第一节 预制桩" "2-1" "打预制方桩" "2-2" "后加的预制桩" "2.2.0 第二节 灌注桩" "2-5"
in_order "$(page 4)" "10.0.0 第10章 屋面工程" "10-1" "卷材屋面 <b>不是粗体</b> & 防水"
echo "the book prints in $pages pages, in the tree's order"
