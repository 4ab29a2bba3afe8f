"""Small SVG toolkit shared by the UI, exchange and title art generators.

Writes only the SVG subset the game's loader rasterises (paths, basic shapes, groups with
transforms, linear and radial gradients declared in <defs> before use). Every helper returns
markup strings; a Sprite collects them and writes one file.

Light always comes from the top left, so gradients run from a light tint at the top left to
the base colour and a shade at the bottom right.
"""

import math
import os

OUTLINE = "#5a3a1a"
OUTLINE_W = 3

# The studio palette: soft pastels with a warm light tint and a deeper shade for each hue.
PAL = {
    "cream": ("#fffaf0", "#fff1da", "#f4dcb8"),
    "wood": ("#f7dcae", "#e9bf83", "#cf9a5c"),
    "darkwood": ("#e2b27a", "#c98f55", "#a8703f"),
    "pink": ("#ffd9e6", "#f9a8c4", "#e77fa6"),
    "green": ("#d9f5c9", "#a6de96", "#76bf6b"),
    "blue": ("#d6ecff", "#9fccf4", "#6ea8e0"),
    "grey": ("#f1eeeb", "#cdc7c1", "#a9a19a"),
    "yellow": ("#fff3b8", "#ffdb6e", "#f2b94a"),
    "lavender": ("#ece2ff", "#c9b3f2", "#a58ddb"),
    "mint": ("#dcf7ef", "#a9e3d2", "#7cc8b3"),
    "peach": ("#ffe6d3", "#ffc7a3", "#f1a57c"),
    "red": ("#ffd0d0", "#f58f8f", "#dd6767"),
    # The hamster, the same character as in the mine: golden fur, cream belly, pink ears.
    "fur": ("#ffe6ad", "#f6b961", "#d98a3b"),
    "belly": ("#fffdf5", "#fff5df", "#f3dfbb"),
    "earpink": ("#fcd0c9", "#f6a8a0", "#e58c84"),
    "white": ("#ffffff", "#f4f2f0", "#dad5d0"),
}
EYE = "#4a2810"
NOSE = "#f08aa0"
BLUSH = "#ff9aa8"


def f(v):
    """A number as short SVG text (two decimals, no trailing zeros)."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pc(v):
    """A bounding-box fraction as a percentage: the loader reads bare fractions as user units."""
    return f(v * 100) + "%"


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v if isinstance(v, str) else f(v)))
    return " ".join(out)


def style(fill="none", stroke=None, sw=None, opacity=None, fill_opacity=None,
          stroke_opacity=None, cap="round", join="round"):
    kw = {"fill": fill}
    if stroke:
        kw["stroke"] = stroke
        kw["stroke_width"] = OUTLINE_W if sw is None else sw
        kw["stroke_linejoin"] = join
        kw["stroke_linecap"] = cap
        if stroke_opacity is not None:
            kw["stroke_opacity"] = stroke_opacity
    if opacity is not None:
        kw["opacity"] = opacity
    if fill_opacity is not None:
        kw["fill_opacity"] = fill_opacity
    return attrs(**kw)


# ---------------------------------------------------------------- path geometry

def smooth_closed(points, tension=1.0):
    """A closed Bezier path through the points (Catmull-Rom turned into cubic segments)."""
    n = len(points)
    d = ["M%s,%s" % (f(points[0][0]), f(points[0][1]))]
    for i in range(n):
        p0 = points[(i - 1) % n]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        d.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                         f(p2[0]), f(p2[1])))
    return " ".join(d) + " Z"


def smooth_open(points, tension=1.0):
    """An open Bezier path through the points, ends included."""
    n = len(points)
    d = ["M%s,%s" % (f(points[0][0]), f(points[0][1]))]
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1 = points[i]
        p2 = points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        d.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                         f(p2[0]), f(p2[1])))
    return " ".join(d)


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * 0.5523
    return ("M%s,%s H%s C%s,%s %s,%s %s,%s V%s C%s,%s %s,%s %s,%s H%s C%s,%s %s,%s %s,%s "
            "V%s C%s,%s %s,%s %s,%s Z") % tuple(f(v) for v in (
                x + r, y, x + w - r,
                x + w - r + k, y, x + w, y + r - k, x + w, y + r,
                y + h - r,
                x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h,
                x + r,
                x + r - k, y + h, x, y + h - r + k, x, y + h - r,
                y + r,
                x, y + r - k, x + r - k, y, x + r, y))


def circle_d(cx, cy, r, ccw=False):
    """A circle as a path; drawn the other way round it cuts a hole in a shape around it."""
    k = r * 0.5523
    if not ccw:
        seq = [(cx + r, cy), (cx + r, cy + k), (cx + k, cy + r), (cx, cy + r),
               (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy),
               (cx - r, cy - k), (cx - k, cy - r), (cx, cy - r),
               (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy)]
    else:
        seq = [(cx + r, cy), (cx + r, cy - k), (cx + k, cy - r), (cx, cy - r),
               (cx - k, cy - r), (cx - r, cy - k), (cx - r, cy),
               (cx - r, cy + k), (cx - k, cy + r), (cx, cy + r),
               (cx + k, cy + r), (cx + r, cy + k), (cx + r, cy)]
    d = "M%s,%s" % (f(seq[0][0]), f(seq[0][1]))
    for i in range(1, 13, 3):
        d += " C%s,%s %s,%s %s,%s" % tuple(f(v) for p in seq[i:i + 3] for v in p)
    return d + " Z"


def ring_d(cx, cy, r_out, r_in):
    return circle_d(cx, cy, r_out) + " " + circle_d(cx, cy, r_in, ccw=True)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def soft_star_d(cx, cy, r_out, r_in, n=5, rot=-90.0, roundness=0.35):
    """A star with rounded tips and valleys (quadratic corners), the cute kind."""
    p = star_points(cx, cy, r_out, r_in, n, rot)
    m = len(p)
    d = []
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        s = (b[0] + (a[0] - b[0]) * roundness, b[1] + (a[1] - b[1]) * roundness)
        e = (b[0] + (c[0] - b[0]) * roundness, b[1] + (c[1] - b[1]) * roundness)
        d.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s" % (
            f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1])))
    return " ".join(d) + " Z"


def sparkle_d(cx, cy, r, waist=0.18):
    """A four-pointed twinkle with concave sides."""
    w = r * waist
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z") % tuple(
        f(v) for v in (cx, cy - r, cx + w, cy - w, cx + r, cy, cx + w, cy + w, cx, cy + r,
                       cx - w, cy + w, cx - r, cy, cx - w, cy - w, cx, cy - r))


def rot_pt(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


# ---------------------------------------------------------------- the sprite

class Sprite:
    def __init__(self, w, h, pivot=None, round=False):
        self.w, self.h, self.pivot, self.round = w, h, pivot, round
        self.defs = []
        self.body = []
        self._ids = {}

    # gradients -------------------------------------------------------------
    def _id(self, base):
        n = self._ids.get(base, 0)
        self._ids[base] = n + 1
        return base if n == 0 else "%s%d" % (base, n)

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (
                f(off), col, (' stop-opacity="%s"' % f(op)) if op is not None else ""))
        return "".join(out)

    def lin(self, stops, x1=0.0, y1=0.0, x2=0.55, y2=1.0, name="g", user=False):
        gid = self._id(name)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else pc
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s'
                         '</linearGradient>' % (gid, c(x1), c(y1), c(x2), c(y2), units,
                                                self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, name="r", user=False):
        gid = self._id(name)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else pc
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s'
                         '</radialGradient>' % (gid, c(cx), c(cy), c(r), foc, units,
                                                self._stops(stops)))
        return "url(#%s)" % gid

    def shade(self, hue, name=None, x2=0.55, y2=1.0):
        """The house gradient of a palette hue: light top-left to shade bottom-right."""
        lt, base, dk = PAL[hue]
        return self.lin([(0, lt), (0.45, base), (1, dk)], 0.1, 0.0, x2, y2, name=name or hue)

    def soft(self, hue, name=None):
        """A gentler two-stop variant for large areas."""
        lt, base, _ = PAL[hue]
        return self.lin([(0, lt), (1, base)], 0.2, 0.0, 0.6, 1.0, name=name or (hue + "s"))

    # shapes ----------------------------------------------------------------
    def add(self, markup):
        self.body.append(markup)
        return self

    def path(self, d, fill="none", stroke=None, sw=None, **kw):
        return self.add('<path d="%s" %s/>' % (d, style(fill, stroke, sw, **kw)))

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=None, **kw):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (
            f(cx), f(cy), f(r), style(fill, stroke, sw, **kw)))

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
            f(cx), f(cy), f(rx), f(ry), style(fill, stroke, sw, **kw)))

    def ellipse_rot(self, cx, cy, rx, ry, deg, fill="none", stroke=None, sw=None, **kw):
        """An ellipse turned by deg about its centre (the turn sits on a group)."""
        self.group("translate(%s %s) rotate(%s)" % (f(cx), f(cy), f(deg)))
        self.ellipse(0, 0, rx, ry, fill, stroke, sw, **kw)
        return self.end()

    def rect(self, x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
        r = (' rx="%s" ry="%s"' % (f(rx), f(rx))) if rx else ""
        return self.add('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
            f(x), f(y), f(w), f(h), r, style(fill, stroke, sw, **kw)))

    def line(self, x1, y1, x2, y2, stroke=OUTLINE, sw=None, **kw):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
            f(x1), f(y1), f(x2), f(y2), style("none", stroke, sw, **kw)))

    def polyline(self, points, stroke=OUTLINE, sw=None, **kw):
        return self.add('<polyline points="%s" %s/>' % (pts(points), style("none", stroke, sw, **kw)))

    def polygon(self, points, fill="none", stroke=None, sw=None, **kw):
        return self.add('<polygon points="%s" %s/>' % (pts(points), style(fill, stroke, sw, **kw)))

    def group(self, transform=None, opacity=None):
        """Open a group; close it with end()."""
        a = []
        if transform:
            a.append('transform="%s"' % transform)
        if opacity is not None:
            a.append('opacity="%s"' % f(opacity))
        self.body.append("<g %s>" % " ".join(a))
        return self

    def end(self):
        self.body.append("</g>")
        return self

    # a filled, outlined shape with its highlight: the house style in one call
    def blob(self, d, fill, stroke=OUTLINE, sw=None, **kw):
        return self.path(d, fill, stroke, sw, **kw)

    # output ----------------------------------------------------------------
    def markup(self):
        piv = (' data-pivot="%s %s"' % (f(self.pivot[0]), f(self.pivot[1]))) if self.pivot else ""
        if self.round:
            piv += ' data-round="true"'
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
                'viewBox="0 0 %s %s"%s>\n' % (f(self.w), f(self.h), f(self.w), f(self.h), piv))
        defs = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    def save(self, root, rel):
        path = os.path.join(root, rel + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(self.markup())
        return path


def resources_root():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "resources"))


def rounded_poly_d(points, r):
    """A closed polygon whose corners are rounded with radius-like offset r (quadratic corners)."""
    n = len(points)
    d = []
    for i in range(n):
        a, b, c = points[i - 1], points[i], points[(i + 1) % n]
        la = math.hypot(a[0] - b[0], a[1] - b[1])
        lc = math.hypot(c[0] - b[0], c[1] - b[1])
        ra = min(r, la / 2) / la
        rc = min(r, lc / 2) / lc
        s = (b[0] + (a[0] - b[0]) * ra, b[1] + (a[1] - b[1]) * ra)
        e = (b[0] + (c[0] - b[0]) * rc, b[1] + (c[1] - b[1]) * rc)
        d.append(("M" if i == 0 else "L") + "%s,%s Q%s,%s %s,%s" % (
            f(s[0]), f(s[1]), f(b[0]), f(b[1]), f(e[0]), f(e[1])))
    return " ".join(d) + " Z"
