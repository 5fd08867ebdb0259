#!/usr/bin/env bash
# The link check on three small archives compiled here: low calls high, which the graph does not
# declare, and the call is named with its object and symbol; a library that calls only what it
# declares, or what it defines itself, passes.
# Usage: check-links-test.sh CXX
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-links"
cxx=${1:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

archive() { # NAME SOURCE: compiles SOURCE into $work/libNAME.a
  printf '%s\n' "$2" >"$work/$1.cpp"
  "$cxx" -c -O0 -o "$work/$1.cpp.o" "$work/$1.cpp" && ar rcs "$work/lib$1.a" "$work/$1.cpp.o"
}
archive low 'int High(); int Low() { return High() + 1; }' || exit 1
archive high 'int High() { return 2; }' || exit 1
archive self 'static int Twice(int x) { return 2 * x; } int Four() { return Twice(2); } int Eight() { return Four() * 2; }' || exit 1
archives=(--archive low="$work/liblow.a" --archive high="$work/libhigh.a" --archive self="$work/libself.a")

# expect WANT_STATUS PATTERN -- ARGS...
expect() {
  local want=$1 pattern=$2; shift 3
  local out status
  out=$(bash "$check" "${archives[@]}" "$@" 2>&1); status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAIL: status $status (wanted $want) or no \"$pattern\" for: $*"; echo "$out"
    failures=$((failures + 1))
  fi
}

expect 1 "low.cpp (low): uses High() of high, which low does not declare (it uses: nothing)" \
  -- --library high=high: --library low=low: --library self=self:
expect 0 "" -- --library high=high: --library low=low:high --library self=self:

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "check-links: every case as expected"
