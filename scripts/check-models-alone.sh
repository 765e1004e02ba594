#!/usr/bin/env bash
# check-models-alone.sh DIR: builds the window models and their tests into DIR where neither Qt nor
# FFmpeg can be seen, and runs those tests. Both are installed on a build machine, so each of their
# headers is shadowed by one that stops the compile: an include of either from the models fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shadow="$dir/shadowed-includes"
rm -rf "$shadow"
mkdir -p "$shadow"

shadow_header() {  # shadow_header RELATIVE-PATH
    mkdir -p "$shadow/$(dirname "$1")"
    printf '#error "the models must not include %s: they build without Qt and FFmpeg"\n' "$1" \
        >"$shadow/$1"
}

# Every folder the compiler searches by default.
mapfile -t search < <(echo | c++ -xc++ -E -v - 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list./p' | sed '1d;$d;s/^ *//')
for base in "${search[@]}"; do
    for lib in libavcodec libavformat libavutil libswscale libswresample libavdevice libavfilter \
        libpostproc; do
        [ -d "$base/$lib" ] || continue
        while IFS= read -r header; do shadow_header "${header#"$base"/}"; done \
            < <(find "$base/$lib" -type f)
    done
    for qt in qt6 qt5; do
        [ -d "$base/$qt" ] || continue
        while IFS= read -r header; do
            relative=${header#"$base/$qt"/}
            shadow_header "$qt/$relative"  # <qt6/QtCore/QString>
            shadow_header "$relative"      # <QtCore/QString>
            # <QString>; a module's own header (QtCore/QtCore) is named like its folder
            [ "${relative%%/*}" = "${relative#*/}" ] || shadow_header "${relative#*/}"
        done < <(find "$base/$qt" -mindepth 2 -type f)
    done
done
echo "Shadowed $(find "$shadow" -type f | wc -l) Qt and FFmpeg headers"

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFW_WERROR=ON \
    -DFW_BUILD_GUI=OFF -DFW_BUILD_VIDEO=OFF "-DCMAKE_CXX_FLAGS=-I$shadow" >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && ctest --output-on-failure -j "$(nproc)")
