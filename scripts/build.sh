#!/bin/bash
# Configures and builds Orva into build/ (programs in build/bin).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVA_BUILD_TESTS=ON >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)"
