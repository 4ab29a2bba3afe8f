"""The studio's hamster, drawn the same way wherever it appears outside the room.

Two views: the side view (facing right) of the exchange wheel, and the front view used by the
banner, the start-up emblem and the title illustration. Golden fur, a cream belly and muzzle,
pink ears, nose and paws, small dark-brown eyes with a white catch-light.
"""

import math

from pastel_svg import OUTLINE, PAL, EYE, NOSE, BLUSH, f, smooth_closed, smooth_open, rot_pt

PAW = ("#fff0ec", "#ffd3cc", "#eeaaa2")


# ---------------------------------------------------------------- Bezier utilities

def catmull(points, tension=1.0):
    """Closed Catmull-Rom curve as a list of cubic segments (p1, c1, c2, p2)."""
    n = len(points)
    segs = []
    t = tension / 6.0
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        segs.append((p1, c1, c2, p2))
    return segs


def segs_d(segs, start=True):
    d = ("M%s,%s " % (f(segs[0][0][0]), f(segs[0][0][1]))) if start else ""
    return d + " ".join("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                                f(p2[0]), f(p2[1])) for _, c1, c2, p2 in segs)


def run_segs(segs, i, j):
    """Segments from point i to point j going forward round the closed curve."""
    n = len(segs)
    out = []
    k = i
    while k != j:
        out.append(segs[k])
        k = (k + 1) % n
    return out


def xform(points, dx=0.0, dy=0.0, rot=0.0, c=(45, 60), sx=1.0, sy=1.0):
    out = []
    for x, y in points:
        x = c[0] + (x - c[0]) * sx
        y = c[1] + (y - c[1]) * sy
        if rot:
            x, y = rot_pt((x, y), c, rot)
        out.append((x + dx, y + dy))
    return out


# ---------------------------------------------------------------- side view

# Body outline, clockwise from the rump; the belly runs from point 7 (chin) to point 11.
SIDE_BODY = [(11.5, 59), (14.5, 41), (27, 27.5), (45, 20.5), (62, 19.5), (76.5, 26), (85.5, 40),
             (83.5, 54), (74, 66), (55, 74), (33, 74.5), (17.5, 70)]


def _leg(sp, hip, foot, fill, outline_w=3, width=11, foot_len=11, foot_ang=0.0, pad=PAW[1]):
    """A short outlined leg from the hip down to the foot, which turns forward along the ground.

    The leg and the foot are two round-capped strokes: both outlines first, then both fills, so
    they read as one chubby shape. A pink sole sits under the toe.
    """
    a = math.radians(foot_ang)
    fl = max(foot_len - width, 1.0)
    toe = (foot[0] + math.cos(a) * fl, foot[1] + math.sin(a) * fl)
    fw = width * 0.8
    for p, q, w in ((hip, foot, width), (foot, toe, fw)):
        sp.line(p[0], p[1], q[0], q[1], stroke=OUTLINE, sw=w + 2 * outline_w)
    for p, q, w in ((hip, foot, width), (foot, toe, fw)):
        sp.line(p[0], p[1], q[0], q[1], stroke=fill, sw=w)
    mx, my = (foot[0] + toe[0]) / 2, (foot[1] + toe[1]) / 2
    sp.ellipse_rot(mx, my + fw * 0.28, fl / 2 + fw * 0.3, fw * 0.22, foot_ang, fill=pad)


def side_hamster(sp, legs, dy=0.0, tilt=0.0, squash=1.0, ear_back=0.0, eye="open", breath=1.0):
    """Draw the side-view hamster into a 90 x 90 sprite.

    legs: dict with 'front', 'hind', 'front_far', 'hind_far' foot positions (x, y), and
    optional '<name>_ang' paw angles in degrees. dy moves the body up and down, tilt turns it
    about its middle (positive: nose down), squash < 1 makes it rounder for the jump.
    """
    # the whole figure is drawn a touch smaller so the paws and ear tips stay inside the frame
    sp.group("translate(45 45) scale(0.95) translate(-45 -47.5)")
    c = (48, 50)
    body = xform(SIDE_BODY, 0, dy, tilt, c, 1.0 / squash if squash != 1 else 1.0, squash * breath)

    def tp(p):
        return xform([p], 0, dy, tilt, c, 1.0 / squash if squash != 1 else 1.0, squash * breath)[0]

    fur_lt, fur, fur_dk = PAL["fur"]
    far_fill = "#e4a24e"
    hip_h, hip_f = tp((30, 68)), tp((66, 64))
    hip_hf, hip_ff = tp((38, 68)), tp((59, 66))

    # far legs first, a shade darker, then the near legs; the body covers their tops
    _leg(sp, hip_hf, legs["hind_far"], far_fill, foot_len=16, foot_ang=legs.get("hind_far_ang", 0),
         pad="#efbdb5")
    _leg(sp, hip_ff, legs["front_far"], far_fill, width=9, foot_len=12,
         foot_ang=legs.get("front_far_ang", 0), pad="#efbdb5")

    # tail: a tiny nub at the rump
    t = tp((11.5, 57))
    sp.ellipse(t[0], t[1], 4.2, 3.4, fill=fur, stroke=OUTLINE, sw=2.5)

    # far ear peeks out behind the head
    ear_far = xform([(42, 23), (41.5, 14), (46.5, 10.5), (52, 13), (53, 22)], 0, 0, -ear_back,
                    (49, 22))
    sp.path(smooth_closed([tp(p) for p in ear_far], 0.9), fill=far_fill, stroke=OUTLINE)

    _leg(sp, hip_h, legs["hind"], fur, foot_len=17, foot_ang=legs.get("hind_ang", 0))
    _leg(sp, hip_f, legs["front"], fur, width=9, foot_len=13, foot_ang=legs.get("front_ang", 0))

    # body with the golden gradient, then the cream belly sharing its lower edge
    segs = catmull(body, 1.0)
    grad = sp.lin([(0, fur_lt), (0.5, fur), (1, fur_dk)], 0.25, 0.0, 0.45, 1.0, name="fur")
    sp.path(segs_d(segs) + " Z", fill=grad)
    belly_edge = run_segs(segs, 6, 11)
    inner = [tp(p) for p in [(19, 65), (34, 63), (52, 62), (67, 55.5), (76, 46), (81.5, 38.5)]]
    d = segs_d(belly_edge)
    # back along the inside of the belly to where the muzzle starts
    pts_back = [belly_edge[-1][3]] + inner + [belly_edge[0][0]]
    back = smooth_open(pts_back, 1.0)
    d += " " + back[back.index("C"):] + " Z"
    bl, bb, bd = PAL["belly"]
    sp.path(d, fill=sp.lin([(0, bl), (1, bb)], 0.5, 0.0, 0.5, 1.0, name="belly"))
    # a soft highlight along the back, where the light falls
    hl = [tp(p) for p in [(21, 41), (31, 30.5), (46, 25), (60, 24.5), (54, 29.5), (39, 33), (26, 43)]]
    sp.path(smooth_closed(hl, 0.8), fill="#fff2cf", opacity=0.7)
    # haunch line
    sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for p in (tp((21, 66)), tp((22, 50)), tp((36, 53)))
                                        for v in p),
            stroke=OUTLINE, sw=2, opacity=0.45)
    sp.path(segs_d(segs) + " Z", stroke=OUTLINE)

    # near ear, pink inside
    ear = xform([(51.5, 23), (50.5, 13.5), (57, 9), (64, 12.5), (65, 22.5)], 0, 0, -ear_back,
                (58, 22))
    sp.path(smooth_closed([tp(p) for p in ear], 0.9), fill=fur, stroke=OUTLINE)
    ear_in = xform([(54.5, 20.5), (54, 14.5), (57.5, 12), (61.5, 14.5), (62, 20.5)], 0, 0, -ear_back,
                   (58, 22))
    sp.path(smooth_closed([tp(p) for p in ear_in], 0.9), fill=PAL["earpink"][1])

    # face
    ch = tp((73.5, 46.5))
    sp.ellipse(ch[0], ch[1], 5.5, 3.4, fill=BLUSH, opacity=0.55)
    e = tp((71.5, 35))
    if eye == "open":
        sp.ellipse(e[0], e[1], 3.9, 4.5, fill=EYE)
        sp.circle(e[0] + 1.3, e[1] - 1.6, 1.5, fill="#ffffff")
        sp.circle(e[0] - 1.2, e[1] + 1.8, 0.7, fill="#ffffff", opacity=0.8)
    elif eye == "happy":
        sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (e[0] - 3.5, e[1] + 1, e[0],
                                                               e[1] - 4, e[0] + 3.5, e[1] + 1)),
                stroke=EYE, sw=2.4)
    n = tp((85, 41))
    sp.ellipse(n[0], n[1], 2.6, 2.2, fill=NOSE, stroke=OUTLINE, sw=1.5)
    m0, m1, m2 = tp((83.5, 45)), tp((83.5, 48)), tp((80.5, 49))
    sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (m0[0], m0[1], m1[0], m1[1],
                                                           m2[0], m2[1])),
            stroke=OUTLINE, sw=1.5)
    # whiskers
    w0 = tp((81, 43.5))
    for ang, ln in ((-14, 9.5), (4, 10), (20, 8.5)):
        a = math.radians(ang)
        sp.line(w0[0], w0[1], w0[0] + ln * math.cos(a), w0[1] + ln * math.sin(a),
                stroke=OUTLINE, sw=1.1, opacity=0.55)
    sp.end()


def run_frame(sp, k):
    """One of the four run-cycle frames, k in 0..3: reach, contact, gather, flight."""
    frames = [
        dict(dy=0.0, tilt=-3.0, legs=dict(front=(78, 79), front_ang=-10, hind=(17, 80), hind_ang=16,
                                          front_far=(62, 82), hind_far=(34, 83))),
        dict(dy=1.5, tilt=0.0, legs=dict(front=(69, 83), hind=(27, 83), hind_ang=2,
                                         front_far=(74, 79), front_far_ang=-12, hind_far=(20, 80),
                                         hind_far_ang=14)),
        dict(dy=0.0, tilt=2.5, legs=dict(front=(58, 81), front_ang=8, hind=(42, 81), hind_ang=-6,
                                         front_far=(68, 83), hind_far=(30, 84))),
        dict(dy=-2.0, tilt=0.5, legs=dict(front=(69, 77), front_ang=-22, hind=(26, 78), hind_ang=22,
                                          front_far=(60, 78), front_far_ang=12, hind_far=(38, 78),
                                          hind_far_ang=-10)),
    ]
    fr = frames[k]
    side_hamster(sp, fr["legs"], dy=fr["dy"], tilt=fr["tilt"], ear_back=6)


def jump_frame(sp):
    side_hamster(sp, dict(front=(70, 73), front_ang=-30, hind=(30, 76), hind_ang=25,
                          front_far=(62, 75), front_far_ang=-15, hind_far=(40, 77), hind_far_ang=15),
                 dy=-4.0, tilt=-8.0, squash=0.94, ear_back=14, eye="happy")


def stand_frame(sp, k):
    legs = dict(front=(69, 83), hind=(27, 83), front_far=(60, 83), hind_far=(38, 83))
    if k == 0:
        side_hamster(sp, legs, dy=1.0)
    else:
        side_hamster(sp, legs, dy=0.0, breath=1.035)


# ---------------------------------------------------------------- front view

def front_face(sp, cx, cy, s=1.0, eyes="open", blush=True, ears=True, mouth="w"):
    """A front-facing hamster head centred at (cx, cy); s = 1 is about 100 units wide."""

    def P(x, y):
        return (cx + x * s, cy + y * s)

    fur_lt, fur, fur_dk = PAL["fur"]
    ow = 3
    if ears:
        for side in (-1, 1):
            ear = [P(side * 22, -34), P(side * 24, -50), P(side * 36, -57), P(side * 48, -50),
                   P(side * 46, -28)]
            sp.path(smooth_closed(ear, 0.9), fill=fur, stroke=OUTLINE, sw=ow)
            ein = [P(side * 28, -36), P(side * 29, -47), P(side * 36, -51), P(side * 43, -46),
                   P(side * 41, -32)]
            sp.path(smooth_closed(ein, 0.9), fill=PAL["earpink"][1])
    head = [P(0, -43), P(27, -39), P(44, -22), P(51, 2), P(50, 22), P(30, 39), P(0, 44),
            P(-30, 39), P(-50, 22), P(-51, 2), P(-44, -22), P(-27, -39)]
    g = sp.lin([(0, fur_lt), (0.55, fur), (1, fur_dk)], 0.2, 0.0, 0.6, 1.0, name="head")
    sp.path(smooth_closed(head, 1.0), fill=g, stroke=OUTLINE, sw=ow)
    # cream muzzle and cheeks
    muz = [P(0, -6), P(18, -4), P(34, 8), P(36, 24), P(22, 36), P(0, 39), P(-22, 36),
           P(-36, 24), P(-34, 8), P(-18, -4)]
    bl, bb, _ = PAL["belly"]
    sp.path(smooth_closed(muz, 1.0), fill=sp.lin([(0, bl), (1, bb)], 0.3, 0, 0.5, 1, name="muz"))
    # forehead stripe of lighter fur and a highlight where the light falls
    sp.path(smooth_closed([P(-4, -39), P(4, -39), P(6, -22), P(0, -14), P(-6, -22)], 1.0),
            fill="#fff0cc", opacity=0.75)
    sp.path(smooth_closed([P(-38, -22), P(-26, -34), P(-14, -37), P(-26, -26)], 0.9),
            fill="#ffffff", opacity=0.45)
    if blush:
        sp.ellipse(*P(-30, 18), 9 * s, 5.5 * s, fill=BLUSH, opacity=0.55)
        sp.ellipse(*P(30, 18), 9 * s, 5.5 * s, fill=BLUSH, opacity=0.55)
    for side in (-1, 1):
        ex, ey = P(side * 19, 2)
        if eyes == "open":
            sp.ellipse(ex, ey, 5.6 * s, 6.6 * s, fill=EYE)
            sp.circle(ex + 1.8 * s, ey - 2.4 * s, 2.1 * s, fill="#ffffff")
            sp.circle(ex - 1.6 * s, ey + 2.6 * s, 0.9 * s, fill="#ffffff", opacity=0.8)
        else:
            sp.path("M%s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (
                ex - 6 * s, ey + 1.5 * s, ex, ey - 5 * s, ex + 6 * s, ey + 1.5 * s)),
                stroke=EYE, sw=3 * max(s, 0.6))
    nx, ny = P(0, 12)
    sp.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(f(v) for v in (
        nx - 5 * s, ny - 1.5 * s, nx - 5 * s, ny - 4.5 * s, nx + 5 * s, ny - 4.5 * s,
        nx + 5 * s, ny - 1.5 * s, nx + 4 * s, ny + 1.5 * s, nx - 4 * s, ny + 1.5 * s,
        nx - 5 * s, ny - 1.5 * s)), fill=NOSE, stroke=OUTLINE, sw=max(1.5, 2 * s))
    if mouth == "w":
        sp.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" % tuple(f(v) for v in (
            nx - 8 * s, ny + 6 * s, nx - 4 * s, ny + 11 * s, nx, ny + 5.5 * s,
            nx + 4 * s, ny + 11 * s, nx + 8 * s, ny + 6 * s)),
            stroke=OUTLINE, sw=max(1.5, 2.2 * s))
        sp.line(nx, ny + 1.5 * s, nx, ny + 5.5 * s, stroke=OUTLINE, sw=max(1.5, 2.2 * s))
        # two little front teeth, the hamster's signature
        sp.path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % tuple(f(v) for v in (
            nx - 3.6 * s, ny + 7.6 * s, nx - 3.4 * s, ny + 12 * s, nx, ny + 13.2 * s,
            nx + 3.4 * s, ny + 12 * s, nx + 3.6 * s, ny + 7.6 * s)),
            fill="#ffffff", stroke=OUTLINE, sw=max(1.2, 1.6 * s))
        sp.line(nx, ny + 8 * s, nx, ny + 12.6 * s, stroke=OUTLINE, sw=max(0.8, 1.1 * s))
    elif mouth == "open":
        sp.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(f(v) for v in (
            nx - 7 * s, ny + 5 * s, nx, ny + 8 * s, nx + 7 * s, ny + 5 * s,
            nx, ny + 17 * s, nx - 7 * s, ny + 5 * s)),
            fill="#e86f86", stroke=OUTLINE, sw=max(1.5, 2.2 * s))
        sp.line(nx, ny + 1.5 * s, nx, ny + 6 * s, stroke=OUTLINE, sw=max(1.5, 2.2 * s))
    # whiskers
    for side in (-1, 1):
        for ang, ln in ((-10, 16), (6, 17)):
            a = math.radians(ang)
            x0, y0 = P(side * 30, 12)
            sp.line(x0, y0, x0 + side * ln * s * math.cos(a), y0 + ln * s * math.sin(a),
                    stroke=OUTLINE, sw=max(1.0, 1.4 * s), opacity=0.5)
