"""Fighter and zombie shapes: one file per figure, one part per animated body piece, each part drawn
in its own joint's frame (sprite units, y up, 100 units per world unit)."""
import json, os

def P(t, color, part, **kw):
    d = {"type": t}
    d.update(kw)
    d["color"] = color
    d["part"] = part
    return d

def hair(style, c, accent):
    h = []
    if style == "short":
        h.append(P("polygon", c, "head", points=[[-24, 26], [-20, 42], [-6, 50], [12, 49], [26, 38], [27, 28], [14, 38], [-8, 37], [-18, 24]]))
    elif style == "spiky":
        h.append(P("polygon", c, "head", points=[[-25, 24], [-26, 40], [-16, 38], [-14, 52], [-4, 44], [2, 56], [10, 45], [20, 52], [22, 40], [28, 34], [14, 38], [-18, 24]]))
    elif style == "long":
        h.append(P("polygon", c, "head", points=[[-26, 30], [-20, 44], [-4, 50], [14, 48], [26, 38], [22, 30], [10, 38], [-10, 36], [-14, 20], [-22, -4], [-30, 4]]))
    elif style == "cap":
        h.append(P("polygon", c, "head", points=[[-24, 30], [-20, 44], [-4, 50], [14, 48], [24, 36], [22, 32]]))
        h.append(P("roundedRect", accent, "head", center=[26, 33], size=[22, 6], radius=3))
    elif style == "hood":
        h.append(P("polygon", c, "head", points=[[-30, 0], [-32, 30], [-22, 50], [0, 56], [22, 50], [32, 34], [30, 22], [20, 36], [0, 40], [-16, 28], [-18, 0]]))
    elif style == "helmet":
        h.append(P("polygon", c, "head", points=[[-28, 20], [-26, 40], [-10, 52], [10, 52], [26, 40], [30, 24]]))
        h.append(P("rect", accent, "head", center=[0, 22], size=[60, 5]))
    elif style == "topknot":
        h.append(P("polygon", c, "head", points=[[-24, 26], [-20, 42], [-6, 48], [12, 47], [26, 36], [26, 28], [12, 36], [-10, 34], [-18, 22]]))
        h.append(P("circle", c, "head", center=[-6, 52], radius=9))
        h.append(P("rect", accent, "head", center=[4, 40], size=[46, 4], rotation=-8))
    return h

def fighter(name, skin, hairc, style, shirt, shirt2, pants, shoes, accent, extra=None):
    dark = shirt2
    prims = [P("ellipse", "#00000040", "shadow", center=[0, 2], radii=[36, 7])]
    for side in ("shoeL", "shoeR"):
        prims += [P("rect", pants, side, center=[0, -20], size=[17, 40]),
                  P("roundedRect", shoes, side, center=[6, -42], size=[27, 12], radius=5)]
    prims += [P("roundedRect", pants, "body", center=[0, 0], size=[44, 14], radius=4),
              P("roundedRect", shirt, "body", center=[0, 33], size=[50, 58], radius=12),
              P("rect", dark, "body", center=[0, 7], size=[50, 7]),
              P("rect", accent, "body", center=[10, 7], size=[8, 7])]
    if extra:
        prims += extra("body")
    prims += [P("rect", skin, "head", center=[0, -4], size=[14, 12]),
              P("circle", skin, "head", center=[2, 22], radius=25),
              P("circle", skin, "head", center=[-6, 21], radius=6)]
    prims += hair(style, hairc, accent)
    prims += [P("circle", "#1A1A1A", "head", center=[15, 24], radius=3.5),
              P("line", hairc, "head", **{"from": [10, 31], "to": [20, 32]}, width=3),
              P("line", "#9C5A48", "head", **{"from": [12, 9], "to": [21, 10]}, width=2.5)]
    for side, sleeve in (("handL", dark), ("handR", shirt)):
        prims += [P("line", sleeve, side, **{"from": [0, 0], "to": [0, -28]}, width=15),
                  P("line", skin, side, **{"from": [0, -28], "to": [0, -38]}, width=11),
                  P("circle", skin, side, center=[0, -42], radius=9)]
    prims += [P("ellipse", skin, "handThumbR", center=[5, -44], radii=[5, 3], rotation=60)]
    return {"name": name, "primitives": prims}

def zombie(name, skin, skin2, shirt, shirt2, pants, shoes, wound="#7E1F23", eye="#F4F2C8", extra=None, horns=None):
    prims = [P("ellipse", "#00000040", "shadow", center=[0, 2], radii=[36, 7])]
    for side in ("shoeL", "shoeR"):
        prims += [P("rect", pants, side, center=[0, -20], size=[17, 40]),
                  P("polygon", pants, side, points=[[-9, -38], [9, -38], [6, -30], [0, -36], [-5, -29]]),
                  P("roundedRect", shoes, side, center=[6, -42], size=[27, 12], radius=5)]
    prims += [P("roundedRect", pants, "body", center=[0, 0], size=[44, 14], radius=4),
              P("roundedRect", shirt, "body", center=[0, 35], size=[50, 58], radius=10),
              P("polygon", shirt, "body", points=[[-25, 8], [-18, 0], [-10, 8], [-2, -1], [6, 8], [14, 0], [25, 8], [25, 14], [-25, 14]]),
              P("polygon", shirt2, "body", points=[[-18, 30], [-4, 40], [-10, 52], [-22, 46]]),
              P("polygon", wound, "body", points=[[6, 44], [16, 48], [12, 36], [4, 34]])]
    if extra:
        prims += extra
    prims += [P("rect", skin2, "head", center=[0, -4], size=[14, 12]),
              P("circle", skin, "head", center=[4, 20], radius=25),
              P("polygon", skin2, "head", points=[[-20, 36], [-8, 48], [12, 48], [26, 34], [10, 40], [-6, 40]]),
              P("circle", eye, "head", center=[16, 24], radius=6.5),
              P("circle", "#B3242A", "head", center=[18, 24], radius=2.8),
              P("circle", eye, "head", center=[3, 25], radius=4.5),
              P("line", "#2E1616", "head", **{"from": [10, 6], "to": [26, 9]}, width=4),
              P("polygon", wound, "head", points=[[-14, 14], [-6, 18], [-10, 8]])]
    if horns:
        prims += [P("polygon", horns, "head", points=[[-10, 42], [-4, 46], [-14, 64]]),
                  P("polygon", horns, "head", points=[[12, 44], [18, 42], [20, 64]])]
    for side, sleeve in (("handL", shirt2), ("handR", shirt)):
        prims += [P("line", sleeve, side, **{"from": [0, 0], "to": [0, -24]}, width=15),
                  P("line", skin, side, **{"from": [0, -24], "to": [0, -40]}, width=11),
                  P("circle", skin, side, center=[0, -43], radius=9),
                  P("line", skin2, side, **{"from": [4, -46], "to": [8, -54]}, width=3)]
    return {"name": name, "primitives": prims}

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("{\n  \"name\": %s,\n  \"primitives\": [\n" % json.dumps(data["name"]))
        f.write(",\n".join("    " + json.dumps(p) for p in data["primitives"]))
        f.write("\n  ]\n}\n")

FIGHTERS = {
    # name: skin, hair, style, shirt, shirt2, pants, shoes, accent
    "Hero": ("#F2C49B", "#5A3A1E", "short", "#2F6FD0", "#1E4C99", "#2E3A59", "#3B2F2F", "#F2B632"),
    "Rookie": ("#E8B58F", "#2B2118", "cap", "#6B8E3A", "#4F6B29", "#4A4A3A", "#2F2A22", "#6B8E3A"),
    "Brawler": ("#C98E66", "#1C1C1C", "spiky", "#C0392B", "#8E2A20", "#2C2C34", "#222222", "#F0F0F0"),
    "Scout": ("#F0C8A4", "#A5682A", "long", "#D9822B", "#A85F1A", "#3C4D5C", "#2B2B2B", "#2B2B2B"),
    "Medic": ("#F1C9A5", "#6B3B1E", "long", "#E8E8EE", "#C8CCD8", "#3C5C8C", "#2B2B2B", "#D33A3A"),
    "Trapper": ("#D2A27A", "#4A3420", "cap", "#7A5A32", "#5C4424", "#4A4A3A", "#2F2A22", "#A5682A"),
    "Mechanic": ("#C98E66", "#2B2118", "helmet", "#3F5E8C", "#2C4468", "#2E3A59", "#222222", "#E0A030"),
    "Sniper": ("#E8B58F", "#1C1C1C", "hood", "#4F5B3A", "#3A4429", "#3D3A30", "#2A2620", "#8FA35A"),
    "Hunter": ("#E0B08A", "#3A2414", "long", "#5C6E3A", "#44522A", "#4A3F33", "#2A2620", "#A5682A"),
    "Firefighter": ("#F0C8A4", "#8A3A1E", "helmet", "#C0392B", "#8E2A20", "#2C2C34", "#222222", "#F2B632"),
    "Demolisher": ("#A86E4C", "#1C1C1C", "helmet", "#C9782B", "#A55F1A", "#3A3A30", "#1E1C18", "#2B2B2B"),
    "Veteran": ("#B07A58", "#9A9A9A", "short", "#5A4E3A", "#43392A", "#3A3A30", "#1E1C18", "#C9B37E"),
    "Ranger": ("#8C5A3C", "#1A1A1A", "hood", "#3F6E5A", "#2C5040", "#3D3A30", "#2A2620", "#C9B37E"),
    "Samurai": ("#EBC59D", "#111111", "topknot", "#8E2D3C", "#5E1D28", "#1E1E28", "#111111", "#E8D9B0"),
    "Reaper": ("#B8B8C8", "#2A1F3D", "hood", "#3A2E52", "#241C36", "#1A1626", "#0E0B14", "#9B6BE0"),
}

ZOMBIES = {
    # name: skin, skin2, shirt, shirt2, pants, shoes
    "Walker": ("#8DB36B", "#6F9150", "#7D8A6A", "#5E684E", "#5B4A3A", "#2A2A24"),
    "Runner": ("#A7B8A0", "#7F957A", "#B84A3A", "#8A3429", "#3F4A5A", "#26262A"),
    "Crawler": ("#9FAF5C", "#7C8B40", "#6C5C46", "#4F4232", "#4A3F33", "#222018"),
    "Brute": ("#7A9A5E", "#5C7844", "#4E5D6E", "#3A4654", "#3D3328", "#1E1C18"),
    "Spitter": ("#C2C466", "#9C9E44", "#8C7AA8", "#6A5A86", "#4A4A5A", "#222228"),
    "Butcher": ("#B5A08A", "#8E7A66", "#E8E3D8", "#C9C2B2", "#4A3A30", "#1E1A16"),
    "Horde": ("#8FA37A", "#6B7E58", "#5A6A8A", "#414E68", "#3A3A3A", "#1C1C1C"),
    "DevilJ": ("#C2413A", "#8E2A25", "#2A2A2A", "#161616", "#1E1E1E", "#0E0E0E"),
}

def build(root):
    for name, pal in FIGHTERS.items():
        write(f"{root}/Shapes/Characters/{name}.json", fighter(name, *pal))
    for name, pal in ZOMBIES.items():
        extra = None
        horns = None
        if name == "Butcher":
            extra = [P("roundedRect", "#D8D2C4", "body", center=[2, 26], size=[40, 46], radius=6),
                     P("polygon", "#9E2B2B", "body", points=[[-6, 30], [10, 34], [4, 18]])]
        if name == "Spitter":
            extra = [P("ellipse", "#B6B85A", "body", center=[8, 22], radii=[22, 18])]
        if name == "DevilJ":
            horns = "#2A1A14"
        write(f"{root}/Shapes/Zombies/{name}.json", zombie(name, *pal, extra=extra, horns=horns))

