#!/usr/bin/env bash
# Installs, on Debian 12, every package the build and the tests need (locales brings the
# sources from which the tests compile a decimal-comma C library locale of their own, and
# poppler-utils the pdftotext with which the tests read back the text of printed pages);
# with --fuzz also clang and its sanitizer and libFuzzer runtimes (scripts/fuzz.sh).
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libqt6svg6
  libqt6sql6-sqlite libqt6printsupport6
  libintelrdfpmath-dev libicu-dev libsqlite3-dev nlohmann-json3-dev libxxhash-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core adwaita-icon-theme xvfb xauth
  locales poppler-utils
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
