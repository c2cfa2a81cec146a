#!/usr/bin/env python3
"""Writes the shipped levels and their catalogues into content/levels/.

    tools/levelgen.py            rewrite every generated level and catalogue
    tools/levelgen.py --check    exit 1 when a committed file differs from what would be written

The JSON it writes is the content: it is committed, read and validated like
hand-written levels, and neither the build nor the tests run this script.
Run `volley validate content` and `volley balance --seeds 5` after changing it.

How a level is made. The enemy stands in groups ("clusters") spread across
the far half of the battlefield, far enough apart that one missile (6 m of
blast) and the barrels beside a group reach that group only. The player's
army is sized from the enemy's: it holds `lead` times the power of the
groups that are left once `strikes` groups are gone, so the balance tips
after about that many good strikes and never at the start. The last group
standing keeps five or more units, so the fight that follows lasts its full
length. Props and buildings keep clear of every formation and route, so a
marching squad never shoves them.
"""
import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "levels")

# Power and cost as in content/configs/units/.
POWER = {"rifleman": 10, "assault": 18, "shotgunner": 14, "officer": 8, "tank": 120, "helicopter": 160}
# Navigation radius, for spacing.
RADIUS = {"tank": 1.6, "helicopter": 2.0}
SHORT = {"rifleman": "rif", "assault": "asl", "shotgunner": "sht", "officer": "off", "tank": "tnk",
         "helicopter": "hel"}

BLAST = 6.0  # the missile's and a barrel's blast radius
CLEARANCE = 1.6  # metres between a prop and the nearest slot or route line

THEMES = {
    "farm": {"ground": [0.42, 0.62, 0.3, 1], "wall": [0.85, 0.78, 0.62, 1], "roof": [0.62, 0.24, 0.18, 1]},
    "dry": {"ground": [0.66, 0.6, 0.38, 1], "wall": [0.8, 0.72, 0.56, 1], "roof": [0.52, 0.3, 0.2, 1]},
    "hill": {"ground": [0.45, 0.57, 0.32, 1], "wall": [0.62, 0.6, 0.56, 1], "roof": [0.36, 0.34, 0.3, 1]},
    "river": {"ground": [0.38, 0.58, 0.34, 1], "wall": [0.78, 0.74, 0.66, 1], "roof": [0.3, 0.34, 0.45, 1]},
    "snow": {"ground": [0.86, 0.88, 0.9, 1], "wall": [0.55, 0.5, 0.46, 1], "roof": [0.3, 0.3, 0.32, 1]},
}


def r1(value):
    return round(value, 1)


def v3(x, y, z):
    return [r1(x), r1(y), r1(z)]


def grid_shape(amount):
    rows = int(math.floor(math.sqrt(amount)))
    cols = int(math.ceil(amount / rows))
    return rows, cols


def formation_reach(amount, spread):
    """How far from its centre a square formation of `amount` reaches."""
    rows, cols = grid_shape(amount)
    half = max(rows, cols) * 0.5 + 0.5
    return half * spread * math.sqrt(2.0)


def segment_distance(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    length = dx * dx + dz * dz
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


class Level:
    """One battlefield being put together; `document()` gives its JSON."""

    def __init__(self, name, theme, size, seed):
        self.name = name
        self.theme = THEMES[theme]
        self.size = size
        self.random = random.Random(seed)
        self.scenery = []  # environment objects other than props
        self.props = []  # (kind, name, x, z, yaw)
        self.keep_out = []  # (a, b, reach): segments that props keep away from
        self.counts = {}
        self.enemy = []
        self.player = []
        self.spawn_back = 45.0
        self.terrain = None  # the Terrain component, when the ground is not flat
        self.water = []  # (points, half width) of each river valley

    # Armies --------------------------------------------------------------

    def squad(self, side, label, units, stops, facing, fight, spread=2.0, wait=3.0, placed=None):
        """A squad of `units` (kind names) that starts on `stops[0]`, walks
        its stops in a loop and forms up at `fight` for the fight."""
        spread = max([spread] + [2.0 * RADIUS[u] + 0.6 for u in units if u in RADIUS])
        reach = formation_reach(len(units), spread)
        route = stops + [stops[0]]
        for a, b in zip(route, route[1:]):
            self.keep_out.append((a, b, reach))
        if len(stops) == 1:
            self.keep_out.append((stops[0], stops[0], reach))
        # The march to the fight point, at ten times speed, shoves what it meets too.
        self.keep_out.append((stops[0], fight[:2], reach * 0.6))
        army = self.enemy if side == "Enemy" else self.player
        army.append({"label": label, "units": units, "stops": stops, "facing": facing, "fight": fight,
                     "spread": spread, "wait": wait})
        if placed is not None:
            army[-1]["placed"] = placed

    def _army_object(self, side, squads):
        children = []
        records = []
        for squad in squads:
            label = squad["label"]
            # A lone squad's route and fight point go by their plain names.
            route_name = "Route" if len(squads) == 1 else label + "Route"
            fight_name = "Fight" if len(squads) == 1 else label + "Fight"
            names = []
            rows, cols = grid_shape(len(squad["units"]))
            sx, sz = squad["stops"][0]
            yaw = squad["facing"]
            c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
            for k, kind in enumerate(squad["units"]):
                i, j = divmod(k, cols)
                lx = (i - rows * 0.5 + 0.5) * squad["spread"]
                lz = (j - cols * 0.5 + 0.5) * squad["spread"]
                # Local x and z carried by the stop's yaw, as a formation is.
                x = sx + lx * c + lz * s
                z = sz - lx * s + lz * c
                if "placed" in squad:
                    x, z = squad["placed"][k]
                name = "%s_%s%d" % (label, SHORT[kind], k)
                names.append("%s/%s" % (side, name))
                children.append({"instance": "units/%s.json" % kind, "name": name, "position": v3(x, 0, z),
                                 "rotation": [0, yaw, 0]})
            stops = []
            for n, (x, z) in enumerate(squad["stops"]):
                stop_name = "Stop%d" % n
                stops.append({"name": stop_name, "position": v3(x, 0, z), "rotation": [0, squad["facing"], 0],
                              "components": [self._waypoint(squad["wait"], "%s/%s/%s" % (side, route_name, stop_name),
                                                            squad["spread"])]})
            children.append({"name": route_name, "children": stops})
            fx, fz, fyaw = squad["fight"]
            children.append({"name": fight_name, "position": v3(fx, 0, fz), "rotation": [0, fyaw, 0],
                             "components": [self._waypoint(0.0, "%s/%s" % (side, fight_name), squad["spread"])]})
            records.append({"units": names,
                            "points": ["%s/%s/Stop%d" % (side, route_name, n) for n in range(len(stops))],
                            "fightPoint": "%s/%s" % (side, fight_name)})
        return {"name": side, "components": [{"type": "LevelUnits", "_squads": records}], "children": children}

    @staticmethod
    def _waypoint(wait, centre, spread):
        waypoint = {"type": "UnitsWaypoint", "_waitDuration": wait, "_centerPoint": centre, "_noise": 0.3}
        if spread != 2.0:
            waypoint["_noiseSpread"] = r1(spread)
        return waypoint

    def power(self, side):
        squads = self.enemy if side == "Enemy" else self.player
        return sum(POWER[u] for squad in squads for u in squad["units"])

    # Scenery -------------------------------------------------------------

    def clear_of_squads(self, x, z, margin=CLEARANCE):
        return all(segment_distance((x, z), a, b) >= reach + margin for a, b, reach in self.keep_out)

    def on_flat_ground(self, x, z, gap):
        """Off every hill, ridge and valley: a prop on a slope rolls away."""
        if self.terrain is None:
            return True
        for feature in self.terrain["features"]:
            if feature["kind"] == "hill":
                if math.hypot(x - feature["at"][0], z - feature["at"][1]) < feature["radius"] + gap:
                    return False
            elif feature["kind"] == "ridge":
                if segment_distance((x, z), feature["from"], feature["to"]) < feature["width"] * 0.5 + gap:
                    return False
        return True

    def clear_of_scenery(self, x, z, gap):
        if not self.on_flat_ground(x, z, gap):
            return False
        for points, half in self.water:
            if min(segment_distance((x, z), a, b) for a, b in zip(points, points[1:])) < half + gap + 1.0:
                return False
        for _, _, px, pz, _ in self.props:
            if math.hypot(px - x, pz - z) < gap:
                return False
        for box in self.scenery:
            bx, bz, hx, hz = box["footprint"]
            if abs(x - bx) < hx + gap and abs(z - bz) < hz + gap:
                return False
        return True

    def prop(self, kind, x, z, yaw=0):
        number = self.counts.get(kind, 0)
        self.counts[kind] = number + 1
        title = {"barrel": "Barrel", "crate": "Crate", "sandbags": "Sandbags", "fuel_tank": "FuelTank"}[kind]
        self.props.append((kind, "%s%d" % (title, number), x, z, yaw))

    def barrel_chain(self, centre, count, toward=None, fuel=False):
        """A line of barrels beside the group at `centre`, each within a
        barrel's blast of the next, on the side that faces `toward` (or a
        free side). Returns how many were placed."""
        cx, cz = centre
        reach = max(r for a, b, r in self.keep_out if segment_distance(centre, a, b) < 0.5 + r)
        angles = list(range(0, 360, 15))
        if toward is not None:
            base = math.degrees(math.atan2(toward[0] - cx, toward[1] - cz))
            angles.sort(key=lambda a: abs((a - base + 180) % 360 - 180))
        else:
            self.random.shuffle(angles)
        for angle in angles:
            for distance in [reach + CLEARANCE + 0.4 + 0.8 * step for step in range(6)]:
                ux, uz = math.sin(math.radians(angle)), math.cos(math.radians(angle))
                # Tangent to the group's edge, so the whole line sits near it.
                tx, tz = uz, -ux
                spots = []
                for k in range(count):
                    offset = (k - (count - 1) * 0.5) * 2.6
                    spots.append((cx + ux * distance + tx * offset, cz + uz * distance + tz * offset))
                if all(self.clear_of_squads(x, z) and self.clear_of_scenery(x, z, 1.2) and self.inside(x, z, 4)
                       for x, z in spots):
                    for n, (x, z) in enumerate(spots):
                        self.prop("fuel_tank" if fuel and n == count // 2 else "barrel", x, z,
                                  int(angle) if fuel and n == count // 2 else 0)
                    return count
        if count > 1:
            return self.barrel_chain(centre, count - 1, toward, fuel)
        return 0

    def inside(self, x, z, margin):
        half = self.size * 0.5 - margin
        return abs(x) <= half and abs(z) <= half

    def scatter(self, kind, amount, zone):
        """`amount` props of `kind` at free spots of the zone (x0, x1, z0, z1)."""
        placed = 0
        for _ in range(400):
            if placed == amount:
                break
            x = self.random.uniform(zone[0], zone[1])
            z = self.random.uniform(zone[2], zone[3])
            if self.clear_of_squads(x, z) and self.clear_of_scenery(x, z, 2.0) and self.inside(x, z, 3):
                self.prop(kind, x, z, self.random.choice([0, 15, 30, 45, 60, 90]))
                placed += 1
        return placed

    def building(self, kind, x, z, width, depth, height, yaw=0):
        """A house (with a roof), a wall or a bunker; skipped when it would
        stand on a squad's way."""
        hx, hz = (width, depth) if yaw % 180 == 0 else (depth, width)
        hx, hz = hx * 0.5, hz * 0.5
        corners = [(x + dx, z + dz) for dx in (-hx, 0, hx) for dz in (-hz, 0, hz)]
        if not all(self.clear_of_squads(cx, cz, 1.5) for cx, cz in corners):
            return False
        if not self.clear_of_scenery(x, z, max(hx, hz) + 1.0) or not self.inside(x, z, max(hx, hz) + 2):
            return False
        number = sum(1 for box in self.scenery if box["kind"] == kind)
        title = {"house": "House", "wall": "Wall", "bunker": "Bunker", "rock": "Rock"}[kind]
        material = {"house": "House", "wall": "Wall", "bunker": "Bunker", "rock": "Rock"}[kind]
        colour = self.theme["wall"] if kind != "rock" else [0.5, 0.5, 0.48, 1]
        body = {"name": "%s%d" % (title, number), "position": v3(x, height * 0.5, z),
                "scale": [r1(width), r1(height), r1(depth)], "rotation": [0, yaw, 0],
                "components": [{"type": "MeshRenderer", "mesh": "box", "material": material, "colour": colour},
                               {"type": "BoxCollider"}, {"type": "NavMeshObstacle"}]}
        objects = [body]
        if kind == "house":
            objects.append({"name": "Roof%d" % number, "position": v3(x, height + 0.4, z),
                            "scale": [r1(width + 0.6), 0.8, r1(depth + 0.6)], "rotation": [0, yaw, 0],
                            "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Roof",
                                            "colour": self.theme["roof"]}]})
        self.scenery.append({"kind": kind, "footprint": (x, z, hx, hz), "objects": objects})
        return True

    # Output --------------------------------------------------------------

    def document(self):
        size = self.size
        environment = []
        if self.terrain is not None:
            environment.append({"name": "Terrain", "components": [self.terrain]})
        else:
            environment.append({"name": "Ground", "scale": [size, 1, size],
                                "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Ground",
                                                "colour": self.theme["ground"]},
                                               {"type": "BoxCollider", "size": [1, 0.02, 1]}]})
            environment.append({"name": "Walkable",
                                "components": [{"type": "NavMeshSurface", "size": [size, size]}]})
        for box in self.scenery:
            environment.extend(box["objects"])
        props = [{"instance": "props/%s.json" % kind, "name": name, "position": v3(x, 0.02, z),
                  "rotation": [0, yaw, 0]} for kind, name, x, z, yaw in self.props]
        environment.append({"name": "Props", "children": props})
        back = self.spawn_back
        points = {"name": "Points",
                  "components": [{"type": "LevelPoints", "MissileSpawn": "Points/MissileSpawn",
                                  "FightCamera": "Points/FightCamera", "StartCamera": "Points/StartCamera"}],
                  "children": [
                      # Far behind the player's lines, looking at the ground between the armies:
                      # a missile that is not steered lands in no man's land.
                      {"name": "MissileSpawn", "position": v3(0, 30, -back),
                       "rotation": [r1(math.degrees(math.atan2(30, back))), 0, 0]},
                      {"name": "FightCamera", "position": v3(0, 20, -26), "rotation": [35, 0, 0]},
                      # High and far enough back to hold both armies, looking at the middle.
                      {"name": "StartCamera", "position": v3(0, 26 + size * 0.08, -size * 0.5 - 12),
                       "rotation": [r1(math.degrees(math.atan2(26 + size * 0.08, size * 0.5 + 18))), 0, 0]}]}
        root = {"name": self.name,
                "components": [{"type": "Level", "_enemyLevelUnits": "Enemy", "_playerLevelUnits": "Player"}],
                "children": [{"name": "Environment", "components": [{"type": "LevelEnvironment"}],
                              "children": environment},
                             points, self._army_object("Enemy", self.enemy),
                             self._army_object("Player", self.player)]}
        return {"template": self.name, "root": root}


# The progression ---------------------------------------------------------

def enemy_group(level, tier, rng):
    """Unit kinds of one enemy group for a difficulty tier 0..4."""
    size = [6, 7, 7, 8, 8][tier] + rng.randint(0, 1)
    pool = [["rifleman"], ["rifleman", "rifleman", "shotgunner"], ["rifleman", "shotgunner", "assault"],
            ["rifleman", "shotgunner", "assault", "assault"], ["shotgunner", "assault", "assault"]][tier]
    units = [rng.choice(pool) for _ in range(size - 1)] + ["officer"]
    return units


def player_army(power, rng, allow_tanks):
    """Player unit kinds adding up to about `power`."""
    units = []
    left = power
    while allow_tanks and left >= 150 and units.count("tank") < 2:
        units.append("tank")
        left -= POWER["tank"]
    while left > 9:
        kind = "assault" if left >= 18 else ("shotgunner" if left >= 14 else "rifleman")
        units.append(kind)
        left -= POWER[kind]
    return units or ["rifleman"]


def layout_centres(groups, size, rng, style):
    """Where the enemy groups stand: spread over the far half."""
    half = size * 0.5
    far = half - 12
    if style == "line":
        xs = [(-1 + 2 * (k + 0.5) / groups) * (half - 12) for k in range(groups)]
        return [(x, 22 + rng.uniform(-3, 3)) for x in xs]
    if style == "deep":
        return [((-1) ** k * rng.uniform(4, 10), 16 + k * (far - 16) / max(1, groups - 1)) for k in range(groups)]
    if style == "arc":
        centres = []
        for k in range(groups):
            angle = math.radians(-60 + 120 * (k + 0.5) / groups)
            centres.append((math.sin(angle) * (half - 14), 8 + math.cos(angle) * (half - 16)))
        return centres
    # "scatter": as far apart as the field allows
    best = None
    for _ in range(300):
        trial = [(rng.uniform(-half + 12, half - 12), rng.uniform(14, far)) for _ in range(groups)]
        gap = min((math.hypot(a[0] - b[0], a[1] - b[1]) for i, a in enumerate(trial) for b in trial[i + 1:]),
                  default=99)
        if best is None or gap > best[0]:
            best = (gap, trial)
    return best[1]


def route_for(centre, rng, length, style):
    """Patrol stops near a group's centre, so the group keeps its place."""
    cx, cz = centre
    if length == 0:
        return [centre]
    angle = rng.uniform(0, math.pi)
    dx, dz = math.cos(angle) * length, math.sin(angle) * length
    if style == "triangle":
        return [(cx + dx, cz + dz), (cx - dx, cz + dz * 0.3), (cx + dz * 0.5, cz - dx * 0.6)]
    return [(cx + dx * 0.5, cz + dz * 0.5), (cx - dx * 0.5, cz - dz * 0.5)]


def shape_ground(level, kind, centres, rng):
    """Hills under some enemy groups, a ridge behind their lines or a river
    between the armies. Slopes stay gentle where units and props stand
    (well under the 45 degrees a unit can climb), and props stay off them
    (see `on_flat_ground`)."""
    size = level.size
    half = size * 0.5
    features = []
    if kind in ("hills", "highland"):
        for g, (x, z) in enumerate(centres):
            if kind == "highland" or g % 2 == 0:
                features.append({"kind": "hill", "at": [r1(x), r1(z)], "radius": 22,
                                 "height": r1(rng.uniform(5.0, 7.0))})
        features.append({"kind": "hill", "at": [r1(rng.uniform(-half + 15, half - 15)), r1(-half + 10)],
                         "radius": 14, "height": 2})
    if kind in ("ridge", "highland"):
        z = half - 6
        features.append({"kind": "ridge", "from": [r1(-half + 8), r1(z)], "to": [r1(half - 8), r1(z - 3)],
                         "width": 16, "height": 7})
        if kind == "ridge":
            x, zc = centres[len(centres) // 2]
            features.append({"kind": "hill", "at": [r1(x), r1(zc)], "radius": 20, "height": 5})
    if kind == "river":
        points = []
        for k in range(6):
            x = -half - 10 + k * (size + 20) / 5.0
            points.append((x, rng.uniform(-1.5, 1.5)))
        features.append({"kind": "valley", "points": [[r1(x), r1(z)] for x, z in points], "width": 12,
                         "depth": 3, "water": True})
        level.water.append((points, 6.0))
    level.terrain = {"type": "Terrain", "size": [size, size], "cell": 2.0, "colour": level.theme["ground"],
                     "seed": rng.randint(1, 9999), "features": features}


def build(spec):
    rng = random.Random(spec["seed"])
    level = Level(spec["name"], spec["theme"], spec["size"], spec["seed"])
    level.spawn_back = spec.get("spawn_back", spec["size"] * 0.5 + 130)
    groups = spec["groups"]
    tier = spec["tier"]
    centres = layout_centres(groups, spec["size"], rng, spec.get("layout", "line"))
    group_units = []
    for g in range(groups):
        units = enemy_group(level, tier, rng)
        if g < len(spec.get("units", [])):
            units = spec["units"][g]
        heavy = spec.get("heavy", [])
        if g < len(heavy) and heavy[g]:
            # A vehicle takes the place of a few soldiers, so that no group
            # outweighs the others by much.
            escort = max(2, len(units) - 1 - POWER[heavy[g]] // 28)
            units = units[:escort] + [heavy[g], "officer"]
        group_units.append(units)
    ground = spec.get("terrain")
    if ground is not None:
        shape_ground(level, ground, centres, rng)
    # Across a river the armies fight from its banks.
    fight_z = 10 if ground == "river" else 7
    # The groups' fight points face the player's across the middle.
    fight_xs = [(-1 + 2 * (k + 0.5) / groups) * min(18, 5 * groups) for k in range(groups)]
    order = sorted(range(groups), key=lambda k: centres[k][0])
    for slot, g in enumerate(order):
        stops = route_for(centres[g], rng, spec.get("route", 5.0), spec.get("route_style", "line"))
        if g < len(spec.get("stops", [])):
            stops = spec["stops"][g]
        placed = spec["placed"][g] if g < len(spec.get("placed", [])) else None
        level.squad("Enemy", "S%d" % g, group_units[g], stops, 180, (fight_xs[slot], fight_z, 180),
                    spread=spec.get("spread", 2.0), placed=placed)
    # Sized against the heaviest groups: the player may well break the light ones first.
    powers = sorted(sum(POWER[u] for u in units) for units in group_units)
    left = powers[spec["strikes"]:] if spec["strikes"] < groups else []
    if left:
        target = spec["lead"] * sum(left)
    else:
        # One group only: the player stands below it until a strike thins it.
        target = spec["lead"] * powers[-1]
    # Never half the power at the start: every level needs a strike.
    enemy_power = sum(powers)
    target = min(target, enemy_power * 0.44 / 0.56)
    units = player_army(int(round(target)), rng, tier >= 2)
    # Split the player's army into squads of at most eight.
    squads = max(1, math.ceil(len(units) / 8))
    for s in range(squads):
        part = units[s::squads]
        x = (-1 + 2 * (s + 0.5) / squads) * min(16, 8 * squads)
        # Near enough to the start camera to show under the enemy, above the buttons.
        z = -spec["size"] * 0.5 + 22
        stops = [(x, z), (x + 4, z + 4)] if spec.get("player_route", True) else [(x, z)]
        level.squad("Player", "P%d" % s, part, stops, 0, ((s - (squads - 1) * 0.5) * 9, -fight_z, 0))
    # Barrels beside the groups; the first group's chain is the longest.
    chains = spec.get("chains", [3] * groups)
    for g, count in enumerate(chains[:groups]):
        if count > 0:
            toward = (0, -spec["size"] * 0.5)
            if g < len(spec.get("stops", [])):
                # Behind the first stop of an authored route, where the squad stands at the start.
                first = spec["stops"][g][0]
                toward = (first[0], first[1] + spec["size"])
                centres[g] = first
            level.barrel_chain(centres[g], count, toward=toward,
                               fuel=spec.get("fuel", False) and g == groups - 1)
    for kind, amount in spec.get("props", {"crate": 2, "sandbags": 2}).items():
        zone = (-spec["size"] * 0.5 + 6, spec["size"] * 0.5 - 6, -4, spec["size"] * 0.5 - 6)
        level.scatter(kind, amount, zone)
    # Far barrels that no strike on a group reaches: scenery, and proof that a chain ends.
    level.scatter("barrel", spec.get("loose_barrels", 2),
                  (-spec["size"] * 0.5 + 5, spec["size"] * 0.5 - 5, -spec["size"] * 0.5 + 5, -6))
    for kind, amount in spec.get("buildings", {}).items():
        placed = 0
        for _ in range(300):
            if placed == amount:
                break
            x = rng.uniform(-spec["size"] * 0.5 + 8, spec["size"] * 0.5 - 8)
            z = rng.uniform(-spec["size"] * 0.5 + 8, spec["size"] * 0.5 - 8)
            if kind == "house":
                ok = level.building("house", x, z, rng.choice([5, 6, 7]), rng.choice([4, 5]), 4,
                                    rng.choice([0, 90]))
            elif kind == "wall":
                ok = level.building("wall", x, z, rng.choice([8, 10, 12]), 1, 2, rng.choice([0, 90]))
            elif kind == "bunker":
                ok = level.building("bunker", x, z, 4, 4, 2.4)
            else:
                ok = level.building("rock", x, z, rng.choice([3, 4]), rng.choice([3, 4]), rng.choice([2, 3]))
            placed += 1 if ok else 0
    document = level.document()
    enemy, player = level.power("Enemy"), level.power("Player")
    if player * 2 >= enemy + player:
        raise SystemExit("%s: the player starts with %d of %d power" % (spec["name"], player, enemy + player))
    return document


# Difficulty rises through these: more groups to break (strikes), heavier
# groups (tier, tanks, helicopters), shorter barrel chains, more cover.
CAMPAIGN = [
    # name, file, groups, strikes, tier, extra
    ("OpenField", "open_field", 1, 1, 0, {"chains": [5], "lead": 0.62, "theme": "farm", "size": 70,
                                          # one squad walking a wide triangle, easy to follow
                                          "stops": [[(0, 20), (-12, 10), (10, 12)]],
                                          "units": [["rifleman"] * 4 + ["officer"]],
                                          "placed": [[(-3, 20), (-1, 20), (1, 20), (3, 20), (0, 23)]],
                                          "props": {"crate": 3, "sandbags": 2}}),
    ("FirstContact", "first_contact", 1, 1, 0, {"chains": [4], "lead": 0.66, "theme": "farm", "spread": 2.6}),
    ("Village", "village", 2, 1, 0, {"chains": [4, 3], "lead": 1.2, "theme": "farm",
                                     "buildings": {"house": 4}}),
    ("Orchard", "orchard", 2, 1, 1, {"chains": [3, 3], "lead": 1.25, "theme": "farm",
                                     "props": {"crate": 4, "sandbags": 2}}),
    ("Checkpoint", "checkpoint", 2, 1, 2, {"chains": [2, 2], "lead": 1.1, "heavy": ["tank"], "theme": "dry",
                                           "buildings": {"wall": 3}}),
    ("RiverCrossing", "river_crossing", 2, 1, 1, {"terrain": "river", "chains": [3, 3], "lead": 1.15, "theme": "river",
                                                  "buildings": {"wall": 2}}),
    ("Haystacks", "haystacks", 3, 2, 1, {"chains": [3, 2, 2], "lead": 1.3, "theme": "farm", "size": 86}),
    ("FuelDepot", "fuel_depot", 3, 2, 1, {"chains": [5, 2, 3], "lead": 1.3, "fuel": True, "theme": "dry",
                                          "size": 86, "buildings": {"bunker": 2}}),
    ("TwoSquads", "two_squads", 2, 1, 1, {"chains": [3, 2], "lead": 1.2, "layout": "deep", "theme": "dry"}),
    ("Farmstead", "farmstead", 2, 1, 1, {"chains": [2, 3], "lead": 1.3, "theme": "farm", "size": 86,
                                         "buildings": {"house": 3}}),
    ("TankColumn", "tank_column", 3, 2, 2, {"chains": [2, 2, 2], "lead": 1.25, "heavy": ["tank", "tank"],
                                            "theme": "dry", "size": 90, "layout": "deep"}),
    ("Supply Road", "supply_road", 3, 2, 2, {"chains": [3, 2, 2], "lead": 1.3, "heavy": ["tank"],
                                             "theme": "dry", "size": 90}),
    ("Windmill", "windmill", 3, 2, 2, {"terrain": "hills", "chains": [2, 2, 2], "lead": 1.3, "theme": "farm", "size": 90,
                                       "buildings": {"house": 2, "wall": 2}, "layout": "arc"}),
    ("HillOutpost", "hill_outpost", 3, 2, 2, {"terrain": "hills", "chains": [2, 2, 3], "lead": 1.25, "heavy": [None, "helicopter"],
                                              "theme": "hill", "size": 90, "buildings": {"bunker": 2}}),
    ("Quarry", "quarry", 3, 2, 2, {"terrain": "ridge", "chains": [2, 2, 2], "lead": 1.3, "theme": "dry", "size": 90,
                                   "buildings": {"rock": 4}, "layout": "scatter"}),
    ("BridgeHead", "bridge_head", 3, 2, 3, {"terrain": "river", "chains": [2, 2, 2], "lead": 1.3, "heavy": ["tank"], "theme": "river",
                                            "size": 92, "buildings": {"wall": 2}}),
    ("Marketplace", "marketplace", 3, 2, 3, {"chains": [2, 2, 2], "lead": 1.35, "theme": "dry", "size": 92,
                                             "buildings": {"house": 5}, "layout": "scatter"}),
    ("Crossroads", "crossroads", 4, 2, 2, {"chains": [2, 2, 2, 2], "lead": 1.3, "heavy": ["tank", None, "tank"],
                                           "theme": "farm", "size": 96, "layout": "scatter"}),
    ("Airstrip", "airstrip", 3, 2, 3, {"chains": [2, 2, 2], "lead": 1.3, "heavy": ["helicopter", "helicopter"],
                                       "theme": "dry", "size": 96}),
    ("Sawmill", "sawmill", 4, 3, 2, {"chains": [2, 2, 2, 2], "lead": 1.4, "theme": "farm", "size": 96,
                                     "buildings": {"house": 2}, "layout": "scatter"}),
    ("Trenches", "trenches", 4, 3, 3, {"chains": [2, 2, 1, 2], "lead": 1.4, "theme": "dry", "size": 96,
                                       "buildings": {"wall": 4}, "props": {"sandbags": 5, "crate": 2}}),
    ("Convoy", "convoy", 4, 3, 3, {"chains": [2, 1, 2, 1], "lead": 1.4, "heavy": ["tank", "tank", "tank"],
                                   "theme": "dry", "size": 100, "layout": "deep"}),
    ("Farmyard Siege", "farmyard_siege", 4, 3, 3, {"chains": [2, 2, 2, 1], "lead": 1.4, "heavy": [None, "tank"],
                                                   "theme": "farm", "size": 100, "buildings": {"house": 3}}),
    ("Snowfield", "snowfield", 4, 3, 3, {"terrain": "hills", "chains": [1, 2, 1, 2], "lead": 1.4, "theme": "snow", "size": 100,
                                         "layout": "arc"}),
    ("Radar Station", "radar_station", 4, 3, 3, {"chains": [2, 1, 2, 1], "lead": 1.55,
                                                 "heavy": ["helicopter", None, "tank"], "theme": "snow",
                                                 "size": 100, "buildings": {"bunker": 3}}),
    ("Pass", "pass", 4, 3, 3, {"terrain": "highland", "chains": [1, 1, 2, 1], "lead": 1.4, "theme": "hill", "size": 100,
                               "buildings": {"rock": 5}, "layout": "deep"}),
    ("Harbour", "harbour", 4, 3, 4, {"terrain": "river", "chains": [2, 1, 1, 2], "lead": 1.4, "heavy": ["tank"], "theme": "river",
                                     "size": 104, "buildings": {"house": 2, "wall": 2}}),
    ("Iron Line", "iron_line", 4, 3, 4, {"chains": [1, 1, 1, 1], "lead": 1.45, "heavy": ["tank", "tank", "tank",
                                                                                        "tank"],
                                         "theme": "dry", "size": 104}),
    ("Gunship Valley", "gunship_valley", 4, 3, 4, {"terrain": "ridge", "chains": [1, 2, 1, 1], "lead": 1.45,
                                                   "heavy": ["helicopter", "helicopter", None, "tank"],
                                                   "theme": "hill", "size": 104, "layout": "arc"}),
    ("Fortress", "fortress", 4, 3, 4, {"chains": [1, 1, 1, 1], "lead": 1.45, "heavy": ["tank", None, "tank"],
                                       "theme": "snow", "size": 104, "buildings": {"bunker": 4, "wall": 2},
                                       "layout": "scatter"}),
    ("Night Raid", "night_raid", 4, 3, 4, {"terrain": "hills", "chains": [1, 1, 1, 1], "lead": 1.45,
                                           "heavy": ["helicopter", "tank", "tank"], "theme": "hill", "size": 106,
                                           "layout": "scatter"}),
    ("LastStand", "last_stand", 4, 3, 4, {"chains": [1, 1, 1, 1], "lead": 1.45,
                                          "heavy": ["tank", "helicopter", "tank", "helicopter"], "theme": "dry",
                                          "size": 108, "buildings": {"wall": 3, "bunker": 2}, "layout": "arc"}),
]

HILLS = [
    ("Ridge Line", "ridge_line", 4, 3, 3, {"terrain": "ridge", "chains": [2, 1, 2, 1], "lead": 1.4, "theme": "hill", "size": 100,
                                           "layout": "line"}),
    ("Twin Hills", "twin_hills", 4, 3, 3, {"terrain": "hills", "chains": [1, 2, 1, 2], "lead": 1.4, "heavy": [None, "tank"],
                                           "theme": "hill", "size": 100, "layout": "scatter"}),
    ("Shepherd's Rest", "shepherds_rest", 4, 3, 4, {"terrain": "highland", "chains": [1, 1, 2, 1], "lead": 1.45,
                                                    "heavy": ["helicopter"], "theme": "hill", "size": 104,
                                                    "buildings": {"house": 2, "rock": 3}}),
    ("High Ground", "high_ground", 4, 3, 4, {"terrain": "highland", "chains": [1, 1, 1, 1], "lead": 1.55, "heavy": ["tank", "tank"],
                                            "theme": "hill", "size": 104, "layout": "arc",
                                            "buildings": {"bunker": 2}}),
    ("Summit", "summit", 4, 3, 4, {"terrain": "highland", "chains": [1, 1, 1, 1], "lead": 1.45,
                                   "heavy": ["helicopter", "tank", "helicopter", "tank"], "theme": "snow",
                                   "size": 108, "layout": "scatter", "buildings": {"rock": 4}}),
]

RIVERS = [
    ("Ford", "ford", 4, 3, 3, {"terrain": "river", "chains": [2, 1, 2, 1], "lead": 1.4, "theme": "river", "size": 100}),
    ("Water Mill", "water_mill", 4, 3, 3, {"terrain": "river", "chains": [1, 2, 1, 2], "lead": 1.4, "heavy": ["tank"],
                                           "theme": "river", "size": 100, "buildings": {"house": 3}}),
    ("Delta", "delta", 4, 3, 4, {"terrain": "river", "chains": [1, 1, 1, 2], "lead": 1.45, "heavy": [None, "helicopter"],
                                 "theme": "river", "size": 104, "layout": "arc"}),
    ("Floodplain", "floodplain", 4, 3, 4, {"terrain": "river", "chains": [1, 1, 1, 1], "lead": 1.45, "heavy": ["tank", None, "tank"],
                                           "theme": "river", "size": 104, "layout": "scatter"}),
    ("Dam", "dam", 4, 3, 4, {"terrain": "river", "chains": [1, 1, 1, 1], "lead": 1.45,
                             "heavy": ["tank", "helicopter", "tank", "helicopter"], "theme": "river",
                             "size": 108, "buildings": {"wall": 3, "bunker": 2}}),
]

CATALOGUES = [("main_catalog", CAMPAIGN), ("hills_catalog", HILLS), ("rivers_catalog", RIVERS)]


# The most groups a level asks the player to break before the balance tips;
# a level written for more asks for this many with a thinner lead instead.
MOST_GROUPS = 2
# Strikes rarely break a whole group, so the player's lead over what is left
# is wider than a clean sweep would need.
LEAD_FOR_FEWER_GROUPS = 0.75
LEAD_FOR_TWO_GROUPS = 1.2


def spec_of(entry, index):
    name, file, groups, strikes, tier, extra = entry
    extra = dict(extra)
    if strikes > MOST_GROUPS:
        extra["lead"] = extra.get("lead", 1.3) * LEAD_FOR_FEWER_GROUPS
        strikes = MOST_GROUPS
    elif strikes > 1:
        extra["lead"] = extra.get("lead", 1.3) * LEAD_FOR_TWO_GROUPS
    spec = {"name": name.replace(" ", "").replace("'", ""), "file": file, "groups": groups,
            "strikes": strikes, "tier": tier, "seed": 1000 + index, "size": 80, "theme": "farm", "lead": 1.3}
    spec.update(extra)
    return spec


def dump(document):
    return json.dumps(document, indent=2) + "\n"


def outputs():
    files = {}
    catalogues = []
    index = 0
    for catalogue, entries in CATALOGUES:
        paths = []
        for entry in entries:
            spec = spec_of(entry, index)
            index += 1
            files[spec["file"] + ".json"] = dump(build(spec))
            paths.append("levels/%s.json" % spec["file"])
        files[catalogue + ".json"] = dump({"type": "LevelsCatalog", "_levels": paths})
        catalogues.append("levels/%s.json" % catalogue)
    files["catalogs.json"] = dump({"type": "LevelsCatalogsCatalog", "_catalogs": catalogues})
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    stale = []
    os.makedirs(LEVELS, exist_ok=True)
    for name, text in sorted(outputs().items()):
        path = os.path.join(LEVELS, name)
        if args.check:
            try:
                with open(path) as existing:
                    if existing.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, "w") as out:
                out.write(text)
    if stale:
        print("levelgen: out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
