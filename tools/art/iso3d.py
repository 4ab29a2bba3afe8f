"""Tiny isometric renderer for the room's art: solids described in 3D, drawn as SVG.

Model space ("m"): x and y run along the room grid's two axes, z points up. One floor cell is
CELL m on each side and one m of height is one world unit on screen, so a cube of 20 m looks
like a cube. The projection is the room's 2:1 isometric view: a step of one cell along x moves
32 units right and 16 up on screen, one cell along y moves 32 left and 16 up.

The viewer looks from the -x, -y side, so the faces turned towards -x (lower left of the
screen), -y (lower right) and +z are the visible ones. Shading: top light, the -x face mid, the
-y face dark.

A piece is modelled once with its front looking towards local -x (the SW facing). The other
facings turn the model a quarter turn at a time, SW -> NW -> NE -> SE, the order the room's
turn button cycles through.

Only the SVG subset the game's loader understands is written: path, polygon, circle, ellipse,
line, g with transform, gradients in defs with percentage coordinates (the loader reads a bare
"1" in an objectBoundingBox gradient as one unit, not as the far edge).
"""

import math

OUTLINE = "#5a3a1a"
CELL = 32 * math.sqrt(2) / (2 / math.sqrt(3))  # 39.19 m: one cell side
KX = 32 / CELL
KY = 16 / CELL
SCALE = 2 / math.sqrt(3)  # screen units per m across the view (spheres, discs)
TO_VIEWER = (-0.6124, -0.6124, 0.5)

FACINGS = ("SW", "SE", "NE", "NW")
QUARTER_TURNS = {"SW": 0, "NW": 1, "NE": 2, "SE": 3}


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def proj(p):
    """Model point -> screen offset from the pivot (SVG axes, y down)."""
    x, y, z = p
    return (KX * (x - y), -KY * (x + y) - z)


def proj_vec(v):
    x, y, z = v
    return (KX * (x - y), -KY * (x + y) - z)


def depth(p):
    """Larger is further from the viewer."""
    return -(p[0] * TO_VIEWER[0] + p[1] * TO_VIEWER[1] + p[2] * TO_VIEWER[2])


def rot(p, k):
    """Quarter turns SW -> NW -> NE -> SE: each maps (x, y) to (y, -x)."""
    x, y, z = p
    for _ in range(k % 4):
        x, y = y, -x
    return (x, y, z)


def add(a, b):
    return tuple(i + j for i, j in zip(a, b))


def sub(a, b):
    return tuple(i - j for i, j in zip(a, b))


def mul(a, s):
    return tuple(i * s for i in a)


def dot(a, b):
    return sum(i * j for i, j in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1 / length) if length else a


# --- colours ---------------------------------------------------------------------------------


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in c)


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#4a2a10", t)


def shade(c, n):
    """Face colour for outward normal n: top light, -x mid, -y dark."""
    t = 0.16 * max(0.0, n[2]) - 0.2 * max(0.0, -n[1]) + 0.03 * max(0.0, -n[0])
    return light(c, t) if t >= 0 else dark(c, -t)


class Defs:
    """Gradients shared by one SVG file, deduplicated by content."""

    def __init__(self, prefix="g"):
        self.items = {}
        self.prefix = prefix

    def linear(self, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
        key = ("L", tuple(stops), x1, y1, x2, y2)
        if key not in self.items:
            gid = f"{self.prefix}{len(self.items)}"
            body = "".join(self._stop(s) for s in stops)
            self.items[key] = (gid, f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" '
                                    f'y2="{y2}">{body}</linearGradient>')
        return f"url(#{self.items[key][0]})"

    def radial(self, stops, cx="50%", cy="50%", r="50%"):
        key = ("R", tuple(stops), cx, cy, r)
        if key not in self.items:
            gid = f"{self.prefix}{len(self.items)}"
            body = "".join(self._stop(s) for s in stops)
            self.items[key] = (gid, f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
                                    f'{body}</radialGradient>')
        return f"url(#{self.items[key][0]})"

    @staticmethod
    def _stop(s):
        off, col = s[0], s[1]
        op = f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else ""
        return f'<stop offset="{fmt(off * 100)}%" stop-color="{col}"{op}/>'

    def svg(self):
        if not self.items:
            return ""
        return "<defs>" + "".join(v[1] for v in self.items.values()) + "</defs>"


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def hull(points):
    p = sorted(set((round(x, 3), round(y, 3)) for x, y in points))
    if len(p) <= 2:
        return p

    def half(seq):
        out = []
        for q in seq:
            while len(out) >= 2 and ((out[-1][0] - out[-2][0]) * (q[1] - out[-2][1]) -
                                     (out[-1][1] - out[-2][1]) * (q[0] - out[-2][0])) <= 0:
                out.pop()
            out.append(q)
        return out

    lower, upper = half(p), half(reversed(p))
    return lower[:-1] + upper[:-1]


# --- solids ----------------------------------------------------------------------------------
#
# Each solid offers: bbox() in turned model space, silhouette(off) -> SVG of its outline blob,
# draw(off, defs) -> SVG of its faces. "off" is the pivot's position in the SVG.
# Decals: {face_key: fn(w, h) -> svg} drawn in the face's own 2D frame (u right, v down, m).


class Solid:
    outline = 3.0
    layer = 0
    no_outline = False

    def turned(self, k):
        raise NotImplementedError


def face_frame(verts, n, k):
    """Frame of a planar face for decals: origin, u (right) and v (down) unit vectors, size."""
    if abs(n[2]) > 0.99:
        u = rot((0, -1, 0), k)
    else:
        u = norm(cross(mul(n, -1), (0, 0, 1)))
    v = cross(u, n)
    us = [dot(p, u) for p in verts]
    vs = [dot(p, v) for p in verts]
    p0 = verts[0]
    origin = add(p0, add(mul(u, min(us) - dot(p0, u)), mul(v, min(vs) - dot(p0, v))))
    return origin, u, v, max(us) - min(us), max(vs) - min(vs)


def matrix_for(origin, u, v, off):
    a, b = proj_vec(u)
    c, d = proj_vec(v)
    e, f = proj(origin)
    return f"matrix({fmt(a)} {fmt(b)} {fmt(c)} {fmt(d)} {fmt(e + off[0])} {fmt(f + off[1])})"


class Poly(Solid):
    """Convex polyhedron: vertices and faces (vertex loops, any winding; normals point out)."""

    def __init__(self, verts, faces, col, keys=None, decals=None, edge=1.0, outline=3.0,
                 cols=None, opacity=1.0, layer=0, gradient=True):
        self.verts = verts
        self.faces = faces
        self.col = col
        self.keys = keys or [None] * len(faces)
        self.decals = decals or {}
        self.edge = edge
        self.outline = outline
        self.cols = cols or {}
        self.opacity = opacity
        self.layer = layer
        self.gradient = gradient
        self.k = 0
        c = mul(tuple(sum(v[i] for v in verts) for i in range(3)), 1 / len(verts))
        self.normals = []
        for f in faces:
            n = (0.0, 0.0, 0.0)
            for i in range(len(f)):
                a, b = verts[f[i]], verts[f[(i + 1) % len(f)]]
                n = add(n, ((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]),
                            (a[0] - b[0]) * (a[1] + b[1])))
            n = norm(n)
            fc = mul(tuple(sum(verts[i][j] for i in f) for j in range(3)), 1 / len(f))
            if dot(n, sub(fc, c)) < 0:
                n = mul(n, -1)
            self.normals.append(n)

    def turned(self, k):
        t = Poly([rot(v, k) for v in self.verts], self.faces, self.col, self.keys, self.decals,
                 self.edge, self.outline, self.cols, self.opacity, self.layer, self.gradient)
        t.k = k
        return t

    def bbox(self):
        return [(min(v[i] for v in self.verts), max(v[i] for v in self.verts)) for i in range(3)]

    def centre(self):
        return mul(tuple(sum(v[i] for v in self.verts) for i in range(3)), 1 / len(self.verts))

    def silhouette(self, off):
        h = hull([add2(proj(v), off) for v in self.verts])
        return h

    def draw(self, off, defs):
        out = []
        order = []
        for i, f in enumerate(self.faces):
            n = self.normals[i]
            if dot(n, TO_VIEWER) <= 1e-6:
                continue
            order.append(i)
        # Back-to-front inside the solid is irrelevant for a convex body; draw in file order.
        for i in order:
            f = self.faces[i]
            n = self.normals[i]
            base = self.cols.get(self.keys[i], self.col)
            c = shade(base, n)
            p = [add2(proj(self.verts[j]), off) for j in f]
            if self.gradient and abs(n[2]) < 0.5:
                fill = defs.linear([(0, light(c, 0.1)), (1, dark(c, 0.04))])
            else:
                fill = c
            op = f' fill-opacity="{fmt(self.opacity)}"' if self.opacity < 1 else ""
            stroke = ""
            if self.edge:
                stroke = (f' stroke="{dark(c, 0.55)}" stroke-width="{fmt(self.edge)}" '
                          f'stroke-linejoin="round"')
                if self.opacity < 1:
                    stroke += f' stroke-opacity="{fmt(min(1, self.opacity + 0.3))}"'
            out.append(f'<polygon points="{pts(p)}" fill="{fill}"{op}{stroke}/>')
            key = self.keys[i]
            if key in self.decals:
                origin, u, v, w, h = face_frame([self.verts[j] for j in f], n, self.k)
                body = self.decals[key](w, h)
                if body:
                    out.append(f'<g transform="{matrix_for(origin, u, v, off)}">{body}</g>')
        if self.opacity < 1 and self.outline > 0:
            out.append(f'<polygon points="{pts(self.silhouette(off))}" fill="none" '
                       f'stroke="{OUTLINE}" stroke-width="{fmt(self.outline)}" '
                       f'stroke-linejoin="round"/>')
        return "".join(out)


def add2(a, b):
    return (a[0] + b[0], a[1] + b[1])


def box(x0, x1, y0, y1, z0, z1, col, **kw):
    """Axis-aligned box; face keys: -x (front), +x (back), -y, +y, top."""
    v = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
         (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [[0, 1, 2, 3], [4, 5, 6, 7], [0, 3, 7, 4], [1, 2, 6, 5], [0, 1, 5, 4], [3, 2, 6, 7]]
    keys = ["bottom", "top", "-x", "+x", "-y", "+y"]
    return Poly(v, faces, col, keys=keys, **kw)


def prism_x(profile, x0, x1, col, **kw):
    """Prism along x: profile of (y, z) points (convex), extruded from x0 to x1.
    Face keys: -x, +x for the caps, s0, s1, ... for the sides."""
    n = len(profile)
    v = [(x0, y, z) for y, z in profile] + [(x1, y, z) for y, z in profile]
    faces = [list(range(n)), list(range(n, 2 * n))]
    keys = ["-x", "+x"]
    for i in range(n):
        j = (i + 1) % n
        faces.append([i, j, n + j, n + i])
        keys.append(f"s{i}")
    return Poly(v, faces, col, keys=keys, **kw)


def prism_y(profile, y0, y1, col, **kw):
    """Prism along y: profile of (x, z) points (convex), extruded from y0 to y1."""
    n = len(profile)
    v = [(x, y0, z) for x, z in profile] + [(x, y1, z) for x, z in profile]
    faces = [list(range(n)), list(range(n, 2 * n))]
    keys = ["-y", "+y"]
    for i in range(n):
        j = (i + 1) % n
        faces.append([i, j, n + j, n + i])
        keys.append(f"s{i}")
    return Poly(v, faces, col, keys=keys, **kw)


def frustum(cx, cy, r0, r1, z0, z1, col, sides=8, **kw):
    """Vertical frustum with flat panels (lamp shades, pots with facets)."""
    v = []
    for r, z in ((r0, z0), (r1, z1)):
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            v.append((cx + r * math.cos(a), cy + r * math.sin(a), z))
    faces = [list(range(sides)), list(range(sides, 2 * sides))]
    keys = ["bottom", "top"]
    for i in range(sides):
        j = (i + 1) % sides
        faces.append([i, j, sides + j, sides + i])
        keys.append(f"s{i}")
    return Poly(v, faces, col, keys=keys, **kw)


def octahedron(cx, cy, cz, r, h, col, **kw):
    v = [(cx + r, cy, cz), (cx, cy + r, cz), (cx - r, cy, cz), (cx, cy - r, cz),
         (cx, cy, cz + h), (cx, cy, cz - h)]
    faces = [[0, 1, 4], [1, 2, 4], [2, 3, 4], [3, 0, 4], [0, 1, 5], [1, 2, 5], [2, 3, 5],
             [3, 0, 5]]
    return Poly(v, faces, col, gradient=False, **kw)


class Cyl(Solid):
    """Upright cylinder. top_decal(r) draws on the lid in a frame centred on the axis."""

    def __init__(self, cx, cy, r, z0, z1, col, top=None, top_decal=None, outline=3.0, edge=1.0,
                 bands=(), layer=0, opacity=1.0):
        self.c = (cx, cy)
        self.r, self.z0, self.z1 = r, z0, z1
        self.col = col
        self.top = top
        self.top_decal = top_decal
        self.outline = outline
        self.edge = edge
        self.bands = bands
        self.layer = layer
        self.opacity = opacity
        self.k = 0

    def turned(self, k):
        x, y, _ = rot((self.c[0], self.c[1], 0), k)
        t = Cyl(x, y, self.r, self.z0, self.z1, self.col, self.top, self.top_decal, self.outline,
                self.edge, self.bands, self.layer, self.opacity)
        t.k = k
        return t

    def bbox(self):
        return [(self.c[0] - self.r, self.c[0] + self.r), (self.c[1] - self.r, self.c[1] + self.r),
                (self.z0, self.z1)]

    def centre(self):
        return (self.c[0], self.c[1], (self.z0 + self.z1) / 2)

    def _geo(self, off):
        cx, cy = add2(proj((self.c[0], self.c[1], 0)), off)
        rx = self.r * SCALE
        ry = rx / 2
        return cx, cy - self.z0, cy - self.z1, rx, ry

    def silhouette(self, off):
        cx, yb, yt, rx, ry = self._geo(off)
        out = []
        for i in range(24):
            a = math.pi * i / 23
            out.append((cx + rx * math.cos(a), yb + ry * math.sin(a)))
            out.append((cx - rx * math.cos(a), yt - ry * math.sin(a)))
        return hull(out)

    def draw(self, off, defs):
        cx, yb, yt, rx, ry = self._geo(off)
        side = dark(self.col, 0.05)
        fill = defs.linear([(0, light(side, 0.18)), (0.45, side), (1, dark(side, 0.3))],
                           x1="0%", y1="0%", x2="100%", y2="0%")
        e = dark(self.col, 0.55)
        op = f' fill-opacity="{fmt(self.opacity)}"' if self.opacity < 1 else ""
        s = (f'<path d="M{fmt(cx - rx)} {fmt(yt)} L{fmt(cx - rx)} {fmt(yb)} '
             f'A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(cx + rx)} {fmt(yb)} L{fmt(cx + rx)} {fmt(yt)} Z" '
             f'fill="{fill}"{op} stroke="{e}" stroke-width="{fmt(self.edge)}" '
             f'stroke-linejoin="round"/>')
        for z, h, col in self.bands:
            y0, y1 = yb - (z - self.z0), yb - (z + h - self.z0)
            bf = defs.linear([(0, light(col, 0.18)), (0.45, col), (1, dark(col, 0.3))],
                             x1="0%", y1="0%", x2="100%", y2="0%")
            s += (f'<path d="M{fmt(cx - rx)} {fmt(y1)} L{fmt(cx - rx)} {fmt(y0)} '
                  f'A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(cx + rx)} {fmt(y0)} L{fmt(cx + rx)} {fmt(y1)} '
                  f'A{fmt(rx)} {fmt(ry)} 0 0 1 {fmt(cx - rx)} {fmt(y1)} Z" fill="{bf}" '
                  f'stroke="{dark(col, 0.55)}" stroke-width="{fmt(self.edge * 0.8)}"/>')
        top = self.top or light(self.col, 0.16)
        s += (f'<ellipse cx="{fmt(cx)}" cy="{fmt(yt)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
              f'fill="{top}"{op} stroke="{e}" stroke-width="{fmt(self.edge)}"/>')
        if self.top_decal:
            u = rot((0, -1, 0), self.k)
            v = rot((-1, 0, 0), self.k)
            origin = (self.c[0], self.c[1], self.z1)
            s += f'<g transform="{matrix_for(origin, u, v, off)}">{self.top_decal(self.r)}</g>'
        return s


class Ball(Solid):
    def __init__(self, cx, cy, cz, r, col, outline=3.0, edge=0.0, layer=0, squash=1.0):
        self.p = (cx, cy, cz)
        self.r = r
        self.col = col
        self.outline = outline
        self.edge = edge
        self.layer = layer
        self.squash = squash

    def turned(self, k):
        t = Ball(*rot(self.p, k), self.r, self.col, self.outline, self.edge, self.layer,
                 self.squash)
        return t

    def bbox(self):
        r = self.r
        hz = r * self.squash
        return [(self.p[0] - r, self.p[0] + r), (self.p[1] - r, self.p[1] + r),
                (self.p[2] - hz, self.p[2] + hz)]

    def centre(self):
        return self.p

    def silhouette(self, off):
        cx, cy = add2(proj(self.p), off)
        rx = self.r * SCALE
        ry = rx * self.squash
        return [(cx + rx * math.cos(a * math.pi / 16), cy + ry * math.sin(a * math.pi / 16))
                for a in range(32)]

    def draw(self, off, defs):
        cx, cy = add2(proj(self.p), off)
        rx = self.r * SCALE
        ry = rx * self.squash
        fill = defs.radial([(0, light(self.col, 0.45)), (0.55, self.col),
                            (1, dark(self.col, 0.25))], cx="35%", cy="30%", r="75%")
        st = (f' stroke="{dark(self.col, 0.55)}" stroke-width="{fmt(self.edge)}"'
              if self.edge else "")
        return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                f'fill="{fill}"{st}/>')


class Disc(Solid):
    """Round slab standing upright, its axis along local x or y (wheels, tunnel rings).
    cap_decal(r, front) draws on the visible cap in a frame centred on the axis (v down)."""

    def __init__(self, c, axis, r, t, col, cap=None, cap_decal=None, outline=3.0, edge=1.0,
                 layer=0):
        self.c = c
        self.axis = axis  # unit vector, local
        self.r, self.t = r, t
        self.col = col
        self.cap = cap
        self.cap_decal = cap_decal
        self.outline = outline
        self.edge = edge
        self.layer = layer
        self.k = 0

    def turned(self, k):
        d = Disc(rot(self.c, k), rot(self.axis, k), self.r, self.t, self.col, self.cap,
                 self.cap_decal, self.outline, self.edge, self.layer)
        d.k = k
        d.local_axis = getattr(self, "local_axis", self.axis)
        return d

    def _frame(self):
        a = self.axis
        u = norm(cross(a, (0, 0, 1)))
        return u, (0, 0, -1)

    def _rings(self):
        a = self.axis
        u, _ = self._frame()
        rings = []
        for s in (-0.5, 0.5):
            cc = add(self.c, mul(a, s * self.t))
            ring = [add(cc, add(mul(u, self.r * math.cos(i * math.pi / 24)),
                                (0, 0, self.r * math.sin(i * math.pi / 24)))) for i in range(48)]
            rings.append((s, cc, ring))
        return rings

    def bbox(self):
        pts3 = [p for _, _, ring in self._rings() for p in ring]
        return [(min(p[i] for p in pts3), max(p[i] for p in pts3)) for i in range(3)]

    def centre(self):
        return self.c

    def silhouette(self, off):
        return hull([add2(proj(p), off) for _, _, ring in self._rings() for p in ring])

    def draw(self, off, defs):
        sil = self.silhouette(off)
        side = dark(self.col, 0.12)
        out = [f'<polygon points="{pts(sil)}" fill="{side}" stroke="{dark(side, 0.5)}" '
               f'stroke-width="{fmt(self.edge)}" stroke-linejoin="round"/>']
        for s, cc, ring in self._rings():
            n = mul(self.axis, s * 2)
            if dot(n, TO_VIEWER) <= 0:
                continue
            cap = self.cap or shade(self.col, norm(n))
            out.append(f'<polygon points="{pts([add2(proj(p), off) for p in ring])}" '
                       f'fill="{cap}" stroke="{dark(cap, 0.5)}" stroke-width="{fmt(self.edge)}"/>')
            if self.cap_decal:
                u = norm(cross(n, (0, 0, 1)))
                u = mul(u, -1)
                # u points to the viewer's right when looking at this cap from outside.
                body = self.cap_decal(self.r, s > 0)
                out.append(f'<g transform="{matrix_for(cc, u, (0, 0, -1), off)}">{body}</g>')
        return "".join(out)


# --- scene assembly ---------------------------------------------------------------------------


def _behind(a, b):
    """True when solid a can only be hidden by b, never hide it (a lies beyond b on an axis)."""
    ba, bb = a.bbox(), b.bbox()
    eps = 0.01
    return (ba[0][0] >= bb[0][1] - eps or ba[1][0] >= bb[1][1] - eps or
            ba[2][1] <= bb[2][0] + eps)


def sort_solids(solids):
    n = len(solids)
    before = [set() for _ in range(n)]  # before[j]: solids that must be drawn before j
    for i in range(n):
        for j in range(n):
            if i != j and _behind(solids[i], solids[j]) and not _behind(solids[j], solids[i]):
                before[j].add(i)
    done, order = set(), []
    while len(order) < n:
        ready = [i for i in range(n) if i not in done and before[i] <= done]
        if not ready:
            ready = [i for i in range(n) if i not in done]
        i = max(ready, key=lambda k: (-solids[k].layer, depth(solids[k].centre())))
        # Layers go last whatever the geometry says (glass panes over what they hold).
        lowest = min(solids[k].layer for k in range(n) if k not in done)
        if solids[i].layer != lowest:
            cand = [k for k in ready if solids[k].layer == lowest]
            if not cand:
                cand = [k for k in range(n) if k not in done and solids[k].layer == lowest]
            i = max(cand, key=lambda k: depth(solids[k].centre()))
        done.add(i)
        order.append(solids[i])
    return order


def render(solids, off, defs):
    """SVG body for a list of (already turned) solids: a shared outline pass, then the faces."""
    order = sort_solids(solids)
    out = []
    for s in order:
        # A see-through solid draws its outline as a rim in its own pass instead, so that
        # what stands inside it is not blacked out.
        if s.outline <= 0 or getattr(s, "opacity", 1.0) < 1:
            continue
        if isinstance(s, Ball):
            cx, cy = add2(proj(s.p), off)
            rx = s.r * SCALE
            out.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx + s.outline)}" '
                       f'ry="{fmt(rx * s.squash + s.outline)}" fill="{OUTLINE}"/>')
        else:
            out.append(f'<polygon points="{pts(s.silhouette(off))}" fill="{OUTLINE}" '
                       f'stroke="{OUTLINE}" stroke-width="{fmt(2 * s.outline)}" '
                       f'stroke-linejoin="round"/>')
    for s in order:
        out.append(s.draw(off, defs))
    return "".join(out)


def extent(solids):
    """Screen bounds (min x, min y, max x, max y) around the pivot, outline included."""
    xs, ys = [], []
    for s in solids:
        m = s.outline + 0.5
        for x, y in s.silhouette((0, 0)):
            xs += [x - m, x + m]
            ys += [y - m, y + m]
    return min(xs), min(ys), max(xs), max(ys)


def svg_doc(w, h, body, defs, pivot=None):
    def frac(v):  # six places: the pivot must land on the exact unit, even 212 units tall
        t = f"{v:.6f}".rstrip("0").rstrip(".")
        return t if t not in ("", "-0") else "0"
    pv = f' data-pivot="{frac(pivot[0])} {frac(pivot[1])}"' if pivot else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}"{pv}>{defs.svg()}{body}</svg>\n')
