#!/bin/sh
# The CPU share of the game standing idle in a window: the title screen and
# the map, each read over 20 s from /proc after a settling time. Needs a
# display (DISPLAY, e.g. Xvfb :99 -screen 0 1280x1024x24). Usage:
#   bench/idle-cpu.sh [build dir] [window WxH]
# Under Mesa's llvmpipe, LP_NUM_THREADS sets the rasteriser's thread count.
# Frames a second count the whole run (launch included); on a busy machine
# the CPU a frame says more than the share, which the scheduler caps.
set -e
BUILD=${1:-build/test}
WINDOW=${2:-540x960}
SETTLE=${SETTLE:-10}
SPAN=${SPAN:-20}
GAME="$BUILD/app/ambertiles"
[ -x "$GAME" ] || { echo "idle-cpu: no game at $GAME" >&2; exit 2; }
[ -n "$DISPLAY" ] || { echo "idle-cpu: no DISPLAY (start Xvfb first)" >&2; exit 2; }
TICK=$(getconf CLK_TCK)
WORK=$(mktemp -d)
[ -z "$KEEP" ] || echo "idle-cpu: the runs' logs are kept in $WORK" >&2
trap '[ -n "$KEEP" ] || rm -rf "$WORK"' EXIT

busy() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME SCRIPT: starts the game with the script, lets it settle, reads its CPU.
measure() {
    printf '%s\n' "$2" > "$WORK/$1.txt"
    SDL_AUDIODRIVER=dummy "$GAME" --window "$WINDOW" --data-dir "$WORK/data-$1" --clock "$CLOCK" \
        --script "$WORK/$1.txt" --log "$WORK/$1.log" >/dev/null 2>&1 &
    pid=$!
    sleep "$SETTLE"
    a=$(busy $pid)
    sleep "$SPAN"
    b=$(busy $pid)
    threads=$(ls "/proc/$pid/task" | wc -l)
    kill $pid
    wait $pid 2>/dev/null || true
    frames=$(sed -n 's/^Ambertiles ran \([0-9]*\) frames.*/\1/p' "$WORK/$1.log")
    awk -v a="$a" -v b="$b" -v t="$TICK" -v s="$SPAN" -v n="$1" -v th="$threads" -v w="$WINDOW" \
        -v f="${frames:-0}" -v all=$((SETTLE + SPAN)) \
        'BEGIN { cores = (b - a) / t / s; fps = f / all
                 printf "%-6s %s  %6.1f%% CPU over %d s (%.2f cores), %d threads, %.0f frames a second, %.1f ms CPU a frame\n",
                 n, w, cores * 100, s, cores, th, fps, (fps > 0 ? cores * 1000 / fps : 0) }'
}

CLOCK=2026-12-25T09:00:00
measure title "wait 1"

# The map as a returning player sees it: a first run makes the saved record,
# which then says the first play, the map's explanations and today's chest are done.
printf 'wait 6\ntap @goButtonPlay\nwait 1\nquit\n' > "$WORK/first.txt"
"$GAME" --headless --data-dir "$WORK/data-map" --clock "$CLOCK" --script "$WORK/first.txt" >/dev/null 2>&1
python3 - "$WORK/data-map" <<'PY'
import json, pathlib, sys
folder = pathlib.Path(sys.argv[1])
prefs_files = list(folder.glob("prefs-*.json"))
if not prefs_files:
    sys.exit("idle-cpu: the first run left no saved record")
for prefs in prefs_files:
    data = json.loads(prefs.read_text())
    record = json.loads(data["GameSave"])
    record.update(firstPlayClicked=True, firstSession=False, backToMapTutorialShown=True,
                  levelDetailExplained=True, doubleTutorialShown=True, lastDailyReward=20261225)
    data["GameSave"] = json.dumps(record, separators=(",", ":"))
    prefs.write_text(json.dumps(data, indent=1))
for backup in folder.glob("prefs-*.json.bak"):
    backup.unlink()
PY
measure map "wait 6
tap @goButtonPlay
wait 1.5
tap @worldTab1"
