#!/usr/bin/env bash
# Starts the composer of a laid-out program folder under one limit after another and says for each how it
# went: started and played (the window came up and Play All reached the sound server), started without
# playing, ended with a message on standard error and a non-zero status, aborted (killed by a signal), or
# hung (neither a window nor an end within the wait). The song the window shows is named (the sample song,
# or "New song" when it did not open), and so is any other window of the program, such as a message box.
#   tools/start-limits.sh KIND PROGRAM_FOLDER FIRST LAST STEP
# KIND is the limit: as or data (address space or data, in MB, through prlimit), nofile or nproc (open
# files or processes, through prlimit), or pids (the tasks of a pids cgroup of its own, cgroup version 1
# or 2; it needs root).
# It needs a sound server (PULSE_SERVER, as tools/sound-server.sh prints it) and runs the program on the
# X display in DISPLAY (a virtual one: Xvfb), clicking Play All with xdotool; the program folder holds the
# unpacked libraries and the sample song, and the main window has its first-start size and place.
set -uo pipefail

usage="usage: $0 as|data|nofile|nproc|pids PROGRAM_FOLDER FIRST LAST STEP"
kind=${1:?$usage}
folder=${2:?$usage}
first=${3:?$usage}
last=${4:?$usage}
step=${5:?$usage}
case $kind in
as | data) unit=MB ;;
nofile | nproc | pids) unit="" ;;
*) echo "$usage" >&2; exit 2 ;;
esac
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

# The title of a visible window of the process other than the main window, such as a message box.
other_window_of() {
  local other
  for other in $(xdotool search --onlyvisible --pid "$1" --name "" 2>/dev/null); do
    [[ $other == "$2" ]] && continue
    xdotool getwindowname "$other" 2>/dev/null && return
  done
}

cgroup_of_trial=""
# A pids cgroup of the trial's own, holding at most the given number of tasks.
make_pids_cgroup() {
  local root=/sys/fs/cgroup
  [[ -d $root/pids ]] && root=$root/pids
  cgroup_of_trial=$root/zubi-start-limits-$$
  mkdir -p "$cgroup_of_trial" && echo "$1" >"$cgroup_of_trial/pids.max"
}

# Starts the program in the program folder under the limit; standard error goes to the file.
start_under() {
  local limit=$1 errors=$2
  cd "$folder" || exit 2
  case $kind in
  as | data) exec prlimit --$kind=$(( limit << 20 )) ./QuorvelZubiComposer 2>"$errors" ;;
  nofile | nproc) exec prlimit --$kind=$limit ./QuorvelZubiComposer 2>"$errors" ;;
  pids)
    echo $BASHPID >"$cgroup_of_trial/cgroup.procs" || exit 2
    exec ./QuorvelZubiComposer 2>"$errors" ;;
  esac
}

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
  local errors
  errors=$(mktemp)
  [[ $kind == pids ]] && make_pids_cgroup "$1"
  start_under "$1" "$errors" &
  local pid=$! window="" outcome="" song="" other=""
  for _ in $(seq $(( WINDOW_WAIT * 10 ))); do
    kill -0 $pid 2>/dev/null || break
    window=$(window_of $pid)
    [[ -n $window ]] && break
    sleep 0.1
  done
  if [[ -n $window ]]; then
    sleep 2
    song=$(xdotool getwindowname "$window" 2>/dev/null)
    other=$(other_window_of $pid "$window")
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
    other=$(other_window_of $pid "")
    outcome="hang (no window after ${WINDOW_WAIT} s)"
    kill -9 $pid 2>/dev/null
  fi
  wait $pid 2>/dev/null
  local status=$?
  case $outcome in
  "") outcome=$(ending $status "$errors") ;;
  "started, then") outcome="started, then $(ending $status "$errors")" ;;
  esac
  [[ -n $song ]] && outcome="$outcome; song \"${song#Quorvel Zubi Composer - }\""
  [[ -n $other ]] && outcome="$outcome; window \"$other\" up"
  rm -f "$errors"
  [[ -n $cgroup_of_trial ]] && rmdir "$cgroup_of_trial"
  printf '%5d %s  %s\n' "$1" "$unit" "$outcome"
}

# The shell's own notes on ended jobs and xdotool's on a window that went away are left out.
for ((limit = first; limit <= last; limit += step)); do try_limit $limit 2>/dev/null; done
