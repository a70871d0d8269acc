#!/bin/sh
# Builds the game, its tests and its fuzz targets with AddressSanitizer and
# UndefinedBehaviorSanitizer (and float-cast-overflow where the compiler has
# it) into build-asan/, then runs the whole test suite there. The first
# sanitizer report ends the program that made it, with status 86, so the
# test fails (also when the report comes from a child process).
# Clang is used where it is installed (libFuzzer, float-cast-overflow,
# warnings as errors); GCC otherwise.
#   tools/sanitize.sh           build, then run the suite
#   tools/sanitize.sh --build   build only (tools/fuzz.sh does this)
set -e
cd "$(dirname "$0")/.."
BUILD=build-asan

tools/deps.sh
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    cc=clang cxx=clang++ werror=ON
  else
    cc=gcc cxx=g++ werror=OFF
  fi
  CC=$cc CXX=$cxx cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBW2_SANITIZE=ON -DBW2_FUZZ=ON \
    -DBW2_BENCH=OFF -DBW2_WERROR=$werror >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)"
[ "$1" = "--build" ] && exit 0

cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 900
