#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds the core
# once more without Qt and with AddressSanitizer + UndefinedBehaviorSanitizer and runs
# its tests. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

jobs=$(nproc)
# A compiler cache, where one is installed, spares rebuilding what did not change.
if command -v ccache >/dev/null && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# Optimised as the package is, without debug information, which costs a quarter of the
# compile time and which the package strips anyway.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The Debian package: built with CPack, checked with lintian, unpacked and run.
./scripts/check-package.sh build

# The core must build and pass without any window toolkit; sanitizers catch memory faults.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DOLVA_GUI=OFF -DOLVA_BENCH=OFF -DOLVA_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Instrument reply parsing under libFuzzer for a few seconds, where clang and its fuzzer
# runtime are installed.
if command -v clang++-14 >/dev/null &&
  compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOLVA_GUI=OFF -DOLVA_BENCH=OFF -DOLVA_FUZZ=ON
  cmake --build build-fuzz --target olva_device_reply_fuzz -j "$jobs"
  mkdir -p build-fuzz/corpus
  build-fuzz/tests/device/fuzz/olva_device_reply_fuzz -max_total_time=5 build-fuzz/corpus
fi
