"""Icons that tell items apart: each weapon's icon is its own fight shape, turned to point up and to
the right and fitted to the icon box; each ally's is its character's head. The roster cards and the
reward objects use them, and reward circles take the colour of the prize's rarity.

    scripts/fight-content/icons.py content

Run it after make.py and roster.py; it rewrites only the icon sprites and circle colours it owns."""
import glob
import json
import math
import os
import re
import sys

RARITY_COLOUR = {"Normal": "#8FA3B8", "Rare": "#4DA3FF", "Epic": "#B35CFF", "Legendary": "#FFB02E",
                 "Nightmare": "#FF3B3B"}
# Alpha of a reward circle over the fight, as the circles had before.
CIRCLE_ALPHA = "E8"
# The icon box is 100 × 100; the weapon fills this much of it along its longest side.
ICON_FILL = 92.0
# Fight shapes point down their grip (−y); icons point up and to the right.
TURN_DEGREES = 135.0


def rotate(p, deg):
    a = math.radians(deg)
    return [p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a)]


def corners(center, size, deg):
    hw, hh = size[0] / 2, size[1] / 2
    return [[center[0] + q[0], center[1] + q[1]] for q in
            (rotate(c, deg) for c in ([-hw, -hh], [hw, -hh], [hw, hh], [-hw, hh]))]


def lighten(colour):
    """Very dark parts (grips, gun metal) would vanish on the dark cards: lift them towards grey."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if 0.299 * r + 0.587 * g + 0.114 * b >= 70:
        return colour[:7]
    r, g, b = (int(v + (200 - v) * 0.45) for v in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def weapon_icon(name, primitives):
    shapes = []
    for p in primitives:
        colour = lighten(p["color"])
        if p["type"] in ("rect", "roundedRect"):
            pts = corners(p["center"], p["size"], p.get("rotation", 0))
            shapes.append(("polygon", pts, colour))
        elif p["type"] == "polygon":
            shapes.append(("polygon", p["points"], colour))
        elif p["type"] == "circle":
            shapes.append(("circle", (p["center"], p["radius"]), colour))
    turned = []
    for kind, geo, colour in shapes:
        if kind == "polygon":
            turned.append((kind, [rotate(q, TURN_DEGREES) for q in geo], colour))
        else:
            turned.append((kind, (rotate(geo[0], TURN_DEGREES), geo[1]), colour))
    xs, ys = [], []
    for kind, geo, _ in turned:
        if kind == "polygon":
            xs += [q[0] for q in geo]
            ys += [q[1] for q in geo]
        else:
            (cx, cy), r = geo
            xs += [cx - r, cx + r]
            ys += [cy - r, cy + r]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-6)
    k = ICON_FILL / span
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    out = [{"type": "rect", "color": "#00000000", "center": [0, 0], "size": [100, 100]}]
    for kind, geo, colour in turned:
        if kind == "polygon":
            out.append({"type": "polygon", "color": colour,
                        "points": [[round((q[0] - mx) * k, 2), round((q[1] - my) * k, 2)] for q in geo]})
        else:
            (cx, cy), r = geo
            out.append({"type": "circle", "color": colour, "center": [round((cx - mx) * k, 2), round((cy - my) * k, 2)],
                        "radius": round(r * k, 2)})
    return {"name": name, "primitives": out}


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def write(root, rel, text):
    with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
        f.write(text)


def card_block(lines, name):
    """The lines of the card named `name` in a roster panel: from its opening line to its closing one."""
    start = next(i for i, l in enumerate(lines) if l.strip().startswith('{ "name": "%s", "components": [' % name))
    indent = len(lines[start]) - len(lines[start].lstrip())
    end = next(i for i in range(start + 1, len(lines))
               if lines[i].startswith(" " * indent + "}") and len(lines[i]) - len(lines[i].lstrip()) == indent)
    return start, end


SPRITE = re.compile(r'"sprite": "Shapes/(UI/IconWeapon|UI/IconAlly|Icons/[A-Za-z0-9]+|Characters/[A-Za-z0-9]+)"(, "part": "head")?')


def set_icon(text, sprite, part):
    new = f'"sprite": "{sprite}"' + (f', "part": "{part}"' if part else "")
    return SPRITE.sub(new, text, count=1)


CARD_BACK = "#2A3150"
CARD_IMAGE = re.compile(r'("type": "Image", "color": )"#[0-9A-Fa-f]{6}"(, "cornerRadius": 28, "raycastTarget": false\})')


def frame_card(block, rarity):
    """A card's edge in its rarity's colour: the card itself takes the colour and a slightly smaller
    panel of the card's own colour, its first child, covers all but the rim."""
    block = CARD_IMAGE.sub(lambda m: f'{m.group(1)}"{RARITY_COLOUR[rarity]}"{m.group(2)}', block, count=1)
    if '"name": "rarityFrame"' in block:
        return block
    lines = block.split("\n")
    at = next(i for i, l in enumerate(lines) if l.strip() == '"children": [')
    pad = " " * (len(lines[at]) - len(lines[at].lstrip()) + 2)
    lines[at + 1:at + 1] = [
        pad + '{ "name": "rarityFrame", "components": [',
        pad + '    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0.0, 0.0], '
              '"sizeDelta": [-12, -12]},',
        pad + f'    {{"type": "Image", "color": "{CARD_BACK}", "cornerRadius": 23, "raycastTarget": false}}',
        pad + '  ]',
        pad + '},',
    ]
    return "\n".join(lines)


BADGE_KEY = {"Weapons": "card.equipped", "Characters": "card.inTeam"}
BADGE_TEXT = {"Weapons": "Equipped", "Characters": "In team"}


def badge_card(block, folder):
    """The selected look of a card (its yellow rim) also says it in words: the weapon is equipped,
    the ally is in the team."""
    if '"name": "tSelected"' in block:
        return block
    lines = block.split("\n")
    start = next(i for i, l in enumerate(lines) if l.strip().startswith('{ "name": "ESelect"'))
    at = next(i for i in range(start, len(lines)) if lines[i].strip() == '"children": [')
    inner_end = next(i for i in range(at + 1, len(lines)) if lines[i].strip() == "}")
    pad = " " * (len(lines[at]) - len(lines[at].lstrip()) + 2)
    lines[inner_end] = lines[inner_end] + ","
    lines[inner_end + 1:inner_end + 1] = [
        pad + '{ "name": "tSelected", "components": [',
        pad + '    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5], '
              '"anchoredPosition": [0, 0], "sizeDelta": [220, 44]},',
        pad + '    {"type": "Image", "color": "#FFE066", "cornerRadius": 22, "raycastTarget": false}',
        pad + '  ],',
        pad + '  "children": [',
        pad + '    { "name": "text", "components": [',
        pad + '        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},',
        pad + f'        {{"type": "Text", "text": "{BADGE_TEXT[folder]}", "fontSize": 28, "color": "#2A3150", '
              '"alignment": "MiddleCenter", "bold": true, "wrap": false},',
        pad + f'        {{"type": "LocalizedText", "key": "{BADGE_KEY[folder]}"}}',
        pad + '      ]',
        pad + '    }',
        pad + '  ]',
        pad + '}',
    ]
    return "\n".join(lines)


def rarity_of_weapon(root, name):
    data = json.loads(read(root, f"Weapons/{name}.json"))
    for c in data["components"]:
        if c["type"].startswith("Weapon"):
            return c.get("rarity", "Normal"), next(
                (s["primitives"] for s in data["components"] if s["type"] == "ShapeRenderer"), [])
    return "Normal", []


def rarity_of_character(root, name):
    data = json.loads(read(root, f"Characters/{name}.json"))
    for c in data.get("components", []):
        if c["type"] == "Character":
            return c.get("rarity", "Normal")
    return "Normal"


def build(root):
    os.makedirs(os.path.join(root, "Shapes/Icons"), exist_ok=True)
    sprites = {}
    for path in sorted(glob.glob(os.path.join(root, "Weapons/*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        rarity, primitives = rarity_of_weapon(root, name)
        if not primitives:
            continue
        write(root, f"Shapes/Icons/{name}.json", json.dumps(weapon_icon(name, primitives), indent=1) + "\n")
        sprites[("Weapons", name)] = (f"Shapes/Icons/{name}", None, rarity)
    for path in sorted(glob.glob(os.path.join(root, "Characters/*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if os.path.exists(os.path.join(root, f"Shapes/Characters/{name}.json")):
            sprites[("Characters", name)] = (f"Shapes/Characters/{name}", "head", rarity_of_character(root, name))

    for panel, folder in (("Weapons", "Weapons"), ("Allies", "Characters")):
        rel = f"UI/Panels/{panel}.json"
        lines = read(root, rel).split("\n")
        for (kind, name), (sprite, part, _) in sprites.items():
            if kind != folder:
                continue
            try:
                s, e = card_block(lines, name)
            except StopIteration:
                continue
            block = "\n".join(lines[s:e + 1])
            if f'"{folder}/{name}"' not in block:
                continue
            block = frame_card(set_icon(block, sprite, part), sprites[(kind, name)][2])
            lines[s:e + 1] = badge_card(block, folder).split("\n")
        write(root, rel, "\n".join(lines))

    for path in sorted(glob.glob(os.path.join(root, "Rewards/*.json"))):
        rel = os.path.relpath(path, root)
        text = read(root, rel)
        m = re.search(r'"(Weapon|character)": "(Weapons|Characters)/([A-Za-z0-9]+)"', text)
        if not m or (m.group(2), m.group(3)) not in sprites:
            continue
        sprite, part, rarity = sprites[(m.group(2), m.group(3))]
        text = set_icon(text, sprite, part)
        text = re.sub(r'("type": "Image", "color": )"#[0-9A-Fa-f]{6,8}"(, "cornerRadius": 98)',
                      lambda mm: f'{mm.group(1)}"{RARITY_COLOUR[rarity]}{CIRCLE_ALPHA}"{mm.group(2)}', text, count=1)
        write(root, rel, text)


if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: icons.py CONTENT_DIR")
    build(sys.argv[1])
