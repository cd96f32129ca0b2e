import json, os

def dump(root, rel, data):
    path = os.path.join(root, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")

def sr(shape, part, order, layer="Characters"):
    return {"type": "ShapeRenderer", "shape": shape, "part": part, "sortingLayer": layer, "sortingOrder": order}

def bar(color, y=1.85, width=0.8):
    return {"name": "Bar", "position": [-width / 2, y],
            "components": [{"type": "RectRenderer", "size": [width, 0.13], "pivot": [0, 0.5], "cornerRadius": 0.03,
                            "color": "#2B1B1BCC", "sortingLayer": "Effects"}],
            "children": [{"name": "hpFill", "components": [{"type": "RectRenderer", "size": [width, 0.13], "pivot": [0, 0.5],
                                                            "cornerRadius": 0.03, "color": color, "sortingLayer": "Effects",
                                                            "sortingOrder": 1}]}]}

def rig_children(shape, weapon=True):
    hand_r = {"name": "handR", "position": [0.07, 1.02], "components": [sr(shape, "handR", 7)],
              "children": [{"name": "handThumbR", "components": [sr(shape, "handThumbR", 8)]}]}
    if weapon:
        # Weapons are drawn from their grip along −y, down the arm: an arm raised to 90° aims forward.
        hand_r["children"].append({"name": "weaponPos", "position": [0, -0.42]})
    return [
        {"name": "shadow", "components": [sr(shape, "shadow", 0)]},
        {"name": "handL", "position": [-0.07, 1.02], "components": [sr(shape, "handL", 1)]},
        {"name": "shoeL", "position": [-0.08, 0.45], "components": [sr(shape, "shoeL", 2)]},
        {"name": "shoeR", "position": [0.08, 0.45], "components": [sr(shape, "shoeR", 3)]},
        {"name": "body", "position": [0, 0.45], "components": [sr(shape, "body", 4)],
         "children": [{"name": "head", "position": [0.02, 0.64], "components": [sr(shape, "head", 5)]}]},
        hand_r,
    ]

ATTACK_CLIPS = {"_animFist": "Clips/AttackFist", "_animMelee": "Clips/AttackMelee", "_animPistol": "Clips/AttackPistol",
                "_animRifle": "Clips/AttackRifle", "_animShotgun": "Clips/AttackShotgun"}

def character(name, hp, rarity, weapon, level_unlock, hero=False, popup="PopUps/DamageTaken"):
    shape = f"Shapes/Characters/{name}"
    ch = {"type": "Character", "levelUnlock": level_unlock, "isMainCharacter": hero, "weaponDefault": weapon,
          "weaponPos": "handR/weaponPos", "hpFill": "Bar/hpFill", "rarity": rarity, "_hpBase": hp,
          "head": "body/head", "body": "body", "shoeL": "shoeL", "shoeR": "shoeR", "handL": "handL",
          "handR": "handR", "handThumbR": "handR/handThumbR"}
    if popup:
        ch["_popUpDamageTaken"] = popup
    return {"name": name,
            "components": [{"type": "Animator", "controller": "Animators/Character"},
                           dict({"type": "CharacterAnimator"}, **ATTACK_CLIPS), ch,
                           {"type": "CharacterMovement"}, {"type": "CharacterAttack"}],
            "children": rig_children(shape) + [bar("#5BD35B")]}

# The hero looks for enemies along a ray one unit above the ground: every zombie's hitbox must reach
# above it, or a small kind (a crawler, an imp) is walked past and the level can never be won.
RAY_HEIGHT = 1.0
RAY_MARGIN = 0.1


def hitbox_centre(scale):
    radius = 0.35 * scale
    return round(max(0.8 * scale, RAY_HEIGHT + RAY_MARGIN - radius), 4)


# A kill's coins grow by this factor per level, as fast as the prices of the damage and life rows
# (Stats.json: 1.1 a level). A level's coins then buy about as many of those rows' levels at level 200
# as at level 20, and the rows keep pace with the zombies, which gain a fixed amount per level as the
# rows' stats do. At 1.05 the prices pulled away from the coins and the player stalled past level 100.
COINS_GROWTH = 1.1


def zombie(name, shape_name, scale, stats, key="", no_hit=False, popup="PopUps/DamageTaken", gold="Effects/GoldBurst"):
    shape = f"Shapes/Zombies/{shape_name}"
    z = {"type": "Zombie", "hp": stats["hp"], "hpPerLevel": stats["hpPerLevel"], "hpFill": "Bar/hpFill",
         "baseCoins": {"value": stats["coins"], "exponent": 0}, "multiplicator": COINS_GROWTH, "challengerKey": key,
         "_vfxGoldDirectional": gold, "_blinkMat": {"name": "Blink", "flashColor": "#FFFFFF", "flash": 1}}
    if popup:
        z["_popUpDamageTaken"] = popup
    return {"name": name,
            "components": [{"type": "Animator", "controller": "Animators/Zombie"},
                           {"type": "ZombieAnimator", "noAnimHit": no_hit}, z,
                           {"type": "ZombieAttack", "damages": stats["dmg"], "cooldown": stats["cooldown"],
                            "attackRange": stats["range"], "damagesPerLevel": stats["dmgPerLevel"]},
                           {"type": "ZombieMovement", "speed": stats["speed"]}],
            "children": [{"name": "Rig", "scale": [-scale, scale, 1], "children": rig_children(shape, weapon=False)},
                         {"name": "Hitbox", "layer": "Enemy",
                          "components": [{"type": "CircleCollider", "center": [0, hitbox_centre(scale)], "radius": 0.35 * scale}]},
                         bar("#D8453B", 1.85 * scale + 0.05, 0.7 * max(1, scale))]}

ZOMBIES = {
    # template: shape, scale, stats, noAnimHit
    "Walker": ("Walker", 1.0, dict(hp=8, hpPerLevel=2, dmg=1, dmgPerLevel=0.15, cooldown=1.5, range=0.9, speed=0.9, coins=2), False),
    "Runner": ("Runner", 0.95, dict(hp=5, hpPerLevel=1.5, dmg=0.8, dmgPerLevel=0.12, cooldown=1.0, range=0.9, speed=2.0, coins=2), False),
    "Crawler": ("Crawler", 0.8, dict(hp=6, hpPerLevel=2, dmg=1.2, dmgPerLevel=0.18, cooldown=1.3, range=0.8, speed=0.6, coins=3), False),
    "Brute": ("Brute", 1.3, dict(hp=26, hpPerLevel=6, dmg=2.4, dmgPerLevel=0.35, cooldown=2.0, range=1.05, speed=0.55, coins=8), True),
    "Spitter": ("Spitter", 1.0, dict(hp=7, hpPerLevel=2, dmg=1.4, dmgPerLevel=0.2, cooldown=1.8, range=2.4, speed=0.8, coins=4), False),
}

CHALLENGE_ZOMBIES = {
    # template, shape, scale, stats (level 1 of the challenge; everything is multiplied by the challenge level), key
    "Butcher": ("Butcher", 1.55, dict(hp=160, hpPerLevel=0, dmg=5, dmgPerLevel=0, cooldown=1.7, range=1.2, speed=0.6, coins=40), "Butcher", True),
    "ButcherHelper": ("Walker", 1.0, dict(hp=14, hpPerLevel=0, dmg=1.5, dmgPerLevel=0, cooldown=1.4, range=0.9, speed=0.9, coins=3), "Butcher", False),
    "Horde": ("Horde", 0.95, dict(hp=9, hpPerLevel=0, dmg=1, dmgPerLevel=0, cooldown=1.2, range=0.9, speed=1.4, coins=2), "Horde", False),
    "HordeRunner": ("Runner", 0.9, dict(hp=6, hpPerLevel=0, dmg=0.8, dmgPerLevel=0, cooldown=0.9, range=0.9, speed=2.4, coins=2), "Horde", False),
    "DevilJ": ("DevilJ", 1.45, dict(hp=260, hpPerLevel=0, dmg=7, dmgPerLevel=0, cooldown=1.5, range=1.2, speed=0.8, coins=80), "DevilJ", True),
    "Imp": ("DevilJ", 0.75, dict(hp=12, hpPerLevel=0, dmg=1.6, dmgPerLevel=0, cooldown=1.0, range=0.8, speed=1.6, coins=4), "DevilJ", False),
}

CHARACTERS = {
    # name: hp, rarity, default weapon, level unlock
    "Hero": (30, "Normal", "Weapons/Fist", -1),
    "Rookie": (12, "Normal", "Weapons/Pistol", 2),
    "Brawler": (14, "Normal", "Weapons/Bat", 4),
    "Scout": (14, "Rare", "Weapons/Revolver", 10),
    # The middle levels' allies (their cards and rewards: roster.py).
    "Medic": (15, "Normal", "Weapons/Pistol", 90),
    "Hunter": (15, "Rare", "Weapons/Spear", 130),
    "Trapper": (16, "Rare", "Weapons/Shotgun", 160),
    "Firefighter": (17, "Normal", "Weapons/Chainsaw", 175),
    "Mechanic": (17, "Normal", "Weapons/Crowbar", 205),
    "Sniper": (16, "Rare", "Weapons/Carbine", 295),
    "Demolisher": (19, "Rare", "Weapons/Morningstar", 320),
    "Veteran": (20, "Rare", "Weapons/Warhammer", 405),
    "Ranger": (16, "Epic", "Weapons/DoubleBarrel", 500),
    "Samurai": (18, "Legendary", "Weapons/Katana", 1000),
    "Reaper": (22, "Nightmare", "Weapons/Blaster", 2500),
}

def chunks(root):
    for biome in ("Meadow", "Desert", "Snow", "Graveyard"):
        dump(root, f"Chunks/{biome}", {
            "name": biome,
            "components": [{"type": "MapChunk", "_endOfChunk": "End"}],
            "children": [
                {"name": "Scenery", "components": [{"type": "ShapeRenderer", "shape": f"Shapes/Ground/{biome}Scenery",
                                                    "sortingLayer": "Background", "sortingOrder": 0}]},
                {"name": "Ground", "components": [{"type": "ShapeRenderer", "shape": f"Shapes/Ground/{biome}",
                                                   "sortingLayer": "Background", "sortingOrder": 1}]},
                {"name": "End", "position": [12, 0]}]})

def build(root, popup, weapons):
    for name, (hp, rarity, weapon, unlock) in CHARACTERS.items():
        dump(root, f"Characters/{name}", character(name, hp, rarity, weapons.get(weapon, weapon), unlock, hero=name == "Hero", popup=popup))
    for name, (shape, scale, stats, no_hit) in ZOMBIES.items():
        dump(root, f"Zombies/{name}", zombie(name, shape, scale, stats, no_hit=no_hit, popup=popup))
    for name, (shape, scale, stats, key, no_hit) in CHALLENGE_ZOMBIES.items():
        dump(root, f"Zombies/Challenges/{name}", zombie(name, shape, scale, stats, key=key, no_hit=no_hit, popup=popup))
    chunks(root)
    dump(root, "Effects/GoldBurst", {
        "name": "GoldBurst",
        "components": [{"type": "ParticleBurst", "count": 14, "shape": "square", "speedMin": 2.5, "speedMax": 4.5,
                        "angle": 90, "spread": 80, "gravity": 9, "lifetimeMin": 0.45, "lifetimeMax": 0.8,
                        "sizeStart": 0.16, "sizeEnd": 0.08, "spinMin": -360, "spinMax": 360,
                        "colorStart": "#FFD54A", "colorEnd": "#F2A91E80", "sortingLayer": "Effects",
                        "destroyWhenDone": True}]})

