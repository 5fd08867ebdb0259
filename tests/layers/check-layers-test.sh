#!/usr/bin/env bash
# The include check on a small tree (tests/layers/src): an include of a library that is not
# declared is named with its file and line, also one of a library below in declaration order, and
# so is a folder of no library; a graph that declares every edge passes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layers"
tree="$here/src"
failures=0

# expect WANT_STATUS PATTERN... -- ARGS...: runs the check and wants its status and every pattern.
expect() {
  local want=$1; shift
  local patterns=()
  while [ "$1" != "--" ]; do patterns+=("$1"); shift; done
  shift
  local out status
  out=$(bash "$check" --src "$tree" "$@" 2>&1); status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAIL: status $status, wanted $want, for: $*"; echo "$out"; failures=$((failures + 1))
  fi
  for p in "${patterns[@]}"; do
    if ! grep -qF -- "$p" <<<"$out"; then
      echo "FAIL: no \"$p\" for: $*"; echo "$out"; failures=$((failures + 1))
    fi
  done
}

expect 1 "$tree/low/Low.h:4: includes \"high/High.h\" of high, which low does not declare (it uses: nothing)" \
  "$tree/high/High.h:4: includes \"side/Side.h\" of side, which high does not declare (it uses: low)" \
  "$tree/stray/Stray.h: its folder belongs to no library" \
  -- --library low=low: --library high=high:low --library side=side:low
# Every edge declared: low and high use each other, as folders of one library would.
expect 0 -- --library low=low:high --library high=high:low,side --library side=side:low \
  --library stray=stray:
# Two folders of one library include each other freely; a library reaching past its uses fails.
expect 1 "$tree/side/Side.h:3: includes \"low/Low.h\" of both, which side does not declare (it uses: stray)" \
  -- --library stray=stray: --library both=low,high:side --library side=side:stray
expect 2 "want NAME=FOLDERS:USES" -- --library low

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "check-layers: every case as expected"
