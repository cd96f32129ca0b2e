"""The weapons and allies of the middle levels: their templates, reward objects, roster cards, reward
pool entries and strings, written from the tables below.

    scripts/fight-content/roster.py content

Run it after make.py (which writes the allies' characters and looks from templates.py and
shapes.py) and before icons.py (which draws the new items' icons). It is idempotent: an entry already there is replaced, never doubled. Between the early
weapons (levels 1 to 40) and the Epic tier (level 500) a player would otherwise find nothing new in
the rosters for hours; each entry here opens at its level and hits a little harder a second than the
one before it, so equipping the newest one is worth it. Within a weapon family (its animation) the
multiplier still rises with rarity: a fast cooldown is what lets a Rare weapon hit harder a second."""
import json
import os
import re
import sys

from icons import card_block, read, write  # the roster panels' shared file helpers

# name: label, rarity, unlock level, weapon type, anim, cooldown, damage multiplier, range, info (en, fr),
# shape primitives (drawn from the grip along -y)
WEAPONS = {
    "Crowbar": ("Crowbar", "Normal", 65, "Weapon", "Melee", 1.0, 1.7, 1.5,
                ("Pries doors and skulls alike", "Ouvre les portes comme les crânes"),
                [{"type": "rect", "center": [0, -38], "size": [6, 76], "color": "#B23A3A"},
                 {"type": "polygon", "points": [[-3, -74], [3, -74], [14, -84], [10, -88]], "color": "#B23A3A"}]),
    "Spear": ("Spear", "Rare", 110, "Weapon", "Stick", 1.1, 2.0, 1.8,
              ("Keeps them at arm's length", "Les tient à bout de bras"),
              [{"type": "rect", "center": [0, -44], "size": [5, 88], "color": "#8A5A2B"},
               {"type": "polygon", "points": [[-7, -86], [7, -86], [0, -106]], "color": "#C9CED6"}]),
    "Carbine": ("Carbine", "Rare", 145, "Weapon_Firearm", "Rifle", 1.0, 1.9, 5.5,
                ("Light, quick and far-reaching", "Légère, rapide et longue portée"),
                [{"type": "rect", "center": [0, -34], "size": [8, 58], "color": "#3A3F47"},
                 {"type": "rect", "center": [5, -4], "size": [10, 18], "color": "#6B4A2B", "rotation": -10}]),
    "Chainsaw": ("Chainsaw", "Rare", 190, "Weapon", "MeleeHeavy", 0.9, 1.8, 1.4,
                 ("Loud, messy, effective", "Bruyante, salissante, efficace"),
                 [{"type": "rect", "center": [0, -20], "size": [20, 26], "color": "#E0A030"},
                  {"type": "roundedRect", "center": [0, -60], "size": [12, 56], "radius": 5, "color": "#C9CED6"}]),
    "Flail": ("Flail", "Rare", 220, "Weapon", "MeleeHeavy", 1.2, 2.5, 1.5,
              ("A ball of iron on a chain", "Une boule de fer au bout d'une chaîne"),
              [{"type": "rect", "center": [0, -24], "size": [6, 48], "color": "#5A3E26"},
               {"type": "rect", "center": [0, -58], "size": [3, 22], "color": "#8C939C"},
               {"type": "circle", "center": [0, -78], "radius": 11, "color": "#4A5058"}]),
    "Cleaver": ("Cleaver", "Rare", 250, "Weapon", "Melee", 1.0, 2.15, 1.5,
                ("A butcher's answer to everything", "La réponse du boucher à tout"),
                [{"type": "rect", "center": [0, -12], "size": [7, 22], "color": "#22262B"},
                 {"type": "rect", "center": [4, -44], "size": [22, 44], "color": "#D5D9E0"}]),
    "Morningstar": ("Morningstar", "Rare", 265, "Weapon", "MeleeHeavy", 1.0, 2.2, 1.5,
                    ("Spikes on a chain, swung hard", "Des pointes au bout d'une chaîne"),
                    [{"type": "rect", "center": [0, -30], "size": [6, 60], "color": "#6B4A2B"},
                     {"type": "circle", "center": [0, -72], "radius": 13, "color": "#5A616B"},
                     {"type": "polygon", "points": [[-4, -84], [4, -84], [0, -94]], "color": "#C9CED6"}]),
    "Halberd": ("Halberd", "Rare", 280, "Weapon", "MeleeHeavy", 1.3, 3.0, 1.8,
                ("Axe, spear and hook in one", "Hache, lance et crochet à la fois"),
                [{"type": "rect", "center": [0, -46], "size": [5, 92], "color": "#6B4A2B"},
                 {"type": "polygon", "points": [[2, -70], [20, -74], [20, -94], [2, -90]], "color": "#C9CED6"}]),
    "Crossbow": ("Crossbow", "Rare", 310, "Weapon_Firearm", "Pistol", 1.2, 2.9, 5.0,
                 ("Silent bolts from afar", "Des carreaux silencieux de loin"),
                 [{"type": "rect", "center": [0, -30], "size": [7, 50], "color": "#6B4A2B"},
                  {"type": "rect", "center": [0, -52], "size": [40, 5], "color": "#3A3F47"}]),
    "Warhammer": ("Warhammer", "Rare", 350, "Weapon", "MeleeHeavy", 1.3, 3.3, 1.5,
                  ("Every swing a landslide", "Chaque coup, un éboulement"),
                  [{"type": "rect", "center": [0, -40], "size": [7, 80], "color": "#4A3A2A"},
                   {"type": "rect", "center": [0, -84], "size": [40, 26], "color": "#5A616B"}]),
    "Pickaxe": ("Pickaxe", "Rare", 380, "Weapon", "MeleeHeavy", 1.2, 3.15, 1.5,
                ("Digs through bone like clay", "Creuse l'os comme l'argile"),
                [{"type": "rect", "center": [0, -40], "size": [6, 80], "color": "#7A5230"},
                 {"type": "polygon", "points": [[-24, -74], [0, -84], [24, -74], [22, -80], [0, -90], [-22, -80]],
                  "color": "#8C939C"}]),
    "Trident": ("Trident", "Rare", 430, "Weapon", "Stick", 0.85, 2.35, 1.8,
                ("Three points, no mercy", "Trois pointes, aucune pitié"),
                [{"type": "rect", "center": [0, -44], "size": [5, 88], "color": "#2F6F8A"},
                 {"type": "rect", "center": [0, -88], "size": [26, 4], "color": "#C9CED6"},
                 {"type": "polygon", "points": [[-13, -88], [-9, -88], [-11, -104]], "color": "#C9CED6"},
                 {"type": "polygon", "points": [[-2, -88], [2, -88], [0, -108]], "color": "#C9CED6"},
                 {"type": "polygon", "points": [[9, -88], [13, -88], [11, -104]], "color": "#C9CED6"}]),
    "Pitchfork": ("Pitchfork", "Rare", 455, "Weapon", "Stick", 0.85, 2.38, 1.8,
                  ("Straight from the barn", "Tout droit de la grange"),
                  [{"type": "rect", "center": [0, -44], "size": [5, 88], "color": "#9A6B3A"},
                   {"type": "rect", "center": [0, -88], "size": [22, 4], "color": "#8C939C"},
                   {"type": "rect", "center": [-9, -98], "size": [3, 18], "color": "#8C939C"},
                   {"type": "rect", "center": [0, -100], "size": [3, 22], "color": "#8C939C"},
                   {"type": "rect", "center": [9, -98], "size": [3, 18], "color": "#8C939C"}]),
    "Scythe": ("Scythe", "Rare", 480, "Weapon", "MeleeHeavy", 1.1, 3.15, 1.6,
               ("Reaps the horde in wide arcs", "Fauche la horde à grands arcs"),
               [{"type": "rect", "center": [0, -46], "size": [5, 92], "color": "#4A3A2A"},
                {"type": "polygon", "points": [[0, -88], [36, -78], [30, -84], [0, -95]], "color": "#D5D9E0"}]),
    "Glaive": ("Glaive", "Epic", 650, "Weapon", "Stick", 1.0, 2.9, 1.8,
               ("A long blade that sings", "Une longue lame qui chante"),
               [{"type": "rect", "center": [0, -42], "size": [5, 84], "color": "#3A2E52"},
                {"type": "polygon", "points": [[-3, -80], [9, -82], [4, -112], [-3, -100]], "color": "#D5D9E0"}]),
}

# name: label, rarity, unlock level, info (en, fr). The character itself (hit points, default weapon,
# looks) is in templates.py and shapes.py.
ALLIES = {
    "Medic": ("Medic", "Normal", 90, ("Patches you up between fights", "Vous rafistole entre deux combats")),
    "Hunter": ("Hunter", "Rare", 130, ("Tracks them before they track you", "Les traque avant qu'ils ne vous traquent")),
    "Trapper": ("Trapper", "Rare", 160, ("Knows where they come from", "Sait d'où ils viennent")),
    "Firefighter": ("Firefighter", "Normal", 175, ("Walks into the fire for you", "Entre dans le feu pour vous")),
    "Mechanic": ("Mechanic", "Normal", 205, ("Fixes anything with a crowbar", "Répare tout au pied-de-biche")),
    "Sniper": ("Sniper", "Rare", 295, ("One shot, one zombie", "Une balle, un zombie")),
    "Demolisher": ("Demolisher", "Rare", 320, ("Brings the house down on them", "Leur fait tomber la maison dessus")),
    "Veteran": ("Veteran", "Rare", 405, ("Has seen every horde before", "A déjà vu toutes les hordes")),
}

# Which existing card and reward each new one is copied from, by kind and rarity, and the reward
# pool of each rarity in the scene.
TEMPLATE_CARD = {("weapon", "Normal"): "Bat", ("weapon", "Rare"): "Machete", ("weapon", "Epic"): "BoStaff",
                 ("ally", "Normal"): "Brawler", ("ally", "Rare"): "Scout"}
POOL = {"Normal": "itemRewardsCommun", "Rare": "itemRewardsMedium", "Epic": "itemRewardsRare"}
# The new cards go before the first card of the next tier, so each roster still reads from common to rare.
INSERT_BEFORE = {("weapon", "Normal"): "BoStaff", ("weapon", "Rare"): "BoStaff", ("weapon", "Epic"): "BattleAxe",
                 ("ally", "Normal"): "Ranger", ("ally", "Rare"): "Ranger"}
RARITY_COLOUR = {"Normal": "#8FA3B8", "Rare": "#4DA3FF"}


def key(kind, name):
    """The string-table key of an item's name: weapon.battle_axe for BattleAxe."""
    return f"{kind}." + re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def renamed(text, kind, source, name):
    """A copy of the source item's card or reward made the new item's: its text keys and icons."""
    text = text.replace(f'"{key(kind, source)}', f'"{key(kind, name)}')
    for folder in ("Shapes/Icons", "Shapes/Characters"):
        text = text.replace(f'"{folder}/{source}"', f'"{folder}/{name}"')
    return text


def put_card(root, panel, kind, name, label, rarity, info):
    rel = f"UI/Panels/{panel}.json"
    lines = read(root, rel).split("\n")
    source = TEMPLATE_CARD[(kind, rarity)]
    try:
        s, e = card_block(lines, name)
        del lines[s:e + 1]
    except StopIteration:
        pass
    s, e = card_block(lines, source)
    block = "\n".join(lines[s:e + 1])
    folder = "Weapons" if kind == "weapon" else "Characters"
    block = block.replace(f'"{folder}/{source}"', f'"{folder}/{name}"')
    block = block.replace(f"/content/{source}/", f"/content/{name}/")
    block = block.replace(f'{{ "name": "{source}", "components"', f'{{ "name": "{name}", "components"')
    block = renamed(block, kind, source, name)
    if not block.rstrip().endswith(","):
        block += ","
    before, _ = card_block(lines, INSERT_BEFORE[(kind, rarity)])
    lines[before:before] = block.split("\n")
    write(root, rel, "\n".join(lines))


def put_reward(root, kind, name, label, rarity):
    source = TEMPLATE_CARD[(kind, rarity)]
    prefix = "Weapon" if kind == "weapon" else "Ally"
    folder = "Weapons" if kind == "weapon" else "Characters"
    text = read(root, f"Rewards/{prefix}{source}.json")
    text = text.replace(f'"{prefix}{source}"', f'"{prefix}{name}"').replace(f'"{folder}/{source}"', f'"{folder}/{name}"')
    text = renamed(text, kind, source, name)
    write(root, f"Rewards/{prefix}{name}.json", text)
    return f"Rewards/{prefix}{name}"


def put_pool(root, pool, entry):
    rel = "Scenes/Game.json"
    text = read(root, rel)
    m = re.search(r'"%s": \[([^\]]*)\]' % pool, text)
    entries = re.findall(r'"([^"]+)"', m.group(1))
    if entry not in entries:
        entries.append(entry)
    # The scene's own layout: lines of about 120 columns, continued 12 spaces in.
    lines, line = [], ""
    for e in entries:
        piece = f'"{e}"'
        if line and len(line) + len(piece) + 2 > 104:
            lines.append(line + ",")
            line = ""
        line = piece if not line else line + ", " + piece
    lines.append(line)
    text = text[:m.start(1)] + "\n            ".join(lines) + text[m.end(1):]
    write(root, rel, text)


def put_weapon(root, name, row):
    label, rarity, unlock, wtype, anim, cooldown, mult, reach, _info, shape = row
    weapon = {"type": wtype, "levelUnlock": unlock, "rarity": rarity, "animTypeID": anim, "cooldown": cooldown,
              "damageMultiplier": mult, "attackRange": reach, "balanceMultiplier": 1}
    doc = {"name": name, "components": [weapon, {"type": "ShapeRenderer", "sortingLayer": "Characters",
                                                 "sortingOrder": 6, "primitives": shape}]}
    if wtype == "Weapon_Firearm":
        weapon["_vfxMuzzleFlash"] = "Effects/MuzzleFlash"
        weapon["_muzzleSpawnPos"] = "_muzzleSpawnPos"
        tip = min(p["center"][1] - p["size"][1] / 2 for p in shape if "size" in p)
        doc["children"] = [{"name": "_muzzleSpawnPos", "position": [0, round(tip / 100, 2)]}]
    write(root, f"Weapons/{name}.json", json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


def put_strings(root, entries):
    for lang, index in (("en", 0), ("fr", 1)):
        rel = f"Strings/{lang}.json"
        doc = json.loads(read(root, rel))
        for key, texts in entries.items():
            doc["strings"][key] = texts[index]
        write(root, rel, json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


def build(root):
    strings = {}
    for name, row in WEAPONS.items():
        label, rarity, _unlock, _t, _a, _c, _m, _r, info, _s = row
        put_weapon(root, name, row)
        put_card(root, "Weapons", "weapon", name, label, rarity, info[0])
        put_pool(root, POOL[rarity], put_reward(root, "weapon", name, label, rarity))
        strings[key("weapon", name)] = (label, FRENCH_NAMES[name])
        strings[key("weapon", name) + ".info"] = info
    for name, (label, rarity, _unlock, info) in ALLIES.items():
        put_card(root, "Allies", "ally", name, label, rarity, info[0])
        put_pool(root, POOL[rarity], put_reward(root, "ally", name, label, rarity))
        strings[key("ally", name)] = (label, FRENCH_NAMES[name])
        strings[key("ally", name) + ".info"] = info
    put_strings(root, strings)


FRENCH_NAMES = {"Crowbar": "Pied-de-biche", "Spear": "Lance", "Carbine": "Carabine", "Chainsaw": "Tronçonneuse",
                "Cleaver": "Couperet", "Halberd": "Hallebarde", "Crossbow": "Arbalète", "Warhammer": "Marteau de guerre",
                "Trident": "Trident", "Medic": "Infirmière", "Trapper": "Trappeur", "Mechanic": "Mécano",
                "Sniper": "Tireur d'élite", "Veteran": "Vétéran", "Morningstar": "Étoile du matin",
                "Glaive": "Glaive", "Pickaxe": "Pioche", "Scythe": "Faux", "Flail": "Fléau",
                "Pitchfork": "Fourche", "Hunter": "Chasseuse", "Demolisher": "Démolisseur", "Firefighter": "Pompière"}

if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: roster.py CONTENT_DIR")
    build(sys.argv[1])
