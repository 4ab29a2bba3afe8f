#!/usr/bin/env python3
"""Takes one screenshot of a moment that needs the game's replies to reach: a headless game on
the save in DATA_DIR is driven through the automation protocol and quits at the moment, writing
the last frame to OUT.

  tools/screenshot_moments.py GAME DATA_DIR MOMENT OUT

Moments: crystal (a crystal fragment flying off the rock), minigame (a round in play, the menu
bar out of the way), minigame_won (a won round's result with its bonus), level_up (the moment a
purchase raises the level).
"""
import json
import math
import subprocess
import sys


class Game:
    def __init__(self, exe, data_dir, scene, out):
        self.process = subprocess.Popen(
            [exe, "--headless", "--automation", "--seed", "7", "--data-dir", data_dir,
             "--scene", scene, "--screenshot", out],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def do(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if not reply.get("ok"):
            raise RuntimeError(f"{command}: {reply}")
        return reply

    def quit(self):
        self.process.stdin.write("quit\n")
        self.process.stdin.flush()
        return self.process.wait()

    def objects(self):
        return self.do("objects")["objects"]

    def find(self, listing, key, value):
        return next((e for e in listing if e.get(key) == value), None)

    def tap(self, element):
        self.do(f"tap {element['x']} {element['y']}")

    def tap_button(self, handler):
        button = self.find(self.do("ui")["ui"], "handler", handler)
        if not button:
            raise RuntimeError(f"no button bound to {handler}")
        self.tap(button)

    # Mines at the rock's centre until a crystal fragment flies; returns it.
    def mine_for_crystal(self, taps=400):
        for _ in range(taps):
            objects = self.objects()
            crystal = self.find(objects, "handler", "Debri.StartMinigame")
            if crystal:
                return crystal
            self.tap(self.find(objects, "handler", "Mine.TapMine"))
            self.do("step 2")
        raise RuntimeError("no crystal fragment")

    # Drops the pickaxe whenever a piece comes up under it until the round is won.
    def win_round(self, frames=1200):
        last_drop = -100
        for frame in range(frames):
            objects = self.objects()
            rock = self.find(objects, "name", "Rock003_minigame")
            panel = self.find(objects, "handler", "MiniGameRock.DownPickel")
            pieces = [o for o in objects if o["tag"] == "Debri_m"]
            if not pieces:
                return
            due = any(92 <= math.degrees(math.atan2(p["y"] - rock["y"], p["x"] - rock["x"])) % 360
                      <= 102 for p in pieces)
            if due and frame - last_drop > 10:
                self.tap(panel)
                last_drop = frame
            else:
                self.do("step 1")
        raise RuntimeError("the round was not won")


def main():
    exe, data_dir, moment, out = sys.argv[1:5]
    game = Game(exe, data_dir, "Level" if moment == "level_up" else "Mine", out)
    game.do("step 30")
    if moment == "crystal":
        game.mine_for_crystal()
        game.do("step 10")
    elif moment in ("minigame", "minigame_won"):
        game.tap(game.mine_for_crystal())
        game.do("step 120")
        if moment == "minigame_won":
            game.win_round()
            game.do("step 24")
    elif moment == "level_up":
        game.tap_button("LevelControll.TapUpgrade")
        game.do("step 20")
        game.tap_button("LevelControll.TapUpgradeYes")
        game.do("step 12")
    else:
        raise SystemExit(f"unknown moment: {moment}")
    sys.exit(game.quit())


if __name__ == "__main__":
    main()
