#!/usr/bin/env python3
"""User-interface sprites: banner, menu bar and icons, buttons, panels, markers, sliders, tiles
and the room's round tool buttons.

Run from anywhere: python3 tools/art/ui_art.py
Writes resources/UI/*.svg.

Buttons and panels are stretched by the game, so their corners stay modest and every detail
is a full-width band or sits well inside the corners.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pastel_svg import (OUTLINE, PAL, Sprite, f, smooth_closed, rrect_d,
                        ring_d, soft_star_d, sparkle_d, polar, rounded_poly_d, resources_root)
import hamster_parts as H

OUT = "UI/"

GEMS = [("#f0dcff", "#cc99ff", "#a874e0"), ("#ffe9c9", "#ffb366", "#e8924a"),
        ("#d4f7e0", "#4de680", "#2fbf62"), ("#d6e8ff", "#4d99ff", "#2f76d9"),
        ("#ffd6e6", "#ff3380", "#d61f63"), ("#e6fbff", "#80e6ff", "#4cc3e0")]


def mix_hex(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(x + (y - x) * t) for x, y in zip(ca, cb))


PGEMS = [tuple(mix_hex(c, "#ffffff", 0.25) for c in g) for g in GEMS]


def gem(sp, x, y, s, col, sw=2.5, outline=OUTLINE, out_op=None):
    """A small faceted gem centred near (x, y); s = 1 is about 20 units wide."""
    lt, base, dk = col
    sp.group("translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))
    sp.polygon([(-6, -5), (6, -5), (10, 0), (0, 11), (-10, 0)], fill=base)
    sp.polygon([(-6, -5), (6, -5), (3.5, 0), (-3.5, 0)], fill=lt)
    sp.polygon([(3.5, 0), (10, 0), (0, 11)], fill=dk)
    sp.polygon([(-10, 0), (-3.5, 0), (0, 11)], fill=lt, opacity=0.55)
    sp.polygon([(-6, -5), (6, -5), (10, 0), (0, 11), (-10, 0)], stroke=outline, sw=sw / s,
               stroke_opacity=out_op)
    sp.polygon([(-6.5, -1.5), (-4, -3.8), (-2.8, -3.8), (-5, -1.5)], fill="#ffffff", opacity=0.9)
    sp.end()


# ---------------------------------------------------------------- banner and menu bar

def banner_house():
    sp = Sprite(360, 50)
    sp.path(rrect_d(1.5, 1.5, 357, 47, 10),
            fill=sp.lin([(0, "#fff7d6"), (0.55, "#ffe3ea"), (1, "#ffd1e0")], 0, 0, 1, 0.4,
                        name="bn"), stroke=OUTLINE)
    # soft polka dots on the right, faint enough for the line of text over them
    for i, (x, y, r) in enumerate(((150, 12, 4), (190, 38, 3), (232, 10, 3.5), (276, 36, 4),
                                   (318, 14, 3), (344, 38, 2.5), (120, 40, 2.5))):
        sp.circle(x, y, r, fill="#ffffff", opacity=0.55)
    sp.path(rrect_d(8, 5, 344, 8, 4), fill="#ffffff", opacity=0.45)
    # the hamster's face peeking in from the left, with gems at its side
    sp.circle(30, 25, 21, fill=sp.rad([(0, "#ffffff", 0.9), (1, "#fff2c8", 0)], name="halo"))
    H.front_face(sp, 30, 29, 0.38)
    gem(sp, 64, 20, 0.85, PGEMS[4], 2.2)
    gem(sp, 82, 30, 0.7, PGEMS[3], 2.2)
    gem(sp, 97, 18, 0.6, PGEMS[2], 2.2)
    sp.path(sparkle_d(108, 33, 5, 0.22), fill="#ffffff", stroke="#f2b94a", sw=1.2)
    sp.path(sparkle_d(56, 38, 3.5, 0.22), fill="#ffffff", stroke="#f2b94a", sw=1)
    return sp


def menu_bar():
    sp = Sprite(360, 70)
    # a cream shelf with a scalloped pink trim along its top edge
    body = sp.lin([(0, "#fff6e6"), (0.5, "#fbe9cf"), (1, "#f1d5ae")], 0, 0, 0, 1, name="bar")
    sp.rect(-2, 10, 364, 62, fill=body)
    trim = sp.lin([(0, PAL["pink"][0]), (1, PAL["pink"][1])], 0, 0, 0, 1, name="trim")
    n = 15
    w = 360 / n
    d = "M-2,14 L-2,3 L362,3 L362,14"
    for i in range(n, 0, -1):
        x1 = (i - 1) * w
        d += " Q%s,%s %s,%s" % (f(x1 + w / 2), f(22), f(x1), f(14))
    sp.path(d + " Z", fill=trim, stroke=OUTLINE, sw=2.5)
    sp.rect(-2, 4.5, 364, 3, fill="#ffffff", opacity=0.55)
    sp.line(-2, 1.5, 362, 1.5, stroke=OUTLINE, sw=3)
    # a thin darker line where the shelf meets the screen's bottom
    sp.rect(-2, 64, 364, 8, fill="#e9c89b", opacity=0.6)
    return sp


def menu_button():
    sp = Sprite(86, 62)
    sp.path(rrect_d(1.5, 1.5, 83, 59, 14), fill="#e8c79a")
    sp.path(rrect_d(3, 3, 80, 52, 12.5),
            fill=sp.lin([(0, "#ffffff"), (0.6, "#fff6e8"), (1, "#fbe8cd")], 0, 0, 0, 1, name="mb"))
    sp.path(rrect_d(9, 6, 68, 9, 4.5), fill="#ffffff", opacity=0.7)
    sp.path(rrect_d(1.5, 1.5, 83, 59, 14), stroke=OUTLINE)
    return sp


# ---------------------------------------------------------------- menu icons (36 x 36)

def icon_mine():
    sp = Sprite(36, 36)
    # drawn upright, then leaned: handle down the middle, a curved two-pointed iron head on top
    sp.group("translate(18 18) rotate(40) scale(0.95) translate(-18 -18)")
    sp.line(18, 33, 18, 9, stroke=OUTLINE, sw=8.5)
    sp.line(18, 33, 18, 9, stroke=PAL["wood"][1], sw=3.5)
    sp.line(17, 31, 17, 13, stroke="#fff3dc", sw=1.2, opacity=0.8)
    head = "M2.5,19 Q5,2.5 18,1.5 Q31,2.5 33.5,19 Q33.5,21.5 31.5,20.5 Q27,13.5 18,14 Q9,13.5 4.5,20.5 Q2.5,21.5 2.5,19 Z"
    sp.path(head, fill=sp.shade("blue", "iron"), stroke=OUTLINE, sw=3)
    sp.path("M6,12 Q9,6 16,5.2 Q11,7.5 7,12.6 Z", fill="#ffffff", opacity=0.85)
    sp.path(rrect_d(14.5, 4, 7, 11, 2.5), fill=PAL["darkwood"][1], stroke=OUTLINE, sw=2)
    sp.end()
    return sp


def icon_level():
    sp = Sprite(36, 36)
    arrow = [(18, 3), (32, 17), (24, 17), (24, 32), (12, 32), (12, 17), (4, 17)]
    sp.path(rounded_poly_d(arrow, 2.5), fill=sp.shade("green", "arrow"), stroke=OUTLINE, sw=3)
    sp.path("M18,7.5 L10.5,15 L14.5,15 L14.5,29", stroke="#ffffff", sw=2, opacity=0.7)
    sp.path(soft_star_d(28.5, 7.5, 6.5, 3, 5, -90, 0.3), fill=PAL["yellow"][1], stroke=OUTLINE,
            sw=2)
    return sp


def icon_exchange():
    sp = Sprite(36, 36)
    c = (16, 17)
    sp.path(ring_d(c[0], c[1], 13.5, 9.5), fill=sp.shade("wood", "rim"), stroke=OUTLINE, sw=3)
    sp.circle(c[0], c[1], 9.5, fill="#fff6e6")
    for a in (-90, 30, 150):
        p = polar(c[0], c[1], 9, a)
        sp.line(c[0], c[1], p[0], p[1], stroke=OUTLINE, sw=4.5)
        sp.line(c[0], c[1], p[0], p[1], stroke=PAL["wood"][1], sw=1.8)
    sp.circle(c[0], c[1], 3, fill=PAL["pink"][1], stroke=OUTLINE, sw=2)
    # a sunflower seed, the seeds the exchange pays out
    sp.group("translate(27.5 25.5) rotate(35)")
    seed = "M0,-9 C4,-6 6,-1 5.6,3 C5.2,7 2.5,8.6 0,8.6 C-2.5,8.6 -5.2,7 -5.6,3 C-6,-1 -4,-6 0,-9 Z"
    sp.path(seed, fill="#fffdf7", stroke=OUTLINE, sw=3)
    for x in (-2.4, 0, 2.4):
        sp.line(x * 0.8, -5.5 + abs(x), x, 6.5, stroke="#7d6a5a", sw=1.3, opacity=0.6)
    sp.end()
    return sp


def icon_myroom():
    sp = Sprite(36, 36)
    sp.path(rrect_d(7, 15, 22, 18, 3), fill=sp.shade("cream", "wall"), stroke=OUTLINE, sw=3)
    roof = [(2.5, 17.5), (18, 3.5), (33.5, 17.5)]
    sp.path(rounded_poly_d(roof, 2.5), fill=sp.shade("pink", "roof"), stroke=OUTLINE, sw=3)
    sp.path("M8,15 L18,6.5 L21,9", stroke="#ffffff", sw=1.8, opacity=0.7)
    sp.path(rrect_d(14.5, 22.5, 7, 10.5, 3), fill=PAL["darkwood"][1], stroke=OUTLINE, sw=2)
    sp.path("M25,20.5 C23.5,19 21.8,20.2 22.6,22 L25,24.6 L27.4,22 C28.2,20.2 26.5,19 25,20.5 Z",
            fill=PAL["pink"][1], stroke=OUTLINE, sw=1.2)
    return sp


def icon_shop():
    sp = Sprite(36, 36)
    sp.path("M12,14 Q12,5 18,5 Q24,5 24,14", stroke=OUTLINE, sw=5.5)
    sp.path("M12,14 Q12,5 18,5 Q24,5 24,14", stroke=PAL["yellow"][1], sw=2)
    bag = [(6, 12), (30, 12), (32, 33), (4, 33)]
    sp.path(rounded_poly_d(bag, 3), fill=sp.shade("pink", "bag"), stroke=OUTLINE, sw=3)
    sp.path(rrect_d(8.5, 14.5, 19, 2.8, 1.4), fill="#ffffff", opacity=0.6)
    sp.path(soft_star_d(18, 23.5, 6.5, 3, 5, -90, 0.3), fill=PAL["yellow"][0], stroke=OUTLINE,
            sw=1.6)
    for x in (12, 24):
        sp.circle(x, 14, 1.6, fill=OUTLINE)
    return sp


def icon_select():
    sp = Sprite(36, 36)
    # a little sofa: back, seat, two round arms and short feet
    for x in (9, 27):
        sp.line(x, 29, x, 32.5, stroke=OUTLINE, sw=3.5)
    sp.path(rrect_d(7, 7, 22, 16, 6), fill=sp.shade("blue", "back"), stroke=OUTLINE, sw=3)
    sp.path(rrect_d(6, 19, 24, 11, 4), fill=sp.shade("blue", "seat"), stroke=OUTLINE, sw=3)
    for x in (6, 30):
        sp.circle(x, 20.5, 4.8, fill=sp.shade("blue", "arm"), stroke=OUTLINE, sw=3)
    sp.path(rrect_d(10, 9.5, 14, 3, 1.5), fill="#ffffff", opacity=0.65)
    sp.line(18, 10, 18, 19, stroke=OUTLINE, sw=1.4, opacity=0.45)
    sp.path("M18,25.8 C16.6,24.3 14.6,25.3 15.4,27.1 L18,29.6 L20.6,27.1 C21.4,25.3 19.4,24.3 "
            "18,25.8 Z", fill=PAL["pink"][1], opacity=0.0)
    return sp


def icon_privacy():
    sp = Sprite(36, 36)
    shield = "M18,3 Q24,7 31,7 Q32,21 18,33 Q4,21 5,7 Q12,7 18,3 Z"
    sp.path(shield, fill=sp.shade("mint", "shield"), stroke=OUTLINE, sw=3)
    sp.path("M18,6.5 Q13,9.5 8,9.8 Q8.3,15 10,19", stroke="#ffffff", sw=1.8, opacity=0.75)
    # the page inside, its lines standing for the policy text
    page = [(12.5, 10.5), (21, 10.5), (24, 13.5), (24, 25), (12.5, 25)]
    sp.path(rounded_poly_d(page, 1.2), fill="#ffffff", stroke=OUTLINE, sw=2)
    sp.path("M21,10.5 L21,13.5 L24,13.5", stroke=OUTLINE, sw=1.5)
    for y in (15.5, 18.5, 21.5):
        sp.line(15, y, 21.5 if y > 16 else 19, y, stroke=OUTLINE, sw=1.4, opacity=0.6)
    return sp


# ---------------------------------------------------------------- buttons

def wide_button(w, h, hue, r=13):
    sp = Sprite(w, h)
    lt, base, dk = PAL[hue]
    lip = max(5.0, h * 0.1)
    sp.path(rrect_d(1.5, 1.5, w - 3, h - 3, r), fill=dk)
    face = sp.lin([(0, lt), (0.55, base), (1, mix_hex(base, dk, 0.35))], 0, 0, 0, 1, name="face")
    sp.path(rrect_d(3, 3, w - 6, h - 6 - lip, r - 1.5), fill=face)
    sp.path(rrect_d(10, 6, w - 20, (h - lip) * 0.26, (h - lip) * 0.13), fill="#ffffff",
            opacity=0.5)
    sp.path(rrect_d(1.5, 1.5, w - 3, h - 3, r), stroke=OUTLINE)
    return sp


def panel_body(sp, w, h, r=22, trim="peach"):
    sp.path(rrect_d(1.5, 1.5, w - 3, h - 3, r),
            fill=sp.lin([(0, "#fffdf7"), (0.5, "#fff6e6"), (1, "#fcebd2")], 0, 0, 0.3, 1,
                        name="pn"), stroke=OUTLINE)
    sp.path(rrect_d(9, 9, w - 18, h - 18, r - 7), stroke=PAL[trim][1], sw=2.5, opacity=0.9)
    sp.path(rrect_d(16, 5.5, w - 32, 6, 3), fill="#ffffff", opacity=0.8)


def panel(w, h, r=22, trim="peach"):
    sp = Sprite(w, h)
    panel_body(sp, w, h, r, trim)
    return sp


def stretched_panel(w, h, base_w=300, base_h=220, r=22, trim="peach"):
    """The panel's art stretched to w x h (its borders thinner along the long sides), drawn at
    that size: a picture shown at its own size is copied where it is opaque, not blended. The
    borders are rings filled rather than lines drawn, so that they stretch with the panel (the
    loader draws a line as wide however a group scales it)."""
    def ring(inset, width, radius):
        half = width / 2
        outer = rrect_d(inset - half, inset - half, base_w - 2 * (inset - half),
                        base_h - 2 * (inset - half), radius + half)
        inner = rrect_d(inset + half, inset + half, base_w - 2 * (inset + half),
                        base_h - 2 * (inset + half), radius - half)
        return outer + " " + inner

    sp = Sprite(w, h)
    sp.group(transform="scale(%.6g %.6g)" % (w / base_w, h / base_h))
    sp.path(rrect_d(1.5, 1.5, base_w - 3, base_h - 3, r),
            fill=sp.lin([(0, "#fffdf7"), (0.5, "#fff6e6"), (1, "#fcebd2")], 0, 0, 0.3, 1,
                        name="pn"))
    sp.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring(1.5, 3, r), OUTLINE))
    sp.add('<path d="%s" fill="%s" fill-rule="evenodd" opacity="0.9"/>'
           % (ring(9, 2.5, r - 7), PAL[trim][1]))
    sp.path(rrect_d(16, 5.5, base_w - 32, 6, 3), fill="#ffffff", opacity=0.8)
    sp.end()
    return sp


def message_box():
    sp = Sprite(320, 50)
    d = ("M%s,1.5 H%s Q318.5,1.5 318.5,%s V%s Q318.5,41 %s,41 H60 L44,48.5 L46,41 H%s "
         "Q1.5,41 1.5,%s V%s Q1.5,1.5 %s,1.5 Z") % (f(20), f(300), f(20), f(22.5), f(300), f(20),
                                                    f(22.5), f(20), f(20))
    sp.path(d, fill=sp.lin([(0, "#ffffff"), (1, "#fff3e2")], 0, 0, 0, 1, name="mb"),
            stroke=OUTLINE)
    sp.path(rrect_d(14, 5.5, 292, 6, 3), fill=PAL["pink"][0], opacity=0.9)
    return sp


def result_window():
    sp = Sprite(320, 260)
    # the window body below the ribbon
    sp.path(rrect_d(14, 26, 292, 232, 22),
            fill=sp.lin([(0, "#fffdf7"), (0.5, "#fff6e6"), (1, "#fcebd2")], 0, 0, 0.3, 1,
                        name="pn"), stroke=OUTLINE)
    sp.path(rrect_d(22, 62, 276, 188, 15), stroke=PAL["peach"][1], sw=2.5)
    # ribbon tails folded behind the band
    pl, pb, pd = PAL["pink"]
    for side in (-1, 1):
        x0 = 160 + side * 128
        xe = 160 + side * 158
        tail = [(x0, 14), (xe, 14), (xe - side * 12, 29), (xe, 44), (x0, 44)]
        sp.path(rounded_poly_d(tail, 2), fill=pd, stroke=OUTLINE)
        fold = [(x0, 44), (x0 - side * 0, 52), (x0 - side * 14, 44)]
        sp.polygon([(160 + side * 124, 44), (160 + side * 124, 52), (160 + side * 138, 44)],
                   fill="#b85c82", stroke=OUTLINE, sw=2.5)
    band = "M%s,8 Q160,0 %s,8 L%s,44 Q160,36 %s,44 Z" % (f(36), f(284), f(284), f(36))
    sp.path(band, fill=sp.lin([(0, pl), (0.5, pb), (1, pd)], 0, 0, 0, 1, name="band"),
            stroke=OUTLINE)
    sp.path("M46,13 Q160,6 274,13", stroke="#ffffff", sw=3, opacity=0.7)
    for x in (56, 264):
        sp.path(soft_star_d(x, 26, 7, 3.2, 5, -90, 0.3), fill=PAL["yellow"][1], stroke=OUTLINE,
                sw=1.8)
    return sp


# ---------------------------------------------------------------- markers

def marker_hand():
    """A cartoon hand pointing down at what to tap."""
    sp = Sprite(48, 48)
    skin = sp.lin([(0, "#ffffff"), (0.6, "#fff7ec"), (1, "#f7e0ca")], 0.1, 0, 0.8, 1, name="hand")
    # drawn with the finger on the middle line, so the tip is at the bottom middle
    sp.group("translate(5 0)")
    # the cuff
    sp.path(rrect_d(12, 1.5, 26, 9, 4), fill=sp.shade("pink", "cuff"), stroke=OUTLINE, sw=3)
    # the index finger, pointing straight down
    sp.path(rrect_d(11.5, 18, 11, 28.5, 5.5), fill=skin, stroke=OUTLINE, sw=3)
    sp.path(rrect_d(14, 34, 3, 8, 1.5), fill="#ffffff", opacity=0.95)
    # the back of the hand and the three curled fingers
    back = [(11, 9), (37, 9), (40, 16), (39, 23), (11, 23), (9, 16)]
    sp.path(smooth_closed(back, 0.6), fill=skin, stroke=OUTLINE, sw=3)
    for i, x in enumerate((26.5, 31.5, 36.5)):
        y = 27 - i * 0.8
        sp.path(rrect_d(x - 4.2, y - 8.5, 8.4, 12.5, 4.2), fill=skin, stroke=OUTLINE, sw=2.4)
    sp.path("M12,12.5 Q22,10.5 34,12.5", stroke="#ffffff", sw=2, opacity=0.9)
    # the thumb tucked across the finger's root
    sp.path(smooth_closed([(10, 18), (18, 16), (24, 19.5), (22, 24), (14, 24), (9.5, 22)], 0.9),
            fill=skin, stroke=OUTLINE, sw=2.4)
    sp.end()
    return sp


def marker_arrow():
    sp = Sprite(40, 48)
    pts = [(13, 3), (27, 3), (27, 22), (37.5, 22), (20, 45.5), (2.5, 22), (13, 22)]
    sp.path(rounded_poly_d(pts, 3.5), fill=sp.lin([(0, PAL["yellow"][0]), (0.45, PAL["yellow"][1]),
                                                   (1, PAL["peach"][2])], 0.2, 0, 0.6, 1,
                                                  name="ar"),
            stroke=OUTLINE)
    sp.path("M17,7 L17,24 L10,24", stroke="#ffffff", sw=2.5, opacity=0.75)
    return sp


# ---------------------------------------------------------------- slider

def slider_back():
    sp = Sprite(240, 20)
    sp.path(rrect_d(1.5, 1.5, 237, 17, 8.5), fill="#e9d5b8")
    sp.path(rrect_d(3, 6, 234, 11, 5.5), fill="#f7ead6")
    sp.path(rrect_d(1.5, 1.5, 237, 17, 8.5), stroke=OUTLINE)
    return sp


def slider_fill():
    sp = Sprite(240, 20)
    lt, base, dk = PAL["pink"]
    sp.path(rrect_d(1.5, 1.5, 237, 17, 8.5), fill=sp.lin([(0, lt), (0.5, base), (1, dk)],
                                                         0, 0, 0, 1, name="fill"),
            stroke=OUTLINE)
    sp.path(rrect_d(8, 4.5, 224, 4, 2), fill="#ffffff", opacity=0.6)
    return sp


def slider_handle():
    sp = Sprite(28, 28)
    sp.circle(14, 15, 12.5, fill="#e2c49a")
    sp.circle(14, 13.5, 11.5, fill=sp.rad([(0, "#ffffff"), (0.7, "#fff6e6"), (1, "#f6e0c2")],
                                          0.4, 0.35, 0.7, name="knob"))
    sp.circle(14, 14, 12.5, stroke=OUTLINE)
    sp.circle(14, 13.5, 4.2, fill=PAL["pink"][1], stroke=OUTLINE, sw=1.8)
    sp.path("M6.5,10 Q9,5.5 14,5", stroke="#ffffff", sw=2.2, opacity=0.9)
    return sp


# ---------------------------------------------------------------- tiles

def tile():
    sp = Sprite(100, 120)
    sp.path(rrect_d(1.5, 1.5, 97, 117, 14), fill="#ecd2ad")
    sp.path(rrect_d(3, 3, 94, 110, 12.5),
            fill=sp.lin([(0, "#fffdf7"), (1, "#fcefdc")], 0, 0, 0, 1, name="card"))
    # the picture well and the label strip
    sp.path(rrect_d(10, 9, 80, 74, 10), fill="#ffffff", stroke=PAL["peach"][1], sw=2)
    sp.path(rrect_d(8, 89, 84, 20, 10), fill=PAL["peach"][0], stroke=PAL["peach"][1], sw=1.5)
    sp.path(rrect_d(1.5, 1.5, 97, 117, 14), stroke=OUTLINE)
    return sp


def tile_frame():
    sp = Sprite(64, 64)
    sp.path(rrect_d(1.5, 1.5, 61, 61, 12), fill=sp.shade("wood", "frame"), stroke=OUTLINE)
    sp.path(rrect_d(8, 8, 48, 48, 7), fill="#fffdf7", stroke=OUTLINE, sw=2)
    sp.path("M6,20 Q6,6 20,6 L44,6", stroke="#ffffff", sw=2.2, opacity=0.7)
    return sp


# ---------------------------------------------------------------- round tool buttons

def round_base(sp, hue, cx=32, cy=32, r=29.5):
    lt, base, dk = PAL[hue]
    sp.circle(cx, cy + 1.5, r - 1.5, fill=dk)
    sp.circle(cx, cy - 1.5, r - 3, fill=sp.lin([(0, lt), (0.55, base), (1, mix_hex(base, dk, 0.4))],
                                               0.2, 0, 0.5, 1, name="rface"))
    sp.path("M%s,%s A%s,%s 0 0 1 %s,%s" % tuple(f(v) for v in (
        *polar(cx, cy - 1.5, r - 8, 200), r - 8, r - 8, *polar(cx, cy - 1.5, r - 8, 290))),
        stroke="#ffffff", sw=3.5, opacity=0.65)
    sp.circle(cx, cy, r, stroke=OUTLINE)


def eraser_icon(sp, cx, cy, s=1.0, faded=False):
    sp.group("translate(%s %s) rotate(-35) scale(%s)" % (f(cx), f(cy), f(s)),
             opacity=0.55 if faded else None)
    sp.path(rrect_d(-15, -8, 30, 16, 4), fill="#ffffff", stroke=OUTLINE, sw=3)
    sp.path(rrect_d(-15, -8, 13, 16, 4), fill=PAL["pink"][1])
    sp.path(rrect_d(-15, -8, 30, 16, 4), stroke=OUTLINE, sw=3)
    sp.line(-2, -8, -2, 8, stroke=OUTLINE, sw=2)
    sp.line(-12, -4.5, 11, -4.5, stroke="#ffffff", sw=2, opacity=0.8)
    sp.end()


def eraser_button():
    sp = Sprite(64, 64)
    round_base(sp, "blue")
    eraser_icon(sp, 32, 30)
    for x, y in ((18, 45), (24, 48)):
        sp.circle(x, y, 1.8, fill="#ffffff", opacity=0.9)
    return sp


def eraser_cancel_button():
    sp = Sprite(64, 64)
    round_base(sp, "pink")
    eraser_icon(sp, 29, 27, 0.9, faded=True)
    # the cancel mark in a badge at the lower right
    sp.circle(43, 43, 13, fill=sp.shade("red", "badge"), stroke=OUTLINE, sw=3)
    for a in (45, 135):
        p, q = polar(43, 43, 6, a), polar(43, 43, 6, a + 180)
        sp.line(p[0], p[1], q[0], q[1], stroke=OUTLINE, sw=6)
        sp.line(p[0], p[1], q[0], q[1], stroke="#ffffff", sw=3)
    return sp


def _stroke_icon(sp, d, w=7):
    """A white stroke-drawn symbol with its dark outline."""
    sp.path(d, stroke=OUTLINE, sw=w + 5)
    sp.path(d, stroke="#ffffff", sw=w)


def button_turn():
    sp = Sprite(64, 64)
    round_base(sp, "green")
    c = (32, 30.5)
    r = 13
    for start in (200, 20):
        p0 = polar(c[0], c[1], r, start)
        p1 = polar(c[0], c[1], r, start + 120)
        _stroke_icon(sp, "M%s,%s A%s,%s 0 0 1 %s,%s" % tuple(f(v) for v in (*p0, r, r, *p1)), 4.5)
    for start in (200, 20):
        tip = polar(c[0], c[1], r, start + 150)
        a = math.radians(start + 150)
        # arrow head pointing along the turning direction
        t = (-math.sin(a), math.cos(a))
        n = (math.cos(a), math.sin(a))
        back = (tip[0] - t[0] * 8, tip[1] - t[1] * 8)
        tri = [(tip[0] + t[0] * 1.5, tip[1] + t[1] * 1.5), (back[0] + n[0] * 6.5, back[1] + n[1] * 6.5),
               (back[0] - n[0] * 6.5, back[1] - n[1] * 6.5)]
        sp.path(rounded_poly_d(tri, 1.5), fill="#ffffff", stroke=OUTLINE, sw=2.5)
    return sp


def button_done():
    sp = Sprite(64, 64)
    round_base(sp, "green")
    _stroke_icon(sp, "M19,31 L28,40 L45,21", 6.5)
    return sp


def button_cancel():
    sp = Sprite(64, 64)
    round_base(sp, "red")
    _stroke_icon(sp, "M22,20 L42,40 M42,20 L22,40", 6.5)
    return sp


def button_back():
    sp = Sprite(64, 48)
    lt, base, dk = PAL["blue"]
    sp.path(rrect_d(1.5, 1.5, 61, 45, 16), fill=dk)
    sp.path(rrect_d(3, 3, 58, 38.5, 14.5), fill=sp.lin([(0, lt), (0.55, base),
                                                        (1, mix_hex(base, dk, 0.4))], 0, 0, 0, 1,
                                                       name="bface"))
    sp.path(rrect_d(10, 6, 44, 6, 3), fill="#ffffff", opacity=0.55)
    sp.path(rrect_d(1.5, 1.5, 61, 45, 16), stroke=OUTLINE)
    arrow = [(14, 22), (28, 10), (28, 17), (48, 17), (48, 27), (28, 27), (28, 34)]
    sp.path(rounded_poly_d(arrow, 2.2), fill="#ffffff", stroke=OUTLINE, sw=3)
    return sp


def main():
    root = resources_root()
    sprites = {
        "Banner_House": banner_house(),
        "MenuBar": menu_bar(),
        "MenuButton": menu_button(),
        "Icon_Mine": icon_mine(),
        "Icon_Level": icon_level(),
        "Icon_Exchange": icon_exchange(),
        "Icon_MyRoom": icon_myroom(),
        "Icon_Shop": icon_shop(),
        "Icon_Select": icon_select(),
        "Icon_Privacy": icon_privacy(),
        "Button_Pink": wide_button(200, 60, "pink"),
        "Button_Green": wide_button(200, 60, "green"),
        "Button_Blue": wide_button(200, 60, "blue"),
        "Button_Grey": wide_button(200, 60, "grey"),
        "Button_Small_Pink": wide_button(120, 50, "pink", 12),
        "Button_Small_Green": wide_button(120, 50, "green", 12),
        "Panel": panel(300, 220),
        "PanelWide": panel(320, 300),
        "StockCard": stretched_panel(352, 100),
        "MessageBox": message_box(),
        "ResultWindow": result_window(),
        "Marker_Hand": marker_hand(),
        "Marker_Arrow": marker_arrow(),
        "Slider_Back": slider_back(),
        "Slider_Fill": slider_fill(),
        "Slider_Handle": slider_handle(),
        "Tile": tile(),
        "Tile_Frame": tile_frame(),
        "FurnitureEraserButton01": eraser_button(),
        "FurnitureEraserCancelButton01": eraser_cancel_button(),
        "Button_Turn": button_turn(),
        "Button_Done": button_done(),
        "Button_Cancel": button_cancel(),
        "Button_Back": button_back(),
    }
    for name, sp in sprites.items():
        sp.save(root, OUT + name)
    print("wrote %d UI sprites" % len(sprites))


if __name__ == "__main__":
    main()
