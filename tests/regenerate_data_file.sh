#!/usr/bin/env bash
# A bundled file that a generator under tools/ makes from data/sources/ comes
# back byte for byte: `regenerate_data_file.sh SOURCE_DIR FILE TOOL ARGS...`
# runs tools/TOOL with ARGS (in which @SRC@ stands for the source tree and
# @OUT@ for the file to write) and compares what it wrote with data/FILE.
# Reports "skipped" (CTest's skip code 77) only where there is no python3.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
file=$2
tool=$3
shift 3
readonly skipped=77

if ! command -v python3 >/dev/null; then
  echo "skipped: no python3 to run tools/$tool"
  exit $skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

arguments=()
for argument in "$@"; do
  argument=${argument//@SRC@/$source_dir}
  arguments+=("${argument//@OUT@/$work/$file}")
done
if ! python3 "$source_dir/tools/$tool" "${arguments[@]}" >"$work/make.log" 2>&1; then
  echo "tools/$tool failed:"
  cat "$work/make.log"
  exit 1
fi
if ! cmp -s "$work/$file" "$source_dir/data/$file"; then
  echo "regenerated $file differs from the committed one:"
  diff "$source_dir/data/$file" "$work/$file" | head -20 || true
  exit 1
fi
cat "$work/make.log"
echo "$file regenerates unchanged"
