#!/usr/bin/env python3
"""Writes the 90 campaign level files content/levels/c<chapter>_<level>.json.

The files are what the game loads and what a designer edits; this script only gives every level a
first layout that grows along each chapter. Running it again overwrites hand edits, so once a level has
been tuned by hand, leave it out (--only) or stop using the script for it.

    python3 src/content/generate_levels.py [--out content/levels] [--only c1_3,c2_10]

Layout conventions (the loader checks them): x is across the screen, z runs from the hero's start
(small z) to the gate (large z); the floor spans x in [-w/2, w/2] and z in [0, d].
"""
import argparse
import json
import math
import os
import random

CHAPTERS = 3
LEVELS = 30
GATE_WIDTH = 4.0
WALL_HEIGHT = 3.0


def r2(v):
    return round(v, 2)


def box(name, cx, cz, sx, sy, sz, yaw=0.0):
    return {"name": name, "center": [r2(cx), r2(cz)], "size": [r2(sx), r2(sy), r2(sz)], "yaw": r2(yaw)}


def footprint(b, margin=0.0):
    """Axis-aligned bounds of a box on the ground plane (x0, z0, x1, z1), grown by margin."""
    sx, sz = b["size"][0], b["size"][2]
    a = math.radians(b["yaw"])
    hx = abs(math.cos(a)) * sx / 2 + abs(math.sin(a)) * sz / 2
    hz = abs(math.sin(a)) * sx / 2 + abs(math.cos(a)) * sz / 2
    cx, cz = b["center"]
    return (cx - hx - margin, cz - hz - margin, cx + hx + margin, cz + hz + margin)


def inside(p, rect):
    return rect[0] <= p[0] <= rect[2] and rect[1] <= p[1] <= rect[3]


def floor_size(chapter, lvl, boss):
    if boss:
        return 20.0 + 2 * (chapter - 1), 26.0 + 2 * (chapter - 1)
    w = 14.0 + 2 * (chapter - 1) + (lvl % 3)
    d = float(round(26 + lvl * 0.8 + 4 * (chapter - 1)))
    return w, d


def boundary(w, d):
    half = w / 2
    walls = [
        box("WallLeft", -half - 0.5, d / 2, 1, WALL_HEIGHT, d + 2),
        box("WallRight", half + 0.5, d / 2, 1, WALL_HEIGHT, d + 2),
        box("WallBack", 0, -0.5, w, WALL_HEIGHT, 1),
    ]
    seg = (half - GATE_WIDTH / 2)
    walls.append(box("WallFrontLeft", -GATE_WIDTH / 2 - seg / 2, d + 0.5, seg, WALL_HEIGHT, 1))
    walls.append(box("WallFrontRight", GATE_WIDTH / 2 + seg / 2, d + 0.5, seg, WALL_HEIGHT, 1))
    return walls


PROPS = [
    ("Crate", 1.2, 1.2, 1.2),
    ("Barrel", 0.9, 1.2, 0.9),
    ("Car", 2.0, 1.5, 4.2),
    ("Dumpster", 2.4, 1.6, 1.3),
]


def obstacles(rng, w, d, chapter, lvl, boss):
    """Rows of inner walls and props between the start area and the gate, each row leaving a wide gap."""
    walls, props = [], []
    half = w / 2
    z = 8.0
    row = 0
    while z < d - 6:
        row += 1
        pattern = rng.random()
        if boss:
            # An open arena with a few pillars to circle around.
            for sx in (-1, 1):
                if rng.random() < 0.8:
                    px = sx * rng.uniform(half * 0.35, half * 0.6)
                    props.append(box("Pillar", px, z, 1.4, 3.0, 1.4))
        elif pattern < 0.4:
            # A wall from one side, leaving at least 4.5 units free on the other.
            length = rng.uniform(w * 0.3, min(w * 0.5, w - 4.5))
            side = rng.choice((-1, 1))
            cx = side * (half - length / 2)
            walls.append(box("WallInner", cx, z, length, WALL_HEIGHT * 0.8, 0.8))
        elif pattern < 0.55:
            # A short free-standing wall in the middle with room on both sides.
            length = rng.uniform(2.5, min(5.0, w - 9.0))
            cx = rng.uniform(-1.5, 1.5)
            walls.append(box("WallInner", cx, z, length, WALL_HEIGHT * 0.8, 0.8))
        else:
            count = 1 + (rng.random() < 0.6)
            used = []
            for _ in range(count):
                name, sx, sy, sz = rng.choice(PROPS)
                yaw = rng.choice((0.0, 90.0, rng.uniform(-25, 25)))
                for _attempt in range(10):
                    px = rng.uniform(-half + 2.5, half - 2.5)
                    if all(abs(px - u) > 4.0 for u in used):
                        break
                used.append(px)
                props.append(box(name, px, z + rng.uniform(-1, 1), sx, sy, sz, yaw))
        z += rng.uniform(5.0, 7.0)
    return walls, props


KIND_WEIGHTS = {
    # walker, runner, heavy, shield by chapter; later levels of a chapter shift towards the strong kinds.
    1: lambda t: {"walker": 1.0, "runner": 0.0 if t < 0.08 else 0.15 + 0.45 * t,
                  "heavy": 0.0 if t < 0.18 else 0.08 + 0.15 * t, "shield": 0.0 if t < 0.25 else 0.06 + 0.12 * t},
    2: lambda t: {"walker": 0.9, "runner": 0.35 + 0.2 * t, "heavy": 0.15 + 0.15 * t, "shield": 0.12 + 0.12 * t},
    3: lambda t: {"walker": 0.8, "runner": 0.45 + 0.2 * t, "heavy": 0.25 + 0.15 * t, "shield": 0.2 + 0.15 * t},
}


def pick_kind(rng, weights):
    total = sum(weights.values())
    r = rng.uniform(0, total)
    for k, v in weights.items():
        r -= v
        if r <= 0:
            return k
    return "walker"


def free_point(rng, centre, spread, w, d, blocked, taken, zmin):
    half = w / 2
    for _ in range(60):
        p = (centre[0] + rng.uniform(-spread, spread), centre[1] + rng.uniform(-spread, spread))
        if not (-half + 1.0 <= p[0] <= half - 1.0 and zmin <= p[1] <= d - 1.5):
            continue
        if any(inside(p, b) for b in blocked):
            continue
        if any((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 < 1.6 ** 2 for q in taken):
            continue
        return p
    return None


def enemies(rng, w, d, chapter, lvl, boss, blocked):
    t = (lvl - 1) / (LEVELS - 1)
    out = []
    taken = []
    zmin = 11.0
    if boss:
        heavy = 2 + lvl // 10 + chapter
        others = 3 + lvl // 10 + chapter
        pack = ["heavy"] * heavy + [pick_kind(rng, {"walker": 1.0, "runner": 0.5}) for _ in range(others)]
        groups = [pack]
        zmin = 12.0
    else:
        n = round(4 + lvl * 0.55 + (chapter - 1) * 4)
        weights = KIND_WEIGHTS[chapter](t)
        kinds = [pick_kind(rng, weights) for _ in range(n)]
        if lvl <= 2:
            kinds = ["walker"] * n
        groups = []
        while kinds:
            size = min(len(kinds), rng.choice((1, 2, 3, 3, 4)))
            groups.append(kinds[:size])
            kinds = kinds[size:]
    span = max(1.0, d - 3 - zmin)
    group_id = 0
    for gi, pack in enumerate(groups):
        cz = zmin + span * (gi + 0.5) / len(groups) if not boss else d * 0.65
        centre = (rng.uniform(-w / 2 + 3, w / 2 - 3) if not boss else 0.0, cz)
        members = []
        for kind in pack:
            p = free_point(rng, centre, 2.2 if not boss else 5.0, w, d, blocked, taken, zmin)
            if p is None:
                p = free_point(rng, (0, (zmin + d) / 2), d / 2, w, d, blocked, taken, zmin)
            if p is None:
                continue
            taken.append(p)
            members.append(len(out))
            out.append({"kind": kind, "position": [r2(p[0]), r2(p[1])], "yaw": r2(180 + rng.uniform(-40, 40))})
        if len(members) < 2:
            continue
        # Packs wake together: half of them as a numbered agro group, the others through the leader's
        # friend list.
        if boss or rng.random() < 0.5:
            group_id += 1
            for m in members:
                out[m]["group"] = group_id
        else:
            out[members[0]]["friends"] = members[1:]
    return out


def door_point(x, z, d, blocked):
    """The door point nearest to (x, z) along the side wall that no wall or prop covers."""
    for step in range(0, 40):
        for dz in (step * 0.5, -step * 0.5):
            p = (x, z + dz)
            if 12 <= p[1] <= d - 1.5 and not any(inside(p, b) for b in blocked):
                return [r2(p[0]), r2(p[1])]
    raise ValueError("no free door point")


def waves(rng, w, d, chapter, lvl, boss, blocked):
    if boss:
        return None
    if chapter == 1 and not (lvl >= 4 and lvl % 4 in (0, 2)):
        return None
    if chapter > 1 and lvl % 3 == 0:
        return None
    half = w / 2
    doors = [door_point(sx * (half - 0.8), d * f, d, blocked) for f in (0.55, 0.85) for sx in (-1, 1)]
    return {
        "doors": doors,
        "minEnemiesPerWave": 2,
        "maxEnemiesPerWave": 3 if chapter == 1 else 4,
        # A wave every 18 to 30 s: pressure from the doors, not an endless stream the hero cannot outpace.
        "timeBetweenWaves": r2(max(18.0, 30.0 - lvl * 0.3 - 3 * (chapter - 1))),
        "firstWaveDelay": 6.0,
        "timeBetweenEmenyInWave": 1.1,
        "enemiesToSpawn": ["walker", "runner", "shield"],
    }


def level(chapter, lvl):
    name = f"c{chapter}_{lvl}"
    rng = random.Random(name)
    boss = lvl % 10 == 0
    w, d = floor_size(chapter, lvl, boss)
    walls = boundary(w, d)
    inner_walls, props = obstacles(rng, w, d, chapter, lvl, boss)
    walls += inner_walls
    blocked = [footprint(b, 0.9) for b in inner_walls + props]
    doc = {
        "name": name,
        "floor": {"min": [r2(-w / 2), 0.0], "max": [r2(w / 2), r2(d)]},
        "hero": {"position": [0.0, 2.5], "yaw": 0.0},
        "gate": {"position": [0.0, r2(d + 0.5)], "width": GATE_WIDTH, "depth": 1.0, "height": WALL_HEIGHT},
        "walls": walls,
        "props": props,
        "enemies": enemies(rng, w, d, chapter, lvl, boss, blocked),
    }
    wv = waves(rng, w, d, chapter, lvl, boss, blocked)
    if wv:
        doc["waves"] = wv
    if lvl % 7 == 5:
        doc["smokeZone"] = {"center": [0.0, 3.5], "size": [r2(w - 2), 6.0]}
    return doc


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "levels"))
    ap.add_argument("--only", default="", help="comma-separated level names")
    args = ap.parse_args()
    only = set(filter(None, args.only.split(",")))
    os.makedirs(args.out, exist_ok=True)
    for c in range(1, CHAPTERS + 1):
        for l in range(1, LEVELS + 1):
            doc = level(c, l)
            if only and doc["name"] not in only:
                continue
            with open(os.path.join(args.out, doc["name"] + ".json"), "w") as f:
                f.write(dumps(doc) + "\n")


def dumps(doc):
    """Indented JSON with each box, point and enemy on one line, so a level reads as a list of things."""
    def one(v):
        return json.dumps(v, separators=(", ", ": "))

    lines = ["{"]
    items = list(doc.items())
    for i, (k, v) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if isinstance(v, list):
            if not v:
                lines.append(f'  "{k}": []{comma}')
            else:
                lines.append(f'  "{k}": [')
                lines += [f"    {one(e)}" + ("," if j + 1 < len(v) else "") for j, e in enumerate(v)]
                lines.append(f"  ]{comma}")
        elif isinstance(v, dict) and k == "waves":
            lines.append(f'  "{k}": {{')
            sub = list(v.items())
            lines += [f'    "{sk}": {one(sv)}' + ("," if j + 1 < len(sub) else "") for j, (sk, sv) in enumerate(sub)]
            lines.append(f"  }}{comma}")
        else:
            lines.append(f'  "{k}": {one(v)}{comma}')
    lines.append("}")
    return "\n".join(lines)


if __name__ == "__main__":
    main()
