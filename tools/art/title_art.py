#!/usr/bin/env python3
"""Start-up and title screen sprites: backgrounds, the studio emblem, the title illustration and
the plaque behind the game's name (the game draws the name itself).

Run from anywhere: python3 tools/art/title_art.py
Writes resources/Sprites/Title/*.svg.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pastel_svg import (OUTLINE, PAL, Sprite, f, smooth_closed, smooth_open, rrect_d,
                        soft_star_d, sparkle_d, polar, rounded_poly_d, resources_root)
import hamster_parts as H
from ui_art import GEMS, PGEMS, gem, mix_hex

OUT = "Sprites/Title/"


def big_gem(sp, x, y, s, col, rot=0.0, sw=3.0):
    """A larger brilliant-cut gem with more facets, centred at (x, y); s = 1 is 40 units wide."""
    lt, base, dk = col
    sp.group("translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(rot), f(s)))
    top, gir, bot = -12.0, -3.0, 18.0
    outline = [(-11, top), (11, top), (20, gir), (0, bot), (-20, gir)]
    sp.polygon(outline, fill=base)
    sp.polygon([(-11, top), (11, top), (6, gir), (-6, gir)], fill=mix_hex(lt, "#ffffff", 0.3))
    sp.polygon([(-20, gir), (-11, top), (-6, gir)], fill=lt)
    sp.polygon([(11, top), (20, gir), (6, gir)], fill=base)
    sp.polygon([(-20, gir), (-6, gir), (0, bot)], fill=mix_hex(lt, base, 0.5))
    sp.polygon([(-6, gir), (6, gir), (0, bot)], fill=base)
    sp.polygon([(6, gir), (20, gir), (0, bot)], fill=dk)
    for p, q in (((-6, gir), (-11, top)), ((6, gir), (11, top)), ((-6, gir), (0, bot)),
                 ((6, gir), (0, bot)), ((-20, gir), (20, gir))):
        sp.line(p[0], p[1], q[0], q[1], stroke=OUTLINE, sw=1.2 / s, opacity=0.4)
    sp.polygon(outline, stroke=OUTLINE, sw=sw / s)
    sp.polygon([(-15, -4.5), (-10, -10), (-7.5, -10), (-11.5, -4.5)], fill="#ffffff", opacity=0.9)
    sp.end()


def seed(sp, x, y, s, rot, fill="#fffdf7", stripe="#7d6a5a", sw=2.5, opacity=None,
         outline=OUTLINE):
    """A sunflower seed, the game's currency; s = 1 is about 12 x 18 units."""
    sp.group("translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(rot), f(s)),
             opacity=opacity)
    d = "M0,-9 C4,-6 6,-1 5.6,3 C5.2,7 2.5,8.6 0,8.6 C-2.5,8.6 -5.2,7 -5.6,3 C-6,-1 -4,-6 0,-9 Z"
    sp.path(d, fill=fill, stroke=outline if sw else None, sw=sw / s if sw else None)
    for xx in (-2.4, 0, 2.4):
        sp.line(xx * 0.8, -5.5 + abs(xx), xx, 6.5, stroke=stripe, sw=1.3 / s, opacity=0.6)
    sp.end()


# ---------------------------------------------------------------- start-up

def bg_startup():
    sp = Sprite(360, 640)
    sp.rect(0, 0, 360, 640, fill=sp.lin([(0, "#fff4ea"), (0.5, "#ffe8ef"), (1, "#ffe1d2")],
                                         0, 0, 0.3, 1, name="sky"))
    # a quiet scatter of seeds and gems on a loose grid, so it reads as a pattern, not a scene
    rnd = random.Random(7)
    for row in range(12):
        for col in range(5):
            x = col * 80 + (40 if row % 2 else 0) + rnd.uniform(-8, 8) - 10
            y = row * 58 + rnd.uniform(-6, 6) + 10
            if (row + col) % 2 == 0:
                seed(sp, x, y, 0.95, rnd.uniform(-50, 50), fill="#fffaf5", stripe="#d8b49c",
                     sw=1.6, opacity=0.8, outline="#e2b9a6")
            else:
                k = rnd.randrange(6)
                gem(sp, x, y, 0.8, tuple(mix_hex(c, "#ffffff", 0.5) for c in GEMS[k]), 1.6,
                    outline="#e2b9a6")
    sp.rect(0, 0, 360, 640, fill=sp.rad([(0, "#fffaf4", 0.8), (0.55, "#fffaf4", 0.3),
                                         (1, "#fffaf4", 0)], 0.5, 0.42, 0.5, name="glow"))
    return sp


def startup_art():
    sp = Sprite(240, 240)
    c = 120
    # a scalloped badge with a ring of tiny seeds, the hamster's face in the middle
    sp.path(soft_star_d(c, c + 2, 116, 104, 18, -90, 0.5), fill="#e6b88a")
    sp.path(soft_star_d(c, c, 116, 104, 18, -90, 0.5),
            fill=sp.lin([(0, PAL["pink"][0]), (0.5, PAL["pink"][1]), (1, PAL["pink"][2])],
                        0.2, 0, 0.6, 1, name="scallop"), stroke=OUTLINE)
    sp.circle(c, c, 96, fill=sp.lin([(0, "#fffdf7"), (1, "#fff0da")], 0.3, 0, 0.6, 1, name="face"),
              stroke=OUTLINE)
    sp.circle(c, c, 86, stroke=PAL["peach"][1], sw=2.5)
    for i in range(16):
        a = -90 + i * 22.5
        x, y = polar(c, c, 106, a)
        sp.circle(x, y, 2.6, fill="#ffffff", opacity=0.85)
    # sunflower seeds arranged like a laurel under the face
    for side in (-1, 1):
        for a in (28, 50, 72):
            ang = 90 - side * (90 - a)       # measured from the bottom, out to each side
            x, y = polar(c, c, 76, ang)
            # lying along the rim and pointing upward, leaning out a little like a laurel
            rot = ang - 20 if side > 0 else ang + 180 + 20
            seed(sp, x, y, 0.85, rot, sw=2.4)
    H.front_face(sp, c, c + 6, 1.12)
    big_gem(sp, c, c - 82, 0.6, PGEMS[4])
    sp.path(sparkle_d(c - 66, c - 50, 9, 0.2), fill="#ffffff", stroke="#f2b94a", sw=1.6)
    sp.path(sparkle_d(c + 70, c - 44, 6, 0.2), fill="#ffffff", stroke="#f2b94a", sw=1.4)
    return sp


# ---------------------------------------------------------------- title

def logo_back():
    sp = Sprite(320, 110)
    pl, pb, pd = PAL["pink"]
    # ribbon ends behind the plaque
    for side in (-1, 1):
        xe = 160 + side * 158.5
        xi = 160 + side * 112
        tail = [(xi, 44), (xe, 44), (xe - side * 16, 62), (xe, 80), (xi, 80)]
        sp.path(rounded_poly_d(tail, 2.5), fill=sp.lin([(0, pb), (1, pd)], 0, 0, 0, 1, name="tail"),
                stroke=OUTLINE)
        sp.line(xi, 50, xe - side * 6, 50, stroke="#ffffff", sw=2.5, opacity=0.5)
    # the plaque: a golden frame with a cream face and a pink inner line
    sp.path(rrect_d(22, 4, 276, 102, 40), fill="#c98f55")
    sp.path(rrect_d(22, 1.5, 276, 102, 40),
            fill=sp.lin([(0, "#ffe7a8"), (0.5, "#f7c66b"), (1, "#e3a24e")], 0, 0, 0.2, 1,
                        name="frame"))
    sp.path(rrect_d(32, 10, 256, 84, 31),
            fill=sp.lin([(0, "#ffffff"), (0.6, "#fff8ec"), (1, "#ffeeda")], 0, 0, 0, 1,
                        name="face"), stroke=OUTLINE, sw=2.5)
    sp.path(rrect_d(38, 16, 244, 72, 26), stroke=pl, sw=2.5)
    sp.path(rrect_d(22, 1.5, 276, 102, 40), stroke=OUTLINE)
    sp.path("M48,5.5 Q52,4.2 60,4.2 L260,4.2", stroke="#fff8dc", sw=2.5, opacity=0.9)
    # a gem on each side of the frame, clear of the name
    big_gem(sp, 27, 55, 0.42, PGEMS[3], sw=2.6)
    big_gem(sp, 293, 55, 0.42, PGEMS[2], sw=2.6)
    for x, y, r in ((60, 100, 5), (262, 100, 5), (160, 2.5, 0)):
        if r:
            sp.path(sparkle_d(x, y, r, 0.22), fill="#ffffff", stroke="#e3a24e", sw=1.2)
    return sp


def bg_title():
    sp = Sprite(360, 640)
    # dusk sky: lavender above, pink, then peach at the horizon
    sp.rect(0, 0, 360, 640, fill=sp.lin([(0, "#b9a8ea"), (0.3, "#d8b4e6"), (0.55, "#f7bfd2"),
                                         (0.75, "#ffd9c0"), (1, "#ffe6c8")], 0, 0, 0, 1,
                                        name="sky"))
    rnd = random.Random(11)
    for i in range(22):
        x, y = rnd.uniform(8, 352), rnd.uniform(10, 250)
        r = rnd.choice((1.4, 1.8, 2.2))
        sp.circle(x, y, r, fill="#ffffff", opacity=rnd.uniform(0.5, 0.9))
    for x, y, r in ((48, 70, 7), (300, 200, 6), (120, 170, 4.5), (250, 48, 5)):
        sp.path(sparkle_d(x, y, r, 0.22), fill="#ffffff", opacity=0.95)
    # a crescent moon: a disc with a smaller disc's bite taken out of its right side
    mx, my, mr = 306, 206, 24
    sp.circle(mx, my, mr * 1.9, fill=sp.rad([(0, "#fffbe6", 0.55), (1, "#fffbe6", 0)],
                                             name="moonglow"))
    p0 = (mx + mr * 0.35, my - mr * 0.94)
    p1 = (mx + mr * 0.35, my + mr * 0.94)
    moon = "M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % tuple(f(v) for v in (
        *p0, mr, mr, *p1, mr * 0.82, mr * 0.82, *p0))
    sp.path(moon, fill=sp.lin([(0, "#fffbe6"), (1, "#ffe9a8")], 0, 0, 0.5, 1, name="moon"),
            stroke=OUTLINE, sw=2.5, stroke_opacity=0.5)

    def cloud(x, y, s, op):
        pts = [(x - 40 * s, y + 6 * s), (x - 34 * s, y - 8 * s), (x - 16 * s, y - 14 * s),
               (x, y - 24 * s), (x + 22 * s, y - 18 * s), (x + 36 * s, y - 6 * s),
               (x + 42 * s, y + 6 * s)]
        sp.path(smooth_closed(pts + [(x, y + 10 * s)], 1.0), fill="#ffffff", opacity=op)

    cloud(80, 250, 1.1, 0.55)
    cloud(290, 300, 0.9, 0.5)
    cloud(200, 215, 0.7, 0.4)
    # far hills
    sp.path(smooth_open([(-10, 420), (40, 372), (110, 392), (170, 356), (250, 380), (320, 350),
                         (370, 380)], 1.0) + " L370,640 L-10,640 Z",
            fill=sp.lin([(0, "#d9bde8"), (1, "#e8c8df")], 0, 0, 0, 1, name="far"),
            stroke=OUTLINE, sw=2, stroke_opacity=0.25)
    # the mine's hill: a big rounded mound of warm stone with a grassy cap
    hill = [(-30, 640), (-30, 430), (14, 350), (80, 270), (180, 236), (280, 270), (346, 350),
            (390, 430), (390, 640)]
    sp.path(smooth_open(hill, 1.0) + " Z",
            fill=sp.lin([(0, "#e7c7c9"), (0.5, "#d9b1b8"), (1, "#c99ea9")], 0, 0, 0.3, 1,
                        name="hill"), stroke=OUTLINE, sw=3, stroke_opacity=0.6)
    grass = [(-30, 430), (14, 350), (80, 270), (180, 236), (280, 270), (346, 350), (390, 430)]
    g2 = [(390, 446), (342, 372), (316, 330), (280, 292), (236, 270), (180, 256), (124, 270),
          (80, 292), (44, 330), (18, 372), (-30, 446)]
    sp.path(smooth_open(grass, 1.0) + " " + smooth_open(g2, 1.0).replace("M", "L", 1) + " Z",
            fill=sp.lin([(0, "#d7f2c4"), (1, "#a9d99a")], 0, 0, 0, 1, name="grass"),
            stroke=OUTLINE, sw=2.5, stroke_opacity=0.6)
    # stones set in the hill
    for x, y, rx, ry in ((46, 400, 20, 13), (316, 410, 22, 14), (60, 470, 16, 11),
                         (300, 492, 18, 12), (20, 540, 20, 13), (344, 560, 16, 11),
                         (84, 340, 14, 9), (276, 338, 15, 10)):
        sp.ellipse(x, y, rx, ry, fill="#e9cfd1", stroke=OUTLINE, sw=2, stroke_opacity=0.4)
        sp.ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.45, ry * 0.3, fill="#ffffff", opacity=0.45)
    # gems glinting in the rock
    for x, y, k, s in ((70, 428, 0, 1.0), (292, 450, 3, 1.05), (36, 500, 4, 0.9),
                       (328, 520, 2, 0.95), (80, 376, 1, 0.8), (282, 372, 5, 0.8)):
        gem(sp, x, y, s, PGEMS[k], 2.4)
        sp.path(sparkle_d(x + 9 * s, y - 8 * s, 4.5 * s, 0.22), fill="#ffffff", opacity=0.9)
    # the entrance: a dark arched tunnel in a timber frame
    tunnel = "M108,470 L108,330 Q108,282 180,282 Q252,282 252,330 L252,470 Z"
    sp.path(tunnel, fill=sp.lin([(0, "#6e5a86"), (0.6, "#5a4670"), (1, "#4a3a5e")], 0, 0, 0, 1,
                                name="tunnel"))
    sp.path("M122,470 L122,338 Q122,300 180,298 Q238,300 238,338 L238,470 Z",
            fill="#3f3152", opacity=0.6)
    # a warm glow deep inside
    sp.ellipse(180, 430, 50, 26, fill=sp.rad([(0, "#ffd58a", 0.55), (1, "#ffd58a", 0)],
                                             name="deep"))
    wood = sp.lin([(0, PAL["wood"][0]), (0.5, PAL["wood"][1]), (1, PAL["wood"][2])], 0, 0, 1, 0,
                  name="post")
    for x in (100, 244):
        sp.path(rrect_d(x, 300, 18, 176, 4), fill=wood, stroke=OUTLINE)
        sp.line(x + 5, 308, x + 5, 468, stroke="#fff3dc", sw=2.5, opacity=0.7)
    sp.path(rrect_d(86, 282, 188, 24, 6), fill=sp.lin([(0, PAL["wood"][0]), (1, PAL["wood"][2])],
                                                     0, 0, 0, 1, name="lintel"),
            stroke=OUTLINE)
    sp.line(96, 289, 264, 289, stroke="#fff3dc", sw=2.5, opacity=0.7)
    for x in (100, 260):
        sp.circle(x, 294, 3.5, fill=PAL["darkwood"][2], stroke=OUTLINE, sw=1.5)
    # a lantern hanging at the right post
    sp.line(262, 306, 262, 322, stroke=OUTLINE, sw=2)
    sp.circle(262, 338, 28, fill=sp.rad([(0, "#fff1b8", 0.85), (1, "#fff1b8", 0)], name="lglow"))
    sp.path(rrect_d(253, 322, 18, 26, 6), fill=sp.lin([(0, "#fffbe0"), (1, "#ffd66b")], 0, 0, 0, 1,
                                                      name="lamp"), stroke=OUTLINE, sw=2.5)
    sp.path(rrect_d(251, 320, 22, 5, 2.5), fill=PAL["pink"][2], stroke=OUTLINE, sw=2)
    sp.path(rrect_d(251, 346, 22, 5, 2.5), fill=PAL["pink"][2], stroke=OUTLINE, sw=2)
    # rails running out of the tunnel and down to the viewer
    sp.path("M150,470 L210,470 L300,640 L60,640 Z", fill="#c79a83", opacity=0.45)
    for y0, y1 in ((476, 488), (500, 516), (530, 550), (566, 590), (606, 634)):
        t0 = (y0 - 470) / 170
        t1 = (y1 - 470) / 170
        xl0, xr0 = 150 - 90 * t0, 210 + 90 * t0
        xl1, xr1 = 150 - 90 * t1, 210 + 90 * t1
        sp.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(f(v) for v in (
            xl0 - 8, y0, xr0 + 8, y0, xr1 + 10, y1, xl1 - 10, y1)),
            fill=sp.lin([(0, PAL["darkwood"][0]), (1, PAL["darkwood"][1])], 0, 0, 0, 1,
                        name="tie"), stroke=OUTLINE, sw=2, stroke_opacity=0.7)
    for x0, x1 in ((160, 84), (200, 276)):
        sp.line(x0, 470, x1, 640, stroke=OUTLINE, sw=7, opacity=0.8)
        sp.line(x0, 470, x1, 640, stroke="#c9c2d6", sw=3.5)
    # a mine cart full of gems at the lower left, tufts of grass along the bottom
    cx, cy = 62, 560
    for x in (cx - 22, cx + 22):
        sp.circle(x, cy + 30, 9, fill=sp.shade("grey", "wheelc"), stroke=OUTLINE)
        sp.circle(x, cy + 30, 3, fill=OUTLINE, opacity=0.6)
    sp.path(smooth_open([(cx - 40, cy - 6), (cx - 26, cy - 20), (cx, cy - 26), (cx + 26, cy - 20),
                         (cx + 40, cy - 6)], 1.0) + " Z", fill="#d8c6e0", stroke=OUTLINE, sw=2.5)
    for x, y, k in ((cx - 24, cy - 16, 4), (cx - 4, cy - 24, 0), (cx + 16, cy - 20, 2),
                    (cx + 30, cy - 12, 3), (cx + 4, cy - 12, 1)):
        big_gem(sp, x, y, 0.42, PGEMS[k], sw=2.5)
    cart = [(cx - 46, cy - 6), (cx + 46, cy - 6), (cx + 38, cy + 28), (cx - 38, cy + 28)]
    sp.path(rounded_poly_d(cart, 5), fill=sp.shade("blue", "cart"), stroke=OUTLINE)
    sp.path(rrect_d(cx - 48, cy - 10, 96, 10, 5), fill=sp.shade("blue", "lip"), stroke=OUTLINE)
    sp.line(cx - 38, cy + 8, cx + 38, cy + 8, stroke=OUTLINE, sw=2, opacity=0.4)
    sp.path(rrect_d(cx - 40, cy - 7.5, 70, 3, 1.5), fill="#ffffff", opacity=0.6)
    for x in (16, 120, 238, 342):
        y = 628 if x in (120, 238) else 612
        sp.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(f(v) for v in (
            x - 12, y, x - 12, y - 12, x - 5, y - 16, x - 3, y - 8, x, y - 20, x + 4, y - 8,
            x + 12, y)), fill="#b9e3a4", stroke=OUTLINE, sw=2, stroke_opacity=0.6)
    return sp


def title_art():
    sp = Sprite(300, 300)
    # the pile of gems the hamster sits on
    pile = [(14, 292), (30, 250), (70, 222), (120, 206), (180, 206), (232, 222), (272, 250),
            (286, 292)]
    sp.path(smooth_open(pile, 1.0) + " Q150,300 14,292 Z",
            fill=sp.lin([(0, "#efe2f3"), (1, "#cdbcd9")], 0, 0, 0.3, 1, name="pile"),
            stroke=OUTLINE)
    rnd = random.Random(5)
    back_gems = [(52, 250, 0.8, 3, -15), (96, 232, 0.85, 0, 10), (150, 222, 0.7, 5, 0),
                 (206, 232, 0.85, 2, -10), (250, 252, 0.8, 4, 15)]
    for x, y, s, k, r in back_gems:
        big_gem(sp, x, y, s, PGEMS[k], r)
    fur_lt, fur, fur_dk = PAL["fur"]
    # the pickaxe leans on the hamster's shoulder, behind it; only the raised part shows
    hx, hy = 250, 84                       # where the iron head sits on the handle
    ang = math.degrees(math.atan2(hy - 214, hx - 190))   # handle direction, up and to the right
    sp.group("translate(%s %s) rotate(%s)" % (f(hx), f(hy), f(ang + 90)))
    sp.path(rrect_d(-7, 0, 14, 150, 7), fill=sp.lin([(0, PAL["wood"][0]), (1, PAL["wood"][2])],
                                                     0, 0, 1, 0, name="handle"), stroke=OUTLINE)
    sp.line(-3, 12, -3, 140, stroke="#fff3dc", sw=2.5, opacity=0.8)
    head = "M-46,22 Q-40,-10 0,-13 Q40,-10 46,22 Q46,27 41,25 Q30,6 0,5 Q-30,6 -41,25 " \
           "Q-46,27 -46,22 Z"
    sp.path(head, fill=sp.lin([(0, PAL["blue"][0]), (0.5, PAL["blue"][1]), (1, PAL["blue"][2])],
                              0.2, 0, 0.5, 1, name="iron"), stroke=OUTLINE)
    sp.path("M-36,12 Q-28,-4 -6,-7", stroke="#ffffff", sw=3.5, opacity=0.8)
    sp.path(rrect_d(-10, -14, 20, 24, 5), fill=PAL["darkwood"][1], stroke=OUTLINE)
    sp.end()
    # the hamster: body, belly, feet
    body = [(150, 118), (196, 130), (222, 172), (222, 214), (196, 244), (150, 252),
            (104, 244), (78, 214), (78, 172), (104, 130)]
    sp.path(smooth_closed(body, 1.0), fill=sp.lin([(0, fur_lt), (0.5, fur), (1, fur_dk)],
                                                  0.2, 0, 0.6, 1, name="body"), stroke=OUTLINE)
    belly = [(150, 162), (184, 176), (196, 210), (180, 238), (150, 246), (120, 238), (104, 210),
             (116, 176)]
    sp.path(smooth_closed(belly, 1.0), fill=sp.lin([(0, "#fffdf5"), (1, "#fdecc8")], 0.3, 0, 0.5,
                                                   1, name="belly"))
    for side in (-1, 1):
        x = 150 + side * 34
        sp.ellipse(x, 250, 20, 11, fill=fur, stroke=OUTLINE)
        sp.ellipse(x + side * 2, 252, 12, 6, fill=H.PAW[1])
        for t in (-7, 0, 7):
            sp.circle(x + side * 2 + t, 246.5, 2, fill=H.PAW[0])
    # front gems spilling over the hamster's feet
    for x, y, s, k, r in ((40, 280, 0.9, 4, -20), (92, 272, 1.0, 2, 8), (150, 280, 0.85, 0, -6),
                          (208, 272, 1.0, 3, -8), (262, 280, 0.9, 1, 18)):
        big_gem(sp, x, y, s, PGEMS[k], r)
    # ears poking out from under the helmet
    for side in (-1, 1):
        ear = [(150 + side * 44, 70), (150 + side * 64, 52), (150 + side * 72, 66),
               (150 + side * 62, 88)]
        sp.path(smooth_closed(ear, 0.9), fill=fur, stroke=OUTLINE)
        ein = [(150 + side * 50, 70), (150 + side * 63, 58), (150 + side * 67, 67),
               (150 + side * 60, 80)]
        sp.path(smooth_closed(ein, 0.9), fill=PAL["earpink"][1])
    H.front_face(sp, 150, 116, 1.05, ears=False, mouth="open")
    # the helmet: a yellow dome, a brim and a lamp shining at the front
    dome = "M94,86 Q92,30 150,28 Q208,30 206,86 Z"
    sp.path(dome, fill=sp.lin([(0, "#fff3b8"), (0.45, "#ffd966"), (1, "#f0ad3c")], 0.2, 0, 0.6,
                              1, name="dome"), stroke=OUTLINE)
    sp.path("M108,72 Q108,42 142,37", stroke="#ffffff", sw=5, opacity=0.7)
    sp.path(rrect_d(80, 80, 140, 14, 7), fill=sp.lin([(0, "#ffe38a"), (1, "#eca23a")], 0, 0, 0,
                                                      1, name="brim"), stroke=OUTLINE)
    sp.circle(150, 60, 34, fill=sp.rad([(0, "#fffbe0", 0.9), (1, "#fffbe0", 0)], name="lamp_glow"))
    sp.circle(150, 60, 13, fill=sp.shade("grey", "lampring"), stroke=OUTLINE)
    sp.circle(150, 60, 8, fill=sp.rad([(0, "#ffffff"), (1, "#fff1a0")], 0.4, 0.4, 0.6,
                                      name="lamp"))
    sp.circle(147, 57, 2.5, fill="#ffffff")
    # the right paw grips the handle at the shoulder; the left one waves
    sp.ellipse(210, 184, 14, 13, fill=fur, stroke=OUTLINE)
    sp.ellipse(207, 186, 7, 5.5, fill=H.PAW[1], opacity=0.9)
    sp.line(92, 196, 72, 164, stroke=OUTLINE, sw=20)
    sp.line(92, 196, 72, 164, stroke=fur, sw=14)
    sp.ellipse(70, 158, 13, 14, fill=fur, stroke=OUTLINE)
    sp.ellipse(70, 160, 7, 7.5, fill=H.PAW[1])
    for t in (-6, 0, 6):
        sp.circle(70 + t, 150, 2, fill=H.PAW[0])
    # sparkles round the scene
    for x, y, r in ((34, 206, 10), (270, 190, 8), (262, 30, 6), (44, 110, 7), (40, 48, 5)):
        sp.path(sparkle_d(x, y, r, 0.2), fill="#ffffff", stroke="#f2b94a", sw=1.6)
    return sp


def main():
    root = resources_root()
    sprites = {
        "BG_StartUp": bg_startup(),
        "StartUp_Art": startup_art(),
        "BG_Title": bg_title(),
        "Title_Art": title_art(),
        "Logo_Back": logo_back(),
    }
    for name, sp in sprites.items():
        sp.save(root, OUT + name)
    print("wrote %d title sprites" % len(sprites))


if __name__ == "__main__":
    main()
