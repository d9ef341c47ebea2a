"""Brick walls in running bond, drawn on a Canvas; shared by the illustrations and icons."""

from .draw import mix, rgb

BRICK_COLOURS = ("#b9553a", "#a94b31", "#c2633f", "#b04f35", "#9f4530", "#bd5d3c")
MORTAR = "#e9e2d6"


def jitter(*keys):
    """A deterministic pseudo-random number in [0, 1) for the given integers."""
    h = 2166136261
    for k in keys:
        h = ((h ^ (k & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h / 2 ** 32


def course_bricks(origin, left, right, y, course_h, brick_len, joint, shift, pixel=False):
    """(index, box) of the bricks of one course between left and right, top at y.

    Bricks are laid from `origin` moved left by `shift` (half a brick on every other course),
    so courses of different extent stay in bond. A brick cut by the span's end loses its
    joint on that side. With pixel=True the joints lie wholly on the right and below each
    brick, so whole-pixel sizes give sharp joints at small sizes."""
    out = []
    k = 0
    bx = origin - shift
    while bx < right:
        a, b = max(bx, left), min(bx + brick_len, right)
        if b - a > joint * 1.5:
            if pixel:
                box = (a, y, b - (joint if bx + brick_len <= right else 0), y + course_h - joint)
            else:
                box = (a + (joint / 2 if bx >= left else 0), y + joint / 2,
                       b - (joint / 2 if bx + brick_len <= right else 0), y + course_h - joint / 2)
            out.append((k, box))
        bx += brick_len
        k += 1
    return out


def wall(c, origin, y0, spans, course_h, brick_len, joint, seed=0, mortar=MORTAR,
         colours=BRICK_COLOURS, relief=True, vary=True, pixel=False):
    """Draw a wall course by course from the top y0 down; spans holds each course's
    (left, right) extent, top course first. relief adds a lighter top and a darker bottom
    edge to every brick."""
    for r, (left, right) in enumerate(spans):
        y = y0 + r * course_h
        if mortar is not None:
            c.rect((left, y, right, y + course_h), fill=rgb(mortar) + (255,))
        shift = brick_len / 2 if r % 2 else 0
        for k, box in course_bricks(origin, left, right, y, course_h, brick_len, joint, shift, pixel):
            if vary:
                base = rgb(colours[int(jitter(seed, r, k) * len(colours))])
                base = mix(base, (255, 255, 255), 0.08 * jitter(seed, k, r, 7))
            else:
                base = rgb(colours[0])
            c.rect(box, fill=base + (255,))
            if relief:
                edge = max((box[3] - box[1]) * 0.14, 2 / c.scale)
                c.rect((box[0], box[1], box[2], box[1] + edge), fill=mix(base, (255, 255, 255), 0.22) + (255,))
                c.rect((box[0], box[3] - edge, box[2], box[3]), fill=mix(base, (0, 0, 0), 0.2) + (255,))
