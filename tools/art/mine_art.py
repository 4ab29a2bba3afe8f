#!/usr/bin/env python3
"""Draws the mine and level screens' sprites as SVG files under resources/.

Run by hand from anywhere: python3 tools/art/mine_art.py
Standard library only. The output is committed, so the game's build never runs this.

Every shape sticks to what the game's SVG rasteriser understands: path, rect, circle,
ellipse, line, polyline, polygon, g with transform, fill/stroke attributes, opacity and
linear/radial gradients in <defs>. Gradients that follow a shape's box use percentages,
because plain fractions are read as user units by the rasteriser.
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "resources")

OUT = "#5a3a1a"  # the outline colour every sprite shares
SW = 3  # outline width in world units

# Gem colours, the same values the game tints its texts and particles with.
GEM_RGB = {
    "Amethyst": (0.8, 0.4, 1.0),
    "Topaz": (1.0, 0.7, 0.4),
    "Emerald": (0.3, 0.9, 0.5),
    "Sapphire": (0.3, 0.6, 1.0),
    "Ruby": (1.0, 0.2, 0.5),
    "Diamond": (0.5, 0.9, 1.0),
}


# --------------------------------------------------------------------------- colours


def hexc(rgb):
    r, g, b = (max(0, min(255, int(round(c * 255)))) for c in rgb)
    return "#%02x%02x%02x" % (r, g, b)


def rgbf(h):
    h = h.lstrip("#")
    return tuple(int(h[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    """Blend two '#rrggbb' colours; t = 0 gives a, 1 gives b."""
    ca, cb = rgbf(a), rgbf(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#3a2410", t)


def gem_hex(kind):
    return hexc(GEM_RGB[kind])


# --------------------------------------------------------------------------- numbers / paths


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly_d(points, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def smooth_d(points, close=True, t=1.0):
    """Catmull-Rom spline through the points, written as cubic Beziers."""
    n = len(points)
    if n < 2:
        return ""
    d = ["M%s %s" % (f(points[0][0]), f(points[0][1]))]
    last = n if close else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (close or i > 0) else points[i]
        p1 = points[i % n]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 6, p1[1] + (p2[1] - p0[1]) * t / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 6, p2[1] - (p3[1] - p1[1]) * t / 6)
        d.append("C%s %s %s %s %s %s" % tuple(f(v) for v in (*c1, *c2, *p2)))
    if close:
        d.append("Z")
    return " ".join(d)


def polar_blob(cx, cy, rx, ry, radii, rot=0.0):
    """Points around an ellipse, each pushed out by a factor from `radii`."""
    n = len(radii)
    out = []
    for i, k in enumerate(radii):
        a = rot + 2 * math.pi * i / n
        out.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return out


def star4_d(cx, cy, r, waist=0.22, ry=None):
    """A four-point sparkle with curved sides."""
    ry = r if ry is None else ry
    w = r * waist
    top, right, bot, left = (cx, cy - ry), (cx + r, cy), (cx, cy + ry), (cx - r, cy)
    return (
        "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z"
        % tuple(
            f(v)
            for v in (
                *top,
                cx + w, cy - w, *right,
                cx + w, cy + w, *bot,
                cx - w, cy + w, *left,
                cx - w, cy - w, *top,
            )
        )
    )


def taper_d(line, w0, w1):
    """A crack or grain stroke as a filled shape that narrows from w0 to w1 along `line`."""
    n = len(line)
    left, right = [], []
    for i, (x, y) in enumerate(line):
        if i == 0:
            dx, dy = line[1][0] - x, line[1][1] - y
        elif i == n - 1:
            dx, dy = x - line[i - 1][0], y - line[i - 1][1]
        else:
            dx, dy = line[i + 1][0] - line[i - 1][0], line[i + 1][1] - line[i - 1][1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return smooth_d(left + right[::-1], close=True, t=0.6)


# --------------------------------------------------------------------------- document


class Svg:
    # Drawn in a w x h box; `crop` (x, y, w, h), when given, is the part of it the picture keeps:
    # the clear margin round the art left out, so that nothing blends or stretches it.
    def __init__(self, w, h, pivot=None, crop=None):
        self.w, self.h, self.pivot = w, h, pivot
        self.crop = crop or (0, 0, w, h)
        self.defs = []
        self.body = []
        self.n = 0

    def gid(self, stem):
        self.n += 1
        return "%s%d" % (stem, self.n)

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = "" if op == 1 else ' stop-opacity="%s"' % f(op)
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, extra))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """Linear gradient; coordinates are percentages of the shape's box unless `user`."""
        i = self.gid("l")
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % (
                f(x1), f(y1), f(x2), f(y2))
        else:
            attrs = 'x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%"' % (f(x1), f(y1), f(x2), f(y2))
        self.defs.append('<linearGradient id="%s" %s>%s</linearGradient>' % (i, attrs, self._stops(stops)))
        return "url(#%s)" % i

    def rad(self, stops, cx=35, cy=30, r=75, user=False):
        """Radial gradient; percentages of the shape's box unless `user`."""
        i = self.gid("r")
        if user:
            attrs = 'gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r))
        else:
            attrs = 'cx="%s%%" cy="%s%%" r="%s%%"' % (f(cx), f(cy), f(r))
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' % (i, attrs, self._stops(stops)))
        return "url(#%s)" % i

    def add(self, s):
        self.body.append(s)

    def open_g(self, transform=None, opacity=None):
        a = ""
        if transform:
            a += ' transform="%s"' % transform
        if opacity is not None:
            a += ' opacity="%s"' % f(opacity)
        self.body.append("<g%s>" % a)

    def close_g(self):
        self.body.append("</g>")

    # Shapes. `stroke=None` leaves the shape without outline.
    @staticmethod
    def _paint(fill, stroke, sw, opacity, extra):
        a = ' fill="%s"' % (fill if fill else "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
        if opacity is not None and opacity != 1:
            a += ' opacity="%s"' % f(opacity)
        if extra:
            a += " " + extra
        return a

    def path(self, d, fill=None, stroke=OUT, sw=SW, opacity=None, extra=""):
        self.add('<path d="%s"%s/>' % (d, self._paint(fill, stroke, sw, opacity, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=OUT, sw=SW, opacity=None, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), self._paint(fill, stroke, sw, opacity, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUT, sw=SW, opacity=None, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            f(cx), f(cy), f(rx), f(ry), self._paint(fill, stroke, sw, opacity, extra)))

    def rot_ellipse(self, cx, cy, rx, ry, ang, **kw):
        """An ellipse turned by `ang` degrees about its centre (the turn sits on a group)."""
        self.open_g("rotate(%s %s %s)" % (f(ang), f(cx), f(cy)))
        self.ellipse(cx, cy, rx, ry, **kw)
        self.close_g()

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=OUT, sw=SW, opacity=None, extra=""):
        r = ' rx="%s"' % f(rx) if rx else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            f(x), f(y), f(w), f(h), r, self._paint(fill, stroke, sw, opacity, extra)))

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=SW, opacity=None):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
            f(x1), f(y1), f(x2), f(y2), self._paint(None, stroke, sw, opacity, "")))

    def poly(self, points, fill=None, stroke=OUT, sw=SW, opacity=None, extra=""):
        self.add('<polygon points="%s"%s/>' % (pts(points), self._paint(fill, stroke, sw, opacity, extra)))

    def polyline(self, points, stroke=OUT, sw=SW, opacity=None):
        self.add('<polyline points="%s"%s/>' % (pts(points), self._paint(None, stroke, sw, opacity, "")))

    def text(self):
        piv = ' data-pivot="%g %g"' % self.pivot if self.pivot else ""
        x, y, w, h = self.crop
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s"%s>' % (
            f(w), f(h), f(x), f(y), f(w), f(h), piv)
        parts = [head]
        if self.defs:
            parts.append("<defs>")
            parts.extend(self.defs)
            parts.append("</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


WRITTEN = []


def save(svg, name):
    path = os.path.join(RES, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(svg.text())
    WRITTEN.append(name)


# --------------------------------------------------------------------------- gems
# Each cut is drawn in a 24-unit box centred on (12, 12) and placed with a transform, so the
# same cut serves as an icon, as a gem in a minecart and as a glint in a wall.


def _gem_shades(kind):
    c = gem_hex(kind)
    return {
        "hi": light(c, 0.72),
        "lt": light(c, 0.38),
        "md": c,
        "dk": dark(c, 0.22),
        "dp": dark(c, 0.42),
    }


def _gem_cut(kind):
    """(silhouette path, [(facet path, shade)], glint position) in the 24-unit box."""
    if kind == "Amethyst":  # tall hexagonal crystal
        T, UR, LR, B, LL, UL = (12, 1.8), (19, 7.6), (19, 16.4), (12, 22.2), (5, 16.4), (5, 7.6)
        t, ur, lr, b, ll, ul = (12, 6.6), (15, 9.2), (15, 14.8), (12, 17.4), (9, 14.8), (9, 9.2)
        sil = poly_d([T, UR, LR, B, LL, UL])
        fac = [
            (poly_d([T, UR, ur, t]), "lt"),
            (poly_d([UR, LR, lr, ur]), "dk"),
            (poly_d([LR, B, b, lr]), "dp"),
            (poly_d([B, LL, ll, b]), "dk"),
            (poly_d([LL, UL, ul, ll]), "lt"),
            (poly_d([UL, T, t, ul]), "hi"),
            (poly_d([t, ur, lr, b, ll, ul]), "md"),
        ]
        return sil, fac, (8.6, 7.8)
    if kind == "Topaz":  # pear drop
        sil = ("M12 2 C14.8 5.6 20.2 9.8 20.2 14.8 C20.2 19.3 16.6 22.2 12 22.2 "
               "C7.4 22.2 3.8 19.3 3.8 14.8 C3.8 9.8 9.2 5.6 12 2 Z")
        tab = ("M12 8.6 C13.4 10.2 16 12.2 16 14.8 C16 17 14.3 18.4 12 18.4 "
               "C9.7 18.4 8 17 8 14.8 C8 12.2 10.6 10.2 12 8.6 Z")
        fac = [
            (sil, "dk"),
            ("M12 2 L12 8.6 C10.6 10.2 8 12.2 8 14.8 L3.8 14.8 C3.8 9.8 9.2 5.6 12 2 Z", "hi"),
            ("M3.8 14.8 L8 14.8 C8 17 9.7 18.4 12 18.4 L12 22.2 C7.4 22.2 3.8 19.3 3.8 14.8 Z", "md"),
            ("M12 2 C14.8 5.6 20.2 9.8 20.2 14.8 L16 14.8 C16 12.2 13.4 10.2 12 8.6 Z", "lt"),
            (tab, "md"),
        ]
        return sil, fac, (8.4, 11.2)
    if kind == "Emerald":  # step-cut octagon
        O = [(7.5, 3), (16.5, 3), (20.5, 7), (20.5, 17), (16.5, 21), (7.5, 21), (3.5, 17), (3.5, 7)]
        I = [(9.5, 7.5), (14.5, 7.5), (16, 9), (16, 15), (14.5, 16.5), (9.5, 16.5), (8, 15), (8, 9)]
        shades = ["hi", "lt", "dk", "dk", "dp", "md", "lt", "hi"]
        fac = []
        for i in range(8):
            j = (i + 1) % 8
            fac.append((poly_d([O[i], O[j], I[j], I[i]]), shades[i]))
        fac.append((poly_d(I), "md"))
        fac.append((poly_d([(9.5, 7.5), (12.5, 7.5), (8, 12), (8, 9)]), "lt"))
        return poly_d(O), fac, (7.4, 6.6)
    if kind == "Sapphire":  # round brilliant from above
        cx = cy = 12
        R, r = 9.6, 5.0
        outer = [(cx + R * math.cos(math.radians(-90 + 45 * i)), cy + R * math.sin(math.radians(-90 + 45 * i))) for i in range(8)]
        inner = [(cx + r * math.cos(math.radians(-67.5 + 45 * i)), cy + r * math.sin(math.radians(-67.5 + 45 * i))) for i in range(8)]
        sil = "M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z" % tuple(
            f(v) for v in (cx, cy - R, R, R, cx, cy + R, R, R, cx, cy - R))
        # Facets lit from the top-left, darker towards the bottom-right.
        shade_of = ["lt", "md", "dk", "dp", "dk", "md", "lt", "hi"]
        fac = [(sil, "md")]
        for i in range(8):
            j = (i + 1) % 8
            # kite between two outer points and the inner point between them
            mid = math.radians(-67.5 + 45 * i)
            rim = (cx + R * math.cos(mid), cy + R * math.sin(mid))
            fac.append((poly_d([outer[i], rim, outer[j], inner[i]]), shade_of[i]))
            fac.append((poly_d([inner[i], outer[j], inner[j]]), shade_of[(i + 1) % 8]))
        fac.append((poly_d(inner), "md"))
        return sil, fac, (8.2, 7.6)
    if kind == "Ruby":  # heart
        sil = ("M12 21.4 C6 17 2.8 13.2 2.8 8.8 C2.8 5.6 5.2 3.2 8 3.2 C9.8 3.2 11.2 4.2 12 5.8 "
               "C12.8 4.2 14.2 3.2 16 3.2 C18.8 3.2 21.2 5.6 21.2 8.8 C21.2 13.2 18 17 12 21.4 Z")
        tab = ("M12 16.2 C9.2 14 7.6 12.2 7.6 10 C7.6 8.6 8.6 7.6 9.8 7.6 C10.8 7.6 11.5 8.2 12 9.2 "
               "C12.5 8.2 13.2 7.6 14.2 7.6 C15.4 7.6 16.4 8.6 16.4 10 C16.4 12.2 14.8 14 12 16.2 Z")
        fac = [
            (sil, "dk"),
            ("M2.8 8.8 C2.8 5.6 5.2 3.2 8 3.2 C9.8 3.2 11.2 4.2 12 5.8 L12 9.2 C11.5 8.2 10.8 7.6 9.8 7.6 "
             "C8.6 7.6 7.6 8.6 7.6 10 Z", "hi"),
            ("M2.8 8.8 L7.6 10 C7.6 12.2 9.2 14 12 16.2 L12 21.4 C6 17 2.8 13.2 2.8 8.8 Z", "md"),
            ("M12 5.8 C12.8 4.2 14.2 3.2 16 3.2 C18.8 3.2 21.2 5.6 21.2 8.8 L16.4 10 "
             "C16.4 8.6 15.4 7.6 14.2 7.6 C13.2 7.6 12.5 8.2 12 9.2 Z", "lt"),
            (tab, "md"),
        ]
        return sil, fac, (7.2, 7.4)
    if kind == "Diamond":  # brilliant, side view
        GL, GR, TL, TR, C = (2.2, 9.4), (21.8, 9.4), (6.8, 3.6), (17.2, 3.6), (12, 21.8)
        tl, tr = (9.6, 3.6), (14.4, 3.6)
        g1, g2, g3 = (7.4, 9.4), (12, 9.4), (16.6, 9.4)
        sil = poly_d([TL, TR, GR, C, GL])
        fac = [
            (poly_d([TL, tl, g1, GL]), "hi"),
            (poly_d([tl, tr, g2]), "lt"),
            (poly_d([tl, g2, g1]), "hi"),
            (poly_d([tr, g3, g2]), "md"),
            (poly_d([tr, TR, GR, g3]), "dk"),
            (poly_d([GL, g1, C]), "lt"),
            (poly_d([g1, g2, C]), "md"),
            (poly_d([g2, g3, C]), "dk"),
            (poly_d([g3, GR, C]), "dp"),
        ]
        return sil, fac, (7.2, 6.4)
    raise ValueError(kind)


def draw_gem(svg, kind, cx, cy, size=24, rot=0, outline=SW, glint=True):
    """A gem of the given cut, `size` units across, centred on (cx, cy)."""
    k = size / 24.0
    sh = _gem_shades(kind)
    sil, fac, (gx, gy) = _gem_cut(kind)
    svg.open_g("translate(%s %s) rotate(%s) scale(%s) translate(-12 -12)" % (f(cx), f(cy), f(rot), f(k)))
    for d, s in fac:
        svg.path(d, fill=sh[s], stroke=sh["dp"], sw=0.5, opacity=None, extra='stroke-opacity="0.45"')
    svg.path(sil, fill=None, stroke=OUT, sw=outline / k)
    if glint:
        svg.path(star4_d(gx, gy, 3.0, 0.2), fill="#ffffff", stroke=None, opacity=0.95)
    svg.close_g()


def gem_icon(kind):
    s = Svg(24, 24)
    # soft shadow under the stone keeps it from floating on light panels
    s.ellipse(12.6, 22.2, 7, 1.4, fill=OUT, stroke=None, opacity=0.18)
    draw_gem(s, kind, 12, 12, 24)
    save(s, "Sprites/Gems/" + kind)


def seed_icon():
    s = Svg(24, 24)
    s.ellipse(12.8, 22.2, 6.5, 1.4, fill=OUT, stroke=None, opacity=0.18)
    s.open_g("rotate(28 12 12)")
    body = ("M12 1.8 C16.6 4.4 18.4 9.6 18.2 13.6 C18 18.6 15.4 21.8 12 21.8 "
            "C8.6 21.8 6 18.6 5.8 13.6 C5.6 9.6 7.4 4.4 12 1.8 Z")
    s.path(body, fill=s.lin([(0, "#9a8c98"), (1, "#67596a")], 0, 0, 100, 0))
    # cream stripes running down the shell
    s.path("M12 3.6 C11.3 8 11.3 15 12 20.2 C12.7 15 12.7 8 12 3.6 Z", fill="#f6eedc", stroke=None)
    s.path("M9.2 5.8 C8.1 9.6 7.9 15 9.1 19.2 C9.3 15 9.4 9.8 9.9 6 Z", fill="#eee3cc", stroke=None, opacity=0.9)
    s.path("M14.8 5.8 C15.9 9.6 16.1 15 14.9 19.2 C14.7 15 14.6 9.8 14.1 6 Z", fill="#eee3cc", stroke=None, opacity=0.9)
    s.path("M8.2 8 C7.8 9.6 7.6 11.4 7.8 13.2", fill=None, stroke="#ffffff", sw=1.4, opacity=0.55)
    s.path(body, fill=None)
    s.close_g()
    save(s, "Sprites/Gems/Seed")


# --------------------------------------------------------------------------- rock colours

ROCK = {"hi": "#e4d8c6", "lt": "#cbb9a2", "md": "#ab957c", "dk": "#87715b", "dp": "#66503e"}
WOOD = {"hi": "#f3cf98", "lt": "#e2ad6d", "md": "#c98c4e", "dk": "#a06a36", "dp": "#7d4f26"}
STEEL = {"hi": "#f4f7fb", "lt": "#d9e1ea", "md": "#b3bfcc", "dk": "#8794a3", "dp": "#66717f"}


def shaded_blob(svg, points, pal, t=0.85, light_at=(30, 25), outline=SW, facets=(), glints=()):
    """A rounded stone: gradient body lit from the top-left, a soft shadow crescent at the
    bottom-right, a highlight at the top-left, crease lines and optional gem glints."""
    d = smooth_d(points, t=t)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    w, h = x1 - x0, y1 - y0
    svg.path(d, fill=svg.rad([(0, pal["hi"]), (0.45, pal["lt"]), (0.8, pal["md"]), (1, pal["dk"])],
                            light_at[0], light_at[1], 95))
    # shadow: the same outline shrunk towards the top-left, cut as a crescent
    cx, cy = x0 + w * 0.5, y0 + h * 0.5
    inner = [(cx - w * 0.1 + (x - cx) * 0.86, cy - h * 0.12 + (y - cy) * 0.86) for x, y in points]
    svg.path(d + " " + smooth_d(inner[::-1], t=t), fill=pal["dp"], stroke=None, opacity=0.32)
    for line in facets:
        svg.path(smooth_d(line, close=False, t=0.9), fill=None, stroke=pal["dp"], sw=max(1.2, outline * 0.55),
                 opacity=0.6)
    hx, hy = x0 + w * 0.3, y0 + h * 0.26
    svg.rot_ellipse(hx, hy, w * 0.14, h * 0.08, -30, fill="#ffffff", stroke=None, opacity=0.45)
    for kind, gx, gy, gs, gr in glints:
        draw_gem(svg, kind, gx, gy, gs, gr, outline=outline * 0.6, glint=True)
    svg.path(d, fill=None, stroke=OUT, sw=outline)


# --------------------------------------------------------------------------- small pieces


def rock_fragments():
    shapes = [
        # (width, height, outline points, crease)
        (28, 24, [(4, 12), (8, 4.5), (17, 3), (24.5, 7), (25, 15), (19, 21), (9, 21)],
         [[(9, 11), (14, 13), (19, 11)]]),
        (26, 22, [(3.5, 13), (7, 5), (15, 3.5), (22.5, 8), (21, 17), (12, 19.5), (5, 18)],
         [[(8, 9), (12, 12), (13, 17)]]),
        (30, 24, [(3.5, 15), (9, 6), (16, 3.5), (25, 6), (27, 13), (22, 20.5), (11, 21)],
         [[(10, 14), (16, 11), (22, 13)]]),
        (24, 22, [(4, 9), (11, 3.5), (20, 6), (21, 14), (15, 19.5), (5.5, 17.5)],
         [[(9, 10), (13, 13)], [(13, 13), (17, 11)]]),
    ]
    for i, (w, h, p, crease) in enumerate(shapes):
        s = Svg(w, h)
        shaded_blob(s, p, ROCK, t=0.75, facets=crease)
        save(s, "Sprites/Mine/Rock002_F%02d" % (i + 1))


def crystal_shard(svg, base, ang, length, width, c):
    """A long hexagonal crystal point growing from `base` at `ang` degrees (0 = up)."""
    ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
    px, py = -uy, ux
    hw = width / 2
    at = lambda a_, b_: (base[0] + ux * a_ + px * b_, base[1] + uy * a_ + py * b_)
    bl, br = at(0, -hw), at(0, hw)
    sl, sr = at(length * 0.72, -hw), at(length * 0.72, hw)
    tip = at(length, 0)
    spine_b, spine_s = at(0, hw * 0.15), at(length * 0.72, hw * 0.15)
    svg.path(poly_d([bl, sl, tip, sr, br]), fill=c, stroke=None, opacity=0.9)
    svg.path(poly_d([bl, sl, spine_s, spine_b]), fill=light(c, 0.6), stroke=None, opacity=0.95)
    svg.path(poly_d([sl, tip, spine_s]), fill="#ffffff", stroke=None, opacity=0.85)
    svg.path(poly_d([spine_s, tip, sr]), fill=light(c, 0.25), stroke=None, opacity=0.9)
    svg.path(poly_d([spine_b, spine_s, sr, br]), fill=dark(c, 0.1), stroke=None, opacity=0.8)
    a1, a2 = at(length * 0.12, -hw * 0.45), at(length * 0.6, -hw * 0.45)
    svg.line(a1[0], a1[1], a2[0], a2[1], stroke="#ffffff", sw=1.2, opacity=0.8)
    svg.path(poly_d([bl, sl, tip, sr, br]), fill=None, stroke=OUT, sw=2.6)


def crystal_fragment(crystal, shards, chip, halo):
    s = Svg(36, 36)
    # a warm halo so the crystal reads as something to tap even over the rock
    s.circle(halo[0], halo[1], 17.5, fill=s.rad([(0, "#ffffff", 0.95), (0.35, light(crystal, 0.5), 0.7),
                                                (0.7, light(crystal, 0.3), 0.3), (1, crystal, 0)], 50, 50, 50),
             stroke=None)
    for base, ang, ln, wd in shards:
        crystal_shard(s, base, ang, ln, wd, crystal)
    shaded_blob(s, chip, ROCK, t=0.75, outline=2.6)
    return s


def crystal_fragments():
    chip2 = [(4, 28), (8, 22), (15, 20.5), (23, 22), (27, 28), (21, 33.5), (9, 33)]
    s = crystal_fragment("#6fdcff", [((18.5, 24), 38, 17, 7.5), ((14, 24), -8, 21, 9)], chip2, (16, 15))
    s.path(star4_d(27, 7, 6.5, 0.17), fill="#ffffff", stroke=None)
    s.circle(27, 7, 1.4, fill="#ffffff", stroke=None)
    s.path(star4_d(6, 10, 2.8, 0.2), fill="#ffffff", stroke=None, opacity=0.9)
    save(s, "Sprites/Mine/Rock002T_F02")

    chip3 = [(9, 29), (13, 23), (21, 21), (30, 24), (32, 30), (25, 34), (13, 34)]
    s = crystal_fragment("#ff8fd0", [((14, 26), -40, 15, 7), ((21, 25), 10, 20, 9), ((27, 26), 52, 10, 6)],
                         chip3, (20, 16))
    s.path(star4_d(10, 7.5, 6.5, 0.17), fill="#ffffff", stroke=None)
    s.circle(10, 7.5, 1.4, fill="#ffffff", stroke=None)
    s.path(star4_d(31, 13, 2.8, 0.2), fill="#ffffff", stroke=None, opacity=0.9)
    save(s, "Sprites/Mine/Rock002T_F03")


def splinter():
    s = Svg(20, 20)
    p = [(3, 13), (9, 3), (16.5, 6.5), (15, 15), (8, 17.5)]
    s.poly(p, fill=s.lin([(0, "#ffffff"), (1, "#c9c9cf")], 0, 0, 100, 100), stroke=None)
    s.poly([(3, 13), (9, 3), (10.5, 11)], fill="#ffffff", stroke=None)
    s.poly([(10.5, 11), (16.5, 6.5), (15, 15), (8, 17.5)], fill="#b9b9c0", stroke=None, opacity=0.8)
    s.poly(p, fill=None, stroke=OUT, sw=2.5)
    save(s, "Sprites/Mine/Splinter")


def rock003_piece():
    s = Svg(40, 40)
    pal = {"hi": "#e6bf93", "lt": "#c99865", "md": "#a8784b", "dk": "#845a35", "dp": "#5f3f22"}
    p = [(5, 21), (9, 10), (19, 5), (30, 8), (35.5, 18), (33, 29), (23, 35), (11, 33)]
    shaded_blob(s, p, pal, t=0.8, facets=[[(12, 17), (19, 21), (27, 18)], [(19, 21), (20, 29)]])
    save(s, "Sprites/Mine/Rock003_Piece")


def rock003_details():
    # a pebble pair
    s = Svg(40, 40)
    pal = {"hi": "#eef0f2", "lt": "#cfd5da", "md": "#a9b2bb", "dk": "#858f99", "dp": "#636c75"}
    shaded_blob(s, polar_blob(25, 25, 10.5, 8.5, [1, 1.03, 0.97, 1.02, 1, 0.96, 1.02, 1]), pal, t=1)
    pal2 = {"hi": "#f5e9dc", "lt": "#e1ccb6", "md": "#c6a98c", "dk": "#a0836a", "dp": "#7b624d"}
    shaded_blob(s, polar_blob(13, 16, 7.5, 6, [1, 1.04, 0.97, 1, 1.03, 0.96]), pal2, t=1)
    save(s, "Sprites/Mine/Rock003_Detail01")

    # a moss tuft
    s = Svg(40, 40)
    mound = [(4, 30), (6, 22), (12, 17), (20, 14.5), (28, 17), (34, 22), (36, 30), (28, 33), (20, 34), (11, 33)]
    s.path(smooth_d(mound), fill=s.rad([(0, "#d4f0a0"), (0.5, "#a6d877"), (1, "#6fae52")], 35, 25, 90))
    for cx, cy, r, op in [(13, 22, 4.5, 0.5), (22, 19, 4, 0.55), (29, 24, 3.5, 0.4)]:
        s.circle(cx, cy, r, fill="#e6ffc0", stroke=None, opacity=op)
    s.path(smooth_d(mound[-4:] + [(4, 30)], close=False), fill=None, stroke="#4f8a3c", sw=1.5, opacity=0.4)
    # little leaves standing up from the cushion
    for bx, by, ang, ln, c in [(12, 19, -35, 11, "#8fcf66"), (19, 16, -5, 13, "#a3dc78"),
                               (26, 18, 30, 10, "#8fcf66")]:
        ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
        tip = (bx + ux * ln, by + uy * ln)
        w = ln * 0.32
        leaf = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % tuple(f(v) for v in (
            bx, by, bx + ux * ln * 0.5 - uy * w, by + uy * ln * 0.5 + ux * w, *tip,
            bx + ux * ln * 0.5 + uy * w, by + uy * ln * 0.5 - ux * w, bx, by))
        s.path(leaf, fill=c, sw=2.2)
        s.line(bx + ux * 2, by + uy * 2, bx + ux * ln * 0.7, by + uy * ln * 0.7, stroke="#5e9a45", sw=0.9,
               opacity=0.7)
    s.path(smooth_d(mound), fill=None)
    save(s, "Sprites/Mine/Rock003_Detail02")

    # a shine: a glossy streak with a sparkle, white so it reads on any tint
    s = Svg(40, 40)
    s.path("M8 27 C8 17 14 10 24 8 C17 12 13 19 13 28 C12 30.5 8.5 30.5 8 27 Z", fill="#ffffff", stroke=None,
           opacity=0.85)
    s.path("M16 31 C16.5 29 18 28.5 19 30 C18.5 32 16.5 33 16 31 Z", fill="#ffffff", stroke=None, opacity=0.7)
    s.path(star4_d(28, 14, 8, 0.16), fill="#ffffff", stroke=None)
    s.circle(28, 14, 1.6, fill="#ffffff", stroke=None)
    s.path(star4_d(33, 25, 3.4, 0.2), fill="#ffffff", stroke=None, opacity=0.85)
    save(s, "Sprites/Mine/Rock003_Detail03")


def pickel():
    s = Svg(70, 90)
    # handle: rounded wooden shaft, grip wrap at the top
    s.rect(30.5, 3, 9, 70, rx=4.5, fill=s.lin([(0, WOOD["hi"]), (0.45, WOOD["lt"]), (1, WOOD["dk"])], 0, 0, 100, 0))
    s.line(33, 10, 33, 62, stroke="#ffffff", sw=1.5, opacity=0.35)
    s.path("M36.5 30 C37.5 38 37 46 36 52", fill=None, stroke=WOOD["dp"], sw=1.1, opacity=0.5)
    s.rect(29.5, 7, 11, 16, rx=4, fill=s.lin([(0, "#e58c7a"), (1, "#b45a4d")], 0, 0, 100, 0))
    for y in (11.5, 15, 18.5):
        s.line(30.5, y + 1.5, 39.5, y - 1.5, stroke="#8a3f35", sw=1.2, opacity=0.6)
    # head: a crescent whose belly is the striking face at the bottom
    head = ("M4 67 C6 63.5 9 62.5 13 63.5 C21 66 28 67.2 35 67.2 C42 67.2 49 66 57 63.5 "
            "C61 62.5 64 63.5 66 67 C60 67.5 54 71 49 77 C45 82.5 40 86.5 35 86.5 "
            "C30 86.5 25 82.5 21 77 C16 71 10 67.5 4 67 Z")
    s.path(head, fill=s.lin([(0, STEEL["hi"]), (0.5, STEEL["lt"]), (1, STEEL["dk"])], 0, 0, 0, 100))
    s.path("M9 65.6 C18 68 27 70.2 35 70.2 C43 70.2 52 68 61 65.6", fill=None, stroke="#ffffff", sw=1.8,
           opacity=0.7)
    s.path("M24 79.5 C28 83.5 31.5 84.6 35 84.6 C38.5 84.6 42 83.5 46 79.5", fill=None, stroke=STEEL["dp"],
           sw=1.3, opacity=0.5)
    # collar holding the head on the shaft
    s.rect(28, 61, 14, 14, rx=4, fill=s.lin([(0, "#c9b58e"), (1, "#8b7452")], 0, 0, 100, 100))
    s.circle(35, 68, 2, fill="#f3e8cf", stroke=OUT, sw=1.5)
    save(s, "Sprites/Mine/Pickel")


def effects():
    s = Svg(16, 16)
    s.path(star4_d(8, 8, 7.6, 0.17), fill="#ffffff", stroke=None)
    s.open_g("rotate(45 8 8)")
    s.path(star4_d(8, 8, 4.2, 0.3), fill="#ffffff", stroke=None, opacity=0.6)
    s.close_g()
    s.circle(8, 8, 2.2, fill="#ffffff", stroke=None)
    save(s, "Sprites/Effects/Spark")

    s = Svg(16, 16)
    g = s.rad([(0, "#f8f6f3", 1), (0.65, "#e6e1dc", 0.9), (1, "#d6d0ca", 0)], 45, 40, 58)
    for cx, cy, r in [(6, 9.5, 5), (10.5, 9, 4.6), (8.3, 6, 4.4)]:
        s.circle(cx, cy, r, fill=g, stroke=None)
    s.circle(7, 5.6, 1.8, fill="#ffffff", stroke=None, opacity=0.55)
    save(s, "Sprites/Effects/Dust")

    s = Svg(48, 48)
    s.circle(24, 24, 23, fill=s.rad([(0, "#ffffff", 0), (0.62, "#ffffff", 0), (0.8, "#ffffff", 0.95),
                                     (0.9, "#fffbe8", 0.6), (1, "#fff3c4", 0)], 50, 50, 50), stroke=None)
    s.circle(24, 24, 17.5, fill=None, stroke="#ffffff", sw=1.2, opacity=0.5)
    save(s, "Sprites/Effects/Ring")

    # The payoff sparkle: an outlined four-point star, near white so that a tint shows through.
    s = Svg(24, 24)
    s.path(star4_d(12, 12, 10.5, 0.24), fill=s.lin([(0, "#ffffff"), (0.55, "#fffbe6"), (1, "#ffe79a")], 20, 0, 80, 100),
           stroke=OUT, sw=2)
    s.path(star4_d(10.2, 10.2, 3.2, 0.3), fill="#ffffff", stroke=None, opacity=0.9)
    save(s, "Sprites/Effects/Sparkle")

    # The soft puff: a small outlined cloud. The outlines go down first and the fills over
    # them, so the lobes merge into one shape with one outline.
    s = Svg(32, 32)
    lobes = [(10, 19, 7.5), (22, 19, 7.5), (16, 13, 8.5), (16, 21.5, 7)]
    for cx, cy, r in lobes:
        s.circle(cx, cy, r, fill=None, stroke=OUT, sw=4)
    g = s.rad([(0, "#ffffff"), (0.7, "#fbf6ee"), (1, "#e9e0d4")], 40, 35, 70, )
    for cx, cy, r in lobes:
        s.circle(cx, cy, r, fill=g, stroke=None)
    s.circle(13, 10.5, 2.6, fill="#ffffff", stroke=None, opacity=0.8)
    save(s, "Sprites/Effects/Puff")


def time_meter():
    s = Svg(240, 24)
    s.rect(1.5, 1.5, 237, 21, rx=10.5, fill=s.lin([(0, WOOD["hi"]), (0.5, WOOD["lt"]), (1, WOOD["md"])]))
    # the trough the fill sits in (4..236 x 4..20)
    s.rect(4, 4, 232, 16, rx=8, fill=s.lin([(0, "#4a301a"), (1, "#6b4a2c")]), stroke=None)
    s.path("M12 5.2 L228 5.2", fill=None, stroke="#2e1c0c", sw=1.4, opacity=0.5)
    s.rect(1.5, 1.5, 237, 21, rx=10.5, fill=None)
    s.path("M10 2.8 L230 2.8", fill=None, stroke="#ffffff", sw=1, opacity=0.45)
    save(s, "Sprites/Mine/TimeMeterFrame")

    s = Svg(232, 16)
    s.rect(0, 0, 232, 16, rx=8, fill=s.lin([(0, "#ffe27a"), (0.55, "#ffbf5e"), (1, "#f39a4c")]), stroke=None)
    s.rect(5, 2.2, 222, 4.5, rx=2.25, fill="#ffffff", stroke=None, opacity=0.5)
    s.rect(0, 11.5, 232, 4.5, rx=2.25, fill="#d9763a", stroke=None, opacity=0.25)
    save(s, "Sprites/Mine/TimeMeterFill")


# --------------------------------------------------------------------------- big rocks


def socket_gem(svg, kind, x, y, size, rot, pal):
    """A gem sunk into stone: a dark socket, the gem, and a lip of stone over its lower edge."""
    svg.ellipse(x + size * 0.04, y + size * 0.08, size * 0.58, size * 0.5, fill=pal["dp"], stroke=None, opacity=0.55)
    draw_gem(svg, kind, x, y, size, rot, outline=2.4)


def rock001():
    # The rock is stretched and blended on most pictures (worn smaller, punched by each tap): the
    # picture keeps only the art's box, in whole pixels at the usual window scale (1.25), its
    # pivot on the middle of the whole 200 x 180 box, where the rock's object stands.
    s = Svg(200, 180, pivot=(0.5, 0.46875), crop=(8, 12, 184, 166.4))
    s.ellipse(100, 170, 78, 8, fill=OUT, stroke=None, opacity=0.22)
    radii = [1.0, 0.97, 1.02, 0.99, 1.03, 0.98, 1.0, 1.04, 0.97, 1.01, 1.0, 0.96]
    body = polar_blob(100, 92, 91, 78, radii, rot=0.2)
    d = smooth_d(body, t=1.0)
    s.path(d, fill=s.rad([(0, ROCK["hi"]), (0.35, ROCK["lt"]), (0.72, ROCK["md"]), (1, ROCK["dk"])], 34, 28, 92))
    # broad planes give the boulder its chunky, cut look
    s.path(smooth_d([(30, 70), (52, 34), (96, 20), (108, 44), (82, 78), (46, 92)], t=0.7), fill="#ffffff",
           stroke=None, opacity=0.22)
    s.path(smooth_d([(118, 26), (158, 36), (180, 74), (150, 84), (122, 62)], t=0.7), fill="#ffffff",
           stroke=None, opacity=0.1)
    inner = [(100 - 12 + (x - 100) * 0.84, 92 - 14 + (y - 92) * 0.84) for x, y in body]
    s.path(d + " " + smooth_d(inner[::-1], t=1.0), fill=ROCK["dp"], stroke=None, opacity=0.36)
    s.path(smooth_d([(60, 128), (100, 122), (148, 118), (170, 132), (140, 156), (90, 160), (52, 148)], t=0.8),
           fill=ROCK["dk"], stroke=None, opacity=0.22)
    # soft creases between the planes
    for line, w0, w1 in [
        ([(40, 96), (62, 86), (84, 76), (100, 56), (112, 30)], 3.2, 1.2),
        ([(84, 76), (112, 68), (134, 72), (158, 90)], 2.8, 1.0),
        ([(62, 86), (60, 110), (70, 130)], 2.6, 1.0),
    ]:
        s.path(taper_d(line, w0, w1), fill=ROCK["dp"], stroke=None, opacity=0.5)
    # speckles
    for x, y, r in [(70, 110, 2.2), (140, 140, 2.6), (160, 100, 1.8), (40, 120, 1.6), (112, 150, 2),
                    (96, 96, 1.5), (62, 62, 1.4), (150, 60, 1.6)]:
        s.circle(x, y, r, fill=ROCK["dp"], stroke=None, opacity=0.35)
        s.circle(x - 0.8, y - 0.8, r * 0.5, fill="#ffffff", stroke=None, opacity=0.35)
    # the gems that make the rock worth mining
    socket_gem(s, "Amethyst", 74, 104, 30, -12, ROCK)
    socket_gem(s, "Topaz", 142, 112, 25, 14, ROCK)
    socket_gem(s, "Emerald", 108, 142, 21, -6, ROCK)
    socket_gem(s, "Sapphire", 136, 52, 17, 0, ROCK)
    socket_gem(s, "Ruby", 44, 132, 15, 10, ROCK)
    s.rot_ellipse(62, 44, 20, 9, -28, fill="#ffffff", stroke=None, opacity=0.5)
    s.rot_ellipse(44, 62, 5, 3, -50, fill="#ffffff", stroke=None, opacity=0.5)
    s.path(d, fill=None)
    s.path(star4_d(150, 30, 9, 0.16), fill="#ffffff", stroke=None)
    s.path(star4_d(28, 100, 5, 0.2), fill="#ffffff", stroke=None, opacity=0.9)
    save(s, "Sprites/Mine/Rock001")


MG = {"hi": "#ffffff", "lt": "#f4f4f6", "md": "#dedee3", "dk": "#bdbdc6", "dp": "#9c9ca8"}


def rock003_minigame():
    s = Svg(210, 210)
    radii = [1.0, 0.985, 1.01, 0.99, 1.015, 0.98, 1.005, 1.0, 0.985, 1.012]
    body = polar_blob(105, 105, 97, 97, radii, rot=0.1)
    d = smooth_d(body, t=1.0)
    # light greys only: the game multiplies this by the rock type's colour
    s.path(d, fill=s.rad([(0, MG["hi"]), (0.4, MG["lt"]), (0.78, MG["md"]), (1, MG["dk"])], 40, 38, 80))
    inner = [(105 - 9 + (x - 105) * 0.88, 105 - 10 + (y - 105) * 0.88) for x, y in body]
    s.path(d + " " + smooth_d(inner[::-1], t=1.0), fill=MG["dp"], stroke=None, opacity=0.45)
    # soft planes and creases, kept inside the rim so any tint shows the same relief
    s.path(smooth_d([(40, 92), (58, 52), (100, 34), (118, 62), (88, 94), (56, 112)], t=0.7), fill="#ffffff",
           stroke=None, opacity=0.55)
    s.path(smooth_d([(128, 52), (166, 66), (182, 104), (152, 112), (132, 84)], t=0.7), fill="#ffffff",
           stroke=None, opacity=0.3)
    s.path(smooth_d([(70, 150), (112, 138), (156, 134), (168, 156), (130, 178), (84, 176)], t=0.8), fill=MG["dk"],
           stroke=None, opacity=0.35)
    for line, w0, w1 in [
        ([(44, 112), (66, 102), (90, 92), (108, 70), (120, 42)], 3.4, 1.2),
        ([(90, 92), (120, 84), (144, 90), (170, 108)], 3.0, 1.0),
        ([(66, 102), (66, 126), (78, 146)], 2.8, 1.0),
    ]:
        s.path(taper_d(line, w0, w1), fill=MG["dp"], stroke=None, opacity=0.6)
    for x, y, r in [(80, 128, 2.6), (150, 156, 3), (170, 126, 2), (46, 136, 2), (120, 166, 2.4), (106, 110, 1.8),
                    (76, 70, 1.6), (160, 84, 1.8), (40, 108, 1.5)]:
        s.circle(x, y, r, fill=MG["dp"], stroke=None, opacity=0.45)
    s.rot_ellipse(70, 50, 22, 10, -32, fill="#ffffff", stroke=None, opacity=0.9)
    s.rot_ellipse(48, 72, 6, 3.4, -55, fill="#ffffff", stroke=None, opacity=0.9)
    s.path(d, fill=None)
    save(s, "Sprites/Mine/Rock003_minigame")


# Crack groups, hand-placed on the minigame rock (centre 105, 105, rim about 97 out).
# Each picture adds groups to the previous one: (line, width at start, width at end).
CRACKS = [
    [  # 001: one crack in from the upper left
        ([(40, 48), (52, 60), (50, 70), (63, 80), (70, 94)], 6, 1.4),
        ([(52, 60), (62, 58), (70, 52)], 3.4, 1),
    ],
    [  # 002: a second from the right
        ([(183, 100), (168, 104), (160, 98), (146, 108), (134, 106)], 6, 1.4),
        ([(160, 98), (158, 86), (164, 76)], 3.2, 1),
        ([(146, 108), (150, 120)], 2.8, 1),
    ],
    [  # 003: one from the bottom, and the first crack runs on
        ([(96, 186), (100, 170), (92, 160), (100, 146), (96, 134)], 6.2, 1.4),
        ([(100, 170), (114, 166), (120, 172)], 3.4, 1),
        ([(70, 94), (80, 104), (78, 116)], 3, 1),
        ([(92, 160), (80, 156)], 2.8, 1),
    ],
    [  # 004: they meet in the middle and split the face
        ([(26, 120), (42, 118), (50, 128), (66, 124), (78, 116), (92, 118), (98, 112), (112, 114), (122, 104),
          (134, 106)], 6, 2.4),
        ([(96, 134), (104, 124), (112, 114)], 3.6, 2),
        ([(128, 22), (122, 38), (128, 48), (118, 62), (120, 76), (112, 86), (112, 100)], 6, 1.6),
        ([(128, 48), (140, 50)], 2.8, 1),
        ([(150, 178), (146, 162), (152, 152), (142, 140)], 5, 1.2),
        ([(50, 128), (52, 142)], 2.6, 1),
        ([(120, 76), (108, 72)], 2.6, 1),
    ],
]


def cracks():
    for n in range(1, 5):
        s = Svg(210, 210)
        for group in CRACKS[:n]:
            for line, w0, w1 in group:
                # a pale lip on the lit side gives each crack a little depth
                lip = [(x + 1.4, y + 1.6) for x, y in line]
                s.path(taper_d(lip, w0 * 0.9, w1), fill="#ffffff", stroke=None, opacity=0.55)
                s.path(taper_d(line, w0, w1), fill=OUT, stroke=None)
        save(s, "Sprites/Mine/Crack_minigame%03d" % n)


# --------------------------------------------------------------------------- hamster

FUR = {"hi": "#ffe6ad", "lt": "#fccb7c", "md": "#f2ab55", "dk": "#d98a3b"}
CREAM = "#fff5df"
PINK = "#f6a8a0"
HELMET = {"hi": "#fff2b0", "lt": "#ffdc6a", "md": "#f6bf3c", "dk": "#d99a22"}

# The hamster's pickaxe, in its own frame: the grip at the origin, the shaft pointing up
# (negative y) and the head across its top end.
HAM_PICK_LEN = 26


def ham_pickaxe(svg, gx, gy, ang):
    svg.open_g("translate(%s %s) rotate(%s)" % (f(gx), f(gy), f(ang)))
    svg.rect(-3, -29, 6, 36, rx=3, fill=svg.lin([(0, WOOD["hi"]), (0.5, WOOD["lt"]), (1, WOOD["dk"])], 0, 0, 100, 0),
             sw=2.6)
    svg.path("M-14.5 -19.5 C-13 -25.5 -7.5 -32 0 -33.2 C7.5 -32 13 -25.5 14.5 -19.5 "
             "C10.5 -23.6 5.2 -25.8 0 -26 C-5.2 -25.8 -10.5 -23.6 -14.5 -19.5 Z",
             fill=svg.lin([(0, STEEL["hi"]), (0.55, STEEL["lt"]), (1, STEEL["dk"])], 0, 0, 0, 100), sw=2.6)
    svg.path("M-9.5 -26 C-6.5 -29 -3 -30.6 0 -30.9", fill=None, stroke="#ffffff", sw=1.3, opacity=0.85)
    svg.rect(-4.5, -31, 9, 7.5, rx=2.2, fill="#b59e76", sw=2.2)
    svg.close_g()


def hamster(name, grip, ang, lean=0.0, breathe=0.0, swoosh=None, impact=None, pick_behind=False):
    s = Svg(90, 90)
    s.ellipse(40, 86.5, 28, 3, fill=OUT, stroke=None, opacity=0.2)
    if swoosh:
        s.path(swoosh, fill=None, stroke="#ffffff", sw=7, opacity=0.35)
        s.path(swoosh, fill=None, stroke="#ffffff", sw=3, opacity=0.6)
    s.open_g("rotate(%s 38 86)" % f(lean))
    bx, by, brx, bry = 36, 66 + breathe * 0.3, 22 + breathe * 0.6, 19 + breathe * 0.4
    hx, hy, hr = 43, 44 - breathe * 0.8, 20
    if pick_behind:
        ham_pickaxe(s, grip[0], grip[1], ang)
    # one silhouette for tail, body, ear and head: dark under-layer first, fills on top
    s.circle(15, 70, 4.5, fill=OUT, stroke=OUT, sw=6)
    s.ellipse(bx, by, brx, bry, fill=OUT, stroke=OUT, sw=6)
    s.circle(27, 29 - breathe * 0.8, 6.5, fill=OUT, stroke=OUT, sw=6)
    s.circle(hx, hy, hr, fill=OUT, stroke=OUT, sw=6)
    fur = s.rad([(0, FUR["hi"]), (0.45, FUR["lt"]), (0.85, FUR["md"]), (1, FUR["dk"])], 35, 25, 80)
    s.circle(15, 70, 4.5, fill=FUR["lt"], stroke=None)
    s.ellipse(bx, by, brx, bry, fill=fur, stroke=None)
    s.circle(27, 29 - breathe * 0.8, 6.5, fill=FUR["md"], stroke=None)
    s.circle(27.5, 29.5 - breathe * 0.8, 3.6, fill=PINK, stroke=None)
    s.circle(hx, hy, hr, fill=s.rad([(0, FUR["hi"]), (0.5, FUR["lt"]), (0.9, FUR["md"]), (1, FUR["dk"])], 38, 30, 78),
             stroke=None)
    # the cream belly and muzzle
    s.ellipse(44, 71 + breathe * 0.3, 12.5 + breathe * 0.5, 12.5 + breathe * 0.3, fill=CREAM, stroke=None)
    s.ellipse(55.5, 53 - breathe * 0.8, 9.5, 7, fill=CREAM, stroke=None)
    s.ellipse(45, 54.5 - breathe * 0.8, 4.6, 2.8, fill="#ff9d9d", stroke=None, opacity=0.55)
    # face
    ey = 45.5 - breathe * 0.8
    s.ellipse(53.5, ey, 3.1, 3.7, fill="#3b2414", stroke=None)
    s.circle(54.6, ey - 1.4, 1.2, fill="#ffffff", stroke=None)
    s.circle(52.6, ey + 1.4, 0.5, fill="#ffffff", stroke=None)
    s.ellipse(61.6, 50 - breathe * 0.8, 2.4, 1.8, fill="#f58f95", stroke=OUT, sw=1.4)
    my = 55 - breathe * 0.8
    s.path("M57.2 %s Q58.7 %s 60.2 %s Q61.4 %s 62.2 %s" % (f(my), f(my + 1.8), f(my + 0.2), f(my + 1.8),
                                                          f(my + 0.3)), fill=None, stroke=OUT, sw=1.3)
    # helmet with a little headlamp
    hy0 = -breathe * 0.8
    dome = "M23.5 %s C23.5 %s 32 %s 43 %s C54 %s 62.5 %s 62.5 %s Z" % tuple(
        f(v + hy0) for v in (35, 22, 15.5, 15.5, 15.5, 22, 35))
    s.path(dome, fill=s.lin([(0, HELMET["hi"]), (0.45, HELMET["lt"]), (1, HELMET["md"])], 20, 0, 80, 100))
    s.path("M29.5 %s C30.5 %s 35 %s 40 %s" % tuple(f(v + hy0) for v in (28, 23, 19.5, 19)), fill=None,
           stroke="#ffffff", sw=2.2, opacity=0.75)
    brim = "M19.5 %s C30 %s 52 %s 66.5 %s L67 %s C52 %s 30 %s 19.5 %s Z" % tuple(
        f(v + hy0) for v in (33, 37, 37.5, 31.5, 35.5, 41.5, 41, 37.5))
    s.path(brim, fill=s.lin([(0, HELMET["lt"]), (1, HELMET["dk"])]), sw=2.6)
    s.circle(55.5, 25 + hy0, 4.6, fill="#c9d3dc", sw=2.4)
    s.circle(55.5, 25 + hy0, 2.6, fill="#fffbe2", stroke=None)
    s.circle(54.6, 24.1 + hy0, 1, fill="#ffffff", stroke=None)
    # feet
    s.ellipse(26, 84, 7, 3.6, fill="#f8c4ad", sw=2.6)
    s.ellipse(47, 84.2, 8, 3.8, fill="#f8c4ad", sw=2.6)
    if not pick_behind:
        ham_pickaxe(s, grip[0], grip[1], ang)
    # short arms reaching from the shoulder to the shaft, then the paws on it
    a = math.radians(ang)
    ux, uy = math.sin(a), -math.cos(a)
    for k, sh in ((6.0, (50, 60 + breathe * 0.3)), (0.0, (53, 65 + breathe * 0.3))):
        px, py = grip[0] - ux * (k - 2), grip[1] - uy * (k - 2)
        arm = "M%s %s Q%s %s %s %s" % tuple(f(v) for v in (sh[0], sh[1], (sh[0] + px) / 2, (sh[1] + py) / 2 + 2, px, py))
        s.path(arm, fill=None, stroke=OUT, sw=8.6)
        s.path(arm, fill=None, stroke=FUR["lt"], sw=3.6)
    for k in (0.0, 6.0):
        px, py = grip[0] - ux * (k - 2), grip[1] - uy * (k - 2)
        s.circle(px, py, 3.9, fill="#fde2b6", sw=2.4)
    s.close_g()
    if impact:
        ix, iy = impact
        s.path(star4_d(ix, iy, 7, 0.18), fill="#ffffff", stroke=None)
        s.path(star4_d(ix - 8, iy - 6, 3, 0.22), fill="#fff6c8", stroke=None)
        s.path(smooth_d([(ix + 5, iy - 9), (ix + 8, iy - 11.5), (ix + 10, iy - 8.5), (ix + 7.5, iy - 6.5)]),
               fill=ROCK["lt"], sw=1.6)
    save(s, "Sprites/Mine/" + name)


def hamsters():
    hamster("HamsterDig_F01", (70, 55), -4, lean=-2)
    hamster("HamsterDig_F02", (59, 58), 45, lean=2,
            swoosh="M60 16 C74 18 84 30 86 46")
    hamster("HamsterDig_F03", (54, 63), 98, lean=4,
            swoosh="M72 22 C84 32 88 48 84 66", impact=(78, 80))
    hamster("HamsterIdle_F01", (70, 52.5), 180, breathe=0.0)
    hamster("HamsterIdle_F02", (70, 52.5), 180, breathe=1.6)


# --------------------------------------------------------------------------- minecarts

GOLD = {"hi": "#fff6c2", "lt": "#ffe07a", "md": "#f4bf3a", "dk": "#cf9322", "dp": "#a4701a"}
SILVER = {"hi": "#ffffff", "lt": "#eef3f8", "md": "#cbd6e2", "dk": "#9fb0c2", "dp": "#7a8b9e"}
IRON = {"hi": "#c9d2dc", "lt": "#9eabb9", "md": "#7f8d9c", "dk": "#647181", "dp": "#4e5866"}
TIMBER = {"hi": "#e9bb84", "lt": "#d49f63", "md": "#b88048", "dk": "#94602f", "dp": "#714722"}
PLAIN_WOOD = {"hi": "#f6dcb0", "lt": "#e8c08a", "md": "#d5a264", "dk": "#b07d45", "dp": "#8a5d30"}

CART_TOP, CART_BOT = 68, 116
CART_BODY = [(20, CART_TOP), (180, CART_TOP), (164, CART_BOT), (36, CART_BOT)]


def cart_wheel(svg, cx, cy, pal, spokes, hub):
    svg.circle(cx, cy, 17, fill=svg.rad([(0, pal["lt"]), (0.7, pal["md"]), (1, pal["dk"])], 40, 35, 70))
    svg.circle(cx, cy, 11.5, fill=None, stroke=pal["dp"], sw=1.6, opacity=0.7)
    for i in range(spokes):
        a = math.radians(20 + 360 / spokes * i)
        svg.line(cx + math.cos(a) * 4, cy + math.sin(a) * 4, cx + math.cos(a) * 11, cy + math.sin(a) * 11,
                 stroke=pal["dp"], sw=2.2, opacity=0.8)
    svg.circle(cx, cy, 5, fill=hub, sw=2.2)
    svg.circle(cx - 1.4, cy - 1.4, 1.5, fill="#ffffff", stroke=None, opacity=0.7)
    svg.path("M%s %s A14 14 0 0 1 %s %s" % (f(cx - 12), f(cy - 6), f(cx - 4), f(cy - 13.5)), fill=None,
             stroke="#ffffff", sw=1.6, opacity=0.5)


def cart_load(svg, top, stones, gem_kinds, gem_size, seed):
    """The heap in the cart: a half-ellipse from the rim up to `top`, filled with rows of
    stones and gems; the higher (more visible) places are the likelier to hold a gem."""
    rnd = random.Random(seed)
    ry = CART_TOP - top
    heap = [(24, CART_TOP + 2)]
    for i in range(1, 10):
        a = math.pi * i / 10
        heap.append((100 - 74 * math.cos(a), CART_TOP - ry * 0.82 * math.sin(a)))
    heap.append((176, CART_TOP + 2))
    svg.path(smooth_d(heap), fill=svg.lin([(0, "#a89482"), (1, "#7a6856")]), sw=SW)
    items = []
    y = top + gem_size * 0.32
    while y < CART_TOP - 3:
        hw = 74 * math.sqrt(max(0.0, 1 - ((CART_TOP - y) / ry) ** 2)) - gem_size * 0.35
        n = max(1, int(round(hw * 2 / (gem_size * 0.74))))
        for i in range(n):
            x = 100 if n == 1 else 100 - hw + i * (2 * hw / (n - 1))
            items.append([x + rnd.uniform(-2.5, 2.5), y + rnd.uniform(-1.5, 1.5)])
        y += gem_size * 0.5
    n_gems = max(len(gem_kinds), int(round(len(items) * (1 - stones))))
    order = sorted(range(len(items)), key=lambda i: items[i][1] + rnd.uniform(0, gem_size * 1.2))
    gem_at = set(order[:n_gems])
    gi = 0
    for idx in sorted(range(len(items)), key=lambda i: items[i][1]):
        x, yy = items[idx]
        if idx not in gem_at:
            r = gem_size * rnd.uniform(0.4, 0.5)
            pal = ROCK if rnd.random() < 0.6 else {"hi": "#e9e1d6", "lt": "#cdbfae", "md": "#a8977f",
                                                    "dk": "#85745f", "dp": "#665646"}
            shaded_blob(svg, polar_blob(x, yy, r * 1.15, r, [1, 1.05, 0.95, 1.02, 0.97, 1.04], rnd.uniform(0, 3)),
                        pal, t=1, outline=2.4)
        else:
            kind = gem_kinds[gi % len(gem_kinds)]
            gi += 1
            draw_gem(svg, kind, x, yy, gem_size * rnd.uniform(0.88, 1.08), rnd.uniform(-22, 22), outline=2.6,
                     glint=rnd.random() < 0.6)


def cart_lantern(svg, x, y, metal):
    svg.circle(x, y + 14, 26, fill=svg.rad([(0, "#fff6c4", 0.85), (0.5, "#ffe08a", 0.35), (1, "#ffd070", 0)],
                                           50, 50, 50), stroke=None)
    svg.path("M%s %s L%s %s" % (f(x), f(CART_TOP - 2), f(x), f(y)), fill=None, stroke=OUT, sw=5)
    svg.path("M%s %s L%s %s" % (f(x), f(CART_TOP - 2), f(x), f(y)), fill=None, stroke=metal["md"], sw=2)
    svg.path("M%s %s Q%s %s %s %s" % (f(x - 5), f(y + 5), f(x), f(y - 4), f(x + 5), f(y + 5)), fill=None,
             stroke=OUT, sw=2.2)
    svg.rect(x - 8, y + 4, 16, 5, rx=2.5, fill=metal["md"], sw=2.4)
    svg.rect(x - 6.5, y + 9, 13, 15, rx=4, fill=svg.rad([(0, "#ffffff"), (0.4, "#fff3b0"), (1, "#ffc94a")], 50, 45, 60),
             sw=2.4)
    svg.line(x, y + 10, x, y + 23, stroke=metal["dk"], sw=1.4, opacity=0.7)
    svg.rect(x - 8, y + 23, 16, 5, rx=2.5, fill=metal["md"], sw=2.4)


def cart_body(svg, pal, kind):
    d = ("M26 %s L174 %s Q181 %s 179.5 %s L166 %s Q164.5 %s 159 %s L41 %s Q35.5 %s 34 %s L20.5 %s Q19 %s 26 %s Z"
         % tuple(f(v) for v in (CART_TOP, CART_TOP, CART_TOP, CART_TOP + 6, CART_BOT - 5, CART_BOT, CART_BOT,
                                CART_BOT, CART_BOT, CART_BOT - 5, CART_TOP + 6, CART_TOP, CART_TOP)))
    svg.path(d, fill=svg.lin([(0, pal["lt"]), (0.55, pal["md"]), (1, pal["dk"])]))
    if kind in ("wood", "reinforced"):
        for yy in (84, 100):
            k = (yy - CART_TOP) / (CART_BOT - CART_TOP)
            x0, x1 = 20.5 + 14 * k + 1.5, 179.5 - 14 * k - 1.5
            svg.line(x0, yy, x1, yy, stroke=pal["dp"], sw=1.8, opacity=0.75)
            svg.line(x0 + 2, yy + 2, x1 - 2, yy + 2, stroke="#ffffff", sw=1, opacity=0.35)
        for x, yy, ln in [(60, 76, 12), (130, 92, 16), (88, 108, 10), (150, 75, 8)]:
            svg.path("M%s %s q%s -1.5 %s 0" % (f(x), f(yy), f(ln / 2), f(ln)), fill=None, stroke=pal["dp"], sw=1.1,
                     opacity=0.5)
    else:
        for x in (62, 100, 138):
            svg.path("M%s %s L%s %s" % (f(x), f(CART_TOP + 4), f(x - (x - 100) * 0.12), f(CART_BOT - 3)), fill=None,
                     stroke=pal["dp"], sw=2, opacity=0.55)
            svg.path("M%s %s L%s %s" % (f(x + 2), f(CART_TOP + 4), f(x + 2 - (x - 100) * 0.12), f(CART_BOT - 3)),
                     fill=None, stroke="#ffffff", sw=1.2, opacity=0.45)
    # a broad soft highlight across the upper front
    svg.path("M32 %s L168 %s L166 %s L34 %s Z" % (f(CART_TOP + 5), f(CART_TOP + 5), f(CART_TOP + 11), f(CART_TOP + 11)),
             fill="#ffffff", stroke=None, opacity=0.25)
    return d


def rivet(svg, x, y, pal, r=2.2):
    svg.circle(x, y, r, fill=pal["lt"], stroke=pal["dp"], sw=1.2)
    svg.circle(x - r * 0.35, y - r * 0.35, r * 0.35, fill="#ffffff", stroke=None, opacity=0.8)


def cart_rim(svg, pal, studs=None):
    svg.rect(13, CART_TOP - 8, 174, 13, rx=6.5, fill=svg.lin([(0, pal["hi"]), (0.5, pal["lt"]), (1, pal["dk"])]))
    svg.line(20, CART_TOP - 5, 180, CART_TOP - 5, stroke="#ffffff", sw=1.5, opacity=0.55)
    if studs:
        for i in range(9):
            rivet(svg, 24 + i * 19, CART_TOP - 1.5, studs, 2)


def minecart(level):
    s = Svg(200, 150)
    s.ellipse(100, 141, 84, 6.5, fill=OUT, stroke=None, opacity=0.2)
    # a short length of track under the wheels
    s.rect(6, 136, 188, 6, rx=3, fill=s.lin([(0, "#c9d1d9"), (1, "#8d98a4")]), sw=2.4)
    if level == 1:
        body, rim, wheel, hub = PLAIN_WOOD, WOOD, PLAIN_WOOD, WOOD["dk"]
    elif level == 2:
        body, rim, wheel, hub = PLAIN_WOOD, IRON, IRON, IRON["lt"]
    elif level == 3:
        body, rim, wheel, hub = IRON, IRON, IRON, "#e7b252"
    elif level == 4:
        body, rim, wheel, hub = SILVER, SILVER, SILVER, gem_hex("Sapphire")
    else:
        body, rim, wheel, hub = GOLD, GOLD, GOLD, gem_hex("Ruby")
    # the load sits behind the rim
    loads = {
        1: (40, 0.85, ["Amethyst", "Topaz", "Amethyst"], 20, 11),
        2: (34, 0.62, ["Amethyst", "Topaz", "Emerald", "Topaz"], 21, 12),
        3: (28, 0.4, ["Emerald", "Amethyst", "Sapphire", "Topaz"], 22, 13),
        4: (22, 0.12, ["Sapphire", "Emerald", "Ruby", "Topaz", "Amethyst"], 25, 14),
        5: (14, 0.0, ["Ruby", "Diamond", "Emerald", "Sapphire", "Topaz", "Amethyst"], 27, 15),
    }
    top, stones, kinds, size, seed = loads[level]
    if level >= 3:
        metal = {3: IRON, 4: SILVER, 5: GOLD}[level]
        cart_lantern(s, 28, 18, metal)
    cart_load(s, top, stones, kinds, size, seed)
    if level == 5:
        draw_gem(s, "Diamond", 100, 22, 34, 0, outline=2.8)
    if level == 4:
        draw_gem(s, "Sapphire", 100, 30, 32, 0, outline=2.8)
    cart_wheel(s, 62, 122, wheel, 6 if level < 5 else 8, hub)
    cart_wheel(s, 138, 122, wheel, 6 if level < 5 else 8, hub)
    d = cart_body(s, body, "wood" if level == 1 else "reinforced" if level == 2 else "metal")
    if level == 2:
        # iron corner plates and a band across the boards
        for pts_ in ([(21.5, 70), (36, 70), (38, 84), (24, 84)], [(178.5, 70), (164, 70), (162, 84), (176, 84)],
                     [(32, 101), (46, 101), (46, 114), (37, 114)], [(168, 101), (154, 101), (154, 114), (163, 114)]):
            s.poly(pts_, fill=IRON["md"], sw=2.2)
        s.rect(27, 89, 146, 7, rx=2, fill=s.lin([(0, IRON["lt"]), (1, IRON["dk"])]), sw=2.2)
        for x in (40, 70, 100, 130, 160):
            rivet(s, x, 92.5, IRON, 1.8)
    if level >= 3:
        for x in range(34, 170, 16):
            rivet(s, x, CART_BOT - 6, body, 1.9)
    if level == 4:
        s.rect(30, 86, 140, 10, rx=5, fill=s.lin([(0, "#bfe6ff"), (1, "#6fb0e6")]), sw=2.2)
        for x in (50, 75, 100, 125, 150):
            draw_gem(s, "Sapphire", x, 91, 11, 0, outline=2, glint=False)
    if level == 5:
        s.rect(28, 84, 144, 15, rx=7.5, fill=s.lin([(0, GOLD["hi"]), (1, GOLD["dk"])]), sw=2.2)
        for x, kind in zip((44, 66, 88, 112, 134, 156), ("Amethyst", "Emerald", "Ruby", "Ruby", "Sapphire", "Topaz")):
            draw_gem(s, kind, x, 91.5, 14, 0, outline=2, glint=False)
    s.path(d, fill=None)
    cart_rim(s, rim, studs=rim if level >= 2 else None)
    if level == 5:
        for x, y, r in [(58, 16, 7), (150, 24, 8), (178, 44, 5), (18, 56, 5), (120, 6, 4.5), (80, 4, 3.5),
                        (186, 84, 4)]:
            s.path(star4_d(x, y, r, 0.17), fill="#ffffff", stroke=None)
    if level == 4:
        for x, y, r in [(146, 28, 6), (60, 30, 4.5)]:
            s.path(star4_d(x, y, r, 0.17), fill="#ffffff", stroke=None)
    save(s, "Sprites/Mine/Minecart_Lv%02d" % level)


def minecarts():
    for lv in range(1, 6):
        minecart(lv)


# --------------------------------------------------------------------------- panels and rooms


def wood_plank(svg, x, y, w, h, pal=WOOD, rx=4, grain=True, nails=(), vertical=False, sw=SW, seed=0):
    """A wooden board with a soft gradient across it, a few grain strokes and nail heads."""
    if vertical:
        g = svg.lin([(0, pal["lt"]), (0.35, pal["hi"]), (1, pal["md"])], 0, 0, 100, 0)
    else:
        g = svg.lin([(0, pal["hi"]), (0.4, pal["lt"]), (1, pal["md"])])
    svg.rect(x, y, w, h, rx=rx, fill=g, stroke=OUT if sw else None, sw=sw)
    if grain:
        rnd = random.Random(seed)
        for _ in range(max(1, int((h if vertical else w) / 70))):
            if vertical:
                gx = x + w * rnd.uniform(0.3, 0.7)
                gy = y + rnd.uniform(0.1, 0.6) * h
                ln = h * rnd.uniform(0.15, 0.3)
                svg.path("M%s %s q-2 %s 0 %s" % (f(gx), f(gy), f(ln / 2), f(ln)), fill=None, stroke=pal["dk"],
                         sw=1.2, opacity=0.45)
            else:
                gx = x + rnd.uniform(0.1, 0.6) * w
                gy = y + h * rnd.uniform(0.35, 0.65)
                ln = w * rnd.uniform(0.12, 0.25)
                svg.path("M%s %s q%s -2 %s 0" % (f(gx), f(gy), f(ln / 2), f(ln)), fill=None, stroke=pal["dk"],
                         sw=1.2, opacity=0.45)
    for nx, ny in nails:
        svg.circle(nx, ny, 2.2, fill="#c9b9a0", stroke=OUT, sw=1.3)


def glow(svg, cx, cy, r, col="#ffe3a0", strength=0.55):
    svg.circle(cx, cy, r, fill=svg.rad([(0, "#fff6d6", strength), (0.35, col, strength * 0.55), (1, col, 0)],
                                       50, 50, 50), stroke=None)


def hanging_lantern(svg, x, y, chain=16):
    for i in range(int(chain / 5)):
        svg.ellipse(x, y + 2.5 + i * 5, 1.8, 2.8, fill=None, stroke=OUT, sw=1.4)
    y += chain
    svg.path("M%s %s Q%s %s %s %s" % (f(x - 7), f(y + 7), f(x), f(y - 5), f(x + 7), f(y + 7)), fill=None,
             stroke=OUT, sw=2.4)
    svg.rect(x - 11, y + 5, 22, 6, rx=3, fill=IRON["lt"])
    svg.rect(x - 9, y + 11, 18, 22, rx=6, fill=svg.rad([(0, "#ffffff"), (0.35, "#fff1a8"), (1, "#ffbe45")], 50, 50, 62))
    svg.line(x - 3, y + 12, x - 3, y + 32, stroke=IRON["dk"], sw=1.4, opacity=0.7)
    svg.line(x + 3, y + 12, x + 3, y + 32, stroke=IRON["dk"], sw=1.4, opacity=0.7)
    svg.ellipse(x, y + 22, 3, 5, fill="#fff8e0", stroke=None)
    svg.rect(x - 11, y + 32, 22, 6, rx=3, fill=IRON["lt"])


def minigame_back():
    s = Svg(360, 420)
    # the frame: broad boards all round, mitred at the corners
    s.rect(2, 2, 356, 416, rx=30, fill=s.lin([(0, WOOD["hi"]), (0.3, WOOD["lt"]), (1, WOOD["md"])]))
    # the cave seen through it
    s.rect(24, 24, 312, 372, rx=18, fill=s.rad([(0, "#5a4038"), (0.55, "#3a2926"), (1, "#22171a")], 50, 58, 62),
           stroke=OUT, sw=SW)
    for pts_, op in [
        ([(26, 120), (48, 96), (56, 150), (44, 220), (58, 300), (30, 340)], 0.55),
        ([(334, 90), (306, 130), (318, 200), (300, 262), (322, 330), (334, 350)], 0.55),
        ([(60, 394), (90, 360), (150, 372), (210, 362), (270, 372), (300, 394)], 0.6),
    ]:
        s.path(smooth_d(pts_, close=False, t=0.9) + " Z", fill="#2a1c1a", stroke=None, opacity=op)
    # stalactites along the top of the window
    top = "M42 26 L318 26 L318 34 Q306 34 300 48 Q294 34 276 36 Q266 60 254 38 Q240 34 226 40 Q216 52 206 38 " \
          "Q190 32 176 40 Q166 64 154 40 Q140 34 126 40 Q118 50 108 38 Q92 32 80 40 Q70 58 62 38 Q52 34 42 34 Z"
    s.path(top, fill="#2e201d", stroke=None, opacity=0.9)
    for x, y, kind, sz in [(52, 262, "Amethyst", 12), (312, 182, "Emerald", 10), (290, 360, "Sapphire", 9),
                           (70, 360, "Topaz", 8)]:
        s.open_g(opacity=0.7)
        draw_gem(s, kind, x, y, sz, 10, outline=1.6, glint=False)
        s.close_g()
        s.path(star4_d(x + sz * 0.4, y - sz * 0.5, sz * 0.45, 0.2), fill="#ffffff", stroke=None, opacity=0.8)
    # inner shadow under the frame's lip
    s.rect(27, 27, 306, 366, rx=16, fill=None, stroke="#120a0a", sw=6, opacity=0.35)
    s.rect(24, 24, 312, 372, rx=18, fill=None, stroke=OUT, sw=SW)
    # board joints at the corners and a bevel light along the top boards
    for x1, y1, x2, y2 in [(8, 8, 26, 26), (352, 8, 334, 26), (8, 412, 26, 394), (352, 412, 334, 394)]:
        s.line(x1, y1, x2, y2, stroke=WOOD["dp"], sw=2, opacity=0.7)
    s.path("M34 8.5 L326 8.5", fill=None, stroke="#ffffff", sw=2, opacity=0.5)
    s.path("M8.5 36 L8.5 384", fill=None, stroke="#ffffff", sw=2, opacity=0.35)
    for x1, y1, x2, y2 in [(80, 13, 140, 13), (210, 411, 270, 411), (13, 170, 13, 230), (347, 260, 347, 310)]:
        s.path("M%s %s Q%s %s %s %s" % (f(x1), f(y1), f((x1 + x2) / 2 + 1), f((y1 + y2) / 2 + 1), f(x2), f(y2)),
               fill=None, stroke=WOOD["dk"], sw=1.3, opacity=0.5)
    for x, y in [(13, 13), (347, 13), (13, 407), (347, 407), (180, 13), (180, 407), (13, 210), (347, 210)]:
        s.circle(x, y, 3, fill="#cdbda3", stroke=OUT, sw=1.5)
        s.circle(x - 0.8, y - 0.8, 1, fill="#ffffff", stroke=None, opacity=0.7)
    s.rect(2, 2, 356, 416, rx=30, fill=None)
    save(s, "Sprites/Mine/MinigameBack")


def bg_mine():
    s = Svg(360, 640)
    s.rect(0, 0, 360, 640, fill=s.lin([(0, "#4a3020"), (0.45, "#6a4730"), (1, "#5b3c27")]), stroke=None)
    # a warm, lit chamber in the middle
    s.ellipse(180, 330, 250, 300, fill=s.rad([(0, "#b08560", 0.9), (0.45, "#98704b", 0.65), (1, "#7a5436", 0)],
                                             50, 48, 50), stroke=None)
    # back wall slabs: soft and low in contrast, so texts and the rock read over them
    rnd = random.Random(5)
    for cx, cy, rx, ry in [(110, 170, 60, 34), (240, 150, 70, 30), (180, 240, 56, 30), (92, 300, 48, 36),
                           (270, 290, 56, 40), (150, 360, 62, 30), (250, 400, 50, 28), (96, 420, 44, 26),
                           (190, 440, 60, 24)]:
        pts_ = polar_blob(cx, cy, rx, ry, [rnd.uniform(0.9, 1.08) for _ in range(8)], rnd.uniform(0, 1))
        s.path(smooth_d(pts_, t=0.8), fill="#d0a47a", stroke=OUT, sw=2, opacity=0.16)
        s.path("M%s %s q%s %s %s 0" % (f(cx - rx * 0.55), f(cy - ry * 0.45), f(rx * 0.5), f(-ry * 0.3), f(rx)),
               fill=None, stroke="#f2d2a6", sw=2.4, opacity=0.28)
    # ceiling with rounded stalactites
    ceil = ("M0 0 L360 0 L360 96 Q344 100 336 122 Q326 98 306 94 Q296 112 288 132 Q280 100 262 92 Q246 96 240 116 "
            "Q232 96 214 90 Q198 92 192 110 Q184 90 168 88 Q150 90 144 118 Q136 92 118 92 Q102 96 96 112 "
            "Q88 94 72 96 Q62 100 56 128 Q48 100 30 98 Q14 100 0 106 Z")
    s.path(ceil, fill=s.lin([(0, "#3a2518"), (0.7, "#5a3b27"), (1, "#6e4a31")]))
    for x, y in [(64, 112), (150, 104), (294, 116)]:
        s.path("M%s %s q3 6 0 12" % (f(x - 5), f(y - 8)), fill=None, stroke="#a27650", sw=2, opacity=0.5)
    # side walls in front
    left = ("M0 90 Q30 100 44 140 Q56 180 38 214 Q24 246 48 290 Q64 330 40 372 Q22 410 46 452 Q58 478 40 520 "
            "L0 540 Z")
    right = ("M360 96 Q330 110 318 150 Q306 196 326 232 Q340 262 314 306 Q298 346 322 388 Q338 420 312 462 "
             "Q302 488 322 520 L360 540 Z")
    for d, x0, x1 in [(left, 0, 100), (right, 100, 0)]:
        s.path(d, fill=s.lin([(0, "#4e3322"), (1, "#73503a")], x0, 0, x1, 0))
    for line in ([(8, 160), (26, 176), (30, 200)], [(10, 320), (30, 336)], [(12, 440), (28, 460), (26, 480)],
                 [(352, 200), (334, 212)], [(350, 330), (330, 350), (332, 370)], [(352, 450), (336, 470)]):
        s.path(smooth_d(line, close=False), fill=None, stroke="#3a2416", sw=2.2, opacity=0.6)
    # floor
    floor = "M0 486 Q60 470 120 474 Q180 478 240 472 Q300 468 360 480 L360 640 L0 640 Z"
    s.path(floor, fill=s.lin([(0, "#a77b52"), (0.25, "#8e6642"), (1, "#6a4a30")]))
    s.path("M20 486 Q80 474 140 478 Q200 482 250 476", fill=None, stroke="#d9ad7e", sw=2.4, opacity=0.5)
    for x, y, r in [(96, 532, 7), (70, 590, 5), (250, 544, 8), (330, 590, 6), (210, 600, 5), (120, 612, 6),
                    (260, 498, 4), (96, 496, 4)]:
        shaded_blob(s, polar_blob(x, y, r * 1.3, r, [1, 1.05, 0.95, 1.03, 0.97, 1.02]), ROCK, t=1, outline=2.2)
    # lantern light on the wall and floor
    glow(s, 296, 150, 130, col="#ffd68a", strength=0.75)
    glow(s, 70, 282, 96, col="#ffd68a", strength=0.6)
    # crystal clusters growing at the foot of the walls
    for base, shards, c in [((318, 548), [(-32, 26, 10), (4, 36, 13), (36, 22, 9)], gem_hex("Amethyst")),
                            ((44, 554), [(-26, 20, 8), (14, 28, 10)], gem_hex("Diamond"))]:
        glow(s, base[0], base[1] - 16, 42, col=light(c, 0.4), strength=0.55)
        for ang, ln, wd in shards:
            crystal_shard(s, (base[0] + ang * 0.2, base[1]), ang, ln, wd, light(c, 0.25))
        shaded_blob(s, [(base[0] - 20, base[1] + 5), (base[0] - 10, base[1] - 4), (base[0] + 10, base[1] - 4),
                        (base[0] + 20, base[1] + 5), (base[0], base[1] + 10)], ROCK, t=0.9, outline=2.6)
    # timber supports: two posts and a lintel with braces
    for x in (22, 316):
        wood_plank(s, x, 96, 22, 404, pal=TIMBER, vertical=True, rx=5, seed=x, nails=[(x + 11, 120), (x + 11, 480)])
    wood_plank(s, 8, 72, 344, 26, pal=TIMBER, rx=6, seed=3, nails=[(33, 85), (327, 85), (180, 85)])
    s.path("M8.5 78 L351.5 78", fill=None, stroke="#ffffff", sw=2, opacity=0.35)
    for pts_ in ([(44, 98), (86, 98), (44, 140)], [(316, 98), (274, 98), (316, 140)]):
        s.poly(pts_, fill=s.lin([(0, TIMBER["hi"]), (1, TIMBER["md"])]))
    # embedded gems catching the light
    for x, y, kind, sz, rot in [(14, 236, "Amethyst", 16, -15), (346, 372, "Emerald", 14, 12),
                                (112, 196, "Topaz", 11, 8), (258, 250, "Sapphire", 10, -6), (60, 452, "Ruby", 12, 10),
                                (300, 180, "Amethyst", 9, 20)]:
        s.ellipse(x + 1, y + 2, sz * 0.58, sz * 0.5, fill="#3a2416", stroke=None, opacity=0.5)
        draw_gem(s, kind, x, y, sz, rot, outline=min(2.4, sz * 0.17), glint=False)
        s.path(star4_d(x + sz * 0.45, y - sz * 0.55, sz * 0.5, 0.18), fill="#ffffff", stroke=None, opacity=0.9)
    # lanterns (their light is laid on the wall before the timbers, so outlines stay crisp)
    hanging_lantern(s, 296, 98, chain=16)
    glow(s, 296, 134, 34, col="#fff0b8", strength=0.35)
    # a wall lamp on the left post
    s.rect(44, 258, 14, 6, rx=3, fill=IRON["md"], sw=2.2)
    s.rect(54, 258, 5, 16, rx=2, fill=IRON["md"], sw=2)
    hanging_lantern(s, 66, 262, chain=0)
    glow(s, 66, 284, 28, col="#fff0b8", strength=0.3)
    # a soft darkening at the edges keeps the eye in the middle
    s.rect(0, 0, 360, 640, fill=s.rad([(0, "#2a1a10", 0), (0.7, "#2a1a10", 0), (1, "#2a1a10", 0.35)], 50, 50, 72),
           stroke=None)
    save(s, "Sprites/Mine/BG_Mine")


def bg_level():
    s = Svg(360, 640)
    wall = {"hi": "#fbe6c6", "lt": "#f1d3a8", "md": "#e3bd8a", "dk": "#c79a64", "dp": "#9c7244"}
    wall2 = {"hi": "#f6dcb6", "lt": "#eac79a", "md": "#d9b07c", "dk": "#bd8f5a", "dp": "#936a3e"}
    # plank wall
    for i in range(9):
        x = i * 40
        wood_plank(s, x, 0, 40, 470, pal=wall if i % 2 == 0 else wall2, rx=0, vertical=True, sw=0, seed=10 + i,
                   nails=[(x + 20, 84), (x + 20, 420)])
        s.line(x, 0, x, 470, stroke=wall["dp"], sw=2, opacity=0.55)
    # the lamp's pool of light on the wall
    s.ellipse(180, 250, 220, 240, fill=s.rad([(0, "#fff3d6", 0.55), (0.6, "#fff0d0", 0.2), (1, "#fff0d0", 0)],
                                             50, 40, 50), stroke=None)
    glow(s, 180, 128, 150, col="#ffe2a0", strength=0.7)
    # ceiling beam, chair rail, wainscot and floor
    wood_plank(s, -4, 54, 368, 22, rx=0, seed=20)
    s.path("M0 60 L360 60", fill=None, stroke="#ffffff", sw=2, opacity=0.45)
    s.rect(-4, -4, 368, 58, fill=s.lin([(0, "#7a5232"), (1, "#9a6c44")]))
    for i in range(6):
        wood_plank(s, -4 + i * 62, 440, 62, 66, pal=WOOD, rx=0, seed=30 + i, sw=2.4)
    wood_plank(s, -4, 428, 368, 16, rx=3, seed=40)
    s.path("M0 432.5 L360 432.5", fill=None, stroke="#ffffff", sw=1.6, opacity=0.5)
    s.rect(-4, 504, 368, 140, fill=s.lin([(0, "#b7834f"), (1, "#8a5c34")]))
    for y in (530, 562, 600):
        s.line(0, y, 360, y, stroke="#6e4726", sw=2, opacity=0.6)
    for x, y in [(60, 504), (200, 530), (120, 562), (300, 562), (40, 600), (240, 600)]:
        s.line(x, y, x, y + (26 if y == 504 else 32 if y == 530 else 38), stroke="#6e4726", sw=2, opacity=0.5)
    s.path("M0 507 L360 507", fill=None, stroke="#f2c48e", sw=2, opacity=0.5)
    # hanging lamp
    s.line(180, 76, 180, 100, stroke=OUT, sw=2.4)
    s.path("M160 118 Q162 100 180 100 Q198 100 200 118 Z", fill=s.lin([(0, "#9fd0b4"), (1, "#5f9e7e")]))
    s.ellipse(180, 120, 22, 5, fill="#6fae8e")
    s.circle(180, 126, 7, fill="#fff6d0", sw=2.4)
    s.circle(178, 124, 2.4, fill="#ffffff", stroke=None)
    # blueprint of a minecart, pinned up on the left (lines only)
    s.rect(22, 104, 104, 76, rx=4, fill=s.lin([(0, "#9fcbe8"), (1, "#74a8d0")]))
    s.rect(30, 112, 88, 60, rx=2, fill=None, stroke="#e8f5ff", sw=1.2, opacity=0.7)
    s.path("M44 130 L104 130 L98 152 L50 152 Z", fill=None, stroke="#ffffff", sw=2, opacity=0.9)
    s.circle(60, 158, 6, fill=None, stroke="#ffffff", sw=2, opacity=0.9)
    s.circle(88, 158, 6, fill=None, stroke="#ffffff", sw=2, opacity=0.9)
    s.path("M54 130 L62 120 L72 126 L82 118 L94 130", fill=None, stroke="#ffffff", sw=1.6, opacity=0.8)
    s.line(36, 166, 112, 166, stroke="#e8f5ff", sw=1, opacity=0.6)
    for x, y in [(30, 110), (118, 110)]:
        s.circle(x, y, 3.4, fill="#ff8a8a", sw=1.6)
    # a wall clock on the right
    s.circle(292, 136, 30, fill=s.lin([(0, WOOD["lt"]), (1, WOOD["dk"])]))
    s.circle(292, 136, 23, fill=s.rad([(0, "#ffffff"), (1, "#f3eadc")], 40, 35, 70), sw=2.4)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 17 if i % 3 else 15
        s.line(292 + math.cos(a) * r0, 136 + math.sin(a) * r0, 292 + math.cos(a) * 20, 136 + math.sin(a) * 20,
               stroke=OUT, sw=1.6 if i % 3 else 2.4)
    s.line(292, 136, 292, 121, stroke=OUT, sw=2.4)
    s.line(292, 136, 303, 141, stroke=OUT, sw=2.4)
    s.circle(292, 136, 2.4, fill="#e0685a", stroke=OUT, sw=1.2)
    # shelf with gem jars on the left
    for x, kind in [(24, "Amethyst"), (56, "Topaz"), (88, "Emerald")]:
        s.rect(x - 1, 232, 26, 8, rx=3, fill="#d7c2a6", sw=2.2)
        s.rect(x, 238, 24, 30, rx=7, fill="#e9f6fb", sw=2.4, opacity=0.95)
        for gx, gy, gr in [(x + 7, 259, -10), (x + 16, 260, 15), (x + 12, 252, 0)]:
            draw_gem(s, kind, gx, gy, 10, gr, outline=1.6, glint=False)
        s.line(x + 5, 244, x + 5, 262, stroke="#ffffff", sw=2, opacity=0.8)
    wood_plank(s, 12, 268, 110, 10, rx=3, seed=50)
    for x in (24, 108):
        s.path("M%s 278 L%s 290 L%s 278 Z" % (f(x - 4), f(x), f(x + 6)), fill=WOOD["dk"], sw=2)
    # pegboard with tools on the right
    s.rect(248, 218, 96, 150, rx=8, fill=s.lin([(0, "#d9bf98"), (1, "#c4a57a")]))
    for yy in range(232, 362, 16):
        for xx in range(260, 336, 16):
            s.circle(xx, yy, 1.4, fill="#8d6f4c", stroke=None, opacity=0.6)
    s.open_g("translate(274 236) rotate(-8) scale(0.62)")
    ham_pickaxe(s, 0, 120, 0)
    s.close_g()
    # shovel
    s.rect(300, 234, 6, 80, rx=3, fill=s.lin([(0, WOOD["hi"]), (1, WOOD["dk"])], 0, 0, 100, 0), sw=2.4)
    s.path("M291 312 L315 312 L314 336 Q303 352 292 336 Z", fill=s.lin([(0, STEEL["hi"]), (1, STEEL["dk"])]), sw=2.4)
    s.rect(296, 228, 14, 8, rx=4, fill=WOOD["md"], sw=2.2)
    # hammer
    s.rect(327, 262, 5, 56, rx=2.5, fill=s.lin([(0, WOOD["hi"]), (1, WOOD["dk"])], 0, 0, 100, 0), sw=2.2)
    s.rect(317, 252, 25, 12, rx=3, fill=s.lin([(0, IRON["hi"]), (1, IRON["dk"])]), sw=2.4)
    for x, y in [(274, 232), (303, 226), (330, 250)]:
        s.circle(x, y, 2.2, fill="#8c7a66", stroke=OUT, sw=1.2)
    # workbench along the bottom: a toolbox at one end, a gear and a lantern at the other
    wood_plank(s, -6, 476, 372, 18, rx=4, seed=60)
    s.path("M0 480 L360 480", fill=None, stroke="#ffffff", sw=1.8, opacity=0.45)
    for x in (14, 330):
        wood_plank(s, x, 494, 16, 90, vertical=True, rx=3, seed=x)
    s.rect(20, 446, 56, 30, rx=5, fill=s.lin([(0, "#f08a7a"), (1, "#c95a4c")]))
    s.rect(36, 438, 24, 10, rx=4, fill=None, stroke=OUT, sw=3)
    s.rect(44, 456, 8, 6, rx=2, fill="#f8d77a", sw=1.6)
    s.line(24, 452, 72, 452, stroke="#ffffff", sw=1.6, opacity=0.5)
    gear = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 14 if i % 2 == 0 else 10.5
        gear.append((300 + math.cos(a) * r, 462 + math.sin(a) * r))
    s.path(smooth_d(gear, t=0.35), fill=s.lin([(0, IRON["hi"]), (1, IRON["dk"])]))
    s.circle(300, 462, 4.5, fill="#e9d8bd", sw=2)
    s.circle(336, 460, 12, fill=s.rad([(0, "#fff6d6", 0.6), (1, "#ffe3a0", 0)], 50, 50, 50), stroke=None)
    s.rect(330, 448, 12, 26, rx=4, fill="#fff1b0", sw=2.2)
    s.rect(328, 444, 16, 6, rx=3, fill=IRON["lt"], sw=2)
    s.rect(328, 470, 16, 6, rx=3, fill=IRON["lt"], sw=2)
    # edges darkened a little to frame the screen
    s.rect(0, 0, 360, 640, fill=s.rad([(0, "#3a2412", 0), (0.72, "#3a2412", 0), (1, "#3a2412", 0.3)], 50, 45, 72),
           stroke=None)
    save(s, "Sprites/Level/BG_Level")


# --------------------------------------------------------------------------- main


def main():
    random.seed(7)  # only for tiny placement jitter; the output is the same on every run
    for kind in GEM_RGB:
        gem_icon(kind)
    seed_icon()
    rock_fragments()
    crystal_fragments()
    splinter()
    rock003_piece()
    rock003_details()
    pickel()
    effects()
    time_meter()
    rock001()
    rock003_minigame()
    cracks()
    hamsters()
    minecarts()
    minigame_back()
    bg_mine()
    bg_level()
    print("wrote %d sprites under %s" % (len(WRITTEN), RES))


if __name__ == "__main__":
    main()
