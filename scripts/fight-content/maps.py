"""The level curve: map templates for both sets and the three challenge maps.

Map number i (0-based; map level i + 1) has _nbStepToClear steps to clear plus one spare step past
the last (the hero walks into it during the win), groups that grow with i, and tougher kinds as i
rises. A step is found when its collider, DETECT_AHEAD units behind the step itself, enters the
search box ahead of the hero, so its group appears off screen and walks in.

The hero soon kills what a step holds in a blow or two: the zombies' hit points grow by a fixed
amount a level, as the upgrade rows' stats do, and the weapons' levels and tiers multiply on top. A
level's time is then mostly the walk, so the list itself is the ramp: it is long enough for six
hours of play, and each map is a little longer than the one before (more steps, a little further
apart), with no map much longer than its neighbours. Past the end the list starts again from map 1,
harder by the levels gained."""
import json, os, random

STEP_GAP = 16
FIRST_STEP = 14
# Maps in each set. A six-hour player reaches level 450-550; the last template repeats Map0 (below).
MAP_COUNT = 700
# From this map on the walk grows by WALK_GROWTH units a map (about 4 units a second at the base
# speed), and a step is added every STEPS_EVERY maps up to MAX_STEPS; the gap between steps makes up
# the rest, never below MIN_GAP so two groups do not merge into one. The cap keeps the map files
# small: seven hundred maps a set are most of the game's content.
RAMP_FROM = 30
WALK_GROWTH = 0.19
STEPS_EVERY = 72
MAX_STEPS = 7
MIN_GAP = 14
DETECT_AHEAD = 6
BIOMES = ["Meadow", "Desert", "Snow", "Graveyard"]
# Groups grow by one every five maps and stop at five: the later maps grow by their steps instead,
# and groups of six made the old map 20 the wall of every pass through the list.
MAX_GROUP = 5

def step(name, x, zombies):
    """zombies: list of (template or None for a spawner, x offset)."""
    kids = []
    for i, (tpl, dx) in enumerate(zombies):
        if tpl is None:
            kids.append({"name": f"Spawn{i}", "position": [round(dx, 2), 0], "components": [{"type": "ZombieSpawn"}]})
        else:
            kids.append({"template": tpl, "name": f"{tpl.split('/')[-1]}{i}", "position": [round(dx, 2), 0]})
    return {"name": name, "layer": "MapStep", "position": [x, 0],
            "components": [{"type": "MapStep", "_ZombieGroupSpawnPos": f"Path/{name}/Spawn"},
                           {"type": "BoxCollider", "center": [-DETECT_AHEAD, 0, 0], "size": [1, 2, 2]}],
            "children": [{"name": "Spawn", "components": [{"type": "ZombieGroup", "_zombieParent": f"Path/{name}/Spawn/Zombies"}],
                          "children": [{"name": "Zombies", "children": kids}]}]}

def map_template(name, biome, nb, steps, kinds, key=""):
    comp = {"type": "Map", "zombiesTypes": kinds, "challengerKey": key, "_chunkToGenerate": f"Chunks/{biome}",
            "_spawnOffset": 6, "_baseChunkSpeed": 4, "_nbStepToClear": nb}
    comp["_path"] = "Path"
    return {"name": name, "components": [comp], "children": [{"name": "Path", "children": steps}]}

def kinds_for(i):
    k = ["Zombies/Walker"]
    if i >= 2: k.append("Zombies/Runner")
    if i >= 5: k.append("Zombies/Crawler")
    if i >= 12: k.append("Zombies/Spitter")
    return k

def steps_and_gap(i):
    """The steps to clear on map i and the distance between them."""
    if i < 5:
        return 3, STEP_GAP
    if i < RAMP_FROM:
        return 4, STEP_GAP
    nb = min(4 + (i - RAMP_FROM) // STEPS_EVERY, MAX_STEPS)
    walk = 4 * STEP_GAP + (i - RAMP_FROM) * WALK_GROWTH
    return nb, max(MIN_GAP, round(walk / nb, 2))

def level_map(i, biome_len, seed):
    rnd = random.Random(seed * 1000 + i)
    nb, gap = steps_and_gap(i)
    kinds = kinds_for(i)
    steps = []
    for s in range(nb + 1):
        last = s == nb - 1
        spare = s == nb
        size = min(2 + i // 5 + (1 if last else 0), MAX_GROUP) if not spare else 2
        if i == 0: size = [2, 2, 3, 2][s]
        zs, dx = [], 0.0
        for z in range(size):
            if last and i >= 8 and z == size - 1:
                tpl = "Zombies/Brute"
            elif i >= 3 and rnd.random() < 0.3:
                tpl = None  # a spawner: one of the map's kinds, drawn when the level starts
            else:
                tpl = rnd.choice(kinds)
                # Spitters stop out of a melee hero's reach: a step keeps one at most, or a map that
                # drew many (map 20 had seven) is the wall of every pass.
                if tpl == "Zombies/Spitter" and any(t == tpl for t, _ in zs):
                    tpl = rnd.choice([k for k in kinds if k != tpl])
            zs.append((tpl, dx))
            dx += rnd.uniform(0.8, 1.5)
        steps.append(step(f"Step{s + 1}", round(FIRST_STEP + s * gap, 2), zs))
    biome = BIOMES[(i // biome_len) % len(BIOMES)]
    return map_template(f"Map{i}", biome, nb, steps, kinds)

def challenge(name, boss, minion, biome, sizes):
    steps = []
    for s, n in enumerate(sizes):
        zs = [(f"Zombies/Challenges/{minion}", j * 1.1) for j in range(n)]
        if s == len(sizes) - 1:
            zs.append((f"Zombies/Challenges/{boss}", n * 1.1 + 0.6))
        steps.append(step(f"Step{s + 1}", FIRST_STEP + s * STEP_GAP, zs))
    return map_template(name, biome, len(sizes), steps, [f"Zombies/Challenges/{minion}"], key=name)

def dump(root, rel, data, indent=1):
    path = os.path.join(root, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent, separators=None if indent else (",", ":"))
        f.write("\n")

def build(root, count=MAP_COUNT):
    # The map level wraps to 1 before it reaches the last template of a set (it stays within 1 to the
    # count - 1), so that one is never played: it repeats Map0, and no authored level is lost in it.
    for i in range(count):
        for folder, biome_len, seed in (("Maps", 5, 1), ("MapsSet2", 10, 2)):
            level = level_map(0 if i == count - 1 else i, biome_len, seed)
            level["name"] = f"Map{i}"
            # One line a map: the sets hold over a thousand of them, all written by this script.
            dump(root, f"{folder}/Map{i}", level, indent=None)
    dump(root, "Challenges/Butcher", challenge("Butcher", "Butcher", "ButcherHelper", "Graveyard", [3, 3, 2]))
    horde = challenge("Horde", "HordeRunner", "Horde", "Desert", [6, 7, 8])
    dump(root, "Challenges/Horde", horde)
    dump(root, "Challenges/DevilJ", challenge("DevilJ", "DevilJ", "Imp", "Snow", [3, 4, 3]))

