#!/usr/bin/env python3
"""The hamster's room: background, floor, the two back walls and the room hamster.

Run from anywhere: python3 tools/art/room_art.py
Writes resources/Sprites/Room/*.svg.

Geometry (world units, see docs/art/room.md): the floor is the 5 x 5 diamond of 64 x 32 cells,
320 x 160 in all. The walls are modelled with the same isometric renderer as the furniture and
stand on the floor's two upper edges; both wall sprites have their pivot on the floor's back
corner, so the scene places both at the same point.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from iso3d import (CELL, OUTLINE, Defs, box, dark, extent, fmt, light, mix, proj, pts,  # noqa
                   render, svg_doc)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "resources", "Sprites", "Room")

WALL_HEIGHT = 120.0
WALL_THICK = 6.0
EDGE = 2.5 * CELL  # from the floor's centre to its edges, in model units

PAPER_A = "#fbe3e4"
PAPER_B = "#f6d3d8"
SKIRT = "#d9a06a"
BOARD_A = "#e7bd8a"
BOARD_B = "#dfb27d"
GOLDEN = "#f5b85c"
GOLDEN_DARK = "#d9913b"
BELLY = "#fff3dc"
EAR = "#f7a3b6"


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
        fh.write(text)


def rect(x, y, w, h, fill, extra=""):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'fill="{fill}"{extra}/>')


# --- background -------------------------------------------------------------------------------


def background():
    defs = Defs("bg")
    sky = defs.linear([(0, "#fff3e6"), (0.55, "#fde4e0"), (1, "#f3d9ec")])
    glow = defs.radial([(0, "#ffffff", 0.85), (1, "#ffffff", 0)])
    ray = defs.linear([(0, "#ffffff", 0.5), (1, "#ffffff", 0)], x1="0%", y1="0%", x2="100%",
                      y2="100%")
    body = [rect(0, 0, 360, 640, sky)]
    # Light falling in from a window above the left of the screen.
    body.append(f'<ellipse cx="40" cy="90" rx="200" ry="170" fill="{glow}"/>')
    for x0, w in ((-40, 60), (60, 40), (140, 70)):
        body.append(f'<polygon points="{x0},0 {x0 + w},0 {x0 + w + 260},640 {x0 + 180},640" '
                    f'fill="{ray}" opacity="0.55"/>')
    rnd = random.Random(7)
    # Soft polka dots, a little wallpaper feeling behind the room.
    for j in range(14):
        for i in range(7):
            x = 26 + i * 52 + (26 if j % 2 else 0)
            y = 22 + j * 46
            r = 3 + rnd.random() * 1.5
            col = rnd.choice(["#ffffff", "#f9cbd6", "#fbe7b8"])
            body.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{col}" '
                        f'opacity="0.55"/>')
    # Bokeh sparkles in the light.
    for _ in range(9):
        x, y = rnd.uniform(10, 230), rnd.uniform(20, 330)
        body.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(rnd.uniform(6, 14))}" '
                    f'fill="#ffffff" opacity="{fmt(rnd.uniform(0.15, 0.35))}"/>')
    write("BG_Room", svg_doc(360, 640, "".join(body), defs))


# --- floor ------------------------------------------------------------------------------------


def floor():
    """320 x 160 diamond; pivot at its centre, which is the centre of the middle cell."""
    w, h = 320, 160
    off = (w / 2, h / 2)
    defs = Defs("fl")
    body = []

    def p(x, y):
        sx, sy = proj((x, y, 0))
        return (sx + off[0], sy + off[1])

    e = EDGE
    inset = 1.6 / 0.82  # keep the outline inside the sprite's box
    ei = e - inset
    corners = [p(-ei, -ei), p(ei, -ei), p(ei, ei), p(-ei, ei)]
    body.append(f'<polygon points="{pts(corners)}" fill="{BOARD_A}"/>')
    # Boards run along the grid's x axis, three to a cell, with staggered joints.
    rnd = random.Random(3)
    n = 15
    bw = 2 * ei / n
    for i in range(n):
        y0, y1 = -ei + i * bw, -ei + (i + 1) * bw
        x = -ei
        lengths = [CELL * rnd.choice((1.0, 1.5, 2.0)) for _ in range(8)]
        if i % 2:
            lengths[0] *= 0.5
        for j, ln in enumerate(lengths):
            x1 = min(ei, x + ln)
            col = [BOARD_A, BOARD_B, mix(BOARD_A, "#f3cf9f", 0.5)][(i + j) % 3]
            quad = [p(x, y0), p(x1, y0), p(x1, y1), p(x, y1)]
            body.append(f'<polygon points="{pts(quad)}" fill="{col}" stroke="#b98552" '
                        f'stroke-width="0.6" stroke-opacity="0.7"/>')
            if rnd.random() < 0.25:
                kx = x + (x1 - x) * rnd.uniform(0.3, 0.7)
                cx, cy = p(kx, (y0 + y1) / 2)
                body.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="1.8" ry="0.9" '
                            f'fill="#c8925a" opacity="0.6"/>')
            x = x1
            if x >= ei:
                break
    # Sunlight from the window on the left wall.
    lite = defs.linear([(0, "#fff8e0", 0.55), (1, "#fff8e0", 0)], x1="0%", y1="0%",
                       x2="70%", y2="100%")
    wx0, wx1 = -0.55 * CELL, 0.95 * CELL
    patch = [p(wx0, ei), p(wx1, ei), p(wx1 - 0.6 * CELL, -0.9 * CELL),
             p(wx0 - 0.6 * CELL, -0.9 * CELL)]
    body.append(f'<polygon points="{pts(patch)}" fill="{lite}"/>')
    # Faint cell lines so that the player sees where a piece will stand.
    for k in range(1, 5):
        g = -e + k * CELL
        for a, b in ((p(g, -ei), p(g, ei)), (p(-ei, g), p(ei, g))):
            # dashed by hand: short segments, since the loader draws no dash patterns
            n = 20
            for i in range(n):
                t0, t1 = i / n, (i + 0.62) / n
                body.append(f'<line x1="{fmt(a[0] + (b[0] - a[0]) * t0)}" '
                            f'y1="{fmt(a[1] + (b[1] - a[1]) * t0)}" '
                            f'x2="{fmt(a[0] + (b[0] - a[0]) * t1)}" '
                            f'y2="{fmt(a[1] + (b[1] - a[1]) * t1)}" stroke="#8a5a30" '
                            f'stroke-width="0.9" stroke-opacity="0.35" stroke-linecap="round"/>')
    # Shade near the walls, where the room's corner is darker.
    shade = defs.linear([(0, "#7a4a2a", 0.22), (0.35, "#7a4a2a", 0)], x1="50%", y1="0%",
                        x2="50%", y2="100%")
    body.append(f'<polygon points="{pts(corners)}" fill="{shade}"/>')
    body.append(f'<polygon points="{pts(corners)}" fill="none" stroke="{OUTLINE}" '
                f'stroke-width="3" stroke-linejoin="round"/>')
    write("Floor", svg_doc(w, h, "".join(body), defs, pivot=(0.5, 0.5)))


# --- walls ------------------------------------------------------------------------------------


def stripes(w, h, paper_a, paper_b):
    out = [rect(0, 0, w, h, paper_a)]
    n = 14
    sw = w / n
    for i in range(0, n, 2):
        out.append(rect(i * sw + sw * 0.25, 0, sw * 0.5, h, paper_b))
    rnd = random.Random(int(w))
    for j in range(5):
        for i in range(n // 2):
            x = (i * 2 + 1.5) * sw
            y = 12 + j * 20 + (10 if i % 2 else 0)
            if y > h - 18:
                continue
            out.append(flower(x, y, 2.2, rnd.choice(["#ffffff", "#fbd1dc", "#fde9b5"])))
    return "".join(out)


def flower(cx, cy, r, col):
    petals = "".join(f'<circle cx="{fmt(cx + r * math.cos(a))}" cy="{fmt(cy + r * math.sin(a))}" '
                     f'r="{fmt(r * 0.7)}" fill="{col}" opacity="0.9"/>'
                     for a in [i * 2 * math.pi / 5 for i in range(5)])
    return petals + f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.5)}" fill="#f7c66b"/>'


def skirting(w, h):
    return (rect(0, h - 11, w, 11, SKIRT) + rect(0, h - 11, w, 2, light(SKIRT, 0.35))
            + f'<line x1="0" y1="{fmt(h - 11)}" x2="{fmt(w)}" y2="{fmt(h - 11)}" '
              f'stroke="{OUTLINE}" stroke-width="1"/>'
)


def window(cx, top, ww, wh, defs):
    glass = defs.linear([(0, "#bfe4ff"), (1, "#e9f6ff")])
    x0 = cx - ww / 2
    out = [
        rect(x0 - 4, top - 4, ww + 8, wh + 8, light(SKIRT, 0.2),
             f' rx="3" stroke="{OUTLINE}" stroke-width="1.6"'),
        rect(x0, top, ww, wh, glass, f' stroke="{dark(SKIRT, 0.3)}" stroke-width="1"'),
        # clouds and the sun outside
        f'<circle cx="{fmt(x0 + ww * 0.75)}" cy="{fmt(top + wh * 0.25)}" r="5" fill="#fff2a8"/>',
        f'<ellipse cx="{fmt(x0 + ww * 0.3)}" cy="{fmt(top + wh * 0.35)}" rx="8" ry="3.5" '
        f'fill="#ffffff"/>',
        f'<ellipse cx="{fmt(x0 + ww * 0.36)}" cy="{fmt(top + wh * 0.31)}" rx="4.5" ry="3.5" '
        f'fill="#ffffff"/>',
        f'<ellipse cx="{fmt(x0 + ww * 0.6)}" cy="{fmt(top + wh * 0.7)}" rx="6" ry="2.6" '
        f'fill="#ffffff" opacity="0.9"/>',
        rect(cx - 1.2, top, 2.4, wh, light(SKIRT, 0.2)),
        rect(x0, top + wh / 2 - 1.2, ww, 2.4, light(SKIRT, 0.2)),
        f'<line x1="{fmt(x0 + 5)}" y1="{fmt(top + wh - 6)}" x2="{fmt(x0 + 12)}" '
        f'y2="{fmt(top + 6)}" stroke="#ffffff" stroke-width="2" stroke-opacity="0.7" '
        f'stroke-linecap="round"/>',
        # sill
        rect(x0 - 7, top + wh + 3, ww + 14, 4, SKIRT, f' rx="1.5" stroke="{OUTLINE}" '
                                                      f'stroke-width="1.2"'),
    ]
    # curtains, tied back
    for side in (-1, 1):
        xe = cx + side * (ww / 2 + 6)
        xi = cx + side * (ww / 2 - 7)
        out.append(f'<path d="M{fmt(xe)} {fmt(top - 7)} L{fmt(xi)} {fmt(top - 7)} '
                   f'Q{fmt(xi + side * 2)} {fmt(top + wh * 0.45)} {fmt(xe - side * 1)} '
                   f'{fmt(top + wh * 0.55)} Q{fmt(xe - side * 3)} {fmt(top + wh * 0.8)} '
                   f'{fmt(xe + side * 1)} {fmt(top + wh + 2)} Z" fill="#f4a6bc" '
                   f'stroke="{OUTLINE}" stroke-width="1.3" stroke-linejoin="round"/>')
        out.append(f'<circle cx="{fmt(xe - side * 1.5)}" cy="{fmt(top + wh * 0.55)}" r="2" '
                   f'fill="#f8df8c" stroke="{OUTLINE}" stroke-width="0.8"/>')
    out.append(rect(x0 - 12, top - 10, ww + 24, 3.5, dark(SKIRT, 0.1),
                    f' rx="1.7" stroke="{OUTLINE}" stroke-width="1"'))
    return "".join(out)


def frame(x, y, w, h, inner):
    return (rect(x - 2.5, y - 2.5, w + 5, h + 5, "#f5c96a", f' rx="1.5" stroke="{OUTLINE}" '
                                                            f'stroke-width="1.3"')
            + rect(x, y, w, h, "#fffaf0") + inner)


def sunflower(cx, cy, r):
    petals = "".join(f'<g transform="translate({fmt(cx + r * math.cos(a))} '
                     f'{fmt(cy + r * math.sin(a))}) rotate({fmt(math.degrees(a))})">'
                     f'<ellipse cx="0" cy="0" rx="{fmt(r * 0.55)}" ry="{fmt(r * 0.3)}" '
                     f'fill="#f8cf3c"/></g>'
                     for a in [i * math.pi / 5 for i in range(10)])
    return (petals + f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.6)}" fill="#8a5a30"/>')


def hamster_portrait(cx, cy):
    return (f'<circle cx="{fmt(cx - 5)}" cy="{fmt(cy - 5)}" r="3" fill="{GOLDEN}"/>'
            f'<circle cx="{fmt(cx + 5)}" cy="{fmt(cy - 5)}" r="3" fill="{GOLDEN}"/>'
            f'<circle cx="{fmt(cx - 5)}" cy="{fmt(cy - 5)}" r="1.6" fill="{EAR}"/>'
            f'<circle cx="{fmt(cx + 5)}" cy="{fmt(cy - 5)}" r="1.6" fill="{EAR}"/>'
            f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy + 1)}" rx="8" ry="7" fill="{GOLDEN}"/>'
            f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy + 3)}" rx="4.5" ry="3.5" fill="{BELLY}"/>'
            f'<circle cx="{fmt(cx - 3)}" cy="{fmt(cy)}" r="1" fill="{OUTLINE}"/>'
            f'<circle cx="{fmt(cx + 3)}" cy="{fmt(cy)}" r="1" fill="{OUTLINE}"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy + 2)}" r="0.8" fill="{EAR}"/>')


def bunting(w, y, count, sag):
    cols = ["#f4a6bc", "#f8df8c", "#a6e0c6", "#a9d2f2", "#c9b3ea"]
    out = [f'<path d="M6 {fmt(y)} Q{fmt(w / 2)} {fmt(y + sag * 2)} {fmt(w - 6)} {fmt(y)}" '
           f'fill="none" stroke="{OUTLINE}" stroke-width="0.9"/>']
    for i in range(count):
        t = (i + 0.5) / count
        x = 6 + t * (w - 12)
        yy = y + sag * 4 * t * (1 - t)
        out.append(f'<polygon points="{fmt(x - 4)},{fmt(yy)} {fmt(x + 4)},{fmt(yy)} '
                   f'{fmt(x)},{fmt(yy + 8)}" fill="{cols[i % 5]}" stroke="{OUTLINE}" '
                   f'stroke-width="0.8" stroke-linejoin="round"/>')
    return "".join(out)


def walls():
    e, t, hgt = EDGE, WALL_THICK, WALL_HEIGHT
    d_left = Defs("wl")
    d_right = Defs("wr")

    def left_face(w, h):
        return (stripes(w, h, mix(PAPER_A, "#ffffff", 0.15), mix(PAPER_B, "#ffffff", 0.1))
                + window(w * 0.5, 24, 44, 40, d_left) + skirting(w, h)
                + frame(w * 0.15, 30, 14, 17, sunflower(w * 0.15 + 7, 38.5, 4)))

    def right_face(w, h):
        return (stripes(w, h, PAPER_A, PAPER_B) + bunting(w * 0.55, 8, 7, 5)
                + frame(w * 0.47, 34, 18, 16, hamster_portrait(w * 0.47 + 9, 42.5))
                + frame(w * 0.68, 28, 14, 18, f'<path d="M{fmt(w * 0.68 + 7)} 43 '
                                              f'C{fmt(w * 0.68 + 1)} 38 {fmt(w * 0.68 + 3)} 32 '
                                              f'{fmt(w * 0.68 + 7)} 35 '
                                              f'C{fmt(w * 0.68 + 11)} 32 {fmt(w * 0.68 + 13)} 38 '
                                              f'{fmt(w * 0.68 + 7)} 43 Z" fill="#f4a6bc"/>')
                + skirting(w, h))

    cap = "#f7eadf"
    left = box(-e, e, e, e + t, 0, hgt, PAPER_A, decals={"-y": left_face}, gradient=False,
               cols={"top": cap, "-x": dark(PAPER_A, 0.1)}, edge=1.0)
    right = box(e, e + t, -e, e + t, 0, hgt, PAPER_A, decals={"-x": right_face},
                gradient=False, cols={"top": cap, "-y": dark(PAPER_A, 0.1)}, edge=1.0)
    corner = proj((e, e, 0))
    for name, solid, defs in (("WallLeft", left, d_left), ("WallRight", right, d_right)):
        x0, y0, x1, y1 = extent([solid])
        w, h = math.ceil(x1) - math.floor(x0), math.ceil(y1) - math.floor(y0)
        off = (-math.floor(x0), -math.floor(y0))  # whole units: the pivot sits on a unit
        body = render([solid], off, defs)
        pivot = ((corner[0] + off[0]) / w, (corner[1] + off[1]) / h)
        write(name, svg_doc(w, h, body, defs, pivot=pivot))
        print(f"{name} {w}x{h} pivot {pivot[0]:.4f} {pivot[1]:.4f}")


# --- the room hamster -------------------------------------------------------------------------
#
# 56 x 56, pivot at the feet (0.5, 52/56). Drawn flat, front, back and side views; the left
# walk is the right walk mirrored.

SIZE = 56
FEET_Y = 52


def ell(cx, cy, rx, ry, fill, stroke=True, sw=3, extra=""):
    st = f' stroke="{OUTLINE}" stroke-width="{fmt(sw)}"' if stroke else ""
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
            f'fill="{fill}"{st}{extra}/>')


def eye(cx, cy):
    return (ell(cx, cy, 2.3, 2.6, "#3a2414", False) + ell(cx - 0.7, cy - 0.9, 0.9, 0.9, "#ffffff",
                                                           False))


def hamster_front(defs, bob=0.0, lift=0, breath=0.0, paws_up=False):
    fur = defs.radial([(0, "#ffdca0"), (0.55, GOLDEN), (1, GOLDEN_DARK)], cx="45%", cy="35%",
                      r="70%")
    y = bob
    out = [ell(28, 52.5, 15, 3.2, "#5a3a1a", False, extra=' opacity="0.18"')]
    # feet
    for fx, up in ((20.5, lift == 1), (35.5, lift == 2)):
        out.append(ell(fx, 50.5 - (2.2 if up else 0), 4.6, 2.8, EAR, sw=2))
    # ears behind the head
    for ex in (14.5, 41.5):
        out.append(ell(ex, 19.5 + y + breath * 0.4, 6, 6, GOLDEN, sw=2.6))
        out.append(ell(ex, 19.8 + y + breath * 0.4, 3.4, 3.4, EAR, False))
    out.append(ell(28, 35 + y, 18.5 + breath * 0.5, 16 + breath, fur))
    out.append(ell(28, 41.5 + y, 11.5 + breath * 0.3, 9.5 + breath * 0.5, BELLY, False))
    out.append(ell(28, 32.5 + y, 8.5, 5.6, BELLY, False))
    out.append(eye(21, 29 + y) + eye(35, 29 + y))
    out.append(ell(16.5, 34.5 + y, 3.2, 2, "#f58aa5", False, extra=' opacity="0.55"'))
    out.append(ell(39.5, 34.5 + y, 3.2, 2, "#f58aa5", False, extra=' opacity="0.55"'))
    out.append(ell(28, 32 + y, 1.7, 1.2, "#e9708e", False))
    out.append(f'<path d="M25.8 34.2 Q27 35.6 28 34.4 Q29 35.6 30.2 34.2" fill="none" '
               f'stroke="{OUTLINE}" stroke-width="0.9" stroke-linecap="round"/>')
    if not paws_up:
        out.append(ell(24, 41.5 + y, 2.2, 1.7, EAR, sw=1.1))
        out.append(ell(32, 41.5 + y, 2.2, 1.7, EAR, sw=1.1))
    return "".join(out)


def hamster_back(defs, bob=0.0, lift=0):
    fur = defs.radial([(0, "#ffdca0"), (0.55, GOLDEN), (1, GOLDEN_DARK)], cx="50%", cy="30%",
                      r="70%")
    y = bob
    out = [ell(28, 52.5, 15, 3.2, "#5a3a1a", False, extra=' opacity="0.18"')]
    for fx, up in ((20.5, lift == 1), (35.5, lift == 2)):
        out.append(ell(fx, 51 - (2.2 if up else 0), 4.4, 2.6, EAR, sw=2))
    out.append(ell(28, 35 + y, 18.5, 16, fur))
    for ex in (14.5, 41.5):
        out.append(ell(ex, 20.5 + y, 5.8, 5.8, GOLDEN, sw=2.6))
        out.append(ell(ex, 20.5 + y, 3, 3, GOLDEN_DARK, False, extra=' opacity="0.45"'))
    # darker saddle down the back and a cream rump
    out.append(ell(28, 31 + y, 11, 9, GOLDEN_DARK, False, extra=' opacity="0.35"'))
    out.append(ell(28, 45.5 + y, 10, 4.5, BELLY, False, extra=' opacity="0.8"'))
    out.append(ell(28, 45.5 + y, 2, 1.7, "#f7c2a0", sw=1.1))
    return "".join(out)


def hamster_side(defs, bob=0.0, step=0):
    """Facing right."""
    fur = defs.radial([(0, "#ffdca0"), (0.55, GOLDEN), (1, GOLDEN_DARK)], cx="55%", cy="35%",
                      r="70%")
    y = bob
    out = [ell(27, 52.5, 17, 3.2, "#5a3a1a", False, extra=' opacity="0.18"')]
    back_x, front_x = (16, 38) if step == 0 else (20, 34)
    out.append(ell(back_x, 50.5 - (2 if step == 1 else 0), 4.6, 2.6, EAR, sw=2))
    out.append(ell(front_x, 50.5 - (2 if step == 0 else 0), 4.2, 2.6, EAR, sw=2))
    out.append(ell(7.5, 40 + y, 2.6, 2, "#f7c2a0", sw=1.6))
    out.append(ell(31, 21.5 + y, 5.8, 5.8, GOLDEN, sw=2.6))
    out.append(ell(31.5, 21.8 + y, 3.2, 3.2, EAR, False))
    out.append(ell(27, 36 + y, 20, 15, fur))
    out.append(ell(29, 43.5 + y, 13, 6.5, BELLY, False))
    out.append(ell(41.5, 35 + y, 6, 5, BELLY, False))
    out.append(eye(38.5, 30 + y))
    out.append(ell(39.5, 36 + y, 3, 1.8, "#f58aa5", False, extra=' opacity="0.55"'))
    out.append(ell(46.3, 33.8 + y, 1.5, 1.2, "#e9708e", False))
    out.append(f'<path d="M44 36.5 Q45 37.6 46.2 36.6" fill="none" stroke="{OUTLINE}" '
               f'stroke-width="0.9" stroke-linecap="round"/>')
    out.append(ell(40 + (1 if step else -1), 43 + y, 2.1, 1.7, EAR, sw=1.1))
    # whiskers
    out.append(f'<path d="M44 33.5 L50 31.5 M44.5 35 L50.5 35.5" fill="none" stroke="{OUTLINE}" '
               f'stroke-width="0.6" stroke-linecap="round" stroke-opacity="0.6"/>')
    return "".join(out)


def broom(angle, grip=(34, 33)):
    """A little broom held at grip, turned angle degrees clockwise from upright (the straw
    end swings to the hamster's right, our left)."""
    wood = "#c98f56"
    straw = "#f5d16b"
    return (f'<g transform="translate({fmt(grip[0])} {fmt(grip[1])}) rotate({fmt(angle)})">'
            f'<line x1="0" y1="-8" x2="0" y2="11" stroke="{OUTLINE}" stroke-width="4.6" '
            f'stroke-linecap="round"/>'
            f'<line x1="0" y1="-8" x2="0" y2="11" stroke="{wood}" stroke-width="2.2" '
            f'stroke-linecap="round"/>'
            f'<path d="M-3 10 L3 10 L7 19 L-7 19 Z" fill="{straw}" stroke="{OUTLINE}" '
            f'stroke-width="2" stroke-linejoin="round"/>'
            f'<line x1="-3.6" y1="12.3" x2="3.6" y2="12.3" stroke="#e6a84a" stroke-width="1.6"/>'
            f'<line x1="-2.5" y1="14.5" x2="-3.8" y2="18.2" stroke="#e6a84a" stroke-width="0.8"/>'
            f'<line x1="0" y1="14.5" x2="0" y2="18.2" stroke="#e6a84a" stroke-width="0.8"/>'
            f'<line x1="2.5" y1="14.5" x2="3.8" y2="18.2" stroke="#e6a84a" stroke-width="0.8"/>'
            f'</g>')


def hamsters():
    pivot = (0.5, FEET_Y / SIZE)
    frames = {}

    def doc(fn):
        d = Defs("hm")
        return svg_doc(SIZE, SIZE, fn(d), d, pivot=pivot)

    frames["Hamster_Stand_F01"] = doc(lambda d: hamster_front(d, 0, 0, 0.0))
    frames["Hamster_Stand_F02"] = doc(lambda d: hamster_front(d, -0.6, 0, 0.9))
    frames["Hamster_WalkDown_F01"] = doc(lambda d: hamster_front(d, -1.2, 1))
    frames["Hamster_WalkDown_F02"] = doc(lambda d: hamster_front(d, -1.2, 2))
    frames["Hamster_WalkUp_F01"] = doc(lambda d: hamster_back(d, -1.2, 1))
    frames["Hamster_WalkUp_F02"] = doc(lambda d: hamster_back(d, -1.2, 2))
    frames["Hamster_WalkRight_F01"] = doc(lambda d: hamster_side(d, -1, 0))
    frames["Hamster_WalkRight_F02"] = doc(lambda d: hamster_side(d, 0, 1))
    mirror = '<g transform="translate(56 0) scale(-1 1)">{}</g>'
    frames["Hamster_WalkLeft_F01"] = doc(lambda d: mirror.format(hamster_side(d, -1, 0)))
    frames["Hamster_WalkLeft_F02"] = doc(lambda d: mirror.format(hamster_side(d, 0, 1)))

    def sweeping(d, angle, dust):
        a = math.radians(angle)
        gx, gy = 37, 37
        # the two front paws hold the handle, one above the other
        paws = "".join(ell(gx + t * -math.sin(a), gy + t * math.cos(a), 2.4, 2.0, EAR, sw=1.3)
                       for t in (-2.5, 4))
        puff = ""
        if dust:
            puff = "".join(ell(x, y, r, r * 0.8, "#efe4d6", False, extra=' opacity="0.9"')
                           for x, y, r in ((8, 51, 3.2), (4.5, 47, 2.2), (11, 46.5, 1.7)))
            puff += "".join(ell(x, y, r, r, "#fff3b0", False) for x, y, r in ((49, 45, 1.2),
                                                                             (6, 41, 0.9)))
        return (puff + hamster_front(d, -0.4 if dust else 0, 0, 0.3, paws_up=True)
                + broom(angle, (gx, gy)) + paws)
    frames["Hamster_Broom_F01"] = doc(lambda d: sweeping(d, 40, False))
    frames["Hamster_Broom_F02"] = doc(lambda d: sweeping(d, 58, True))
    for name, text in frames.items():
        write(name, text)


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    floor()
    walls()
    hamsters()


if __name__ == "__main__":
    main()
