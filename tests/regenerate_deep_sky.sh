#!/usr/bin/env bash
# The bundled deep-sky file comes back byte for byte from the OpenNGC files
# kept in data/sources/openngc/: tools/make_deep_sky.py is run on them and
# its output compared with the committed data/CAELOMAP.DSO. Reports "skipped"
# (CTest's skip code 77) only where there is no python3.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
readonly skipped=77

if ! command -v python3 >/dev/null; then
  echo "skipped: no python3 to run tools/make_deep_sky.py"
  exit $skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sources="$source_dir/data/sources/openngc"
if ! python3 "$source_dir/tools/make_deep_sky.py" --ngc "$sources/NGC.csv" \
    --addendum "$sources/addendum.csv" --out "$work/CAELOMAP.DSO" >"$work/make.log" 2>&1; then
  echo "tools/make_deep_sky.py failed:"
  cat "$work/make.log"
  exit 1
fi
if ! cmp -s "$work/CAELOMAP.DSO" "$source_dir/data/CAELOMAP.DSO"; then
  echo "regenerated CAELOMAP.DSO differs from the committed one:"
  diff "$source_dir/data/CAELOMAP.DSO" "$work/CAELOMAP.DSO" | head -20 || true
  exit 1
fi
cat "$work/make.log"
echo "CAELOMAP.DSO regenerates unchanged"
