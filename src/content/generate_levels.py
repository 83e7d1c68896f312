#!/usr/bin/env python3
"""Writes the 90 campaign level files content/levels/c<chapter>_<level>.json.

The files are what the game loads and what a designer edits; this script only gives every level a
first layout: rooms, yards, corridors with side rooms, crossroads and corridors in turn, a new enemy kind
to learn every few levels through all three chapters, and an arena for each chapter's three bosses.
Running it again overwrites hand edits, so once a level has been tuned by hand, leave it out (--only) or
stop using the script for it.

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


def pack_point(rng, centre, spread, w, d, blocked, taken, zmin):
    """A free point near the pack's centre, or anywhere in the level when the centre is crowded; taken."""
    p = free_point(rng, centre, spread, w, d, blocked, taken, zmin)
    if p is None:
        p = free_point(rng, (0, (zmin + d) / 2), d / 2, w, d, blocked, taken, zmin)
    if p is not None:
        taken.append(p)
    return p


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
            p = pack_point(rng, centre, 2.2 if not boss else 5.0, w, d, blocked, taken, zmin)
            if p is None:
                continue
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


def level_doc(name, w, d, walls, props, enemy_list):
    """The parts every level has: the floor, the hero at the bottom, the gate at the top."""
    return {
        "name": name,
        "floor": {"min": [r2(-w / 2), 0.0], "max": [r2(w / 2), r2(d)]},
        "hero": {"position": [0.0, 2.5], "yaw": 0.0},
        "gate": {"position": [0.0, r2(d + 0.5)], "width": GATE_WIDTH, "depth": 1.0, "height": WALL_HEIGHT},
        "walls": walls,
        "props": props,
        "enemies": enemy_list,
    }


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
    doc = level_doc(name, w, d, walls, props, enemies(rng, w, d, chapter, lvl, boss, blocked))
    wv = waves(rng, w, d, chapter, lvl, boss, blocked)
    if wv:
        doc["waves"] = wv
    if lvl % 7 == 5:
        doc["smokeZone"] = {"center": [0.0, 3.5], "size": [r2(w - 2), 6.0]}
    return doc


# ---------------------------------------------------------------------------------------------------
# From c1_5 on: shaped levels, the enemy kinds entering one after the other, and the boss arenas.

# The level each kind first appears in, and what it costs of a level's budget (about its health against
# a walker's, more for the ones that hurt from afar).
KINDS = {
    "walker": ((1, 1), 1.0), "runner": ((1, 4), 0.7), "heavy": ((1, 7), 3.0), "shield": ((1, 9), 2.0),
    "sheriff": ((1, 5), 1.0), "stinky": ((1, 8), 1.2), "grenadier": ((1, 12), 1.1), "doctor": ((1, 16), 1.1),
    "farmer": ((1, 22), 1.4), "healer": ((1, 26), 1.3),
    "automator": ((2, 3), 1.3), "flamer": ((2, 7), 2.0), "sniper": ((2, 13), 1.2), "rocketeer": ((2, 18), 1.4),
    "bomber": ((2, 24), 1.5),
    "brood": ((3, 1), 2.2), "spitter": ((3, 8), 1.2), "firebug": ((3, 12), 1.3), "bloater": ((3, 18), 3.5),
    "commando": ((3, 24), 1.6),
}
RANGED = {"sheriff", "automator", "farmer", "sniper", "doctor", "rocketeer", "grenadier", "bomber", "firebug",
          "brood", "spitter", "commando"}


def introduced(kind, chapter, lvl):
    c, l = KINDS[kind][0]
    return (chapter, lvl) >= (c, l)


def newest(chapter, lvl):
    """The kind a level teaches: the one introduced in it or, failing that, within the last two levels."""
    for back in range(0, 3):
        for k, ((c, l), _) in KINDS.items():
            if (c, l) == (chapter, lvl - back) and l > 1:
                return k, back
    return None, None


def weights(chapter, lvl):
    """How likely each introduced kind is; the melee kinds stay the bulk, the newer ones grow with time."""
    w = {}
    for k in KINDS:
        if not introduced(k, chapter, lvl):
            continue
        c, l = KINDS[k][0]
        age = (chapter - c) * 30 + (lvl - l)  # levels since it came in
        base = {"walker": 1.0, "runner": 0.45, "heavy": 0.18, "shield": 0.16}.get(k, 0.12)
        w[k] = base * min(1.0, 0.5 + age / 20.0)
    return w


def budget(chapter, lvl):
    # Enemy health grows faster than the hero's damage from chapter to chapter: fewer, tougher zombies.
    return {1: 5.0 + lvl * 0.5, 2: 9.0 + lvl * 0.22, 3: 8.0 + lvl * 0.16}[chapter]


def layout_of(chapter, lvl):
    order = ["rooms", "yard", "side_rooms", "crossroads", "corridor"]
    return order[(lvl + 2 * chapter) % len(order)]


def wall(name, cx, cz, sx, sz, height=WALL_HEIGHT * 0.8):
    return box(name, cx, cz, sx, height, sz)


def corridor_layout(rng, chapter, lvl):
    w, d = floor_size(chapter, lvl, False)
    inner, props = obstacles(rng, w, d, chapter, lvl, False)
    zones = [(rng.uniform(-w / 2 + 3, w / 2 - 3), 12 + (d - 15) * (i + 0.5) / 4) for i in range(4)]
    return w, d, inner, props, zones


def rooms_layout(rng, chapter, lvl):
    """Rooms one after the other, each cross wall with one doorway, the doorways on alternating sides."""
    w = 16.0 + 2 * (chapter - 1)
    rooms = 3 if lvl % 2 else 4
    d = float(9 + rooms * 9)
    half = w / 2
    inner, props, zones = [], [], []
    side = rng.choice((-1, 1))
    for r in range(1, rooms):
        z = 6 + r * (d - 6) / rooms
        door = rng.uniform(3.6, 4.6)
        dx = side * rng.uniform(half * 0.25, half * 0.55)
        left, right = dx - door / 2, dx + door / 2
        if left > -half:
            inner.append(wall("RoomWall", (-half + left) / 2, z, left + half, 0.8))
        if right < half:
            inner.append(wall("RoomWall", (right + half) / 2, z, half - right, 0.8))
        side = -side
    for r in range(rooms):
        z0 = 6 + r * (d - 6) / rooms
        z1 = 6 + (r + 1) * (d - 6) / rooms
        if r > 0:
            zones.append((rng.uniform(-half + 3, half - 3), (z0 + z1) / 2))
        if rng.random() < 0.7:
            name, sx, sy, sz = rng.choice(PROPS[:2])
            props.append(box(name, rng.uniform(-half + 2, half - 2), rng.uniform(z0 + 2, z1 - 2), sx, sy, sz))
    return w, d, inner, props, zones


def yard_layout(rng, chapter, lvl):
    """An open yard with cars, dumpsters and crates standing about."""
    w = 24.0 + 2 * (chapter - 1)
    d = float(30 + (lvl % 4) * 2)
    half = w / 2
    props, placed = [], []
    for _ in range(40):
        if len(props) >= 9:
            break
        name, sx, sy, sz = rng.choice(PROPS)
        p = (rng.uniform(-half + 3, half - 3), rng.uniform(8, d - 5))
        if any((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 < 5.5 ** 2 for q in placed):
            continue
        placed.append(p)
        props.append(box(name, p[0], p[1], sx, sy, sz, rng.choice((0.0, 90.0, rng.uniform(-30, 30)))))
    zones = [(rng.uniform(-half + 4, half - 4), rng.uniform(13, d - 4)) for _ in range(4)]
    return w, d, [], props, zones


def side_rooms_layout(rng, chapter, lvl):
    """A corridor down the middle with rooms off both sides, each room open to it through a doorway."""
    w = 24.0
    d = float(34 + (lvl % 3) * 4)
    half = w / 2
    lane = 3.5  # half the corridor's width
    inner, props, zones = [], [], []
    z = 8.0
    while z < d - 8:
        depth = rng.uniform(7.5, 9.5)
        for sx in (-1, 1):
            # The room's wall along the corridor, with a doorway of 3.5 in it.
            door_z = z + rng.uniform(2.2, depth - 2.2)
            x = sx * lane
            a0, a1 = z, door_z - 1.75
            b0, b1 = door_z + 1.75, z + depth
            if a1 - a0 > 0.4:
                inner.append(wall("SideWall", x, (a0 + a1) / 2, 0.8, a1 - a0))
            if b1 - b0 > 0.4:
                inner.append(wall("SideWall", x, (b0 + b1) / 2, 0.8, b1 - b0))
            zones.append((sx * (lane + (half - lane) / 2), z + depth / 2))
        # The wall between this pair of rooms and the next.
        for sx in (-1, 1):
            inner.append(wall("SideWall", sx * (lane + (half - lane) / 2), z + depth, half - lane, 0.8))
        z += depth + 0.8
    if rng.random() < 0.6:
        props.append(box("Crate", rng.uniform(-1.5, 1.5), rng.uniform(12, d - 8), 1.2, 1.2, 1.2))
    zones.append((0.0, d - 4))
    return w, d, inner, props, zones


def crossroads_layout(rng, chapter, lvl):
    """Two streets crossing: four blocks of buildings in the corners."""
    w = 26.0
    d = 32.0
    half = w / 2
    street = 4.0  # half a street's width
    cz = d / 2 + rng.uniform(-2, 2)
    props = []
    for sx in (-1, 1):
        for z0, z1 in ((5.0, cz - street), (cz + street, d - 4.0)):
            x0, x1 = street, half - 1.5
            props.append(box("Building", sx * (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, 3.0, z1 - z0))
    zones = [(-half + 3, cz), (half - 3, cz), (0.0, cz), (0.0, d - 3)]
    return w, d, [], props, zones


LAYOUTS = {"corridor": corridor_layout, "rooms": rooms_layout, "yard": yard_layout,
           "side_rooms": side_rooms_layout, "crossroads": crossroads_layout}

# Boss levels: which boss, fought where, with whom.
BOSSES = {1: {10: "hook_boss", 20: "bottle_boss", 30: "soldier_boss"},
          2: {10: "bottle_boss", 20: "soldier_boss", 30: "hook_boss"},
          3: {10: "soldier_boss", 20: "hook_boss", 30: "bottle_boss"}}


def arena_layout(rng, chapter, boss):
    w = 24.0 + 2 * (chapter - 1)
    d = 30.0
    half = w / 2
    inner, props = [], []
    if boss == "hook_boss":
        # Pillars to step behind: a wall or a prop turns the hook back empty.
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            props.append(box("Pillar", math.cos(a) * 6.5, 17 + math.sin(a) * 6.5, 1.4, 3.0, 1.4))
    elif boss == "bottle_boss":
        # An open yard: room to step out of the fire, a few crates at the edges.
        for sx in (-1, 1):
            for z in (10.0, 24.0):
                props.append(box("Crate", sx * (half - 2.5), z + rng.uniform(-1, 1), 1.2, 1.2, 1.2))
    else:
        # Cover against the sergeant's rifle: short walls across the arena.
        for z, xs in ((10.0, (-6.0, 6.0)), (16.0, (0.0,)), (22.0, (-6.5, 6.5))):
            for x in xs:
                inner.append(wall("Cover", x + rng.uniform(-1, 1), z, 3.6, 0.8, WALL_HEIGHT * 0.6))
    return w, d, inner, props


def place(rng, kinds, zones, w, d, blocked, taken, zmin, spread=2.4):
    """Packs of the kinds around the zones; returns (kind, point) pairs and the packs as index lists."""
    out, packs = [], []
    ranged = [k for k in kinds if k in RANGED]
    melee = [k for k in kinds if k not in RANGED]
    rng.shuffle(ranged)
    groups = []
    while melee:
        size = min(len(melee), rng.choice((2, 3, 3, 4)))
        groups.append(melee[:size])
        melee = melee[size:]
    # Ranged zombies stand a little apart, behind the packs (farther from the start).
    for i, k in enumerate(ranged):
        groups.append([k])
    for gi, pack in enumerate(groups):
        zx, zz = zones[gi % len(zones)]
        if pack[0] in RANGED:
            zz = min(d - 2.5, zz + rng.uniform(1, 4))
        centre = (zx + rng.uniform(-1.5, 1.5), max(zmin, zz))
        members = []
        for kind in pack:
            p = pack_point(rng, centre, spread, w, d, blocked, taken, zmin)
            if p is None:
                continue
            members.append(len(out))
            out.append((kind, p))
        packs.append(members)
    return out, packs


def enemy_docs(rng, placed, packs, group_id=0):
    docs = [{"kind": k, "position": [r2(p[0]), r2(p[1])], "yaw": r2(180 + rng.uniform(-40, 40))} for k, p in placed]
    for members in packs:
        if len(members) < 2:
            continue
        # Packs wake together: some as a numbered agro group, the others through the leader's friends.
        if rng.random() < 0.5:
            group_id += 1
            for m in members:
                docs[m]["group"] = group_id
        else:
            docs[members[0]]["friends"] = members[1:]
    return docs


def choose_kinds(rng, chapter, lvl):
    left = budget(chapter, lvl)
    kinds = []
    teach, back = newest(chapter, lvl)
    if teach:
        # The level that brings a kind in shows it in twos and threes, with less else about.
        for _ in range(3 if back == 0 and KINDS[teach][1] < 1.8 else 2):
            kinds.append(teach)
            left -= KINDS[teach][1]
    w = weights(chapter, lvl)
    ranged_cap = max(2, round(len(kinds) + budget(chapter, lvl) * 0.35))
    while left > 0.6:
        k = pick_kind(rng, w)
        if k in RANGED and sum(x in RANGED for x in kinds) >= ranged_cap:
            k = "walker"
        kinds.append(k)
        left -= KINDS[k][1]
    return kinds


def wave_table(chapter, lvl):
    """Entries 0 and 2 are spawned: the common kind, and the rare one (one spawn in ten)."""
    common = "runner" if (lvl + chapter) % 3 == 0 or chapter == 3 else "walker"
    rare = "runner" if chapter == 1 and lvl < 14 else "shield" if chapter < 3 else "flamer"
    if common == rare:
        rare = "walker"
    return [common, "walker" if common != "walker" else "runner", rare]


def shaped_waves(rng, w, d, chapter, lvl, blocked):
    if chapter == 1 and not (lvl >= 4 and lvl % 4 in (0, 2)):
        return None
    if chapter > 1 and lvl % 3 == 0:
        return None
    half = w / 2
    doors = []
    for f in (0.5, 0.85):
        for sx in (-1, 1):
            try:
                doors.append(door_point(sx * (half - 0.8), d * f, d, blocked))
            except ValueError:
                pass
    if not doors:
        return None
    return {
        "doors": doors,
        "minEnemiesPerWave": 2,
        "maxEnemiesPerWave": 3,
        # Pressure from the doors, not an endless stream: later chapters' zombies take longer to kill.
        "timeBetweenWaves": r2({1: 26.0, 2: 30.0, 3: 36.0}[chapter] - lvl * 0.15),
        "firstWaveDelay": 8.0,
        "timeBetweenEmenyInWave": 1.1,
        "enemiesToSpawn": wave_table(chapter, lvl),
    }


def boss_level(chapter, lvl, rng):
    name = f"c{chapter}_{lvl}"
    boss = BOSSES[chapter][lvl]
    w, d, inner, props = arena_layout(rng, chapter, boss)
    walls = boundary(w, d) + inner
    blocked = [footprint(b, 0.9) for b in inner + props]
    taken = []
    # The boss waits across the arena; its escort stands nearer, to be dealt with first.
    boss_at = free_point(rng, (0.0, d * 0.72), 1.0, w, d, blocked, taken, 12)
    taken.append(boss_at)
    escort_kinds = {"hook_boss": ["runner", "walker"], "bottle_boss": ["walker", "sheriff"],
                    "soldier_boss": ["walker", "automator"]}[boss]
    # The sergeant brings more help through the fight itself.
    count = {"soldier_boss": 1, "bottle_boss": 2, "hook_boss": 3}[boss] + chapter + lvl // 15
    escort = [escort_kinds[i % 2] for i in range(count)]
    if boss == "soldier_boss":
        escort = ["automator"] + ["walker"] * (count - 1)  # its reinforcements keep coming besides
    placed, packs = place(rng, escort, [(-5.0, d * 0.5), (5.0, d * 0.5)], w, d, blocked, taken, 11)
    docs = [{"kind": boss, "position": [r2(boss_at[0]), r2(boss_at[1])], "yaw": 180.0, "group": 1}]
    for e in enemy_docs(rng, placed, packs, group_id=1):
        if "friends" in e:
            e["friends"] = [f + 1 for f in e["friends"]]  # the boss comes first
        docs.append(e)
    doc = level_doc(name, w, d, walls, props, docs)
    if boss == "soldier_boss":
        half = w / 2
        doc["reinforcements"] = {
            "spawnPoints": [[r2(-half + 1.5), 14.0], [r2(half - 1.5), 14.0], [r2(-half + 1.5), 24.0],
                            [r2(half - 1.5), 24.0]],
            "enemyToSpawn": "runner" if chapter > 1 else "walker",
            "spawnTime": {1: 8.0, 2: 10.0, 3: 14.0}[chapter],
            "spawnFromStart": True,
        }
    return doc


def shaped_level(chapter, lvl):
    name = f"c{chapter}_{lvl}"
    rng = random.Random(name)
    if lvl % 10 == 0:
        return boss_level(chapter, lvl, rng)
    kind = layout_of(chapter, lvl)
    w, d, inner, props, zones = LAYOUTS[kind](rng, chapter, lvl)
    walls = boundary(w, d) + inner
    blocked = [footprint(b, 0.9) for b in inner + props]
    kinds = choose_kinds(rng, chapter, lvl)
    placed, packs = place(rng, kinds, zones, w, d, blocked, [], 11.0)
    doc = level_doc(name, w, d, walls, props, enemy_docs(rng, placed, packs))
    wv = shaped_waves(rng, w, d, chapter, lvl, blocked)
    if wv:
        doc["waves"] = wv
    if lvl % 7 == 5:
        doc["smokeZone"] = {"center": [0.0, 3.5], "size": [r2(min(w, 14.0) - 2), 6.0]}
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
            # The first four levels stay the plain corridors a new player learns the game in.
            doc = level(c, l) if (c, l) <= (1, 4) else shaped_level(c, l)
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
        elif isinstance(v, dict) and k in ("waves", "reinforcements"):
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
