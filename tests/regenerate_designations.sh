#!/usr/bin/env bash
# The designations file comes back byte for byte from the repository alone:
# tools/make_designations.py is run on CAELOMAP.DAT and data/sources/, and
# its output is compared with the committed data/CAELOMAP.DES. Reports
# "skipped" (CTest's skip code 77) where python3 is missing.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
readonly skipped=77

if ! command -v python3 >/dev/null; then
  echo "skipped: no python3 to run tools/make_designations.py"
  exit $skipped
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! python3 "$source_dir/tools/make_designations.py" \
    --catalogue "$source_dir/data/CAELOMAP.DAT" --bsc "$source_dir/data/sources/BSC" \
    --names "$source_dir/data/sources/IAU-CSN.txt" --out "$work/CAELOMAP.DES" >"$work/make.log" 2>&1; then
  echo "tools/make_designations.py failed:"
  cat "$work/make.log"
  exit 1
fi
if ! cmp -s "$work/CAELOMAP.DES" "$source_dir/data/CAELOMAP.DES"; then
  echo "regenerated CAELOMAP.DES differs from the committed one:"
  diff "$source_dir/data/CAELOMAP.DES" "$work/CAELOMAP.DES" | head -20 || true
  exit 1
fi
cat "$work/make.log"
