#!/usr/bin/env bash
# The bundled catalogue comes back byte for byte from the repository and
# Debian's xplanet package alone: tools/make_catalogue.py is run on the
# package's star catalogue and figure segments and on data/sources/, and its
# four files and segment list are compared with the committed ones.
# Reports "skipped" (CTest's skip code 77) when the package cannot be had.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
readonly skipped=77

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! command -v python3 >/dev/null; then
  echo "skipped: no python3 to run tools/make_catalogue.py"
  exit $skipped
fi
if ! apt-get download xplanet >download.log 2>&1; then
  echo "skipped: the xplanet package cannot be downloaded here:"
  cat download.log
  exit $skipped
fi
dpkg-deb -x xplanet_*.deb xplanet
share=xplanet/usr/share/xplanet

if ! python3 "$source_dir/tools/make_catalogue.py" --bsc "$share/stars/BSC" \
    --arcs "$share/arcs/constellations" --names "$source_dir/data/sources/IAU-CSN.txt" \
    --out out --segments out/segments.txt >make.log 2>&1; then
  echo "tools/make_catalogue.py failed:"
  cat make.log
  exit 1
fi

status=0
compare() {
  if ! cmp -s "$1" "$2"; then
    echo "regenerated $(basename "$2") differs from the committed one:"
    diff "$2" "$1" | head -20 || true
    status=1
  fi
}
for file in CAELOMAP.DAT CAELOMAP.NAM CAELOMAP.CON CAELOMAP.LIN; do
  compare "out/$file" "$source_dir/data/$file"
done
compare out/segments.txt "$source_dir/tests/data/bundled_figure_segments.txt"
[ $status -eq 0 ] && echo "the four catalogue files and the segment list regenerate unchanged"
exit $status
