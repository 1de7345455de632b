#!/usr/bin/env python3
"""Writes the worlds (assets/Worlds/Prefabs/World_<n>.json): the ground and the props along
both sides of the road that a group of levels is played in.

A world outlives the levels it holds, so its ground and props cover the longest track
(about 500 units) with room to spare. Props keep 4 units clear of the road's rails and
thin out beyond 22 units, where the camera no longer looks. Each world draws its props
from a fixed seed, so running this again writes the same files.

Run it from the repository root after changing a world below.
"""
import json
import os
import random
import sys

ROAD_CLEAR = 8.5      # props start this far from the middle of the road
PROP_REACH = 21.0     # and end this far out
TRACK_END = 620.0     # the ground reaches this far down the road


def mesh(name, kind, position, scale, color, rotation=None, shadows=True):
    o = {"name": name, "position": [r(v) for v in position]}
    if rotation:
        o["rotation"] = [r(v) for v in rotation]
    o["scale"] = [r(v) for v in scale]
    renderer = {"type": "MeshRenderer", "_mesh": kind, "_color": color}
    if not shadows:
        renderer["_castShadows"] = False
    o["components"] = [renderer]
    return o


def group(name, position, children, rotation=None):
    o = {"name": name, "position": [r(v) for v in position]}
    if rotation:
        o["rotation"] = [r(v) for v in rotation]
    o["children"] = children
    return o


def r(v):
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


# --- Meadow: lawn, round trees, bushes, grey rocks, ponds ------------------------------

def meadow_tree(rng, name, p):
    h = rng.uniform(1.2, 2.0)
    crown = rng.choice(["#43A047", "#388E3C", "#2E7D32"])
    return group(name, p, [
        mesh("Trunk", "cylinder", [0, h, 0], [0.5, h, 0.5], "#795548"),
        mesh("Crown", "sphere", [0, 2 * h + 1, 0], [2.6, 2.6, 2.6], crown),
    ])


def meadow_bush(rng, name, p):
    return mesh(name, "sphere", [p[0], 0.5, p[2]], [1.8, 1.1, 1.6], rng.choice(["#66BB6A", "#81C784"]))


def meadow_rock(rng, name, p):
    return mesh(name, "box", [p[0], 0.3, p[2]], [1.4, 0.8, 1.1], "#9E9E9E", rotation=[0, rng.randint(0, 89), 0])


def meadow_flowers(rng, name, p):
    colors = ["#F06292", "#FFD54F", "#FFFFFF", "#BA68C8"]
    return group(name, p, [mesh(f"Bloom_{i}", "sphere", [rng.uniform(-1, 1), 0.25, rng.uniform(-1, 1)],
                                [0.35, 0.35, 0.35], rng.choice(colors), shadows=False) for i in range(5)])


MEADOW = {
    "name": "World_1",
    "ground": "#8FD694",
    "props": [(meadow_tree, 5), (meadow_bush, 2), (meadow_rock, 2), (meadow_flowers, 2)],
    "features": lambda rng: [
        mesh("Pond_1", "plane", [-24, -0.08, 60], [1.2, 1, 2.2], "#64B5F6", shadows=False),
        mesh("Pond_2", "plane", [26, -0.08, 230], [1.4, 1, 2.6], "#64B5F6", shadows=False),
        mesh("Pond_3", "plane", [-25, -0.08, 410], [1.3, 1, 2.0], "#64B5F6", shadows=False),
    ],
    "seed": 1,
}


# --- Canyon: sand, cacti, red mesas, dunes, bleached stones -----------------------------

def canyon_cactus(rng, name, p):
    h = rng.uniform(1.0, 1.6)
    green = rng.choice(["#5B8C3A", "#4E7D31", "#6A9B45"])
    arms = [mesh("Body", "capsule", [0, h, 0], [0.6, h, 0.6], green)]
    for side in (-1, 1):
        if rng.random() < 0.75:
            y = rng.uniform(0.7, 1.3) * h
            arms.append(mesh(f"Arm_{'L' if side < 0 else 'R'}", "capsule", [0.55 * side, y, 0], [0.35, 0.5, 0.35], green))
            arms.append(mesh(f"Elbow_{'L' if side < 0 else 'R'}", "capsule", [0.3 * side, y - 0.35, 0],
                             [0.3, 0.3, 0.3], green, rotation=[0, 0, 90]))
    return group(name, p, arms, rotation=[0, rng.randint(0, 359), 0])


def canyon_mesa(rng, name, p):
    w, h, d = rng.uniform(3, 5), rng.uniform(2.5, 5.5), rng.uniform(3, 5)
    x = p[0] + (5 if p[0] > 0 else -5)  # mesas stand back from the road
    return group(name, [x, 0, p[2]], [
        mesh("Rock", "box", [0, h / 2, 0], [w, h, d], rng.choice(["#C56B3C", "#B85C32", "#D07A45"])),
        mesh("Top", "box", [0, h + 0.15, 0], [w * 1.05, 0.3, d * 1.05], "#E0955E"),
        mesh("Band", "box", [0, h * 0.45, 0], [w * 1.02, 0.35, d * 1.02], "#9E4A26", shadows=False),
    ], rotation=[0, rng.randint(-20, 20), 0])


def canyon_dune(rng, name, p):
    return mesh(name, "sphere", [p[0], 0, p[2]], [rng.uniform(4, 7), rng.uniform(1.2, 2), rng.uniform(4, 8)],
                "#D9B266", shadows=False)


def canyon_stone(rng, name, p):
    return mesh(name, "box", [p[0], 0.25, p[2]], [1.0, 0.6, 0.8], "#EAD9B8", rotation=[0, rng.randint(0, 89), 0])


CANYON = {
    "name": "World_2",
    "ground": "#E6C27A",
    "props": [(canyon_cactus, 4), (canyon_mesa, 2), (canyon_dune, 2), (canyon_stone, 2)],
    "features": lambda rng: [
        mesh("DryBed_1", "plane", [-22, -0.08, 140], [0.6, 1, 3.5], "#CFA862", shadows=False),
        mesh("DryBed_2", "plane", [23, -0.08, 380], [0.6, 1, 3.0], "#CFA862", shadows=False),
    ],
    "seed": 2,
}


# --- Snowfield: snow, layered pines, snowmen, ice, blue-grey rocks ----------------------

def snow_pine(rng, name, p):
    h = rng.uniform(0.8, 1.3)
    green = rng.choice(["#2E6B4F", "#245A42", "#357A5A"])
    layers = [mesh("Trunk", "cylinder", [0, 0.6 * h, 0], [0.4, 0.6 * h, 0.4], "#6D4C41")]
    for i, (width, y) in enumerate(((2.8, 1.6), (2.1, 2.6), (1.3, 3.5))):
        layers.append(mesh(f"Boughs_{i}", "sphere", [0, y * h, 0], [width, 1.1 * h, width], green))
        layers.append(mesh(f"Snow_{i}", "sphere", [0, y * h + 0.35 * h, 0], [width * 0.7, 0.5 * h, width * 0.7],
                           "#FFFFFF", shadows=False))
    return group(name, p, layers)


def snow_man(rng, name, p):
    return group(name, p, [
        mesh("Base", "sphere", [0, 0.6, 0], [1.3, 1.2, 1.3], "#FAFAFA"),
        mesh("Body", "sphere", [0, 1.5, 0], [0.95, 0.9, 0.95], "#FAFAFA"),
        mesh("Head", "sphere", [0, 2.2, 0], [0.65, 0.65, 0.65], "#FAFAFA"),
        mesh("Nose", "capsule", [0, 2.2, -0.35], [0.12, 0.2, 0.12], "#FF7043", rotation=[90, 0, 0], shadows=False),
        mesh("Scarf", "cylinder", [0, 1.9, 0], [0.75, 0.08, 0.75], rng.choice(["#E53935", "#1E88E5", "#8E24AA"]),
             shadows=False),
    ], rotation=[0, rng.randint(150, 210), 0])


def snow_rock(rng, name, p):
    return group(name, p, [
        mesh("Rock", "box", [0, 0.35, 0], [1.5, 0.9, 1.2], "#90A4AE", rotation=[0, rng.randint(0, 89), 0]),
        mesh("Cap", "sphere", [0, 0.8, 0], [1.3, 0.35, 1.0], "#FFFFFF", shadows=False),
    ])


def snow_drift(rng, name, p):
    return mesh(name, "sphere", [p[0], 0, p[2]], [rng.uniform(2.5, 4.5), rng.uniform(0.8, 1.3), rng.uniform(2.5, 5)],
                "#FFFFFF", shadows=False)


SNOW = {
    "name": "World_3",
    "ground": "#D3E0EA",
    "props": [(snow_pine, 5), (snow_man, 1), (snow_rock, 2), (snow_drift, 2)],
    "features": lambda rng: [
        mesh("Ice_1", "plane", [-24, -0.08, 90], [1.3, 1, 2.4], "#A7D8F0", shadows=False),
        mesh("Ice_2", "plane", [25, -0.08, 300], [1.5, 1, 2.8], "#A7D8F0", shadows=False),
        mesh("Ice_3", "plane", [-24, -0.08, 500], [1.2, 1, 2.2], "#A7D8F0", shadows=False),
    ],
    "seed": 3,
}


def build(world):
    rng = random.Random(world["seed"])
    mid = (TRACK_END - 40) / 2
    children = [mesh("Ground", "plane", [0, -0.1, mid], [12, 1, (TRACK_END + 40) / 10], world["ground"], shadows=False)]
    children += world["features"](rng)
    makers = [m for m, weight in world["props"] for _ in range(weight)]
    counts = {}
    z = -15.0
    while z < TRACK_END - 20:
        for side in (-1, 1):
            make = rng.choice(makers)
            kind = make.__name__.split("_", 1)[1].capitalize()
            counts[kind] = counts.get(kind, 0) + 1
            x = side * rng.uniform(ROAD_CLEAR, PROP_REACH)
            children.append(make(rng, f"{kind}_{counts[kind]}", [x, 0, z + rng.uniform(-3, 3)]))
        z += rng.uniform(9, 13)
    return {"name": world["name"], "components": [{"type": "WorldEntity"}], "children": children}


def write(path, data):
    lines = ["{", f'  "name": {json.dumps(data["name"])},', '  "components": [{"type": "WorldEntity"}],', '  "children": [']
    lines.append(",\n".join(f"    {json.dumps(c)}" for c in data["children"]))
    lines += ["  ]", "}"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for world in (MEADOW, CANYON, SNOW):
        data = build(world)
        write(os.path.join(root, "Worlds", "Prefabs", world["name"] + ".json"), data)
        print(f'{world["name"]}: {len(data["children"])} objects')


if __name__ == "__main__":
    main()
