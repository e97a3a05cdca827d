#!/usr/bin/env bash
# Checks the layout of every source file, builds everything with warnings as errors and runs every test:
# the normal build, then all tests again (windows included) under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a private sound server for the playback tests; then the fuzz runs.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

# Every source file as .clang-format lays it out.
find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
# Each library sees only the headers of what it links; a path that climbs out of its folder would get round that.
if git grep -nE '^\s*#\s*include\s*["<][^">]*\.\./' -- src tests bench fuzz tools; then
  echo "Includes must name a header from its library's root, not by a relative path"
  exit 1
fi

# What the checkout holds beyond the ignored build folders: a test run must leave it as it found it.
checkout_state() { { git status --porcelain --untracked-files=all; git diff --binary HEAD; } | sha256sum; }
checkout_before=$(checkout_state)

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUBI_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZUBI_SANITIZE=ON -DZUBI_WERROR=ON >/dev/null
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

# The file readers under libFuzzer for two minutes in all, starting from files the program writes itself.
# Any crash, leak, sanitizer report or slow input fails the run.
if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZUBI_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$jobs"
  corpora=build-fuzz/corpora
  rm -rf "$corpora"
  build-fuzz/fuzz/make_song_seeds "$corpora"
  for run in song_reader_fuzz:songs:45 wave_reader_fuzz:waves:25 star_reader_fuzz:stars:25 \
             settings_reader_fuzz:settings:25; do
    IFS=: read -r target corpus seconds <<<"$run"
    # A small quarantine still catches the use of recently freed memory; the default one makes every
    # allocation fault in fresh pages, which slows the readers down several times.
    ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=8" build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix=build-fuzz/"$target"- -print_final_stats=1 "$corpora/$corpus" || status=1
  done
else
  echo "clang++ not found: the fuzz runs are skipped"
fi
if [[ "$(checkout_state)" != "$checkout_before" ]]; then
  echo "The test run changed the checkout; tests must write only into folders of their own:"
  git status --short
  status=1
fi
exit $status
