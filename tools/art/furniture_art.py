#!/usr/bin/env python3
"""Furniture sprites (four facings per piece) and the furniture catalogue.

Run from anywhere: python3 tools/art/furniture_art.py
Writes resources/Sprites/Furniture/<Key>_<Facing>.svg and
resources/FurnitureData/FurnitureDataList.json.

Every piece is one small 3D model (see iso3d.py) drawn from its four sides, so the facings
always agree with each other. Front details sit on the model's front (-x) face and show only in
the SW and SE facings; the back and the two sides carry their own small details, which keeps
the four sprites of a piece apart even when the piece itself is symmetric.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from iso3d import (FACINGS, QUARTER_TURNS, Ball, Cyl, Defs, Disc, OUTLINE, Poly, box,  # noqa
                   dark, extent, fmt, frustum, light, octahedron, prism_x, prism_y, render,
                   svg_doc)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_SPRITES = os.path.join(ROOT, "resources", "Sprites", "Furniture")
OUT_DATA = os.path.join(ROOT, "resources", "FurnitureData")

WOOD = "#e2b27c"
WOOD_DARK = "#c58a55"
PINK = "#f6a9c0"
CORAL = "#f4a39a"
MINT = "#a6e0c6"
SKY = "#a9d2f2"
LEMON = "#f8e08e"
LAVENDER = "#c9b3ea"
CREAM = "#fff4dc"
LEAF = "#7cc47a"
GOLD = "#f5c542"

GEMS = {"amethyst": (0.8, 0.4, 1), "topaz": (1, 0.7, 0.4), "emerald": (0.3, 0.9, 0.5),
        "sapphire": (0.3, 0.6, 1), "ruby": (1, 0.2, 0.5), "diamond": (0.5, 0.9, 1)}


def gem(name):
    return "#" + "".join(f"{int(round(c * 255)):02x}" for c in GEMS[name])


# --- decal helpers (face frame: u right, v down, in model units) ------------------------------


def heart(cx, cy, s, col, stroke=None, sw=0.8):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return (f'<path d="M{fmt(cx)} {fmt(cy + s * 0.9)} C{fmt(cx - s * 1.4)} {fmt(cy + s * 0.1)} '
            f'{fmt(cx - s * 0.9)} {fmt(cy - s * 0.9)} {fmt(cx)} {fmt(cy - s * 0.35)} '
            f'C{fmt(cx + s * 0.9)} {fmt(cy - s * 0.9)} {fmt(cx + s * 1.4)} {fmt(cy + s * 0.1)} '
            f'{fmt(cx)} {fmt(cy + s * 0.9)} Z" fill="{col}"{st}/>')


def star(cx, cy, r, col, stroke=None, sw=0.7):
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        p.append(f"{fmt(cx + rr * math.cos(a))},{fmt(cy + rr * math.sin(a))}")
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{" ".join(p)}" fill="{col}"{st}/>'


def rrect(x, y, w, h, r, fill, stroke=None, sw=0.8, extra=""):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}" '
            f'fill="{fill}"{st}{extra}/>')


def circ(cx, cy, r, fill, stroke=None, sw=0.8):
    st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{st}/>'


def line(x1, y1, x2, y2, col, sw=0.8, op=1.0):
    o = f' stroke-opacity="{fmt(op)}"' if op < 1 else ""
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{col}" '
            f'stroke-width="{fmt(sw)}" stroke-linecap="round"{o}/>')


def planks(n, col, vertical=True):
    def fn(w, h):
        out = []
        for i in range(1, n):
            if vertical:
                out.append(line(w * i / n, 1, w * i / n, h - 1, col, 0.7, 0.7))
            else:
                out.append(line(1, h * i / n, w - 1, h * i / n, col, 0.7, 0.7))
        return "".join(out)
    return fn


def both(*fns):
    return lambda w, h: "".join(f(w, h) for f in fns)


def seed_marks(spots, col="#5c4a42", stripe="#f3e9d8"):
    """Sunflower seeds drawn flat (on a lid or a plate)."""
    out = []
    for x, y, a in spots:
        out.append(f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(a)})">'
                   f'<ellipse cx="0" cy="0" rx="2.6" ry="1.3" fill="{col}" stroke="{OUTLINE}" '
                   f'stroke-width="0.5"/>'
                   f'<line x1="-1.8" y1="0" x2="1.8" y2="0" stroke="{stripe}" stroke-width="0.5"/>'
                   f'</g>')
    return "".join(out)


def seed_solid(cx, cy, cz, length, width, h, along_x=True):
    """A sunflower seed lying on the floor: a flattened, pointed octahedron."""
    lx, ly = (length, width) if along_x else (width, length)
    v = [(cx + lx, cy, cz), (cx, cy + ly, cz), (cx - lx * 0.7, cy, cz), (cx, cy - ly, cz),
         (cx, cy, cz + h), (cx, cy, cz - 0.01)]
    faces = [[0, 1, 4], [1, 2, 4], [2, 3, 4], [3, 0, 4], [0, 1, 5], [1, 2, 5], [2, 3, 5],
             [3, 0, 5]]
    return Poly(v, faces, "#8a7466", gradient=False, outline=1.2, edge=0.5,
                decals={})


# --- the pieces -------------------------------------------------------------------------------


def eraser():
    sleeve_front = lambda w, h: (rrect(0, h * 0.38, w, h * 0.24, 0, "#ffffff", extra=' opacity="0.9"')
                                 + star(w * 0.5, h * 0.5, 3.2, LEMON, OUTLINE, 0.5))
    sleeve_back = lambda w, h: (rrect(0, h * 0.22, w, h * 0.14, 0, "#ffffff")
                                + rrect(0, h * 0.62, w, h * 0.14, 0, "#ffffff"))
    sleeve_top = lambda w, h: rrect(w * 0.42, 0, w * 0.16, h, 0, "#ffffff", extra=' opacity="0.9"')
    return [
        box(-8, 8, -15, -11, 0, 10, PINK),
        box(-8.6, 8.6, -11, 4, -0.6, 11.6, "#8ec3ee",
            decals={"-x": sleeve_front, "+x": sleeve_back, "top": sleeve_top,
                    "-y": lambda w, h: circ(w / 2, h / 2, 1.6, "#ffffff")}),
        box(-8, 8, 4, 15, 0, 11, PINK,
            decals={"top": lambda w, h: heart(w / 2, h / 2, 2.6, light(PINK, 0.5))}),
        Ball(-7, -18, 1, 1.3, light(PINK, 0.2), outline=1.2),
        Ball(-3, -19, 1, 1.0, light(PINK, 0.2), outline=1.2),
    ]


def stool():
    top = lambda r: (circ(0, 0, r * 0.62, light(PINK, 0.25), dark(PINK, 0.3), 0.6)
                     + heart(0, r * 0.35, 2.0, "#ffffff") + circ(0, -r * 0.1, 0.9, dark(PINK, 0.3)))
    legs = [box(x - 1.6, x + 1.6, y - 1.6, y + 1.6, 0, 17, WOOD_DARK, outline=2.5)
            for x in (-7, 7) for y in (-7, 7)]
    return legs + [
        box(-7, -5.5, -5.4, 5.4, 5, 7.5, WOOD, outline=2,
            decals={"-x": lambda w, h: heart(w / 2, h / 2, 1.1, PINK)}),
        box(-5.4, 5.4, -7.6, -6.4, 5, 7.5, WOOD, outline=2),
        box(-10, 10, -10, 10, 17, 21, WOOD,
            decals={"-x": lambda w, h: line(2, h / 2, w - 2, h / 2, WOOD_DARK, 0.6, 0.6),
                    "+x": lambda w, h: circ(w * 0.3, h / 2, 1.0, WOOD_DARK),
                    "+y": lambda w, h: star(w * 0.7, h / 2, 1.6, LEMON)}),
        Cyl(0, 0, 9, 21, 24.5, PINK, top_decal=top),
    ]


def leaf(base, angle, length, lift, width, col):
    """A flat, pointed leaf sticking out of the foliage: base point, compass angle (degrees),
    reach out, rise, half width."""
    a = math.radians(angle)
    d = (math.cos(a), math.sin(a))
    side = (-d[1] * width, d[0] * width)
    bx, by, bz = base
    mid = (bx + d[0] * length * 0.5, by + d[1] * length * 0.5, bz + lift * 0.6)
    tip = (bx + d[0] * length, by + d[1] * length, bz + lift)
    quad = [base, (mid[0] + side[0], mid[1] + side[1], mid[2]), tip,
            (mid[0] - side[0], mid[1] - side[1], mid[2])]
    up = [(x, y, z + 1.2) for x, y, z in quad]
    faces = [[0, 1, 2, 3], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]]
    # Leaves go down first: the round bush covers their stems and only the tips stick out.
    return Poly(quad + up, faces, col, outline=2, edge=0.6, gradient=False, layer=-1)


def plant():
    soil = lambda r: ('<ellipse cx="0" cy="0" rx="{0}" ry="{0}" fill="#7a5436"/>'.format(fmt(r * 0.8))
                      + circ(-2, 2, 0.9, "#a07050"))
    leaf2 = "#69b06a"
    return [
        Cyl(0, 0, 9, 0, 15, "#e69a70", top=dark("#e69a70", 0.2), top_decal=soil,
            bands=((11.5, 3.5, "#f2b48e"),)),
        leaf((-3, 4, 27), 135, 11, 9, 3.6, "#8fd488"),
        leaf((4, -4, 26), 315, 11, 8, 3.6, "#80c97c"),
        leaf((2, 2, 33), 45, 8, 10, 3.2, "#8fd488"),
        Ball(0, 0, 24, 8.5, LEAF),
        Ball(-3, 6, 20.5, 6, leaf2),
        Ball(5, -5, 21, 6.5, LEAF),
        Ball(2, 3, 31, 5.5, light(LEAF, 0.1)),
        Ball(-5, -3, 29, 5, leaf2),
        Ball(-7, 3, 27, 2.6, PINK, outline=2),
        Ball(-7.2, 3.2, 27, 1.0, LEMON, outline=0),
        Ball(6, 2, 28, 2.0, LEMON, outline=2),
    ]


def chest():
    def front(w, h):
        out = []
        for i in range(3):
            y = 1.2 + i * (h - 2.4) / 3
            dh = (h - 2.4) / 3 - 1.2
            out.append(rrect(1.5, y, w - 3, dh, 1.5, light(WOOD, 0.12), dark(WOOD, 0.45), 0.7))
            out.append(circ(w / 2, y + dh / 2, 1.3, GOLD, OUTLINE, 0.5))
        out.append(heart(w - 5, 2.2 + dh / 2, 1.2, PINK))
        return "".join(out)
    return [
        box(-8, -5, -14, -11, 0, 3, WOOD_DARK, outline=2),
        box(-8, -5, 11, 14, 0, 3, WOOD_DARK, outline=2),
        box(5, 8, -14, -11, 0, 3, WOOD_DARK, outline=2),
        box(5, 8, 11, 14, 0, 3, WOOD_DARK, outline=2),
        box(-9, 9, -15, 15, 3, 29, WOOD,
            decals={"-x": front, "+x": planks(4, WOOD_DARK),
                    "-y": lambda w, h: star(w / 2, h * 0.45, 3, SKY, OUTLINE, 0.5),
                    "+y": lambda w, h: circ(w / 2, h * 0.45, 2.2, MINT, OUTLINE, 0.5)}),
        box(-10, 10, -16, 16, 29, 32, light(WOOD, 0.1)),
        Cyl(0, 8, 3.4, 32, 38, MINT, bands=((32.5, 1.5, light(MINT, 0.3)),)),
        Cyl(0, 8, 2.2, 38, 40, PINK),
        box(-2, 2, -10, -4, 32, 33.5, LAVENDER, outline=1.5),
    ]


def bookshelf():
    colours = [PINK, SKY, LEMON, MINT, LAVENDER, CORAL]
    solids = [
        box(-8, 8, -16, -14, 0, 94, WOOD,
            decals={"-y": lambda w, h: star(w / 2, h * 0.15, 3, LEMON, OUTLINE, 0.5)}),
        box(-8, 8, 14, 16, 0, 94, WOOD,
            decals={"+y": lambda w, h: heart(w / 2, h * 0.15, 2.6, PINK, OUTLINE, 0.5)}),
        box(6, 8, -14, 14, 4, 94, WOOD_DARK,
            decals={"+x": both(planks(4, dark(WOOD_DARK, 0.3)),
                               lambda w, h: heart(w * 0.7, h * 0.3, 2.6, PINK, OUTLINE, 0.5))}),
        box(-8, 6, -14, 14, 0, 5, WOOD),
        box(-8, 6, -14, 14, 30, 33, WOOD),
        box(-8, 6, -14, 14, 60, 63, WOOD),
        box(-9, 9, -17, 17, 94, 98, light(WOOD, 0.1)),
    ]
    spine = lambda w, h: line(w * 0.5, 2, w * 0.5, h - 2, "#ffffff", 0.8, 0.8)
    shelves = [(5, [(3.5, 20), (3, 23), (4, 18), (2.8, 22), (3.4, 17)], 0),
               (33, [(3, 22), (3.6, 19), (3, 24), (0, 0), (3.2, 18)], 2),
               (63, [(3.2, 18), (3, 21), (3.8, 16)], 4)]
    for z, books, ci in shelves:
        y = -13.5
        for i, (t, hgt) in enumerate(books):
            if t == 0:
                y += 6
                continue
            c = colours[(ci + i) % len(colours)]
            solids.append(box(-5, 4, y, y + t, z, z + hgt, c, outline=1.5, edge=0.7,
                              decals={"-x": spine}))
            y += t + 0.2
    solids.append(Ball(0, 8, 67.5, 4.5, LEAF, outline=2))
    solids.append(Cyl(0, 8, 3, 63, 66, "#e69a70", outline=2))
    solids.append(Ball(-1, -8, 38, 3.2, GOLD, outline=2))
    solids.append(Ball(0, 9, 101.5, 3.5, CORAL, outline=2))
    return solids


def cushion():
    def top(w, h):
        # Stitching as a row of short dashes, each its own line (the loader has no dashes).
        stitch = []
        for a, b, c, d in ((3, 3, w - 3, 3), (w - 3, 3, w - 3, h - 3), (w - 3, h - 3, 3, h - 3),
                           (3, h - 3, 3, 3)):
            n = 7
            for i in range(n):
                t0, t1 = i / n, (i + 0.55) / n
                stitch.append(line(a + (c - a) * t0, b + (d - b) * t0, a + (c - a) * t1,
                                   b + (d - b) * t1, light(CORAL, 0.5), 0.8))
        return ("".join(stitch)
                + circ(w / 2, h / 2, 1.4, dark(CORAL, 0.25))
                + "".join(circ(w * 0.22 + 2.2 * math.cos(a), h * 0.78 + 2.2 * math.sin(a), 1.5,
                               "#ffffff") for a in (0, 1.26, 2.51, 3.77, 5.03))
                + circ(w * 0.22, h * 0.78, 1.2, LEMON))
    tassels = [Ball(x, y, 3, 1.8, GOLD, outline=1.5) for x in (-14.5, 14.5) for y in (-14.5, 14.5)]
    return [box(-14, 14, -14, 14, 0, 6, CORAL,
                decals={"top": top,
                        "-x": lambda w, h: rrect(w * 0.65, 1, 4, h - 2, 0.8, LEMON),
                        "+y": lambda w, h: line(3, h / 2, w - 3, h / 2, light(CORAL, 0.4), 0.8)})
            ] + tassels


def table():
    grain = lambda r: ('<ellipse cx="0" cy="0" rx="{0}" ry="{0}" fill="none" stroke="{1}" '
                       'stroke-width="0.6"/>'.format(fmt(r * 0.7), dark(WOOD, 0.25)))
    plate_top = lambda r: seed_marks([(-1.5, -0.8, 20), (1.6, 0.4, -30), (0, 1.8, 80)])
    legs = [box(x - 1.6, x + 1.6, y - 1.6, y + 1.6, 0, 15, WOOD_DARK, outline=2.5)
            for x, y in ((-8, -8), (-8, 8), (8, -8), (8, 8))]
    return legs + [
        Cyl(0, 0, 15.5, 15, 19, WOOD, top_decal=grain),
        Cyl(4, 5, 6, 19, 20.3, "#ffffff", top_decal=plate_top, outline=2),
        Cyl(-5, -6, 2.8, 19, 24, CREAM, bands=((20.5, 1.4, PINK),), outline=2),
    ]


def bowl():
    seeds = lambda r: (f'<ellipse cx="0" cy="0" rx="{fmt(r * 0.82)}" ry="{fmt(r * 0.82)}" '
                       f'fill="#f0d9a0"/>'
                       + seed_marks([(-4, -2, 30), (1, -4, -20), (4, 1, 60), (-1, 2, 0),
                                     (-5, 3, -50), (3, 5, 10), (0, -1, 90), (5, -3, 40)]))
    return [
        Cyl(0, 0, 11.5, 0, 7, SKY, top_decal=seeds, bands=((4.5, 1.4, "#ffffff"),)),
        seed_solid(-10, -14, 0, 3.6, 1.8, 1.6),
        seed_solid(-15, 3, 0, 3.4, 1.7, 1.5, along_x=False),
        Ball(9, 10, 2, 2, PINK, outline=1.5),
    ]


def wheel():
    def cap(r, back):
        out = [circ(0, 0, r - 2.2, dark(MINT, 0.25)), circ(0, 0, r - 2.2, "none", "#ffffff", 0.8)]
        for i in range(8):
            a = i * math.pi / 4 + (0.2 if back else 0)
            out.append(line(0, 0, (r - 2.5) * math.cos(a), (r - 2.5) * math.sin(a), "#ffffff", 1.0))
        out.append(circ(0, 0, 2.6, PINK if not back else LEMON, OUTLINE, 0.6))
        if not back:
            out.append(heart(0, 0, 1.2, "#ffffff"))
        return "".join(out)
    return [
        box(2, 11, -13, 13, 0, 4, LAVENDER,
            decals={"+x": lambda w, h: star(w / 2, h / 2, 1.6, LEMON)}),
        box(4.5, 8.5, -2, 2, 4, 22, light(LAVENDER, 0.1)),
        Disc((-3, 0, 21.5), (1, 0, 0), 17, 8, MINT, cap=light(MINT, 0.05), cap_decal=cap),
    ]


def tunnel():
    cols = [PINK, LEMON, MINT, SKY, LAVENDER]

    def end(r, far):
        out = [circ(0, 0, r - 2.6, "#6b4a3a"), circ(0, 0.8, r - 4.6, "#4e3428")]
        if far:
            out.append(f'<path d="M{fmt(-1)} {fmt(r - 5)} q 3 -4 1 -7" fill="none" '
                       f'stroke="#e7a24c" stroke-width="2" stroke-linecap="round"/>')
        return "".join(out)
    solids = []
    ys = [-15, -9, -3, 3, 9]
    for i, y0 in enumerate(ys):
        solids.append(Disc((0, y0 + 3, 11), (0, 1, 0), 11, 6, cols[i], cap_decal=end,
                           outline=3))
    solids.append(box(-1, 1, 12, 14, 22, 34, WOOD_DARK, outline=1.5))
    solids.append(prism_x([(12.5, 33.5), (12.5, 27.5), (6.5, 30.5)], -0.5, 0.5, PINK, outline=1.5))
    solids.append(seed_solid(-5, -18, 0, 2, 3.4, 1.6, along_x=False))
    return solids


def sofa():
    rose = PINK
    back = lambda w, h: "".join(circ(w * f, h * 0.45, 1.1, dark(rose, 0.25))
                                for f in (0.2, 0.4, 0.6, 0.8))
    return [
        box(-11, -8, -16, -13, 0, 3, WOOD_DARK, outline=2),
        box(-11, -8, 13, 16, 0, 3, WOOD_DARK, outline=2),
        box(8, 11, -16, -13, 0, 3, WOOD_DARK, outline=2),
        box(8, 11, 13, 16, 0, 3, WOOD_DARK, outline=2),
        box(-12, 12, -17, 17, 3, 12, rose,
            decals={"-x": lambda w, h: line(2, h * 0.5, w - 2, h * 0.5, light(rose, 0.4), 0.8)}),
        box(5, 12, -13, 13, 12, 30, rose, decals={"+x": back}),
        box(-12, 5, -17, -13, 12, 21, light(rose, 0.05)),
        box(-12, 5, 13, 17, 12, 21, light(rose, 0.05)),
        box(-12, 5, -13, 0, 12, 15.5, light(rose, 0.2)),
        box(-12, 5, 0, 13, 12, 15.5, light(rose, 0.2)),
        box(1.5, 4.5, 2, 11, 15.5, 24.5, LEMON, outline=2,
            decals={"-x": lambda w, h: heart(w / 2, h / 2, 2.3, PINK)}),
    ]


def lamp():
    cols = {}
    for i in range(9):
        cols[f"s{i}"] = [CREAM, PINK, CREAM][i % 3] if i != 4 else LEMON
    shade = frustum(0, 0, 14, 8.5, 76, 98, CREAM, sides=9, cols=cols, gradient=True)
    return [
        Cyl(0, 0, 8.5, 0, 4, WOOD_DARK),
        Cyl(0, 0, 1.6, 4, 78, GOLD, outline=2),
        shade,
        box(-4.6, -4.0, 5.5, 6.1, 66, 77, "#d9b36b", outline=0.8, edge=0),
        Ball(-4.3, 5.8, 65, 1.5, PINK, outline=1.2),
        Ball(6, -4, 3.5, 1.8, PINK, outline=1.5),
        Ball(6, -1.6, 3.5, 1.8, PINK, outline=1.5),
    ]


def house():
    def front(w, h):
        cx = w / 2
        return (f'<path d="M{fmt(cx - 5)} {fmt(h)} L{fmt(cx - 5)} {fmt(h - 8)} '
                f'A5 5 0 0 1 {fmt(cx + 5)} {fmt(h - 8)} L{fmt(cx + 5)} {fmt(h)} Z" '
                f'fill="#6b4a3a" stroke="{OUTLINE}" stroke-width="0.8"/>'
                + circ(w * 0.16, h * 0.35, 2.6, SKY, OUTLINE, 0.7)
                + line(w * 0.16 - 2.6, h * 0.35, w * 0.16 + 2.6, h * 0.35, "#ffffff", 0.6)
                + heart(w * 0.84, h * 0.35, 1.8, PINK))
    back = lambda w, h: (circ(w / 2, h * 0.45, 3.4, SKY, OUTLINE, 0.7)
                         + line(w / 2, h * 0.45 - 3.4, w / 2, h * 0.45 + 3.4, "#ffffff", 0.6)
                         + line(w / 2 - 3.4, h * 0.45, w / 2 + 3.4, h * 0.45, "#ffffff", 0.6))
    side_a = lambda w, h: (rrect(w * 0.25, h * 0.55, w * 0.5, 3.5, 0.8, WOOD_DARK)
                           + "".join(circ(w * (0.32 + 0.12 * i), h * 0.5, 1.4,
                                          [PINK, LEMON, PINK][i]) for i in range(3)))
    side_b = lambda w, h: circ(w / 2, h * 0.4, 2.4, LEMON, OUTLINE, 0.6)
    shingles = lambda w, h: "".join(line(1, h * f, w - 1, h * f, dark(CORAL, 0.3), 0.6, 0.7)
                                    for f in (0.33, 0.66))
    gable = lambda w, h: circ(w / 2, h * 0.62, 1.6, CREAM, OUTLINE, 0.5)
    return [
        box(-12, 12, -14, 14, 0, 21, CREAM,
            decals={"-x": front, "+x": back, "-y": side_a, "+y": side_b}),
        box(3, 7, 5, 9, 25, 38, "#d98f7c", outline=2.5),
        prism_y([(-15, 20), (15, 20), (0, 34)], -16, 16, CORAL,
                decals={"s1": shingles, "s2": shingles, "-y": gable, "+y": gable}),
    ]


def clock():
    def face(w, h):
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.38
        ticks = "".join(line(cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a),
                             cx + r * 0.92 * math.cos(a), cy + r * 0.92 * math.sin(a),
                             OUTLINE, 0.6) for a in [i * math.pi / 6 for i in range(12)])
        return (circ(cx, cy, r + 1.2, GOLD, OUTLINE, 0.7) + circ(cx, cy, r, CREAM) + ticks
                + line(cx, cy, cx, cy - r * 0.6, OUTLINE, 0.9)
                + line(cx, cy, cx + r * 0.45, cy + r * 0.2, OUTLINE, 0.9)
                + circ(cx, cy, 0.9, PINK))

    def body_front(w, h):
        return (rrect(w * 0.2, 4, w * 0.6, h - 12, 3, light(SKY, 0.35), dark(WOOD_DARK, 0.2), 0.8,
                      ' fill-opacity="0.85"')
                + line(w / 2, 6, w / 2, h - 18, GOLD, 0.8)
                + circ(w / 2, h - 17, 2.6, GOLD, OUTLINE, 0.6)
                + heart(w / 2, h - 4, 1.4, PINK))
    crown = [(-11 * math.cos(a), 90 + 9 * math.sin(a)) for a in
             [i * math.pi / 8 for i in range(9)]]
    return [
        box(-8, 8, -10, 10, 0, 7, WOOD_DARK),
        box(-6, 6, -8, 8, 7, 66, WOOD,
            decals={"-x": body_front, "+x": planks(3, WOOD_DARK),
                    "-y": lambda w, h: star(w / 2, h * 0.2, 2.2, LEMON, OUTLINE, 0.5)}),
        box(-8, 8, -11, 11, 66, 90, light(WOOD, 0.08),
            decals={"-x": face, "+x": lambda w, h: circ(w / 2, h / 2, 1.6, OUTLINE),
                    "+y": lambda w, h: heart(w / 2, h / 2, 2.4, PINK, OUTLINE, 0.5),
                    "-y": lambda w, h: circ(w / 2, h / 2, 3, light(SKY, 0.3), OUTLINE, 0.6)}),
        prism_x(crown, -8, 8, WOOD_DARK,
                decals={"-x": lambda w, h: heart(w / 2, h * 0.55, 2.2, PINK)}),
        Ball(0, 0, 100.5, 2.2, GOLD, outline=2),
    ]


def piano():
    body_col = "#c9a7e0"

    def keys(w, h):
        out = [rrect(0.6, 0.6, w - 1.2, h - 1.2, 0.5, "#ffffff")]
        n = 14
        for i in range(1, n):
            out.append(line(w * i / n, 1, w * i / n, h - 1, "#b8aab8", 0.5))
        for i in (1, 2, 4, 5, 6, 8, 9, 11, 12, 13):
            if i < n:
                out.append(rrect(w * i / n - 0.9, 0.6, 1.8, h * 0.55, 0.3, "#4a3a4a"))
        return "".join(out)

    def board(w, h):
        return (rrect(w * 0.3, h * 0.18, w * 0.4, h * 0.45, 0.8, "#ffffff", dark(body_col, 0.4), 0.6)
                + "".join(line(w * 0.34, h * (0.28 + 0.1 * i), w * 0.66, h * (0.28 + 0.1 * i),
                               "#b0a0c0", 0.45) for i in range(3))
                + circ(w * 0.45, h * 0.42, 0.9, OUTLINE) + circ(w * 0.56, h * 0.32, 0.9, OUTLINE)
                + heart(w * 0.15, h * 0.4, 1.6, PINK) + heart(w * 0.85, h * 0.4, 1.6, PINK))
    metronome = Poly([(6, -11, 30), (10, -11, 30), (10, -7, 30), (6, -7, 30), (8, -9, 37)],
                     [[0, 1, 2, 3], [0, 1, 4], [1, 2, 4], [2, 3, 4], [3, 0, 4]], LEMON,
                     outline=2, gradient=False)
    return [
        box(2, 12, -16, 16, 0, 30, body_col,
            decals={"-x": board, "+x": both(planks(3, dark(body_col, 0.3), vertical=False),
                                            lambda w, h: star(w * 0.8, h * 0.25, 2.2, LEMON)),
                    "-y": lambda w, h: heart(w / 2, h * 0.5, 2.4, PINK),
                    "+y": lambda w, h: circ(w / 2, h * 0.5, 2, light(body_col, 0.5))}),
        box(-7, 2, -15, 15, 16, 21, light(body_col, 0.1), decals={"top": keys}),
        box(-6.5, -3.5, -14.5, -11.5, 0, 16, body_col, outline=2),
        box(-6.5, -3.5, 11.5, 14.5, 0, 16, body_col, outline=2),
        metronome,
    ]


def display():
    plaque = lambda w, h: (rrect(w * 0.3, h * 0.3, w * 0.4, h * 0.4, 1, GOLD, OUTLINE, 0.6)
                           + star(w / 2, h / 2, 1.6, "#ffffff"))
    back_plate = lambda w, h: heart(w / 2, h / 2, 2, light(LAVENDER, 0.5))
    glass_shine = lambda w, h: (line(w * 0.2, h * 0.15, w * 0.08, h * 0.5, "#ffffff", 1.2, 0.8)
                                + line(w * 0.32, h * 0.12, w * 0.26, h * 0.28, "#ffffff", 0.9, 0.8))
    stand = "#9a7bc8"
    return [
        box(-12, 12, -12, 12, 0, 10, stand,
            decals={"-x": plaque, "+x": back_plate,
                    "-y": lambda w, h: circ(w / 2, h / 2, 1.5, GOLD)}),
        box(-10, 10, -10, 10, 10, 12, "#e46a8c", outline=0),
        octahedron(0, 0, 19.5, 5.5, 7.5, gem("diamond"), outline=1.5, edge=0.6),
        octahedron(-5, -6, 16, 3.2, 4.2, gem("ruby"), outline=1.2, edge=0.5),
        octahedron(5, -6, 16, 3.2, 4.2, gem("emerald"), outline=1.2, edge=0.5),
        octahedron(-6, 5, 16, 3.2, 4.2, gem("sapphire"), outline=1.2, edge=0.5),
        octahedron(6, 5, 15.5, 2.8, 3.6, gem("topaz"), outline=1.2, edge=0.5),
        octahedron(-7.5, 0, 15, 2.4, 3.2, gem("amethyst"), outline=1.0, edge=0.5),
        box(-11, 11, -11, 11, 10, 32, "#d8f0ff", opacity=0.28, layer=1, gradient=False,
            edge=0.8, decals={"-x": glass_shine, "-y": glass_shine}),
        box(-12, 12, -12, 12, 32, 35, GOLD, layer=2),
    ]


# key, name, price, height, model, description
PIECES = [
    ("Eraser", "けしゴム", 0, 1, eraser,
     "置いた家具をけすことができる。\nけした家具は手もとにもどるよ。"),
    ("Stool", "木のスツール", 5, 1, stool,
     "ちいさな木のスツール。\nピンクのざぶとんつき。"),
    ("Plant", "観葉植物", 25, 1, plant,
     "みどりがあると\nお部屋がいきいきするね。"),
    ("Chest", "木のタンス", 120, 1, chest,
     "ひきだしが3つのタンス。\nおやつをこっそりしまおう。"),
    ("Bookshelf", "本棚", 400, 2, bookshelf,
     "カラフルな本がならぶ\nせの高い本棚。"),
    ("Cushion", "ざぶとん", 60, 1, cushion,
     "ふかふかのざぶとん。\nすわるとついねむくなる。"),
    ("LowTable", "ちゃぶ台", 250, 1, table,
     "まるいちゃぶ台。\nおちゃとタネでひとやすみ。"),
    ("FoodBowl", "ごはん皿", 800, 1, bowl,
     "ひまわりのタネが\nたっぷり入ったお皿。"),
    ("Wheel", "回し車", 3000, 1, wheel,
     "くるくる回る回し車。\nいい運動になるよ！"),
    ("Tunnel", "トンネル", 6500, 1, tunnel,
     "しましまのトンネル。\nもぐりこむとおちつく。"),
    ("Sofa", "ふかふかソファ", 12000, 1, sofa,
     "ハートのクッションつきの\nふかふかソファ。"),
    ("FloorLamp", "フロアランプ", 45000, 2, lamp,
     "やさしい光のフロアランプ。\n夜もぽかぽか。"),
    ("HamsterHouse", "ハムスターハウス", 150000, 1, house,
     "まるい入り口の\nちいさなおうち。\nやねにはえんとつ。"),
    ("GrandClock", "はしら時計", 500000, 2, clock,
     "ふりこがゆれる\nりっぱなはしら時計。"),
    ("Piano", "ピアノ", 1200000, 1, piano,
     "ラベンダー色のピアノ。\nひけるハムスターは\nなかなかいない。"),
    ("GemCase", "宝石ショーケース", 5000000, 1, display,
     "ほった宝石をかざる\nガラスのショーケース。\nお部屋のたからもの。"),
]


def build_piece(key, height, model):
    """Writes the four facings; returns {facing: resource path}. All four share one canvas
    and one pivot so that turning a piece never makes it jump."""
    w = 64
    h = 64 if height < 2 else 128
    solids = model()
    turned = {f: [s.turned(QUARTER_TURNS[f]) for s in solids] for f in FACINGS}
    x0 = min(extent(t)[0] for t in turned.values())
    y0 = min(extent(t)[1] for t in turned.values())
    x1 = max(extent(t)[2] for t in turned.values())
    y1 = max(extent(t)[3] for t in turned.values())
    # Centre the drawing vertically: the shop shows the SW sprite as a thumbnail.
    py = round((h - (y1 + y0)) / 2)
    if x0 < -w / 2 or x1 > w / 2 or py + y0 < 0 or py + y1 > h:
        raise SystemExit(f"{key}: drawing {x1 - x0:.1f} x {y1 - y0:.1f} does not fit {w} x {h}")
    paths = {}
    for f in FACINGS:
        defs = Defs(f"{key[:2].lower()}{f.lower()}")
        body = render(turned[f], (w / 2, py), defs)
        name = f"{key}_{f}"
        with open(os.path.join(OUT_SPRITES, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(svg_doc(w, h, body, defs, pivot=(0.5, py / h)))
        paths[f] = f"Sprites/Furniture/{name}"
    return paths, (w, h, py / h)


def main():
    os.makedirs(OUT_SPRITES, exist_ok=True)
    os.makedirs(OUT_DATA, exist_ok=True)
    rows = []
    table_lines = []
    for i, (key, name, price, height, model, des) in enumerate(PIECES):
        paths, (w, h, pyf) = build_piece(key, height, model)
        rows.append({"furnitureName": name, "value": price,
                     "furnitureSpriteSW": paths["SW"], "furnitureSpriteSE": paths["SE"],
                     "furnitureSpriteNE": paths["NE"], "furnitureSpriteNW": paths["NW"],
                     "height": height, "furnitureDes": des})
        table_lines.append(f"{i:2d} {key:13s} {w}x{h} pivot 0.5 {pyf:.4f}")
    with open(os.path.join(OUT_DATA, "FurnitureDataList.json"), "w", encoding="utf-8") as fh:
        json.dump({"FurnitureLists": rows}, fh, ensure_ascii=False, indent=2)
        fh.write("\n")
    print("\n".join(table_lines))


if __name__ == "__main__":
    main()
