#!/usr/bin/env bash
# scripts/validate --sweep over a folder tree of a plug-in that passes, one that fails to load,
# whose row names that first failure, and a library without an entry point, which is no plug-in;
# the totals add up the plug-ins' rows, and the failure is listed with a line that replays it.
#   validate_sweep_test.sh SOURCE_DIR VALIDATOR GAIN_PLUGIN NO_ENTRY_PLUGIN NULL_ENTRY_PLUGIN
set -euo pipefail
source_dir=$1 validator=$2 gain=$3 no_entry=$4 null_entry=$5
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/nested"
cp "$gain" "$folder/good.so"
cp "$null_entry" "$folder/nested/broken.so"
cp "$no_entry" "$folder/nested/core.so"
table=$(cd "$source_dir" && LUMIVANE_VALIDATOR="$validator" scripts/validate --sweep "$folder")
echo "$table"
fail() { echo "$1"; exit 1; }
[ "$(echo "$table" | grep -c '^| .*\.so |')" -eq 3 ] || fail "expected a row for each library"
echo "$table" | grep -q '^| good.so | 10 | 0 | 2 | [0-9]* |  |$' || fail "good.so's row is wrong"
echo "$table" | grep -q '^| broken.so | 0 | 1 | 11 | [0-9]* | load: .*returned no effect' ||
  fail "broken.so's row does not name its failure"
echo "$table" | grep -q '^| core.so | - | - | - | [0-9]* | not a VST 2 plug-in: no VSTPluginMain or main |$' ||
  fail "core.so is not listed as a library that is no plug-in"
echo "$table" | grep -q '^Totals: 10 passed, 1 failed, 13 skipped, over 2 plug-ins (0 without a report), in [0-9]* s; 1 library without an entry point$' ||
  fail "the totals are wrong"
echo "$table" | grep -q "^ *1  load  *lumivane-validate --seed [0-9]* --check load '$folder/nested/broken.so'$" ||
  fail "the most common failure has no replay line for broken.so"
