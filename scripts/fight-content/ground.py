import json, os, random
from shapes import P, write

def poly(color, pts):
    return {"type": "polygon", "points": pts, "color": color}
def rect(color, c, s):
    return {"type": "rect", "center": c, "size": s, "color": color}
def circ(color, c, r):
    return {"type": "circle", "center": c, "radius": r, "color": color}
def ell(color, c, r):
    return {"type": "ellipse", "center": c, "radii": r, "color": color}

W = 1200  # chunk length in sprite units; origin at the middle of the walking line

def hills(color, base, amp, n, seed):
    rnd = random.Random(seed)
    pts = [[-W / 2, base]]
    for i in range(n + 1):
        x = -W / 2 + i * W / n
        y = base + amp * (0.5 + 0.5 * rnd.random()) if 0 < i < n else base + amp * 0.6
        pts.append([x, y])
    pts.append([W / 2, base])
    return poly(color, pts)

def tree(x, s, trunk, leaves, leaves2):
    return [rect(trunk, [x, 40 * s], [14 * s, 80 * s]), circ(leaves, [x, 110 * s], 42 * s),
            circ(leaves2, [x - 24 * s, 92 * s], 28 * s), circ(leaves2, [x + 22 * s, 96 * s], 30 * s)]

def pine(x, s, trunk, green, snow):
    out = [rect(trunk, [x, 16 * s], [12 * s, 32 * s])]
    for i, (w, y) in enumerate([(80, 30), (64, 70), (46, 108)]):
        out.append(poly(green, [[x - w * s / 2, y * s], [x + w * s / 2, y * s], [x, (y + 56) * s]]))
        if snow:
            out.append(poly(snow, [[x - 12 * s, (y + 38) * s], [x + 12 * s, (y + 38) * s], [x, (y + 56) * s]]))
    return out

def ground_layers(dirt, band, top, stones, seed):
    rnd = random.Random(seed)
    out = [rect(dirt, [0, -400], [W, 800]), rect(band, [0, -16], [W, 32]), rect(top, [0, -3], [W, 6])]
    for _ in range(6):
        x = rnd.uniform(-W / 2 + 40, W / 2 - 40)
        out.append(ell(stones, [round(x), round(rnd.uniform(-640, -80))], [round(rnd.uniform(14, 38)), round(rnd.uniform(8, 18))]))
    return out

def tufts(color, seed, n=5):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x = round(rnd.uniform(-W / 2 + 20, W / 2 - 20))
        out.append(poly(color, [[x - 8, 0], [x - 2, 20], [x + 2, 0]]))
        out.append(poly(color, [[x, 0], [x + 6, 16], [x + 10, 0]]))
    return out

def meadow():
    sc = [rect("#8FD3F4", [0, 525], [W, 1050]), rect("#B7E4F7", [0, 120], [W, 240]),
          circ("#FFFFFF", [-380, 820], 50), circ("#FFFFFF", [-320, 840], 64), circ("#FFFFFF", [-260, 815], 46),
          circ("#FFFFFF", [260, 700], 40), circ("#FFFFFF", [310, 720], 52),
          hills("#A8D58A", 0, 260, 4, 1), hills("#86C167", 0, 140, 6, 2)]
    for x, s in [(-420, 1.0), (-120, 0.8), (200, 1.15), (470, 0.9)]:
        sc += tree(x, s, "#6B4A2E", "#4E9A3C", "#5FAE48")
    gr = ground_layers("#7A5230", "#5E9E3A", "#79BD4E", "#8E8A80", 3) + tufts("#79BD4E", 4)
    return sc, gr

def desert():
    sc = [rect("#F6D9A8", [0, 525], [W, 1050]), rect("#FBE9C7", [0, 120], [W, 240]), circ("#FFF4D6", [300, 760], 70),
          hills("#EBC07E", 0, 220, 3, 5), hills("#DFA964", 0, 110, 5, 6)]
    for x, s in [(-360, 1.0), (150, 0.8), (430, 1.1)]:
        sc += [rect("#5E8C46", [x, 70 * s], [26 * s, 140 * s]), rect("#5E8C46", [x - 26 * s, 80 * s], [14 * s, 50 * s]),
               rect("#5E8C46", [x + 26 * s, 96 * s], [14 * s, 60 * s]), circ("#5E8C46", [x, 140 * s], 13 * s)]
    gr = ground_layers("#C9914E", "#E0B070", "#EDC88C", "#A77A48", 7)
    return sc, gr

def snow():
    sc = [rect("#BFD9EA", [0, 525], [W, 1050]), rect("#DDEBF4", [0, 120], [W, 240]),
          poly("#9FB3C4", [[-600, 0], [-380, 420], [-200, 140], [-40, 520], [160, 180], [340, 460], [600, 60], [600, 0]]),
          poly("#F4F8FB", [[-430, 330], [-380, 420], [-330, 330]]), poly("#F4F8FB", [[-95, 420], [-40, 520], [15, 420]]),
          poly("#F4F8FB", [[290, 370], [340, 460], [390, 370]]), hills("#E6EEF4", 0, 110, 5, 8)]
    for x, s in [(-450, 1.0), (-180, 0.8), (120, 1.2), (420, 0.9)]:
        sc += pine(x, s, "#5A4030", "#2F5E46", "#F4F8FB")
    gr = ground_layers("#8B8E99", "#E8EEF2", "#FFFFFF", "#A9AEB8", 9)
    return sc, gr

def graveyard():
    sc = [rect("#3A3552", [0, 525], [W, 1050]), rect("#5B4E6E", [0, 120], [W, 240]), circ("#F2EDC9", [-300, 780], 60),
          circ("#3A3552", [-280, 795], 52), hills("#2E2A40", 0, 200, 4, 10)]
    for x in (-440, 160):
        sc += [poly("#241F2E", [[x - 8, 0], [x + 8, 0], [x + 4, 220], [x - 4, 220]]),
               {"type": "line", "from": [x, 150], "to": [x + 60, 210], "width": 8, "color": "#241F2E"},
               {"type": "line", "from": [x, 120], "to": [x - 50, 170], "width": 7, "color": "#241F2E"}]
    for x, h in [(-260, 70), (-40, 56), (300, 80), (480, 60)]:
        sc += [{"type": "roundedRect", "center": [x, h / 2], "size": [44, h], "radius": 12, "color": "#7D7A86"},
               rect("#5E5B66", [x, h * 0.55], [22, 6]), rect("#5E5B66", [x, h * 0.55], [6, 24])]
    gr = ground_layers("#4A3B35", "#4E5C36", "#61713F", "#6A5A50", 11) + tufts("#61713F", 12, 4)
    return sc, gr

BIOMES = {"Meadow": meadow, "Desert": desert, "Snow": snow, "Graveyard": graveyard}

def build(root):
    for name, f in BIOMES.items():
        sc, gr = f()
        d = os.path.join(root, "Shapes/Ground")
        os.makedirs(d, exist_ok=True)
        for suffix, prims in (("Scenery", sc), ("", gr)):
            with open(os.path.join(d, f"{name}{suffix}.json"), "w") as fh:
                fh.write("{\n  \"name\": %s,\n  \"primitives\": [\n" % json.dumps(name + suffix))
                fh.write(",\n".join("    " + json.dumps(p) for p in prims))
                fh.write("\n  ]\n}\n")

