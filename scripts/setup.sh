#!/usr/bin/env bash
# Installs what a fresh machine lacks for building and testing; does nothing when all is there.
set -euo pipefail
# One package a line, so that additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  python3
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libboost-dev
  librdkit-dev
  gemmi-dev
  clang
  libclang-rt-14-dev
  freesasa
  python3-rdkit
  rdkit-data
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
