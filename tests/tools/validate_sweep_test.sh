#!/usr/bin/env bash
# scripts/validate --sweep over a folder tree of two plug-ins: one that passes, and one that fails
# to load, whose row names that first failure; the totals add up the rows, and the failure is
# listed with a line that replays it.
#   validate_sweep_test.sh SOURCE_DIR VALIDATOR GAIN_PLUGIN NO_ENTRY_PLUGIN
set -euo pipefail
source_dir=$1 validator=$2 gain=$3 no_entry=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/nested"
cp "$gain" "$folder/good.so"
cp "$no_entry" "$folder/nested/broken.so"
table=$(cd "$source_dir" && LUMIVANE_VALIDATOR="$validator" scripts/validate --sweep "$folder")
echo "$table"
fail() { echo "$1"; exit 1; }
[ "$(echo "$table" | grep -c '^| .*\.so |')" -eq 2 ] || fail "expected a row for each plug-in"
echo "$table" | grep -q '^| good.so | 10 | 0 | 2 | [0-9]* |  |$' || fail "good.so's row is wrong"
echo "$table" | grep -q '^| broken.so | 0 | 1 | 11 | [0-9]* | load: .*has no VST 2.4 entry point' ||
  fail "broken.so's row does not name its failure"
echo "$table" | grep -q '^Totals: 10 passed, 1 failed, 13 skipped, over 2 plug-ins (0 without a report), in [0-9]* s$' ||
  fail "the totals are wrong"
echo "$table" | grep -q "^ *1  load  *lumivane-validate --seed [0-9]* --check load '$folder/nested/broken.so'$" ||
  fail "the most common failure has no replay line for broken.so"
