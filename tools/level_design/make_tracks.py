#!/usr/bin/env python3
"""Writes the tracks of the default levels 1-19 (assets/Levels/Tracks/Track_<n>.json).

Each level is a list of beats laid down the road one after another: rows of free chips,
token groups, hazards (sliding bars, turning spinners, swinging hammers) and challenges.
The layout rules the levels share:
  - hazards stand in the middle of the road, where a runner that never steers passes, so
    a careless run loses much of its chain there; chips and groups lie to the sides, so a
    run that steers for them keeps a healthy chain;
  - a hazard has a clear run-up and run-out, and a few chips level with it on the side it
    leaves clear (a hammer leaves none: it is passed by timing);
  - each challenge gets the approach and the prize run-out its composition needs.
Level numbers bring more hazards, faster ones, and more kinds of them, and more challenges.

Run it from the repository root after changing a plan below, then check the levels with
  build/apps/sim/velmora-sim --levels 19 --bot greedy --report -
(every level should play 30-60 s: the report's playSeconds).
"""
import json
import math
import os
import sys

HAZARD_LEAD = 5   # open road before a hazard
HAZARD_TAIL = 9   # and after it
CHIPS = ["Runner/Token_Blue", "Runner/Token_Green", "Runner/Token_Red"]

# Approach before a challenge's origin and the run-out after it that its lenses, scene and
# prize need, in units of track.
CHALLENGES = {
    "CoinFlip": ("Challenges/CoinFlipChallenge", 36, 36),
    "Dice": ("Challenges/DiceChallenge", 34, 40),
    "Roulette": ("Challenges/RouletteChallenge", 36, 40),
    "RouletteMarketing": ("Challenges/RouletteMarketingChallenge", 36, 114),
    "CarRace": ("Challenges/Races/CarRace", 14, 76),
    "DogRace": ("Challenges/Races/DogRace", 14, 40),
    "HorseRace": ("Challenges/Races/HorseRace", 14, 76),
    "HumanRace": ("Challenges/Races/HumanRace", 14, 86),
    "HorseRaceMarketing": ("Challenges/Races/HorseRaceMarketing", 14, 158),
    "Basketball": ("Challenges/Basketball/BasketballChallenge", 16, 32),
    "Beverage": ("Challenges/Beverage/BeverageChallenge", 16, 32),
    "Bowling": ("Challenges/Bowling/BowlingChallenge", 16, 32),
    "Chess": ("Challenges/Chess/ChessChallenge", 16, 32),
    "Sausage": ("Challenges/Sausage/SausageChallenge", 16, 32),
    "StrongMan": ("Challenges/StrongMan/StrongManChallenge", 16, 32),
    "WomanFight": ("Challenges/WomanFight/WomanFightChallenge", 16, 32),
}

# Road and rail colours, one pair a level, so that neighbouring levels look apart.
PALETTE = [
    ("#F4EFE6", "#FF8A65"), ("#E8F1F8", "#4FC3F7"), ("#FFF8E1", "#FFB300"), ("#F3E5F5", "#BA68C8"),
    ("#E8F5E9", "#66BB6A"), ("#FCE4EC", "#F06292"), ("#ECEFF1", "#78909C"), ("#FFF3E0", "#FB8C00"),
    ("#E0F7FA", "#26C6DA"), ("#F1F8E9", "#9CCC65"), ("#EDE7F6", "#7E57C2"), ("#FFFDE7", "#FDD835"),
    ("#E3F2FD", "#42A5F5"), ("#FBE9E7", "#FF7043"), ("#E0F2F1", "#26A69A"), ("#F9FBE7", "#C0CA33"),
    ("#EFEBE9", "#8D6E63"), ("#FFEBEE", "#EF5350"), ("#E8EAF6", "#5C6BC0"),
]

# Beats. z advances by each beat's length; x is across the road (-4..4).
#   ("chips", x, n)            a row of n chips along the road at x
#   ("diagonal", x0, x1, n)    n chips from x0 to x1
#   ("weave", n, amplitude)    n chips swinging from side to side
#   ("pair", x, n)             rows of n chips at -x and +x
#   ("group", x, amount)       a token group
#   ("groups", x, a, b)        groups at -x (a chips) and +x (b chips)
#   ("bar", side, seconds)     a bar sliding over one half of the road and the middle (side -1
#                              left, 1 right), one way in `seconds`
#   ("spinner", x, seconds)    a spinner at x turning once in `seconds`
#   ("spinners", seconds)      two spinners one after the other, left then right of the middle
#   ("hammer",)                a hammer swinging across the road
#   ("challenge", kind)
#   ("gap", units)             open road
PLANS = {
    # Steering: chips left and right, then the first gentle hazards to steer round.
    1: [("chips", 0, 5), ("chips", -2, 5), ("chips", 2, 5), ("group", -2, 6), ("chips", 2, 6), ("group", 2, 6),
        ("weave", 10, 2.5), ("group", -2.5, 8), ("bar", -1, 2.6), ("pair", 2.5, 5), ("groups", 2, 8, 8),
        ("diagonal", -3, 3, 8), ("spinner", 0, 3.2), ("chips", -3, 6), ("group", 3, 10), ("weave", 12, 3),
        ("bar", 1, 2.4), ("pair", 3, 6), ("group", -2.5, 12), ("diagonal", 3, -3, 8), ("groups", 2.5, 10, 10),
        ("spinner", 0, 3), ("chips", 2.5, 8), ("group", -2.5, 12), ("weave", 12, 2.5), ("bar", -1, 2.2),
        ("groups", 2.5, 12, 12), ("diagonal", -3, 3, 8), ("group", 3, 15), ("weave", 10, 2.5),
        ("groups", 2.5, 12, 12), ("chips", 0, 8)],
    # Betting: a wheel whose first bet is shown by the hint (and wins), with chips to bet.
    2: [("chips", 0, 5), ("chips", -2, 5), ("chips", 2, 5), ("group", -2, 8), ("bar", 1, 2.6), ("weave", 10, 2.5),
        ("groups", 2.5, 8, 8), ("spinner", 0, 3.2), ("pair", 2.5, 6), ("group", 2.5, 12), ("chips", 0, 6),
        ("challenge", "Roulette"),
        ("chips", -2.5, 6), ("group", 2.5, 10), ("bar", -1, 2.4), ("weave", 12, 3), ("groups", 2, 10, 10),
        ("spinner", 0, 3), ("diagonal", -3, 3, 8), ("group", 3, 12), ("bar", 1, 2.2), ("pair", 2.5, 6),
        ("groups", 2.5, 12, 12), ("chips", 0, 8)],
    # The finish: a bet, then a long run of chips and groups into the slot machine.
    3: [("chips", 0, 5), ("diagonal", 0, -3, 6), ("group", -3, 8), ("bar", 1, 2.4), ("pair", 2.5, 6),
        ("groups", 2.5, 8, 8), ("spinner", 0, 3), ("weave", 12, 3), ("group", -2.5, 12), ("chips", 0, 6),
        ("challenge", "CoinFlip"),
        ("chips", 2.5, 6), ("bar", -1, 2.2), ("group", 2.5, 10), ("hammer",), ("weave", 12, 3),
        ("groups", 2.5, 12, 12), ("spinner", 0, 2.8), ("pair", 2, 8), ("group", -2.5, 16), ("bar", 1, 2.2),
        ("chips", 2.5, 10), ("group", -2, 12), ("group", 2, 12), ("chips", 0, 10)],
}

# Seconds a challenge holds the runner (its scene and prize), as measured with the sim;
# used to keep each level inside its play time.
CHALLENGE_SECONDS = {"RouletteMarketing": 9.0, "HorseRaceMarketing": 5.0}
DEFAULT_CHALLENGE_SECONDS = 3.8
SPEED = 12.0


def target_seconds(level):
    """Play time a level aims at: 33 s for the first, nearly a second more for each level after."""
    return 33.0 + 0.9 * (level - 1)


# A runner that never steers passes every challenge's lenses by the middle and is not held:
# the road alone must give it 30 s.
MIN_LENGTH = 400


def challenge_levels():
    """Levels 4-19: one, two or three challenges between stretches that get harder."""
    lineup = {
        4: ["Dice", "DogRace"],
        5: ["CoinFlip", "Beverage"],
        6: ["HorseRace", "Sausage"],
        7: ["Chess", "Dice"],
        8: ["CarRace", "WomanFight"],
        9: ["Basketball", "Roulette"],
        10: ["HumanRace", "StrongMan"],
        11: ["Bowling", "CoinFlip", "DogRace"],
        12: ["RouletteMarketing", "Chess"],
        13: ["HorseRaceMarketing", "Beverage"],
        14: ["Dice", "WomanFight", "HorseRace"],
        15: ["Sausage", "Roulette", "CarRace"],
        16: ["StrongMan", "Basketball", "HumanRace"],
        17: ["Bowling", "Dice", "DogRace"],
        18: ["RouletteMarketing", "DogRace"],
        19: ["HorseRaceMarketing", "Basketball"],
    }
    sections = [
        [("weave", 10, 3), ("groups", 2.5, 8, 8)],
        [("pair", 2.5, 6), ("group", -2.5, 10)],
        [("diagonal", -3, 3, 8), ("group", 3, 10)],
        [("chips", -2.5, 6), ("groups", 2, 10, 10)],
        [("diagonal", 3, -3, 8), ("group", -3, 12)],
        [("weave", 12, 3.2), ("group", 2.5, 12)],
    ]
    plans = {}
    for level, kinds in lineup.items():
        step = level - 4  # 0..15
        bar = max(1.2, 2.4 - 0.08 * step)        # faster bars
        spin = max(1.6, 3.0 - 0.09 * step)       # faster spinners
        hazards = [("bar", -1, bar), ("spinner", 0, spin)]
        if level >= 5:
            hazards.append(("hammer",))
        hazards.append(("bar", 1, bar))
        if level >= 7:
            hazards.append(("spinner", 1.5, spin))
        if level >= 10:
            hazards.append(("spinners", spin))
        if level >= 13:
            hazards.append(("spinner", -1.5, spin * 0.9))
        held = sum(CHALLENGE_SECONDS.get(k, DEFAULT_CHALLENGE_SECONDS) for k in kinds)
        goal = max(MIN_LENGTH, (target_seconds(level) - held) * SPEED)
        # More hazards every third level; chip sections between them, as many as the
        # level's play time has room for.
        count = 5 + step // 3
        for sections_wanted in range(0, 40):
            plan = build_challenge_plan(kinds, count, sections_wanted, sections, hazards, step)
            if lay_out(level, plan).z + 14 >= goal:
                break
        plans[level] = plan
    return plans


def spread(total, gaps):
    """`total` things over `gaps` stretches, the earlier stretches taking any extra."""
    return [total // gaps + (1 if part < total % gaps else 0) for part in range(gaps)]


def build_challenge_plan(kinds, hazard_count, section_count, sections, hazards, step):
    plan = [("chips", 0, 5), ("chips", 2, 5), ("group", -2, 8)]
    h = 0
    s = step % len(sections)
    gaps = len(kinds) + 1
    hazards_in = spread(hazard_count, gaps)
    sections_in = spread(section_count, gaps)
    for part in range(gaps):
        for i in range(max(hazards_in[part], sections_in[part])):
            if i < sections_in[part]:
                plan += sections[s % len(sections)]
                s += 1
            if i < hazards_in[part]:
                plan.append(hazards[h % len(hazards)])
                h += 1
        if part < len(kinds):
            plan += [("groups", 2.5, 10, 10), ("challenge", kinds[part])]
        else:
            # The run into the slot machine: what a careful runner gathers here is what it
            # banks, so the last stretch is rich (and pays for the next upgrade).
            plan += [("groups", 2.5, 14, 14), ("pair", 2.5, 6), ("groups", 2.5, 16 + step, 16 + step)]
    plan.append(("chips", 0, 8))
    return plan


def lay_out(level, plan):
    track = Track(level)
    for b in plan:
        track.beat(b)
    return track


class Track:
    def __init__(self, level):
        self.level = level
        self.items = []
        self.z = 10.0
        self.counts = {}

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}_{self.counts[kind]}"

    def chip(self, x, z):
        n = sum(1 for i in self.items if i.get("template", "").startswith("Runner/Token_"))
        x = max(-3.5, min(3.5, x))
        self.items.append({"template": CHIPS[n % 3], "name": self.name("Token"), "position": [r(x), 0.08, r(z)]})

    def group(self, x, z, amount):
        self.items.append({"template": "Runner/TokenGroup", "name": self.name("Group"), "position": [r(x), 0, r(z)],
                           "overrides": {"TokenGroupEntity": {"_generateWhenLoad": True, "_amount": amount}}})

    def beside(self, xs, z):
        """Three chips at each x, level with a hazard: the reward for passing it on the clear side."""
        for x in xs:
            for dz in (-1, 0, 1):
                self.chip(x, z + dz)

    def beat(self, b):
        kind = b[0]
        if kind == "chips":
            _, x, n = b
            for i in range(n):
                self.chip(x, self.z + i)
            self.z += n + 4
        elif kind == "pair":
            _, x, n = b
            for i in range(n):
                self.chip(-x, self.z + i)
                self.chip(x, self.z + i)
            self.z += n + 4
        elif kind == "diagonal":
            _, x0, x1, n = b
            for i in range(n):
                self.chip(x0 + (x1 - x0) * i / (n - 1), self.z + 1.2 * i)
            self.z += 1.2 * n + 4
        elif kind == "weave":
            _, n, amp = b
            for i in range(n):
                self.chip(amp * math.sin(i * 2 * math.pi / 8), self.z + 1.2 * i)
            self.z += 1.2 * n + 4
        elif kind == "group":
            _, x, amount = b
            self.group(x, self.z + 2, amount)
            self.z += 10
        elif kind == "groups":
            _, x, a, c = b
            self.group(-x, self.z + 2, a)
            self.group(x, self.z + 2, c)
            self.z += 10
        elif kind == "bar":
            # Slides between one edge of the road and just past the middle, so the other
            # edge stays clear (and holds chips): side -1 is the left half, 1 the right.
            _, side, seconds = b
            self.z += HAZARD_LEAD
            self.items.append({"template": "Runner/Obstacle_Bar", "name": self.name("Bar"),
                               "position": [-3 * side, 0, r(self.z)],
                               "overrides": {"TweenAnimation": {"_duration": r(seconds), "_endValue": [2.5 * side, 0, 0]}}})
            self.beside([3.2 * side], self.z)
            self.z += HAZARD_TAIL
        elif kind == "spinner":
            _, x, seconds = b
            self.z += HAZARD_LEAD
            self.items.append({"template": "Runner/Obstacle_Spinner", "name": self.name("Spinner"),
                               "position": [r(x), 0, r(self.z)],
                               "overrides": {"TweenAnimation": {"_duration": r(seconds)}}})
            self.beside([-3.5, 3.5] if x == 0 else [-3.3 if x > 0 else 3.3], self.z)
            self.z += HAZARD_TAIL
        elif kind == "spinners":
            # One spinner after the other on either side of the middle: a short chain weaves
            # between them, a long one spans both.
            _, seconds = b
            self.z += HAZARD_LEAD
            for x, turn in ((-1.5, 360), (1.5, -360)):
                self.items.append({"template": "Runner/Obstacle_Spinner", "name": self.name("Spinner"),
                                   "position": [x, 0, r(self.z)],
                                   "overrides": {"TweenAnimation": {"_duration": r(seconds), "_endValue": [0, turn, 0]}}})
                self.beside([-x * 2.2], self.z)
                self.z += 10
            self.z += HAZARD_TAIL - 10
        elif kind == "hammer":
            # Swings across the whole road: no lane is safe, only the moment.
            self.z += HAZARD_LEAD
            self.items.append({"template": "Runner/Obstacle_Hammer", "name": self.name("Hammer"),
                               "position": [0, 0, r(self.z)]})
            self.z += HAZARD_TAIL
        elif kind == "challenge":
            path, before, after = CHALLENGES[b[1]]
            self.z += before
            self.items.append({"template": path, "name": path.split("/")[-1], "position": [0, 0, r(self.z)]})
            self.z += after
        elif kind == "gap":
            self.z += b[1]
        else:
            raise ValueError(f"level {self.level}: unknown beat {b!r}")

    def json(self):
        finish = math.ceil(self.z + 14)
        road_end = finish + 12
        road_color, rail_color = PALETTE[(self.level - 1) % len(PALETTE)]
        mid = (road_end - (-10)) / 2 - 10
        length = road_end + 10
        children = [
            box("Road", [0, -0.05, mid], [9, 0.1, length], road_color),
            box("RailL", [-4.65, 0.15, mid], [0.3, 0.4, length], rail_color),
            box("RailR", [4.65, 0.15, mid], [0.3, 0.4, length], rail_color),
            box("StartLine", [0, 0.005, 4], [9, 0.01, 0.5], "#FFFFFF", shadows=False),
        ]
        for i, z in enumerate(range(10, finish - 20, 8)):
            children.append(box(f"Mark_{i}", [0, 0.004, z], [0.15, 0.01, 3], "#FFFFFF80", shadows=False))
        children += self.items
        children.append({"template": "Finish/FinishBlock", "name": "FinishBlock", "position": [0, 0, finish]})
        return {"name": f"Track_{self.level}", "children": [{"name": "PlatformRoot", "children": [{
            "name": "Platform", "components": [{"type": "PlatformEntity"}], "children": children}]}]}


def box(name, position, scale, color, shadows=True):
    renderer = {"type": "MeshRenderer", "_mesh": "box", "_color": color}
    if not shadows:
        renderer["_castShadows"] = False
    return {"name": name, "position": [r(v) for v in position], "scale": [r(v) for v in scale], "components": [renderer]}


def r(v):
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


def write(path, track):
    # One object a line below the platform, as designers read and diff them.
    data = track.json()
    platform = data["children"][0]["children"][0]
    lines = ["{", f'  "name": {json.dumps(data["name"])},', '  "children": [{"name": "PlatformRoot", "children": [{',
             '    "name": "Platform",', '    "components": [{"type": "PlatformEntity"}],', '    "children": [']
    body = [f"      {json.dumps(c)}" for c in platform["children"]]
    lines.append(",\n".join(body))
    lines += ["    ]", "  }]}]", "}"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    plans = dict(PLANS)
    plans.update(challenge_levels())
    for level in sorted(plans):
        track = lay_out(level, plans[level])
        write(os.path.join(root, "Levels", "Tracks", f"Track_{level}.json"), track)
        print(f"Track_{level}: {math.ceil(track.z + 14)} units")


if __name__ == "__main__":
    main()
