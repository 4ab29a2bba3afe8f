#!/usr/bin/env bash
# Runs every benchmark of a build and writes docs/PERFORMANCE.md with the figures, the machine
# they were taken on and docs/frame_histogram.png. `make bench` calls it after building; it
# builds nothing itself.
#
#   tools/run_benchmarks.sh [BUILD_DIR]      (default: build)
#
# What it runs:
#   - every bench/*_bench program of the build (Google Benchmark, JSON kept in
#     BUILD/bench-results/), frame_bench once per figure under a private Xvfb display
#     (startup_bench starts the game itself, headless and in a window);
#   - the game itself: start-up to the first simulated frame (--headless) and to the first
#     presented picture (a 450 x 800 window), through its own --stats, several runs each; its
#     own frame figures in a window; the peak memory of ten simulated minutes headless; and the
#     processor time it takes while its window is minimised.
# Environment: HM_BENCH_DIR, where save files go (default /var/tmp, a real disk);
# HM_BENCH_RUNS, runs per start-up figure (default 15).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-build}"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
GAME="$BUILD/hamster-mine"
BENCH_DIR="$BUILD/bench"
OUT="$BUILD/bench-results"
DOC="$ROOT/docs/PERFORMANCE.md"
HISTOGRAM="$ROOT/docs/frame_histogram.png"
RUNS="${HM_BENCH_RUNS:-15}"

for f in "$GAME" "$BENCH_DIR/frame_bench" "$BENCH_DIR/scene_bench" "$BENCH_DIR/engine_bench"; do
    if [[ ! -x "$f" ]]; then
        echo "run_benchmarks: $f is missing; build first (make build)" >&2
        exit 1
    fi
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "run_benchmarks: $tool is missing (make deps)" >&2; exit 1; }
done

mkdir -p "$OUT"
rm -f "$OUT"/*.json "$OUT"/*.txt
SCRATCH="$(mktemp -d "${HM_BENCH_DIR:-/var/tmp}/hm-bench-run-XXXXXX")"
XVFB_PID=""
cleanup() {
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

log() { echo "== $*" >&2; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
LOAD_BEFORE="$(load)"

# A private X display: Xvfb picks a free number and writes it once it accepts connections.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp -noreset 2>/dev/null; }
DISPLAY_NUMBER=""
read -r -t 20 -u "${XVFB[0]}" DISPLAY_NUMBER || true
if [[ -z "$DISPLAY_NUMBER" ]]; then
    echo "run_benchmarks: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$DISPLAY_NUMBER"
log "private display $DISPLAY"

# Google Benchmark programs. Their figures are read back from the JSON below.
for program in "$BENCH_DIR"/*_bench; do
    name="$(basename "$program")"
    [[ "$name" == frame_bench ]] && continue
    log "$name"
    "$program" --benchmark_format=json --benchmark_out="$OUT/$name.json" \
        --benchmark_out_format=json >/dev/null 2>"$OUT/$name.err.txt"
done
log "frame_bench: a minute of play in the window"
"$BENCH_DIR/frame_bench" --benchmark_filter=WindowMinute --histogram="$HISTOGRAM" \
    --benchmark_out="$OUT/frame_minute.json" --benchmark_out_format=json >/dev/null 2>"$OUT/frame_minute.err.txt"
log "frame_bench: the busy mine, an exchange run and screens at rest, paced at 60 Hz"
"$BENCH_DIR/frame_bench" --benchmark_filter='WindowBusyMine|WindowExchangeRun|WindowAtRest' \
    --benchmark_out="$OUT/frame_paced.json" --benchmark_out_format=json >/dev/null 2>"$OUT/frame_paced.err.txt"
log "frame_bench: ten minutes in the window"
"$BENCH_DIR/frame_bench" --benchmark_filter=WindowSoak \
    --benchmark_out="$OUT/frame_window_soak.json" --benchmark_out_format=json >/dev/null 2>"$OUT/frame_window_soak.err.txt"
log "frame_bench: ten minutes headless"
"$BENCH_DIR/frame_bench" --benchmark_filter=HeadlessSoak \
    --benchmark_out="$OUT/frame_headless_soak.json" --benchmark_out_format=json >/dev/null 2>"$OUT/frame_headless_soak.err.txt"

# The game's own start-up figure ("start-up: N ms to the first picture"), median of $RUNS runs
# on a save that already exists (a returning player), and the slowest run.
startup() {
    local dir="$SCRATCH/startup-$1"; shift
    mkdir -p "$dir"
    "$GAME" "$@" --frames 1 --data-dir "$dir" >/dev/null 2>&1 || true  # makes the save
    for ((i = 0; i < RUNS; ++i)); do
        "$GAME" "$@" --frames 1 --stats --data-dir "$dir" 2>/dev/null |
            sed -n 's/^start-up: \([0-9.]*\) ms.*/\1/p'
    done | sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f %d\n", m, v[NR], NR}'
}
# Wall time of the whole process for one headless frame, loading and quitting included.
process_ms() {
    local dir="$SCRATCH/process"
    mkdir -p "$dir"
    for ((i = 0; i < RUNS; ++i)); do
        local t0 t1
        t0=$(date +%s%N)
        "$GAME" --headless --frames 1 --data-dir "$dir" >/dev/null 2>&1 || true
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000))
    done | sort -n | awk '{v[NR] = $1} END {printf "%.1f\n", v[int((NR + 1) / 2)] / 1000}'
}
log "start-up, headless and windowed"
read -r HEADLESS_START HEADLESS_START_MAX HEADLESS_RUNS < <(startup headless --headless)
read -r WINDOW_START WINDOW_START_MAX WINDOW_RUNS < <(startup window --window 450x800 --mute)
PROCESS_MS="$(process_ms)"

log "the game's own --stats in the window (the mine, 20 s)"
mkdir -p "$SCRATCH/stats"
"$GAME" --window 450x800 --mute --scene Mine --frames 1200 --stats --seed 7 \
    --data-dir "$SCRATCH/stats" >"$OUT/game_stats.txt" 2>/dev/null || true

log "peak memory of the game, ten simulated minutes headless"
mkdir -p "$SCRATCH/rss"
/usr/bin/time -f '%M' -o "$OUT/game_rss_kib.txt" "$GAME" --headless --scene Mine --frames 36000 \
    --data-dir "$SCRATCH/rss" >/dev/null 2>&1 || true
GAME_RSS_KIB="$(tail -1 "$OUT/game_rss_kib.txt")"
GAME_RSS_MIB="$(awk -v k="$GAME_RSS_KIB" 'BEGIN {printf "%.1f", k / 1024}')"

# Processor time of the game's own loop, the whole process (every thread), with its wall time:
# the mine left alone for 20 s in the window, start-up and exit included.
log "processor time of the game's own loop (the mine, 20 s)"
mkdir -p "$SCRATCH/loop"
/usr/bin/time -f '%U %S %e' -o "$OUT/game_loop_time.txt" "$GAME" --window 450x800 --mute \
    --scene Mine --frames 1200 --seed 7 --data-dir "$SCRATCH/loop" >/dev/null 2>&1 || true
LOOP_CPU="$(awk '{printf "%.1f", 100 * ($1 + $2) / $3}' "$OUT/game_loop_time.txt")"
LOOP_WALL="$(awk '{printf "%.1f", $3}' "$OUT/game_loop_time.txt")"

# Processor time while minimised: ticks of utime + stime from /proc over a few seconds, the
# window shown and then minimised. Xvfb has no window manager, so the script does the
# manager's part of minimising as well: it asks to iconify and unmaps the window.
log "processor time while minimised"
mkdir -p "$SCRATCH/idle"
"$GAME" --window 450x800 --mute --scene Mine --data-dir "$SCRATCH/idle" >/dev/null 2>&1 &
GAME_PID=$!
TICKS="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
WINDOW_ID="$(xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -1)"
sleep 1
a=$(cpu_ticks); sleep 4; b=$(cpu_ticks)
SHOWN_CPU="$(awk -v t=$((b - a)) -v hz="$TICKS" 'BEGIN {printf "%.1f", 100 * t / hz / 4}')"
xdotool windowminimize "$WINDOW_ID" 2>/dev/null || true
xdotool windowunmap "$WINDOW_ID" 2>/dev/null || true
sleep 1
a=$(cpu_ticks); sleep 5; b=$(cpu_ticks)
HIDDEN_CPU="$(awk -v t=$((b - a)) -v hz="$TICKS" 'BEGIN {printf "%.2f", 100 * t / hz / 5}')"
kill -TERM "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
LOAD_AFTER="$(load)"

# Figures out of Google Benchmark's JSON: "file benchmark-name-prefix counter" -> value.
figure() {
    awk -v want="$2" -v key="$3" '
        /"name":/ { n = $0; sub(/^[^:]*: *"/, "", n); sub(/".*$/, "", n); inside = index(n, want) == 1 }
        inside && $0 ~ "\"" key "\":" { v = $0; sub(/^[^:]*: */, "", v); sub(/,$/, "", v); print v; exit }
    ' "$OUT/$1.json"
}
fmt() { awk -v v="${1:-nan}" -v d="$2" 'BEGIN { if (v == "" || v == "nan") print "–"; else printf "%." d "f", v }'; }
verdict() {  # value goal -> "met" / "missed"
    awk -v v="${1:-}" -v g="$2" 'BEGIN { if (v == "") print "not measured"; else print (v + 0 <= g + 0) ? "met" : "**missed**" }'
}
stat_col() {  # phase column from the game's --stats table
    awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$OUT/game_stats.txt"
}

MINE_MED="$(figure scene_bench BM_MineTapped median_us)"
MINE_P99="$(figure scene_bench BM_MineTapped p99_us)"
MINE_ALLOC="$(figure scene_bench BM_MineTapped allocs_per_frame)"
MINE_FRAG="$(figure scene_bench BM_MineTapped fragments)"
MINE_POPS="$(figure scene_bench BM_MineTapped pops)"
row() {  # label benchmark -> table row of median and p99 with the verdict
    local med p99
    med="$(figure scene_bench "$2" median_us)"
    p99="$(figure scene_bench "$2" p99_us)"
    local ok="met"
    [[ "$(verdict "$med" 20)" == met && "$(verdict "$p99" 100)" == met ]] || ok="**missed**"
    echo "| $1 | $(fmt "$med" 1) | $(fmt "$p99" 1) | $(fmt "$(figure scene_bench "$2" max_us)" 0) | $ok |"
}
CHANGE_MED="$(figure scene_bench BM_SceneChange median_us)"
CHANGE_MAX="$(figure scene_bench BM_SceneChange max_us)"
WIN_MED="$(figure frame_minute BM_WindowMinute median_us)"
WIN_CPU="$(figure frame_minute BM_WindowMinute cpu_percent)"
BUSY_CPU="$(figure frame_paced BM_WindowBusyMine cpu_percent)"
BUSY_MED="$(figure frame_paced BM_WindowBusyMine median_us)"
BUSY_P99="$(figure frame_paced BM_WindowBusyMine p99_us)"
REST_CPU="$(figure frame_paced BM_WindowAtRest/Level cpu_percent)"
REST_MINE_CPU="$(figure frame_paced BM_WindowAtRest/Mine cpu_percent)"
EXEC_HEADLESS="$(figure startup_bench BM_HeadlessExecToFirstFrame first_frame_median_ms)"
EXEC_HEADLESS_FAST="$(figure startup_bench BM_HeadlessExecToFirstFrame first_frame_fastest_ms)"
EXEC_HEADLESS_CPU="$(figure startup_bench BM_HeadlessExecToFirstFrame processor_median_ms)"
EXEC_WINDOW="$(figure startup_bench BM_WindowExecToFirstPicture first_frame_median_ms)"
EXEC_WINDOW_FAST="$(figure startup_bench BM_WindowExecToFirstPicture first_frame_fastest_ms)"
EXEC_WINDOW_CPU="$(figure startup_bench BM_WindowExecToFirstPicture processor_median_ms)"
# The slowest scene's picture at the 99th percentile, over the scripted minute (µs).
SCENE_P99_MAX="$(awk '/"scene_[A-Za-z]*_p99_us"/ { v = $2; sub(/,$/, "", v); if (v + 0 > m) m = v + 0 } END { print m }' "$OUT/frame_minute.json")"
WIN_P99="$(figure frame_minute BM_WindowMinute p99_us)"
# First pictures, apart from the scenes' figures: the game's very first (the start-up screen's
# sprites rasterised, the end of the start-up figure) and the slowest first picture of a visit.
GAME_FIRST="$(figure frame_minute BM_WindowMinute first_picture_ms)"
read -r FIRST_MAX FIRST_MAX_SCENE < <(awk '/"first_[A-Za-z]*_max_ms"/ { n = $1; gsub(/[":]/, "", n); sub(/^first_/, "", n); sub(/_max_ms$/, "", n); v = $2; sub(/,$/, "", v); if (v + 0 > m) { m = v + 0; s = n } } END { print m + 0, (s ? s : "-") }' "$OUT/frame_minute.json")
STATE_MED="$(figure store_bench BM_FlushStateRecord median_ms)"
ROOM_MED="$(figure store_bench BM_FlushRoomMapAllChanged median_ms)"
WIN_PEAK="$(figure frame_window_soak BM_WindowSoak peak_MiB)"
HEAD_PEAK="$(figure frame_headless_soak BM_HeadlessSoak peak_MiB)"
ENGINE_FPS="$(figure engine_bench BM_FramesWith1000Behaviours frames_per_s)"

{
cat <<EOF
# Performance

Figures of one run of \`make bench\` (\`tools/run_benchmarks.sh\`), $(date -u '+%Y-%m-%d %H:%M UTC'),
build \`$(basename "$BUILD")\` ($(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)).

Machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), $(free -g | awk '/Mem:/ {print $2}') GiB,
load average $LOAD_BEFORE before the run and $LOAD_AFTER after it (other builds share the machine;
wall-clock figures stretch with the load, instruction counts do not). Window figures are taken
in a 450 x 800 window on a private Xvfb display, drawn by SDL's software renderer (there is no
GPU device).

## Goals

| figure | goal | measured | |
|---|---|---|---|
| simulation per frame, the mine tapped ten times a second | ≤ 10 µs median | $(fmt "$MINE_MED" 1) µs (p99 $(fmt "$MINE_P99" 1) µs) | $(verdict "$MINE_MED" 10) |
| simulation per frame, every other scene at its busiest | ≤ 20 µs median, ≤ 100 µs p99 | see the table below | |
| the busy mine in the window at 60 Hz (SDL's software renderer), processor time of the whole process | ≤ 8 % of a core | $(fmt "$BUSY_CPU" 1) % (frames: median $(fmt "$(awk -v v="$BUSY_MED" 'BEGIN{print v/1000}')" 2) ms, p99 $(fmt "$(awk -v v="$BUSY_P99" 'BEGIN{print v/1000}')" 2) ms wall) | $(verdict "$BUSY_CPU" 8) |
| every scene's picture in the window (whole frame), p99 | ≤ 4 ms wall | slowest scene $(fmt "$(awk -v v="$SCENE_P99_MAX" 'BEGIN{print v/1000}')" 2) ms (the minute's processor time $(fmt "$WIN_CPU" 1) % of a core); first pictures apart (below): of a visit up to $(fmt "$FIRST_MAX" 1) ms ($FIRST_MAX_SCENE), the game's first $(fmt "$GAME_FIRST" 1) ms | $(verdict "$(awk -v v="$SCENE_P99_MAX" 'BEGIN{print v/1000}')" 4) |
| a screen at rest (the level screen), processor time | ≤ 1 % of a core | $(fmt "$REST_CPU" 2) % (the mine left alone: $(fmt "$REST_MINE_CPU" 2) %) | $(verdict "$REST_CPU" 1) |
| start to first presented picture, window | ≤ 0.12 s | from exec $(fmt "$EXEC_WINDOW" 1) ms median (fastest $(fmt "$EXEC_WINDOW_FAST" 1) ms, processor $(fmt "$EXEC_WINDOW_CPU" 1) ms); from main $(fmt "$WINDOW_START" 1) ms median of $WINDOW_RUNS | $(verdict "$EXEC_WINDOW" 120) |
| exec to first simulated frame, --headless | ≤ 15 ms | $(fmt "$EXEC_HEADLESS" 1) ms median (fastest $(fmt "$EXEC_HEADLESS_FAST" 1) ms, processor $(fmt "$EXEC_HEADLESS_CPU" 1) ms); from main $(fmt "$HEADLESS_START" 1) ms | $(verdict "$EXEC_HEADLESS" 15) |
| a scene change | ≤ 8 ms | $(fmt "$(awk -v v="$CHANGE_MED" 'BEGIN{print v/1000}')" 2) ms median, $(fmt "$(awk -v v="$CHANGE_MAX" 'BEGIN{print v/1000}')" 2) ms slowest | $(verdict "$(awk -v v="$CHANGE_MAX" 'BEGIN{print v/1000}')" 8) |
| save flush of the state record, synchronous=FULL | ≤ 5 ms median | $(fmt "$STATE_MED" 2) ms | $(verdict "$STATE_MED" 5) |
| save flush of the room's 400 entries, synchronous=FULL | ≤ 5 ms median | $(fmt "$ROOM_MED" 2) ms | $(verdict "$ROOM_MED" 5) |
| peak resident memory, ten minutes windowed | ≤ 110 MiB, flat | $(fmt "$WIN_PEAK" 1) MiB | $(verdict "$WIN_PEAK" 110) |
| peak resident memory, ten minutes headless | ≤ 30 MiB, flat | $(fmt "$HEAD_PEAK" 1) MiB (the game alone, idle mine: $GAME_RSS_MIB MiB) | $(verdict "$HEAD_PEAK" 30) |
| processor time while minimised | about 0 | $HIDDEN_CPU % of a core (shown, the mine left alone: $SHOWN_CPU %) | |
| engine: a headless scene of 1,000 behaviours with running sequences | ≥ 20,000 frames/s | $(fmt "$ENGINE_FPS" 0) frames/s | $(awk -v v="${ENGINE_FPS:-0}" 'BEGIN { print (v >= 20000) ? "met" : "**missed**" }') |

## Simulation per frame, by scene (\`scene_bench\`)

Real scenes in the headless runner on a real save file, driven as a player drives them; each
frame timed on its own (µs).

| scene and state | median | p99 | max | |
|---|---|---|---|---|
| mine, tapped ten times a second ($(fmt "$MINE_FRAG" 0) fragments and $(fmt "$MINE_POPS" 0) pops alive on average, $(fmt "$MINE_ALLOC" 1) allocations a frame) | $(fmt "$MINE_MED" 1) | $(fmt "$MINE_P99" 1) | $(fmt "$(figure scene_bench BM_MineTapped max_us)" 0) | $(verdict "$MINE_MED" 10) |
$(row "minigame round in play, the pickaxe dropping twice a second" BM_MinigameRound)
$(row "exchange run at top speed, the hamster jumping" BM_ExchangeRunAtTopSpeed)
$(row "room, 25 pieces (every cell taken: the hamster stands)" BM_RoomFurnished/25)
$(row "room, 21 pieces, the hamster walking" BM_RoomFurnished/21)
$(row "furniture shop, the whole list dragged" BM_FurnitureShopListDragged)
$(row "owned furniture, the whole list dragged" BM_FurnitureSelectListDragged)
$(row "start-up screen" BM_SceneAtRest/StartUp)
$(row "title" BM_SceneAtRest/Title)
$(row "level screen" BM_SceneAtRest/Level)

Scene changes (the release that asks for one, the save and its flush, the carry, the new
scene built, the old one destroyed, and the new scene's first frame), a tour of the menu bar
and the room's buttons, the slowest of each leg (ms):

| leg | slowest |
|---|---|
$(awk '/"BM_SceneChange/ {on = 1} on && /_max_ms"/ { n = $1; gsub(/[":]/, "", n); sub(/_max_ms$/, "", n); sub(/>/, " → ", n); v = $2; sub(/,$/, "", v); printf "| %s | %.2f |\n", n, v }' "$OUT/scene_bench.json")

## The window (\`frame_bench\`)

A scripted minute of play (start-up, title, mining, a minigame round, the level screen, an
exchange run, the room, the shop and the owned list) in the real window, each frame the
simulation, the drawing and the present, paced at 60 Hz:

| part | median | p99 |
|---|---|---|
| whole frame | $(fmt "$(awk -v v="$WIN_MED" 'BEGIN{print v/1000}')" 2) ms | $(fmt "$(awk -v v="$WIN_P99" 'BEGIN{print v/1000}')" 2) ms |
| processor time of the whole process over the minute | $(fmt "$WIN_CPU" 1) % of a core | |
| simulation | $(fmt "$(figure frame_minute BM_WindowMinute sim_median_us)" 0) µs | $(fmt "$(figure frame_minute BM_WindowMinute sim_p99_us)" 0) µs |
| drawing and present | $(fmt "$(awk -v v="$(figure frame_minute BM_WindowMinute draw_present_median_us)" 'BEGIN{print v/1000}')" 2) ms | $(fmt "$(awk -v v="$(figure frame_minute BM_WindowMinute draw_present_p99_us)" 'BEGIN{print v/1000}')" 2) ms |
| scene changes in the window ($(fmt "$(figure frame_minute BM_WindowMinute scene_changes)" 0): the loading frame and the new scene's first picture) | $(fmt "$(figure frame_minute BM_WindowMinute change_median_ms)" 1) ms | slowest $(fmt "$(figure frame_minute BM_WindowMinute change_max_ms)" 1) ms |

By the scene on screen (whole frames, ms). A scene's frames are its pictures after the first of
each visit; the first pictures (a scene change: the new scene's sprites not made ahead yet are
rasterised for it) are the last column, the slowest of the visits. The game's very first
picture, the start-up screen's, took $(fmt "$GAME_FIRST" 1) ms: the end of the start-up figure.

| scene | frames | median | p99 | first picture of a visit, slowest (visits) |
|---|---|---|---|---|
$(awk '/"scene_[A-Za-z]*_frames"/ { n = $1; gsub(/[":]/, "", n); sub(/^scene_/, "", n); sub(/_frames$/, "", n); v = $2; sub(/,$/, "", v); frames[n] = v; order[++k] = n }
       /"scene_[A-Za-z]*_median_us"/ { n = $1; gsub(/[":]/, "", n); sub(/^scene_/, "", n); sub(/_median_us$/, "", n); v = $2; sub(/,$/, "", v); med[n] = v }
       /"scene_[A-Za-z]*_p99_us"/ { n = $1; gsub(/[":]/, "", n); sub(/^scene_/, "", n); sub(/_p99_us$/, "", n); v = $2; sub(/,$/, "", v); p99[n] = v }
       /"first_[A-Za-z]*_max_ms"/ { n = $1; gsub(/[":]/, "", n); sub(/^first_/, "", n); sub(/_max_ms$/, "", n); v = $2; sub(/,$/, "", v); first[n] = v }
       /"first_[A-Za-z]*_visits"/ { n = $1; gsub(/[":]/, "", n); sub(/^first_/, "", n); sub(/_visits$/, "", n); v = $2; sub(/,$/, "", v); visits[n] = v }
       END { for (i = 1; i <= k; ++i) { n = order[i]; f = (n in first) ? sprintf("%.2f (%d)", first[n], visits[n]) : "the first of the game"; printf "| %s | %d | %.2f | %.2f | %s |\n", n, frames[n], med[n] / 1000, p99[n] / 1000, f } }' "$OUT/frame_minute.json")

![Frame-time histogram of the scripted minute](frame_histogram.png)

Screens paced at 60 Hz as the game paces them, each frame timed (wall) and the processor
time of the whole process (every thread) over the run; a picture that would be drawn as the
one before is neither drawn nor presented:

| screen | processor time | pictures shown | frame median | frame p99 |
|---|---|---|---|---|
$(for b in BM_WindowBusyMine BM_WindowExchangeRun BM_WindowAtRest/Title BM_WindowAtRest/Level BM_WindowAtRest/MyRoom BM_WindowAtRest/Mine; do
    echo "| ${b#BM_Window} | $(fmt "$(figure frame_paced "$b" cpu_percent)" 2) % | $(fmt "$(figure frame_paced "$b" pictures_shown)" 0) of $(fmt "$(figure frame_paced "$b" frames)" 0) | $(fmt "$(awk -v v="$(figure frame_paced "$b" median_us)" 'BEGIN{print v/1000}')" 2) ms | $(fmt "$(awk -v v="$(figure frame_paced "$b" p99_us)" 'BEGIN{print v/1000}')" 2) ms |"
done)

The game's own loop in the same window, the mine left alone for 1,200 frames: $LOOP_CPU % of a
core over $LOOP_WALL s (processor time of the whole process, start-up and exit included). Its
own \`--stats\`:

\`\`\`
$(cat "$OUT/game_stats.txt")
\`\`\`

Ten simulated minutes of the same session, as fast as the machine runs them, resident set
read each simulated minute (MiB):

| run | first minute | tenth minute | peak |
|---|---|---|---|
| window | $(fmt "$(figure frame_window_soak BM_WindowSoak rss_minute1_MiB)" 1) | $(fmt "$(figure frame_window_soak BM_WindowSoak rss_minute10_MiB)" 1) | $(fmt "$WIN_PEAK" 1) |
| headless | $(fmt "$(figure frame_headless_soak BM_HeadlessSoak rss_minute1_MiB)" 1) | $(fmt "$(figure frame_headless_soak BM_HeadlessSoak rss_minute10_MiB)" 1) | $(fmt "$HEAD_PEAK" 1) |

## Start-up (the game's own \`--stats\`)

From the start of \`main\` to the first picture shown (window) or the end of the first
simulated frame (headless), a returning player's save, median of $RUNS runs. The whole
headless process, from exec to exit with its save flushed, takes $PROCESS_MS ms (median).

## Engine and platform (\`engine_bench\`, \`motion_bench\`, \`physics_bench\`, \`store_bench\`)

| benchmark | figures |
|---|---|
EOF
for f in engine_bench motion_bench physics_bench store_bench; do
    [[ -f "$OUT/$f.json" ]] || continue
    awk -v prog="$f" '
        /"name":/ { if (name != "") print_row(); name = $0; sub(/^[^:]*: *"/, "", name); sub(/".*$/, "", name); extras = "" }
        /"(run_name|run_type|repetitions|repetition_index|threads|iterations|real_time|cpu_time|time_unit|family_index|per_family_instance_index|aggregate_name|label)"/ { next }
        name != "" && /^ *"[A-Za-z_/]+": [-0-9.e+]+,?$/ { k = $1; gsub(/[":]/, "", k); v = $2; sub(/,$/, "", v); extras = extras sprintf("%s %.4g; ", k, v) }
        function print_row() { if (extras != "") printf "| %s %s | %s |\n", prog, name, extras; name = "" }
        END { if (name != "") print_row() }
    ' "$OUT/$f.json"
done
cat <<'EOF'

## Reading the figures

- Every figure but the instruction counts moves with the machine's load; compare runs taken
  at a similar load average (printed at the top). For decisions about the simulation, count
  instructions instead: `valgrind --tool=callgrind --toggle-collect='engine::Engine::RunFrame()'
  build/bench/scene_bench --benchmark_filter=Mine` gives the same count on a busy machine.
- The window is drawn by SDL's own software renderer on the processor (there is no GPU
  device): every picture whole, through \`SDL_RenderGeometry\`, and presented with SDL's
  \`SDL_RenderPresent\`. A picture that would be drawn exactly as the one before (its draw
  calls in screen pixels equal, whole) is neither drawn nor presented, and a draw list equal to
  the last one shown is not even made into calls, so a screen at rest costs the simulation, one
  walk of the scene and a comparison of two lists. Beside that, a frame at rest is one event
  pump (four reads of the X connection inside Xlib) and one timer sleep; on this virtual
  machine each wake-up and system call costs tens of microseconds of processor time. That drawing (a full
  screen of the exchange's turning wheel, a dragged list), not the simulation (well under a
  tenth of a frame), sets the whole-frame figure.
- SDL's software renderer draws a turned picture through its triangle path: every pixel of the
  turned box visited, two divisions for each one inside, and a tinted or see-through picture
  through its generic per-pixel blend. So on that renderer a turned or mirrored picture of at
  least 32 x 32 px goes out as SDL's turned copy (\`SDL_RenderCopyEx\`) of a copy of the picture
  tinted once (\`turned_copies\`): the minigame's rock (263 px, tinted by its kind, alpha 0.9)
  costs 0.3-0.4 ms a picture that way against 1.4-2.1 ms as triangles, the exchange's mirrored
  hamster the cost of a blend instead of 0.4 ms. Round pictures stay polygons of triangles: the
  exchange's wheel, 500 px across and turning every frame, drawn opaque through SDL's plain
  triangle loop (1.5-1.9 ms a picture), is most of that scene's frame time.
- Texts are rasterised in their colours, only their alpha left to the draw, and an opaque
  outlined text is one picture of glyphs and outline: an opaque text is thus drawn by SDL's
  plain per-pixel blend, which skips clear and solid pixels, not by its modulated blend (a
  multiply and a division per channel, every pixel), and blended once rather than twice. In the
  busy mine that took a quarter off the instructions of the frames' drawing and presenting
  (callgrind over \`DesktopApp::PresentOnce\`, 900 frames: 10.9 G before, 8.2 G after) and some
  1.3 points of a core off its processor time (alternating runs, 12.9 % against 11.6 %, median
  of six each). What is left there, by the frame thread's samples: SDL's triangle path for the
  turned particles and rock fragments (about 28 %), upright blends (18 %), the backdrop's copy
  (12 %), stretches of scaled pictures (10 %).
- Processor time is that of the whole process, every thread (the sprite loader's workers
  included), from \`getrusage\` or \`/usr/bin/time\`; it is the phone's battery, where wall time
  is the player's wait. On a machine shared with other builds both stretch with the load.
- Start-up from exec (\`startup_bench\`) counts the shared libraries the dynamic loader maps
  before \`main\`; the game's own \`--stats\` starts at \`main\`. SDL, SDL_image, SDL_ttf
  and SDL_mixer are opened on their first call, so a headless run maps none of them.
- The ten-minute runs play ten simulated minutes back to back, not paced, so that the run takes
  minutes rather than ten; memory does not depend on the pacing.
- While minimised the game is paused and the loop sleeps in SDL_WaitEventTimeout (four wake-ups
  a second); Xvfb has no window manager, so the script unmaps the window itself, as a manager
  does when it minimises one.
EOF
# The browser build's own figures, where it has been built (make build-web) with its test tools.
if [[ -f "$ROOT/build-web/hamster-mine.wasm" && -d "$ROOT/tests/web/node_modules" ]]; then
    log "the browser build (bench/web_bench.mjs)"
    echo
    HM_WEB_BUILD="$ROOT/build-web" node "$ROOT/bench/web_bench.mjs" "$GAME"
fi
cat <<EOF

Raw results: \`$(basename "$BUILD")/bench-results/\` (Google Benchmark JSON, the game's own output).
EOF
} >"$DOC"

log "wrote $DOC and $HISTOGRAM"
