#!/usr/bin/env bash
# A private PulseAudio server for the test run: a null sink that plays in real time and a virtual source
# fed by the sink's monitor, so what the program plays can be recorded back.
#   tools/sound-server.sh start <folder>   starts it, prints the environment lines to export
#   tools/sound-server.sh stop <folder>    stops the server started in that folder
set -euo pipefail

SINK=zubi_sink
SOURCE=zubi_source

command=${1:-}
folder=${2:-}
if [[ -z $command || -z $folder ]]; then
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
fi
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
runtime=$folder/runtime
socket=$runtime/native

stop_pid_file() {
    local file=$1 pid
    [[ -f $file ]] || return 0
    pid=$(cat "$file")
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

stop_server() {
    stop_pid_file "$folder/keeper.pid"
    stop_pid_file "$folder/pid"
}

case $command in
start)
    stop_server
    rm -rf "$runtime"
    mkdir -p "$runtime" "$folder/state"
    chmod 700 "$runtime"
    export XDG_RUNTIME_DIR=$runtime PULSE_RUNTIME_PATH=$runtime PULSE_STATE_PATH=$folder/state
    export PULSE_SERVER=unix:$socket
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --log-target=file:"$folder/server.log" \
        --load="module-null-sink sink_name=$SINK rate=44100 channels=2" \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        >/dev/null 2>&1 &
    echo $! >"$folder/pid"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
        echo "sound server did not answer; see $folder/server.log" >&2
        stop_server
        exit 1
    fi
    pactl load-module module-virtual-source source_name=$SOURCE master=$SINK.monitor >/dev/null
    pactl set-default-sink $SINK
    pactl set-default-source $SOURCE
    # An idle null sink renders seconds of silence ahead and then makes the next stream wait that long;
    # a steady low-latency stream of silence keeps it running in short blocks.
    pacat --format=s16le --rate=44100 --channels=2 --latency-msec=10 </dev/zero >/dev/null 2>&1 &
    echo $! >"$folder/keeper.pid"
    # Wait until a short sound plays in about its own length.
    for _ in $(seq 50); do
        start=$(date +%s%N)
        head -c 8820 /dev/zero | pacat --format=s16le --rate=44100 --channels=2 --latency-msec=10
        (( ($(date +%s%N) - start) / 1000000 < 300 )) && break
    done
    echo "export XDG_RUNTIME_DIR=$runtime"
    echo "export PULSE_SERVER=unix:$socket"
    echo "export ZUBI_SOUND_SERVER=1"
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
