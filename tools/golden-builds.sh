#!/bin/sh
# Builds the program and its tests three ways (-O2 as `make build` does,
# -O3, and -O3 -march=native) and runs the golden tests in each: the
# screenshots, text dumps, states and print jobs of the golden key scripts
# must come out byte for byte the same whatever the optimiser and the
# instruction set. Usage: tools/golden-builds.sh [JOBS]
set -eu
jobs=${1:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for config in O2 O3 O3-native; do
    case $config in
        O2) type=RelWithDebInfo; flags= ;;
        O3) type=Release; flags= ;;
        O3-native) type=Release; flags=-march=native ;;
    esac
    dir=$root/build-golden-$config
    echo "== $config ($type $flags)"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=$type -DCMAKE_CXX_FLAGS="$flags" \
        -DCAELOMAP_BENCHMARKS=OFF >/dev/null
    cmake --build "$dir" -j "$jobs" --target caelomap caelomap_tests >/dev/null
    if (cd "$dir" && ctest -j "$jobs" -R 'Golden' --output-on-failure); then
        echo "== $config: the golden outputs hold"
    else
        echo "== $config: GOLDEN OUTPUTS DIFFER"
        status=1
    fi
done
exit $status
