#!/usr/bin/env bash
# The include check on a small tree (tests/layers/src): a back edge, an include of a folder that
# stands apart and a folder with no place are each named with their file and line; tolerated
# edges pass, and a tolerated edge that is gone fails.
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

expect 1 "$tree/low/Low.h:4: includes \"high/High.h\", but high stands above low" \
  "$tree/high/High.h:4: includes \"side/Side.h\", but side stands apart" \
  "$tree/stray/Stray.h: its folder has no place" \
  -- --order "low | high" --apart side:low
expect 0 -- --order "low | high | stray" --apart side:low \
  --known low/Low.h:high/High.h --known high/High.h:side/Side.h
expect 1 "the known back edge low/Low.h:stray/Gone.h is gone" \
  -- --order "low | high | stray" --apart side:low \
  --known low/Low.h:high/High.h --known high/High.h:side/Side.h --known low/Low.h:stray/Gone.h
# Folders of one layer include each other freely; an apart folder reaching above its base fails.
expect 1 "$tree/side/Side.h:3: includes \"low/Low.h\", but side stands apart and may include only stray" \
  -- --order "stray | low high" --apart side:stray --known high/High.h:side/Side.h

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "check-layers: every case as expected"
