"""Placing town labels next to their dots so that they neither hide each other nor the dots."""

# Where a label may stand relative to its dot, in order of preference, with the
# preference cost of each place (east of the dot reads most naturally).
PLACES = (
    ("E", 0.0), ("W", 0.4), ("NE", 0.6), ("SE", 0.6),
    ("N", 0.9), ("S", 0.9), ("NW", 1.0), ("SW", 1.0),
)


def label_box(place, x, y, w, h, gap):
    """Box (x0, y0, x1, y1) of a w x h label put at `place` around the point (x, y)."""
    d = gap * 0.75  # diagonal places sit a little closer
    if place == "E":
        return (x + gap, y - h / 2, x + gap + w, y + h / 2)
    if place == "W":
        return (x - gap - w, y - h / 2, x - gap, y + h / 2)
    if place == "N":
        return (x - w / 2, y - gap - h, x + w / 2, y - gap)
    if place == "S":
        return (x - w / 2, y + gap, x + w / 2, y + gap + h)
    if place == "NE":
        return (x + d, y - d - h, x + d + w, y - d)
    if place == "SE":
        return (x + d, y + d, x + d + w, y + d + h)
    if place == "NW":
        return (x - d - w, y - d - h, x - d, y - d)
    if place == "SW":
        return (x - d - w, y + d, x - d, y + d + h)
    raise ValueError(place)


def overlap(a, b):
    """Area shared by two boxes."""
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    return w * h if w > 0 and h > 0 else 0.0


def outside(box, frame):
    """Area of a box that lies outside the frame box."""
    w, h = box[2] - box[0], box[3] - box[1]
    return w * h - overlap(box, frame)


def place_labels(items, frame, obstacles=(), passes=30):
    """Choose a place for every label.

    items: list of dicts with x, y (the dot), w, h (the label's size), gap (distance from the
    dot's centre to the label) and r (the dot's radius). obstacles: boxes that labels should
    keep clear of (captions, legends, strips the program does not show). Returns one place
    name per item. Repeats greedy improvement until no label moves, which is deterministic."""
    dots = [(it["x"] - it["r"] - 1, it["y"] - it["r"] - 1,
             it["x"] + it["r"] + 1, it["y"] + it["r"] + 1) for it in items]
    boxes_of = [{p: label_box(p, it["x"], it["y"], it["w"], it["h"], it["gap"]) for p, _ in PLACES}
                for it in items]
    prefs = dict(PLACES)

    def cost(i, place, chosen):
        box = boxes_of[i][place]
        c = prefs[place] * 0.02 * (box[2] - box[0]) * (box[3] - box[1])
        c += 50.0 * outside(box, frame)
        for o in obstacles:
            c += 20.0 * overlap(box, o)
        for j, d in enumerate(dots):
            if j != i:
                c += 30.0 * overlap(box, d)
        for j, p in enumerate(chosen):
            if j != i and p is not None:
                c += 10.0 * overlap(box, boxes_of[j][p])
        return c

    chosen = [None] * len(items)
    # Crowded towns first: they have the fewest good places.
    def crowding(i):
        xi, yi = items[i]["x"], items[i]["y"]
        return -sum(1 for j, it in enumerate(items)
                    if j != i and abs(it["x"] - xi) < 3 * items[i]["w"] and abs(it["y"] - yi) < 4 * items[i]["h"])
    order = sorted(range(len(items)), key=lambda i: (crowding(i), i))
    for i in order:
        chosen[i] = min((cost(i, p, chosen), k, p) for k, (p, _) in enumerate(PLACES))[2]
    for _ in range(passes):
        moved = False
        for i in order:
            best = min((cost(i, p, chosen), k, p) for k, (p, _) in enumerate(PLACES))[2]
            if best != chosen[i]:
                chosen[i] = best
                moved = True
        if not moved:
            break
    return [boxes_of[i][p] for i, p in enumerate(chosen)], chosen
