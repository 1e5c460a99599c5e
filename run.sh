#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the simulated instrument.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/src/app/ui/olva ]; then
  exec build/src/app/ui/olva --simulate "$@"
fi
echo "The main window is not built yet; showing the headless companion instead."
echo "Analysis of a measurement of 24 x 50.0 uA:"
exec build/src/app/cli/olva-cli analyse 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50 50
