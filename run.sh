#!/usr/bin/env bash
# Installs what is missing, builds, lays out a writable program folder under the build tree and starts
# the composer from it.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target QuorvelZubiComposer QvUninst factory_unpacker

# The program folder is the executable's own folder: settings and libraries are kept beside it, the
# uninstaller sits beside the composer to find what to remove, and the unpacker fills the libraries on
# the first start.
program=build/program
mkdir -p "$program"
cp -f build/src/app/QuorvelZubiComposer build/src/uninstaller/QvUninst build/src/unpacker/Zubi.exe \
  "$program/"
rm -rf "$program/QuorvelZubiComposer.help"
cp -r build/src/app/QuorvelZubiComposer.help "$program/"

# Absolute window positions and the title drag need X; under Wayland run through XWayland.
if [[ -n "${WAYLAND_DISPLAY:-}" || "${XDG_SESSION_TYPE:-}" == wayland ]]; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$program/QuorvelZubiComposer" "$@"
