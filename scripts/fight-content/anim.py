import json, os

def dump(root, rel, data):
    path = os.path.join(root, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")

def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}

def build(root):
    R = "Rig/"
    dump(root, "Clips/ZombieIdle", {"length": 1.6, "tracks": [
        track(R + "body", "rotation.z", [[0, -6], [0.8, -9], [1.6, -6]]),
        track(R + "handR", "rotation.z", [[0, 70], [0.8, 76], [1.6, 70]]),
        track(R + "handL", "rotation.z", [[0, 64], [0.8, 58], [1.6, 64]]),
        track(R + "shoeL", "rotation.z", [[0, 0]]), track(R + "shoeR", "rotation.z", [[0, 0]]),
        track("Rig", "rotation.z", [[0, 0]]), track("Rig", "position.y", [[0, 0]])]})
    dump(root, "Clips/ZombieWalk", {"length": 1.0, "tracks": [
        track(R + "body", "rotation.z", [[0, -10], [0.5, -6], [1.0, -10]]),
        track(R + "handR", "rotation.z", [[0, 84], [0.5, 74], [1.0, 84]]),
        track(R + "handL", "rotation.z", [[0, 72], [0.5, 82], [1.0, 72]]),
        track(R + "shoeL", "rotation.z", [[0, -18], [0.5, 18], [1.0, -18]]),
        track(R + "shoeR", "rotation.z", [[0, 18], [0.5, -18], [1.0, 18]]),
        track("Rig", "rotation.z", [[0, 0]]),
        track("Rig", "position.y", [[0, 0], [0.25, 0.04], [0.5, 0], [0.75, 0.04], [1.0, 0]])]})
    dump(root, "Clips/ZombieAttack", {"length": 0.7, "tracks": [
        track(R + "body", "rotation.z", [[0, -8], [0.3, 4], [0.42, -16], [0.7, -8]]),
        track(R + "handR", "rotation.z", [[0, 80], [0.3, 150], [0.42, 50], [0.7, 80]]),
        track(R + "handL", "rotation.z", [[0, 70], [0.3, 140], [0.45, 44], [0.7, 70]]),
        track("Rig", "rotation.z", [[0, 0]]), track("Rig", "position.y", [[0, 0]])],
        "events": [{"time": 0.42, "method": "InflictDamage"}]})
    dump(root, "Clips/ZombieHit", {"length": 0.25, "tracks": [
        track(R + "body", "rotation.z", [[0, -6], [0.08, 10], [0.25, -6]]),
        track(R + "handR", "rotation.z", [[0, 76], [0.08, 100], [0.25, 76]]),
        track(R + "handL", "rotation.z", [[0, 66], [0.08, 92], [0.25, 66]])]})
    dump(root, "Clips/ZombieDie", {"length": 0.8, "tracks": [
        track("Rig", "rotation.z", [[0, 0], [0.15, -8], [0.55, 88], [0.65, 82], [0.8, 86]]),
        track("Rig", "position.y", [[0, 0], [0.55, -0.05], [0.8, -0.05]]),
        track(R + "handR", "rotation.z", [[0, 80], [0.5, 150]]),
        track(R + "handL", "rotation.z", [[0, 70], [0.5, 130]]),
        track(R + "shoeL", "rotation.z", [[0, 0], [0.5, 14]]),
        track(R + "shoeR", "rotation.z", [[0, 0], [0.5, -10]]),
        track("Hitbox", "active", [[0, 0]]),
        track("Bar", "active", [[0, 1], [0.5, 0]])]})
    dump(root, "Animators/Zombie", {
        "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                       {"name": "Hit", "type": "trigger"}, {"name": "Die", "type": "trigger"},
                       {"name": "StartCycle", "type": "float"}],
        "states": [{"name": "Idle", "clip": "Clips/ZombieIdle", "loop": True, "cycleOffsetParameter": "StartCycle"},
                   {"name": "Walk", "clip": "Clips/ZombieWalk", "loop": True, "cycleOffsetParameter": "StartCycle"},
                   {"name": "Attack", "clip": "Clips/ZombieAttack"},
                   {"name": "Hit", "clip": "Clips/ZombieHit"},
                   {"name": "Die", "clip": "Clips/ZombieDie"}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "Any", "to": "Die", "conditions": [{"parameter": "Die", "mode": "If"}]},
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Hit", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
            {"from": "Walk", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
            {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1},
            {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}]}]})

