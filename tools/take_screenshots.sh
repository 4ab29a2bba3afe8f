#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/: every screen and the moments worth showing, from
# a headless game on a prepared save, driven through the automation protocol.
#   tools/take_screenshots.sh [BUILD_DIR] [OUT_DIR] [SUFFIX]
# SUFFIX (say "_before") is added to every file name.
set -euo pipefail
BUILD=${1:-build}
OUT=${2:-docs/screenshots}
SUFFIX=${3:-}
GAME="$BUILD/hamster-mine"
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A save past both tutorials (the room's too, so that no prompt shows), with a stock worth exchanging and seeds for a level-up.
# $1: folder, $2: extra SQL.
make_save() {
    mkdir -p "$1"
    sqlite3 "$1/save.sqlite3" <<SQL
CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;
INSERT OR REPLACE INTO entries VALUES
 ('amethyst','123456'),('topaz','4339.5'),('emerald','57'),('sapphire','3'),('ruby','0'),
 ('diamond','0'),('seeds','5160'),('accumuSe','5160'),('score','0'),('level',3),('upgrade',2),
 ('tutorial',21),('tutorialR',13),('furnitureNum1',2),('furnitureNum3',1);
$2
SQL
}

# The room's first layout is laid out only while the room tutorial begins: a visit then
# stores it, and the tutorial is put back past its end.
furnish() {
    sqlite3 "$1/save.sqlite3" "UPDATE entries SET value=0 WHERE key='tutorialR';"
    printf 'step 2\nquit\n' | "$GAME" --headless --automation --data-dir "$1" --scene MyRoom \
        >/dev/null 2>&1
    sqlite3 "$1/save.sqlite3" "UPDATE entries SET value=13 WHERE key='tutorialR';"
}

# $1: name, $2: scene, $3: automation commands (one a line), $4: extra SQL.
shot() {
    local dir="$WORK/$1"
    make_save "$dir" "${4:-}"
    case "$2" in MyRoom | FurnitureShop | FurnitureSelect) furnish "$dir" ;; esac
    printf '%s\nquit\n' "$3" |
        "$GAME" --headless --automation --seed 7 --data-dir "$dir" --scene "$2" \
            --screenshot "$OUT/$1$SUFFIX.png" >"$dir/replies.txt" 2>/dev/null
    if grep -q '"ok":false' "$dir/replies.txt"; then
        echo "$1: a command failed:" >&2
        grep '"ok":false' "$dir/replies.txt" >&2
    fi
}

# A moment that needs the game's replies to reach (tools/screenshot_moments.py).
# $1: name, $2: moment, $3: extra SQL.
moment() {
    local dir="$WORK/$1"
    make_save "$dir" "${3:-}"
    if ! python3 "$(dirname "$0")/screenshot_moments.py" "$GAME" "$dir" "$2" "$OUT/$1$SUFFIX.png"; then
        echo "$1: the moment was not reached" >&2
    fi
}

# Tap N times at (X, Y), a few frames apart.
taps() {
    local n=$1 x=$2 y=$3 i
    for ((i = 0; i < n; i++)); do printf 'tap %s %s\nstep 3\n' "$x" "$y"; done
}

shot startup StartUp "step 20"
shot title Title "step 30"
shot mine Mine "step 30"
shot mine_pops Mine "step 10
$(taps 8 0 -100)"
moment mine_crystal crystal
moment minigame minigame
moment minigame_won minigame_won "UPDATE entries SET value=1 WHERE key='level';"
# The payoffs, caught mid-way: gems flying from a broken rock to their counters, the worn
# rock small on its foot (and, further down, the exchange result counting its seeds up). The
# rock is tapped off its centre, where no crystal of this seed's run lands under the finger.
shot mine_break Mine "step 10
$(taps 61 30 -130)
step 8"
shot mine_worn Mine "step 10
$(taps 55 30 -130)
step 70"
shot level Level "step 30"
shot level_confirm Level "step 30
tap 0 -150
step 20"
shot level_reset_confirm Level "step 30
tap -126 -232
step 20"
moment level_up level_up "UPDATE entries SET value=7 WHERE key='upgrade';
UPDATE entries SET value=2 WHERE key='level';
UPDATE entries SET value='51600' WHERE key='seeds';"
shot level_pressed Level "step 30
press 0 -150
step 2"
shot exchange_idle Exchange "step 30"
shot exchange_run Exchange "step 10
tap 0 0
step 200"
shot exchange_result Exchange "step 10
tap 0 0
step 1400"
shot exchange_result_count Exchange "step 10
tap 0 0
step 426"
shot exchange_attention Exchange "step 10
tap 0 0
step 20" "UPDATE entries SET value='0' WHERE key IN ('amethyst','topaz','emerald','sapphire');"
shot room MyRoom "step 40"
shot shop FurnitureShop "step 30"
shot room_shop_confirm FurnitureShop "step 30
tap 0 130
step 20"
shot room_select FurnitureSelect "step 30"

# The room's moments, on a furnished floor: a bought piece landing with a sparkle, a held piece
# over a piece it would replace, a turn's hop, done's puff, an erased piece's puff, and the shop
# scrolled part way (the fades and the bar).
ROOM_MAP="INSERT OR REPLACE INTO entries VALUES ('furture2,2',40),('furture2,3',20),
 ('furture2,4',13),('furture2,6',30),('furture3,2',13),('furture3,4',50),('furture4,4',60),
 ('furture4,5',53),('furture5,2',33),('furture6,2',43),('furture6,5',22);"
BUY_STOOL="step 30
tap 0 130
step 20
tap -70 -42"
shot room_bought FurnitureShop "$BUY_STOOL
step 8" "$ROOM_MAP"
shot room_placing_replace FurnitureShop "$BUY_STOOL
step 30
move 0 -56
step 20" "$ROOM_MAP"
shot room_turn FurnitureShop "step 30
tap -112 9
step 20
tap -70 -42
step 30
tap 0 -24
step 20
tap 0 -200
step 6" "$ROOM_MAP"
shot room_done FurnitureShop "$BUY_STOOL
step 30
tap 0 -24
step 20
tap 100 -200
step 6" "$ROOM_MAP"
shot room_erase MyRoom "step 30
tap 136 222
step 10
tap 0 -56
step 6" "$ROOM_MAP"
shot shop_scrolled FurnitureShop "step 30
press 0 -100
step 2
move 0 -60
step 2
move 0 20
step 2
move 0 100
step 2
release 0 100
step 20"
# The hamster walking behind a tall shelf and a clock, which turn see-through.
shot room_see_through MyRoom "step 700" "INSERT OR REPLACE INTO entries VALUES
 ('furture5,5',130),('furture4,5',110),('furture5,4',40),('furture3,3',60);"
