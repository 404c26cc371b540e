#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   scripts/setup.sh          what building and running needs
#   scripts/setup.sh --tests  also what the tests, benchmarks and fuzzing need
set -euo pipefail

# qt6-translations-l10n: Qt's own dialogs and menus in Polish, like the window.
packages=(cmake make g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n libjpeg62-turbo-dev)
if [[ "${1:-}" == "--tests" ]]; then
  # xvfb, x11-utils and xauth: the window-title tests run on a virtual X server;
  # qt6-gtk-platformtheme: the dark desktop test takes its palette from GTK.
  packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb x11-utils xauth qt6-gtk-platformtheme)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  # Debian's own install has no sudo unless it was asked for.
  if ! command -v sudo >/dev/null; then
    echo "scripts/setup.sh: missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root (su -), then run this again:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
