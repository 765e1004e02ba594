#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only when some are missing.
set -euo pipefail
packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
    zlib1g-dev libdeflate-dev
    ffmpeg libgtest-dev
    xvfb xauth imagemagick
    # WMF reading for the checks of written metafiles (ImageMagick keeps it in its extra coders)
    libmagickcore-6.q16-6-extra
    # the Debian package (cpack: dpkg-deb, dpkg-shlibdeps and file) and the desktop entry's check
    dpkg-dev file desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
