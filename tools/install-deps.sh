#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; asks apt only when one is missing.
set -euo pipefail

PACKAGES=(
  # the build; pkg-config finds the sound server's client library
  cmake g++ make pkg-config
  # the tests and the benchmarks
  libgtest-dev libbenchmark-dev
  # Qt (its Gui package looks OpenGL up) and the sound server's client library
  qt6-base-dev libgl-dev libpulse-dev
  # the tests' private sound server and its tools (pactl, pacat, parec); the recorder's sound settings
  pulseaudio pulseaudio-utils pavucontrol
  # links and documents opened by the program
  xdg-utils
  # the fonts the windows ask for
  fonts-comic-neue fonts-dejavu-core
  # the fuzz runs
  clang libclang-rt-14-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
