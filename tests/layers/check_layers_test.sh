#!/usr/bin/env bash
# scripts/check-layers on small trees of its own: one whose folders include each other one way
# passes; the same tree with one include planted back up fails and names that include.
set -u
check="$1/scripts/check-layers"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/host" "$tree/gui/platform" "$tree/gui/controls"
printf '#pragma once\n' > "$tree/host/Interface.h"
printf '#pragma once\n' > "$tree/gui/platform/CViewRect.h"
printf '#pragma once\n#include "gui/platform/CViewRect.h"\n#include <vector>\n' > "$tree/gui/CView.h"
printf '#include "gui/CView.h"\n#include "Knob.h"\n#include "host/Interface.h"\n' \
  > "$tree/gui/controls/Knob.cpp"
printf '#pragma once\n' > "$tree/gui/controls/Knob.h"

failures=0
if ! output=$("$check" "$tree"); then
  echo "a one-way tree was refused: $output"
  failures=$((failures + 1))
fi

printf '#pragma once\n#include "gui/controls/Knob.h"\n' > "$tree/gui/platform/CViewRect.h"
output=$("$check" "$tree")
status=$?
if [ $status -ne 1 ]; then
  echo "a planted cycle gave exit status $status, not 1: $output"
  failures=$((failures + 1))
fi
for expected in "gui/controls, gui/platform" "gui/platform/CViewRect.h includes gui/controls/Knob.h"; do
  if [[ "$output" != *"$expected"* ]]; then
    echo "the report of a planted cycle does not say '$expected': $output"
    failures=$((failures + 1))
  fi
done
echo "check-layers: $failures failures"
[ $failures -eq 0 ]
