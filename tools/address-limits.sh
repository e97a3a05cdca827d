#!/usr/bin/env bash
# Starts the composer of a laid-out program folder under one address-space limit after another and says
# for each how it went: started and played (the window came up and Play All reached the sound server),
# started without playing, ended with a message on standard error and a non-zero status, aborted (killed
# by a signal), or hung (neither a window nor an end within the wait).
#   tools/address-limits.sh PROGRAM_FOLDER [FIRST_MB LAST_MB STEP_MB]
# It needs a sound server (PULSE_SERVER, as tools/sound-server.sh prints it) and runs the program on the
# X display in DISPLAY (a virtual one: Xvfb), clicking Play All with xdotool; the program folder holds the
# unpacked libraries and the sample song, and the main window has its first-start size and place.
set -uo pipefail

folder=${1:?usage: $0 PROGRAM_FOLDER [FIRST_MB LAST_MB STEP_MB]}
first=${2:-128}
last=${3:-1024}
step=${4:-64}
for tool in prlimit xdotool pactl; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
[[ -n ${DISPLAY:-} && -n ${PULSE_SERVER:-} ]] || { echo "DISPLAY and PULSE_SERVER must be set" >&2; exit 2; }
export QT_QPA_PLATFORM=xcb

# Where Play All sits inside the main window at its first-start size.
PLAY_ALL_X=36
PLAY_ALL_Y=125
WINDOW_WAIT=40
PLAY_WAIT=15

window_of() { xdotool search --pid "$1" --name "^Quorvel Zubi Composer - " 2>/dev/null | head -1; }

# Whether the process has a playback stream on the server.
plays() { pactl list sink-inputs 2>/dev/null | grep -q "application.process.id = \"$1\""; }

# How an ended run went, from its exit status and what it wrote on standard error.
ending() {
  local status=$1 errors=$2
  if (( status > 128 )); then
    echo "abort (signal $(( status - 128 )))"
  elif (( status != 0 )) && [[ -s $errors ]]; then
    echo "message and status $status: $(tail -1 "$errors")"
  else
    echo "ended with status $status"
  fi
}

try_limit() {
  local bytes=$(( $1 << 20 )) errors
  errors=$(mktemp)
  (cd "$folder" && exec prlimit --as=$bytes ./QuorvelZubiComposer 2>"$errors") &
  local pid=$! window="" outcome=""
  for _ in $(seq $(( WINDOW_WAIT * 10 ))); do
    kill -0 $pid 2>/dev/null || break
    window=$(window_of $pid)
    [[ -n $window ]] && break
    sleep 0.1
  done
  if [[ -n $window ]]; then
    sleep 2
    xdotool mousemove --window "$window" $PLAY_ALL_X $PLAY_ALL_Y
    sleep 0.3
    xdotool click 1
    outcome="started, did not play"
    for _ in $(seq $(( PLAY_WAIT * 10 ))); do
      if plays $pid; then outcome="started and played"; break; fi
      kill -0 $pid 2>/dev/null || { outcome="started, then"; break; }
      sleep 0.1
    done
    [[ $outcome == "started, then" ]] || kill $pid 2>/dev/null
  elif kill -0 $pid 2>/dev/null; then
    outcome="hang (no window after ${WINDOW_WAIT} s)"
    kill -9 $pid 2>/dev/null
  fi
  wait $pid 2>/dev/null
  local status=$?
  case $outcome in
  "") outcome=$(ending $status "$errors") ;;
  "started, then") outcome="started, then $(ending $status "$errors")" ;;
  esac
  rm -f "$errors"
  printf '%5d MB  %s\n' "$1" "$outcome"
}

# The shell's own notes on ended jobs and xdotool's on a window that went away are left out.
for ((limit = first; limit <= last; limit += step)); do try_limit $limit 2>/dev/null; done
