#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the plain C++ tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, with a private sound server for the playback tests.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZUBI_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"

# A private sound server for the tests that play and record; stopped however the run ends.
sound_server=build/sound-server
trap 'tools/sound-server.sh stop "$sound_server"' EXIT
server_environment=$(tools/sound-server.sh start "$sound_server")
eval "$server_environment"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=1
ctest --test-dir build-asan --output-on-failure -j"$jobs" || status=1

# The song reader under libFuzzer for about a minute, starting from songs the program writes itself.
# Any crash, leak, sanitizer report or slow input fails the run.
if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZUBI_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$jobs"
  corpus=build-fuzz/song-corpus
  rm -rf "$corpus"
  build-fuzz/fuzz/make_song_seeds "$corpus"
  build-fuzz/fuzz/song_reader_fuzz -max_total_time=60 -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" || status=1
else
  echo "clang++ not found: the song reader fuzz run is skipped"
fi
exit $status
