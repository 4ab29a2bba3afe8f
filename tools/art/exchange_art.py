#!/usr/bin/env python3
"""Sprites of the exchange screen: the processing plant, the wheel and what rides it.

Run from anywhere: python3 tools/art/exchange_art.py
Writes resources/Sprites/Exchange/*.svg.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pastel_svg import (OUTLINE, PAL, Sprite, f, smooth_closed, smooth_open, rrect_d,
                        ring_d, soft_star_d, sparkle_d, star_points, polar, resources_root)
import hamster_parts as H

OUT = "Sprites/Exchange/"


# ---------------------------------------------------------------- the wheel

def wheel(turning=False):
    """The wheel at rest; turning: the same wheel round and opaque, its corners in the outline's
    colour (never shown: only its circle is drawn, turned, as a copy of its own area)."""
    sp = Sprite(400, 400, round=turning)
    c = 200.0
    wl, wb, wd = PAL["wood"]
    if turning:
        sp.rect(0, 0, 400, 400, fill=OUTLINE)
    # the back plate: soft pastel sectors between the spokes, so the turning reads at a glance
    sectors = ["#fff6e6", "#fdeedd", "#fff6e6", "#fdeedd", "#fff6e6", "#fde6ea"]
    for i in range(6):
        a0 = -90 + i * 60 + 15
        p0 = polar(c, c, 186, a0)
        p1 = polar(c, c, 186, a0 + 60)
        sp.path("M%s,%s L%s,%s A186,186 0 0 1 %s,%s Z" % tuple(f(v) for v in (
            c, c, *p0, *p1)), fill=sectors[i])
    # shading toward the rim and a soft light at the top left
    sp.circle(c, c, 186, fill=sp.rad([(0, "#ffffff", 0.0), (0.75, "#f3d9b0", 0.0),
                                      (1, "#e9c48f", 0.55)], name="vign"))
    sp.circle(c - 50, c - 55, 110, fill=sp.rad([(0, "#ffffff", 0.45), (1, "#ffffff", 0)],
                                               name="light"))
    # faint rings pressed into the back plate
    for r, op in ((150, 0.22), (112, 0.16)):
        sp.circle(c, c, r, stroke="#d9b98c", sw=2.5, opacity=op)
    # spokes: six wooden bars, one painted pink so the turning is easy to follow
    for i in range(6):
        ang = -90 + i * 60 + 15
        fill = sp.lin([(0, wl), (1, wb)], 0, 0, 1, 0, name="spoke") if i else \
            sp.lin([(0, PAL["pink"][0]), (1, PAL["pink"][1])], 0, 0, 1, 0, name="spokep")
        sp.group("rotate(%s %s %s)" % (f(ang + 90), f(c), f(c)))
        sp.path(rrect_d(c - 8, c - 184, 16, 170, 8), fill=fill, stroke=OUTLINE)
        sp.line(c - 3, c - 172, c - 3, c - 40, stroke="#ffffff", sw=3, opacity=0.55)
        sp.end()
    # the rim: the outer edge band 200..194 and the running tread 194..182 seen from the front
    rim = sp.lin([(0, "#f6d7a5"), (0.5, wb), (1, wd)], 0.1, 0, 0.7, 1, name="rim")
    sp.path(ring_d(c, c, 198.5, 181), fill=rim)
    tread = sp.lin([(0, "#fff3da"), (1, "#f0cf9b")], 0.1, 0, 0.7, 1, name="tread")
    sp.path(ring_d(c, c, 194, 182), fill=tread)
    # rungs: the ends of the running bars, small rounded studs round the tread
    for i in range(40):
        ang = i * 9
        x, y = polar(c, c, 188, ang)
        sp.group("rotate(%s %s %s)" % (f(ang + 90), f(x), f(y)))
        sp.rect(x - 2.5, y - 4, 5, 8, rx=2.5, fill="#e2b679", opacity=0.85)
        sp.end()
    # painted marks on the tread: a heart, a star and a blue band, unevenly spaced
    hx, hy = polar(c, c, 188, -62)
    sp.group("rotate(%s %s %s)" % (f(-62 + 90), f(hx), f(hy)))
    sp.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(f(v) for v in (
        hx, hy + 6.5, hx - 10, hy - 0.5, hx - 5, hy - 9, hx, hy - 4,
        hx + 5, hy - 9, hx + 10, hy - 0.5, hx, hy + 6.5)), fill=PAL["pink"][1],
        stroke=OUTLINE, sw=2)
    sp.end()
    sx, sy = polar(c, c, 188, 72)
    sp.path(soft_star_d(sx, sy, 9, 4.2, 5, 72 + 90 - 90, 0.3), fill=PAL["yellow"][1],
            stroke=OUTLINE, sw=2)
    a0, a1 = 150, 176
    p, q = polar(c, c, 188, a0), polar(c, c, 188, a1)
    sp.path("M%s,%s A188,188 0 0 1 %s,%s" % tuple(f(v) for v in (*p, *q)),
            stroke=OUTLINE, sw=11)
    sp.path("M%s,%s A188,188 0 0 1 %s,%s" % tuple(f(v) for v in (*p, *q)),
            stroke=PAL["blue"][1], sw=6)
    for a0 in (228, 240, 252):
        x, y = polar(c, c, 188, a0)
        sp.circle(x, y, 3.6, fill=PAL["mint"][1], stroke=OUTLINE, sw=1.5)
    # outlines of the rim and the tread
    sp.circle(c, c, 198.5, stroke=OUTLINE)
    sp.circle(c, c, 181, stroke=OUTLINE)
    sp.circle(c, c, 194, stroke=OUTLINE, sw=1.5, opacity=0.4)
    # light on the upper-left of the rim
    sp.path("M%s,%s A%s,%s 0 0 1 %s,%s" % tuple(f(v) for v in (
        *polar(c, c, 196.2, 190), 196.2, 196.2, *polar(c, c, 196.2, 260))),
        stroke="#fff6e0", sw=2, opacity=0.9)
    # the hub: a round cap with a bolt and a pink flower-like washer
    sp.path(soft_star_d(c, c, 38, 30, 8, -90, 0.5), fill=sp.shade("pink", "washer"),
            stroke=OUTLINE)
    hub = sp.rad([(0, "#fffaf0"), (0.6, wl), (1, wb)], 0.38, 0.35, 0.7, name="hub")
    sp.circle(c, c, 25, fill=hub, stroke=OUTLINE)
    sp.circle(c, c, 9, fill=sp.shade("grey", "bolt"), stroke=OUTLINE, sw=2.5)
    sp.circle(c - 2.5, c - 2.5, 2.2, fill="#ffffff", opacity=0.9)
    sp.path("M%s,%s A20,20 0 0 1 %s,%s" % tuple(f(v) for v in (
        *polar(c, c, 20, 195), *polar(c, c, 20, 255))), stroke="#ffffff", sw=3, opacity=0.7)
    return sp


def wheel_edge():
    """The wheel's outline alone, drawn upright over the turning wheel for a smooth edge."""
    sp = Sprite(400, 400)
    sp.circle(200, 200, 198.5, stroke=OUTLINE)
    return sp


def wheel_stand():
    sp = Sprite(300, 160)
    wl, wb, wd = PAL["darkwood"]
    leg = sp.lin([(0, PAL["wood"][0]), (0.5, PAL["wood"][1]), (1, PAL["wood"][2])], 0, 0, 1, 0.3,
                 name="leg")
    # two legs leaning in toward the axle; their tops disappear behind the wheel
    for side in (-1, 1):
        x0, x1 = 150 + side * 118, 150 + side * 44
        d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(f(v) for v in (
            x0 - 13, 128, x1 - 10, -4, x1 + 10, -4, x0 + 13, 128))
        sp.path(d, fill=leg, stroke=OUTLINE)
        sp.line(x0 - side * 5 - 4, 120, x1 - side * 2 - 4, 4, stroke="#fff6e0", sw=3, opacity=0.6)
        # a wooden peg where the cross bar meets the leg
    # cross bar
    sp.path(rrect_d(58, 74, 184, 16, 8), fill=sp.lin([(0, PAL["wood"][0]), (1, PAL["wood"][2])],
                                                     0, 0, 0, 1, name="bar"), stroke=OUTLINE)
    for x in (72, 228):
        sp.circle(x, 82, 4.5, fill=PAL["pink"][1], stroke=OUTLINE, sw=2)
    # the base: a chunky rounded plank with mint trim and two round feet
    for x in (34, 266):
        sp.ellipse(x, 150, 22, 8, fill=sp.shade("darkwood", "foot"), stroke=OUTLINE)
    base = sp.lin([(0, PAL["mint"][0]), (0.5, PAL["mint"][1]), (1, PAL["mint"][2])], 0, 0, 0.2, 1,
                  name="base")
    sp.path(rrect_d(6, 116, 288, 32, 15), fill=base, stroke=OUTLINE)
    sp.path(rrect_d(16, 121, 268, 8, 4), fill="#ffffff", opacity=0.55)
    # little seed decorations painted on the plank
    for x, rot in ((60, -20), (110, 15), (190, -15), (240, 20)):
        sp.ellipse_rot(x, 137, 6, 4, rot, fill=PAL["cream"][0], stroke=OUTLINE, sw=1.5)
    sp.path(soft_star_d(150, 136, 8, 4, 5, -90, 0.3), fill=PAL["yellow"][1], stroke=OUTLINE, sw=1.5)
    return sp


# ---------------------------------------------------------------- riders

def gem_item():
    """The item gem, white and light grey so that the tint gives the gem's colour."""
    sp = Sprite(36, 36)
    cx = 18
    top, girdle, bot = 5.5, 13.5, 33.0
    tl, tr = 10.0, 26.0      # table corners
    gl, gr = 2.5, 33.5       # girdle ends
    ml, mr = 14.0, 22.0      # where the crown facets meet the girdle
    outline = [(tl, top), (tr, top), (gr, girdle), (cx, bot), (gl, girdle)]
    # facets, lit from the top left: white where the light falls, greys turning away from it
    sp.polygon([(tl, top), (tr, top), (mr, girdle), (ml, girdle)], fill="#ffffff")
    sp.polygon([(gl, girdle), (tl, top), (ml, girdle)], fill="#f7f7f7")
    sp.polygon([(tr, top), (gr, girdle), (mr, girdle)], fill="#d4d4d4")
    sp.polygon([(gl, girdle), (ml, girdle), (cx, bot)], fill="#ececec")
    sp.polygon([(ml, girdle), (mr, girdle), (cx, bot)], fill="#d0d0d0")
    sp.polygon([(mr, girdle), (gr, girdle), (cx, bot)], fill="#ababab")
    for p, q in (((ml, girdle), (tl, top)), ((mr, girdle), (tr, top)), ((ml, girdle), (cx, bot)),
                 ((mr, girdle), (cx, bot)), ((gl, girdle), (gr, girdle))):
        sp.line(p[0], p[1], q[0], q[1], stroke=OUTLINE, sw=1.2, opacity=0.45)
    sp.polygon(outline, stroke=OUTLINE, sw=3)
    # catch-lights
    sp.polygon([(7.5, 12), (11, 8), (13, 8), (10, 12)], fill="#ffffff")
    sp.polygon([(6, 16.5), (9.5, 16.5), (14, 25), (12.5, 25)], fill="#ffffff", opacity=0.85)
    sp.path(sparkle_d(28.5, 6.0, 5, 0.2), fill="#ffffff", stroke=OUTLINE, sw=0.9,
            stroke_opacity=0.55)
    return sp


def rock_obstacle():
    """A grumpy chestnut burr: spiky, round, plainly something to hop over."""
    sp = Sprite(40, 40)
    cx, cy = 20, 20.5
    spikes = star_points(cx, cy, 18.5, 13.5, 14, -90)
    sp.path(smooth_closed(spikes, 0.35), fill=sp.shade("green", "burr"), stroke=OUTLINE, sw=3)
    # inner husk, lighter, and the brown nut peeking out at the top
    husk = [(cx + dx, cy + dy) for dx, dy in ((-10, 0), (-8, -8), (0, -11.5), (8, -8), (10, 0),
                                              (7, 8.5), (0, 11), (-7, 8.5))]
    sp.path(smooth_closed(husk, 1.0),
            fill=sp.lin([(0, "#f0fad8"), (1, "#bfe3a0")], 0.2, 0, 0.6, 1, name="husk"))
    sp.path(smooth_closed([(cx - 4.5, cy - 11), (cx, cy - 16.5), (cx + 4.5, cy - 11),
                           (cx, cy - 9)], 0.9), fill=sp.shade("darkwood", "nut"), stroke=OUTLINE,
            sw=2)
    # grumpy face: brows pulled down to the middle, a little pout
    for side in (-1, 1):
        ex = cx + side * 5.0
        sp.line(ex - side * 2.2, cy - 2.4, ex + side * 3.0, cy - 5.0, stroke=OUTLINE, sw=2.2)
        sp.ellipse(ex, cy + 0.6, 2.0, 2.4, fill="#3b2410")
        sp.circle(ex + 0.7, cy - 0.2, 0.7, fill="#ffffff")
    sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (cx - 3.2, cy + 7, cx, cy + 4.2,
                                                           cx + 3.2, cy + 7)),
            stroke=OUTLINE, sw=2)
    sp.ellipse(cx - 7.8, cy + 4.6, 2.5, 1.5, fill="#ff9aa8", opacity=0.6)
    sp.ellipse(cx + 7.8, cy + 4.6, 2.5, 1.5, fill="#ff9aa8", opacity=0.6)
    # a sheen on the upper-left spikes
    sp.path(smooth_open([(cx - 13, cy - 2), (cx - 11, cy - 9), (cx - 5, cy - 13.5)], 1.0),
            stroke="#ffffff", sw=2, opacity=0.6)
    return sp


def sparkle():
    """The soft glow behind an item; the gem covers its middle, the twinkles show round it."""
    sp = Sprite(40, 40)
    glow = sp.rad([(0, "#fffbe6", 0.95), (0.55, "#fff3b0", 0.55), (1, "#fff3b0", 0)],
                  0.5, 0.5, 0.5, name="glow")
    sp.circle(20, 20, 20, fill=glow)
    for x, y, r in ((6, 7, 5.5), (34, 31, 4.5), (33, 6.5, 3.2), (6.5, 33, 3)):
        sp.path(sparkle_d(x, y, r, 0.22), fill="#ffffff", stroke="#f2c14e", sw=1,
                stroke_opacity=0.8)
    return sp


def crash():
    """A star-shaped puff where the hamster bumps into a burr."""
    sp = Sprite(60, 60)
    c = 30
    outer = soft_star_d(c, c, 28.5, 17, 8, -80, 0.38)
    sp.path(outer, fill=sp.rad([(0, "#fffbe8"), (0.6, PAL["yellow"][1]), (1, PAL["peach"][1])],
                               0.42, 0.42, 0.6, name="burst"), stroke=OUTLINE, sw=3)
    puff = [polar(c, c, 13 + (2.5 if i % 2 else 0), i * 36 - 90) for i in range(10)]
    sp.path(smooth_closed(puff, 1.0), fill="#ffffff", opacity=0.95)
    sp.path(sparkle_d(c - 2, c - 2, 7, 0.2), fill=PAL["pink"][1], stroke=OUTLINE, sw=1.4)
    for x, y, r in ((9, 13, 3.2), (50, 46, 3.6), (49, 11, 2.4), (12, 48, 2.2)):
        sp.circle(x, y, r, fill="#ffffff", stroke=OUTLINE, sw=1.4)
    return sp


def get_effect(k):
    """Pickup sparkle, frames 0..3: pop, bloom, spread, fade."""
    sp = Sprite(48, 48)
    c = 24
    yl, yb, yd = PAL["yellow"]
    if k == 0:
        sp.circle(c, c, 11, fill=sp.rad([(0, "#ffffff", 0.9), (1, "#fff6c4", 0)], name="g"))
        sp.path(sparkle_d(c, c, 10, 0.24), fill="#ffffff", stroke=yd, sw=1.5)
    elif k == 1:
        sp.circle(c, c, 18, fill=sp.rad([(0, "#ffffff", 0.9), (0.6, "#fff3b0", 0.5),
                                         (1, "#fff3b0", 0)], name="g"))
        sp.circle(c, c, 15, stroke=yb, sw=2.5, opacity=0.8)
        sp.path(sparkle_d(c, c, 17, 0.2), fill="#ffffff", stroke=yd, sw=1.5)
        sp.path(sparkle_d(c, c, 9, 0.28), fill=yl)
        for a in (45, 135, 225, 315):
            x, y = polar(c, c, 13, a)
            sp.circle(x, y, 2.2, fill=PAL["pink"][1])
    elif k == 2:
        sp.circle(c, c, 20.5, stroke=yb, sw=2, opacity=0.7)
        sp.circle(c, c, 16, fill=sp.rad([(0, "#ffffff", 0.6), (1, "#fff3b0", 0)], name="g"))
        sp.path(sparkle_d(c, c, 10, 0.24), fill="#ffffff", stroke=yd, sw=1.2)
        for i, a in enumerate(range(-90, 270, 60)):
            x, y = polar(c, c, 17.5, a + 30)
            col = (PAL["pink"][1], yb, PAL["mint"][1])[i % 3]
            sp.path(sparkle_d(x, y, 5, 0.25), fill=col, stroke=OUTLINE, sw=0.9)
    else:
        sp.circle(c, c, 22, stroke=yb, sw=1.5, opacity=0.4)
        for i, a in enumerate(range(-90, 270, 60)):
            x, y = polar(c, c, 21, a + 30)
            col = (PAL["pink"][1], yb, PAL["mint"][1])[i % 3]
            sp.path(sparkle_d(x, y, 3.2, 0.3), fill=col, opacity=0.55)
        sp.path(sparkle_d(c, c, 5, 0.3), fill="#ffffff", opacity=0.6)
    return sp


# ---------------------------------------------------------------- the processing plant

SOFT = 0.55   # outline opacity in the background, so it stays behind the play


def _sack(sp, x, y, w, h, hue="cream", tie="pink", seeds=True, lean=0.0):
    """A plump sack of sunflower seeds standing on the floor at (x, y) (bottom middle)."""
    sp.group("rotate(%s %s %s)" % (f(lean), f(x), f(y)))
    body = [(x - w * 0.5, y - h * 0.12), (x - w * 0.46, y - h * 0.55), (x - w * 0.3, y - h * 0.8),
            (x - w * 0.16, y - h * 0.86), (x, y - h * 0.83), (x + w * 0.16, y - h * 0.86),
            (x + w * 0.3, y - h * 0.8), (x + w * 0.46, y - h * 0.55), (x + w * 0.5, y - h * 0.12),
            (x + w * 0.3, y), (x - w * 0.3, y)]
    sp.path(smooth_closed(body, 1.0), fill=sp.shade(hue, "sack"), stroke=OUTLINE,
            stroke_opacity=SOFT)
    # the open neck with seeds heaped inside
    sp.ellipse(x, y - h * 0.84, w * 0.3, h * 0.09, fill="#7a5a3a", stroke=OUTLINE, sw=2,
               stroke_opacity=SOFT)
    if seeds:
        for dx, dy, r in ((-0.12, -0.88, 20), (0.0, -0.9, -10), (0.12, -0.87, 25),
                          (-0.05, -0.94, 60), (0.07, -0.95, -40)):
            sx, sy = x + w * dx, y + h * dy
            sp.ellipse_rot(sx, sy, 4.2, 2.6, r, fill="#f7f1e6", stroke="#6b5a4a", sw=1.2,
                           stroke_opacity=SOFT)
    sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (
        x - w * 0.3, y - h * 0.72, x, y - h * 0.64, x + w * 0.3, y - h * 0.72)),
        stroke=PAL[tie][2], sw=4, opacity=0.9)
    # a seed painted on the front of the sack
    sp.ellipse_rot(x, y - h * 0.36, w * 0.13, w * 0.2, -25, fill="#ffffff", stroke=OUTLINE, sw=2,
                   stroke_opacity=SOFT)
    sp.line(x - w * 0.03, y - h * 0.47, x + w * 0.03, y - h * 0.25, stroke="#9c8a78", sw=1.5)
    sp.path(smooth_open([(x - w * 0.38, y - h * 0.2), (x - w * 0.4, y - h * 0.45),
                         (x - w * 0.28, y - h * 0.66)], 1.0), stroke="#ffffff", sw=3, opacity=0.5)
    sp.end()


def _gem(sp, x, y, s, col, opacity=1.0, out_op=SOFT):
    """A small coloured gem for the background (not tinted: it carries its own colour)."""
    lt, base, dk = col
    sp.group("translate(%s %s) scale(%s)" % (f(x), f(y), f(s)), opacity=opacity if opacity < 1 else None)
    sp.polygon([(-6, -4), (6, -4), (9, 0), (0, 10), (-9, 0)], fill=base, stroke=OUTLINE, sw=2.5 / s,
               stroke_opacity=out_op)
    sp.polygon([(-6, -4), (6, -4), (3, 0), (-3, 0)], fill=lt)
    sp.polygon([(3, 0), (9, 0), (0, 10)], fill=dk)
    sp.polygon([(-9, 0), (-3, 0), (0, 10)], fill=lt, opacity=0.6)
    sp.end()


GEMS = [("#f0dcff", "#cc99ff", "#a874e0"), ("#ffe9c9", "#ffb366", "#e8924a"),
        ("#d4f7e0", "#4de680", "#2fbf62"), ("#d6e8ff", "#4d99ff", "#2f76d9"),
        ("#ffd6e6", "#ff3380", "#d61f63"), ("#e6fbff", "#80e6ff", "#4cc3e0")]


def _soften(hexcol, amt=0.35):
    r, g, b = int(hexcol[1:3], 16), int(hexcol[3:5], 16), int(hexcol[5:7], 16)
    r, g, b = (int(v + (255 - v) * amt) for v in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


PGEMS = [tuple(_soften(c) for c in g) for g in GEMS]


def bg_exchange():
    sp = Sprite(360, 640)
    # the wall: warm cream with faint vertical stripes
    sp.rect(0, 0, 360, 640, fill=sp.lin([(0, "#fdf4e6"), (0.6, "#fbead6"), (1, "#f6dfc6")],
                                         0, 0, 0, 1, name="wall"))
    for i in range(0, 360, 30):
        sp.rect(i, 0, 15, 470, fill="#ffffff", opacity=0.22)
    # the wainscot and the floor
    sp.rect(0, 430, 360, 110, fill=sp.lin([(0, "#f3dbb6"), (1, "#ebcb9c")], 0, 0, 0, 1,
                                          name="wains"))
    for x in range(12, 360, 58):
        sp.path(rrect_d(x, 446, 46, 78, 8), fill="#f7e3c4", stroke=OUTLINE, sw=2,
                stroke_opacity=0.25)
    sp.rect(0, 424, 360, 12, fill="#fbe9cf", stroke=OUTLINE, sw=2, stroke_opacity=0.35)
    sp.rect(0, 540, 360, 100, fill=sp.lin([(0, "#e8c190"), (1, "#d9aa72")], 0, 0, 0, 1,
                                          name="floor"))
    for y in (556, 578, 604, 634):
        sp.line(0, y, 360, y, stroke="#c9965e", sw=2, opacity=0.5)
    for x, y0, y1 in ((70, 540, 556), (210, 540, 556), (140, 556, 578), (300, 556, 578),
                      (40, 578, 604), (250, 578, 604)):
        sp.line(x, y0, x, y1, stroke="#c9965e", sw=2, opacity=0.5)
    sp.line(0, 540, 360, 540, stroke=OUTLINE, sw=3, opacity=0.35)

    # pipes along the top, just under the banner
    def pipe_h(y, x0, x1, hue, th=16):
        lt, base, dk = PAL[hue]
        g = sp.lin([(0, lt), (0.5, base), (1, dk)], 0, 0, 0, 1, name="pipe" + hue)
        sp.rect(x0, y - th / 2, x1 - x0, th, fill=g, stroke=OUTLINE, stroke_opacity=SOFT)
        sp.rect(x0, y - th / 2 + 3, x1 - x0, 3, fill="#ffffff", opacity=0.5)

    def pipe_v(x, y0, y1, hue, th=16):
        lt, base, dk = PAL[hue]
        g = sp.lin([(0, lt), (0.5, base), (1, dk)], 0, 0, 1, 0, name="pipev" + hue)
        sp.rect(x - th / 2, y0, th, y1 - y0, fill=g, stroke=OUTLINE, stroke_opacity=SOFT)
        sp.rect(x - th / 2 + 3, y0, 3, y1 - y0, fill="#ffffff", opacity=0.5)

    def joint(x, y, hue, vertical=False, th=16):
        lt, base, dk = PAL[hue]
        if vertical:
            sp.path(rrect_d(x - th / 2 - 3, y - 5, th + 6, 10, 3), fill=dk, stroke=OUTLINE,
                    sw=2.5, stroke_opacity=SOFT)
        else:
            sp.path(rrect_d(x - 5, y - th / 2 - 3, 10, th + 6, 3), fill=dk, stroke=OUTLINE,
                    sw=2.5, stroke_opacity=SOFT)

    pipe_v(36, 40, 150, "mint")
    pipe_h(66, -4, 364, "mint")
    joint(36, 120, "mint", True)
    for x in (110, 250):
        joint(x, 66, "mint")
    pipe_v(326, 40, 120, "pink", 14)
    pipe_h(92, 200, 334, "pink", 14)
    sp.circle(326, 92, 11, fill=PAL["pink"][2], stroke=OUTLINE, sw=2.5, stroke_opacity=SOFT)
    joint(262, 92, "pink", th=14)
    # a round gauge on the pink pipe (a needle, no numbers)
    sp.circle(214, 92, 17, fill=sp.shade("grey", "gaugerim"), stroke=OUTLINE, stroke_opacity=SOFT)
    sp.circle(214, 92, 12, fill="#fffdf6")
    for a in (-200, -160, -120, -60, -20, 20):
        p, q = polar(214, 92, 11, a), polar(214, 92, 8.5, a)
        sp.line(p[0], p[1], q[0], q[1], stroke=OUTLINE, sw=1.5, opacity=0.5)
    q = polar(214, 92, 9, -50)
    sp.line(214, 92, q[0], q[1], stroke="#e77fa6", sw=2.2)
    sp.circle(214, 92, 2.2, fill=OUTLINE, opacity=0.7)
    # hanging lamps
    for x in (120, 290):
        sp.line(x, 74, x, 118, stroke=OUTLINE, sw=2, opacity=0.45)
        sp.circle(x, 138, 20, fill=sp.rad([(0, "#fff8d8", 0.7), (1, "#fff8d8", 0)], name="lampglow"))
        sp.path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % tuple(f(v) for v in (
            x - 16, 132, x - 14, 116, x, 116, x + 0, 116, x + 14, 116, x + 16, 132)),
            fill=sp.shade("yellow", "lamp"), stroke=OUTLINE, stroke_opacity=SOFT)
        sp.ellipse(x, 133, 9, 3.5, fill="#fffbe6")

    # the conveyor belt carrying gems across the plant
    belt_y = 206
    sp.rect(-4, belt_y - 2, 368, 18, rx=9, fill=sp.lin([(0, "#b9b2c9"), (1, "#9a92ad")], 0, 0, 0, 1,
                                                       name="belt"),
            stroke=OUTLINE, stroke_opacity=SOFT)
    for x in range(8, 360, 24):
        sp.circle(x, belt_y + 7, 4.5, fill="#d8d3e3", stroke=OUTLINE, sw=1.5, stroke_opacity=0.4)
    for x in (30, 180, 330):
        sp.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(f(v) for v in (
            x - 6, belt_y + 16, x + 6, belt_y + 16, x + 10, 262, x - 10, 262)),
            fill="#d5cde3", stroke=OUTLINE, stroke_opacity=SOFT)
    sp.rect(-4, belt_y - 2, 368, 4, fill="#ffffff", opacity=0.4)
    for i, (x, k) in enumerate(((22, 0), (62, 1), (100, 3), (262, 2), (300, 4), (340, 5))):
        _gem(sp, x, belt_y - 11, 1.05, PGEMS[k])

    # sacks of seeds and a crate of gems in the bottom corners, by the wheel's feet
    _sack(sp, 40, 548, 66, 88, "cream", "pink", lean=-3)
    _sack(sp, 92, 556, 48, 62, "peach", "green", lean=4)
    # the crate
    cx0, cy0 = 262, 500
    sp.path(rrect_d(cx0, cy0, 86, 54, 6), fill=sp.shade("wood", "crate"), stroke=OUTLINE,
            stroke_opacity=SOFT)
    for y in (cy0 + 18, cy0 + 36):
        sp.line(cx0 + 4, y, cx0 + 82, y, stroke="#c18c52", sw=2, opacity=0.6)
    sp.path(rrect_d(cx0 + 6, cy0 + 4, 74, 8, 3), fill="#ffffff", opacity=0.35)
    for x, y, k in ((cx0 + 18, cy0 - 4, 0), (cx0 + 36, cy0 - 8, 4), (cx0 + 54, cy0 - 4, 2),
                    (cx0 + 70, cy0 - 2, 3), (cx0 + 28, cy0 + 1, 1)):
        _gem(sp, x, y, 1.1, PGEMS[k])
    _sack(sp, 326, 560, 52, 64, "mint", "pink", lean=-5)
    # a gentle overall haze so the plant stays behind the texts and the play
    sp.rect(0, 0, 360, 640, fill="#fff8ef", opacity=0.18)
    return sp


def hamster_sprites():
    out = {}
    for k in range(4):
        sp = Sprite(90, 90)
        H.run_frame(sp, k)
        out["HamsterRun_F%02d" % (k + 1)] = sp
    sp = Sprite(90, 90)
    H.jump_frame(sp)
    out["HamsterJump_F01"] = sp
    for k in range(2):
        sp = Sprite(90, 90)
        H.stand_frame(sp, k)
        out["HamsterStand_F%02d" % (k + 1)] = sp
    return out


def main():
    root = resources_root()
    sprites = {
        "Wheel": wheel(),
        "WheelTurning": wheel(turning=True),
        "WheelEdge": wheel_edge(),
        "WheelStand": wheel_stand(),
        "Obstacle_F01": gem_item(),
        "Obstacle_Rock": rock_obstacle(),
        "Sparkle": sparkle(),
        "Crash": crash(),
    }
    for k in range(4):
        sprites["GetEffect_F%02d" % (k + 1)] = get_effect(k)
    sprites.update(hamster_sprites())
    bg = bg_exchange()
    if bg:
        sprites["BG_Exchange"] = bg
    for name, sp in sprites.items():
        sp.save(root, OUT + name)
    print("wrote %d exchange sprites" % len(sprites))


if __name__ == "__main__":
    main()
