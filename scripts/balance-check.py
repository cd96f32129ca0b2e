#!/usr/bin/env python3
"""Reads autoplay reports and prints, per seed, the balance figures and whether each target is met.

    scripts/balance-check.py [--hours H] REPORT.json...

Exit code 0 when every target holds on every report, 1 otherwise. How each target is measured is
printed with it; docs/balance.md explains them."""
import argparse
import json
import os
import re
import statistics
import sys

HALF_HOUR = 1800
HOUR = 3600

# Systems a sensible player keeps using once they are open, with the unlock that opens each.
SYSTEMS = {
    "upgrade": None,
    "cardLevel": None,
    "summonWeapon": "tab:TabInvocation",
    "summonAlly": "tab:TabInvocation",
    "shop": "tab:TabShop",
    "boost": None,
    "merge": "tab:TabMerge",
    "challenge:Butcher": "challenge:Butcher",
    "challenge:Horde": "challenge:Horde",
    "challenge:DevilJ": "challenge:DevilJ",
    "daily": None,
}
# Currencies that must not pile up, with the unlock from which each is earned.
CURRENCIES = {"gems": None, "disks": "challenge:Butcher", "energy": "tab:TabMerge"}


# A kill's coins grow by this per level (the zombies' multiplicator).
KILL_GROWTH = 1.1


def offline_values():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    with open(os.path.join(root, "UI", "PopupOfflineGain.json")) as f:
        text = f.read()
    base = json.loads(re.search(r'"baseCoin": (\{[^}]*\})', text).group(1))
    growth = float(re.search(r'"multiplicator": ([0-9.]+)', text).group(1))
    return {"base": base["value"] * 10 ** base["exponent"], "growth": growth}


def unlock_time(report, what):
    if what is None:
        return 0.0
    for u in report["unlocks"]:
        if u["what"] == what:
            return u["gameTime"]
    return None


def check(report, hours):
    end = min(hours * HOUR, report["end"]["gameTime"])
    results = []

    def target(name, ok, figure):
        results.append((name, ok, figure))

    times = [t for t in report["levelTimes"] if t["start"] < end]
    # The level the run ended on counts for the time it had held the bot by then.
    levels = report["levels"]
    if levels and levels[-1]["gameTime"] < end:
        times.append({"level": levels[-1]["level"], "start": levels[-1]["gameTime"],
                      "seconds": end - levels[-1]["gameTime"], "losses": 0})
    first3 = [t["seconds"] for t in times if t["start"] < 3 * HOUR]
    rest = [t["seconds"] for t in times]
    worst3 = max(first3, default=0)
    worst = max(rest, default=0)
    target("no level over 180 s in hours 0-3", worst3 <= 180, f"longest {worst3:.0f} s")
    target(f"no level over 240 s in hours 0-{hours:g}", worst <= 240, f"longest {worst:.0f} s")
    deaths = [d for d in report["deathTimes"] if d < end]
    per10 = len(deaths) / max(end / 600, 1e-9)
    target("at most one loss per 10 minutes", per10 <= 1, f"{len(deaths)} losses, {per10:.2f} per 10 min")

    # Ramp: the median level time of each half hour against the one before it.
    medians = []
    for k in range(int(end // HALF_HOUR)):
        w = [t["seconds"] for t in times if k * HALF_HOUR <= t["start"] < (k + 1) * HALF_HOUR]
        medians.append(statistics.median(w) if w else 0)
    jumps = [m / p - 1 for p, m in zip(medians, medians[1:]) if p > 0]
    worst_jump = max((abs(j) for j in jumps), default=0)
    target("half-hour medians within 40 % of the one before", worst_jump <= 0.4,
           "medians " + " ".join(f"{m:.0f}" for m in medians) + f" s; largest step {worst_jump * 100:.0f} %")
    # A treadmill is a stretch where the level time stops rising: three half-hours in a row whose
    # medians do not grow (each at most 2 % over the one before) after the first hour. A slow creep
    # of a few percent a half hour is no ramp either: the last half hour must take at least half as
    # long again as the second.
    flat, run = 0, 0
    for k in range(2, len(medians)):
        run = run + 1 if medians[k] <= medians[k - 1] * 1.02 else 0
        flat = max(flat, run)
    rise = medians[-1] / medians[1] if len(medians) > 2 and medians[1] > 0 else 0
    target("no treadmill (3 half-hours in a row without a rise after the first hour; the last at least 1.5x the second)",
           flat < 3 and rise >= 1.5,
           f"longest stretch without a rise: {flat} half-hours; last {rise:.2f}x the second")

    # Something new: any unlock (tab, challenge, tier, weapon or ally card opened or first owned,
    # merge piece first seen).
    stamps = sorted([0.0] + [u["gameTime"] for u in report["unlocks"] if u["gameTime"] < end] + [end])
    gap3 = max((b - a for a, b in zip(stamps, stamps[1:]) if a < 3 * HOUR), default=0)
    gap = max((b - a for a, b in zip(stamps, stamps[1:])), default=0)
    target("something new every 15 min in hours 0-3", gap3 <= 900, f"longest gap {gap3 / 60:.1f} min")
    target(f"something new every 30 min in hours 0-{hours:g}", gap <= 1800, f"longest gap {gap / 60:.1f} min")

    # The level mission chain: the longest time one mission held it, in the first three hours.
    wins = report["windows"]
    samples = [(0.0, 0)] + [(lv["gameTime"], lv["missionIndex"]) for lv in report["levels"]]
    longest, since, index = 0.0, 0.0, samples[0][1]
    for t, i in samples:
        if t >= 3 * HOUR:
            break
        if i != index:
            longest = max(longest, t - since)
            since, index = t, i
    longest = max(longest, min(3 * HOUR, end) - since)
    target("no level mission holds the chain over 10 min in hours 0-3", longest <= 600,
           f"longest {longest / 60:.1f} min (mission index {index} at 3 h)")

    # Systems: used in every half hour after their unlock (half hours from the windows' uses).
    unused = []
    for system, opener in SYSTEMS.items():
        opened = unlock_time(report, opener)
        if opened is None:
            continue
        for k in range(int(end // HALF_HOUR)):
            t0 = k * HALF_HOUR
            if t0 < opened:
                continue
            n = sum(w["uses"].get(system, 0) for w in wins if t0 <= w["from"] < t0 + HALF_HOUR)
            if n == 0:
                unused.append(f"{system}@{t0 / 60:.0f}min")
    target("every open system used in every half hour", not unused,
           f"{len(unused)} unused half-hours" + (": " + ", ".join(unused[:12]) if unused else ""))
    merge = unlock_time(report, "tab:TabMerge")
    if merge is not None:
        after = [w for w in wins if w["from"] >= merge and w["from"] + 600 <= end]
        share = statistics.mean(w["energyBelowFullShare"] for w in after) if after else 0
        target("energy below full at least half the time after the board opens", share >= 0.5,
               f"{share * 100:.0f} % of the time")

    # Currencies: over every hour (windows of six ten-minute windows) after their unlock.
    for name, opener in CURRENCIES.items():
        opened = unlock_time(report, opener)
        if opened is None:
            continue
        worst_share, worst_at = None, 0
        for k in range(len(wins) - 5):
            hour = wins[k:k + 6]
            if hour[0]["from"] < opened or hour[-1]["from"] + 600 > end:
                continue
            earned = sum(w["currencies"][name]["earned"] for w in hour)
            spent = sum(w["currencies"][name]["spent"] for w in hour)
            if earned <= 0:
                continue
            share = spent / earned
            if worst_share is None or share < worst_share:
                worst_share, worst_at = share, hour[0]["from"]
        if worst_share is not None:
            target(f"{name}: at least 60 % of each hour's earnings spent", worst_share >= 0.6,
                   f"worst hour {worst_share * 100:.0f} % (from {worst_at / 60:.0f} min)")

    # Equipment changes.
    rows = [lv for lv in report["levels"] if lv["gameTime"] < end]
    weapons = [r["weapon"] for r in rows]
    teams = [tuple(r["team"]) for r in rows]
    wchanges = sum(1 for a, b in zip(weapons, weapons[1:]) if a != b)
    tchanges = sum(1 for a, b in zip(teams, teams[1:]) if a != b)
    target("equipped weapon changes at least 3 times", wchanges >= 3, f"{wchanges} changes, last {weapons[-1] if weapons else '-'}")
    target("team changes at least 3 times", tchanges >= 3, f"{tchanges} changes, last {list(teams[-1]) if teams else '-'}")
    # Offline: 8 hours away at a level against 8 hours of play there. The play rate is the coins
    # earned from ten levels below to ten above it (prizes, missions and challenges included), over
    # the game time that took, brought to the level itself by the kills' growth per level; the
    # offline pay follows the welcome-back pop-up's values in the content.
    offline = offline_values()
    for level in (50, 300):
        by_level = {lv["level"]: lv for lv in report["levels"]}
        a, b = by_level.get(level - 10), by_level.get(level + 10)
        if not a or not b or "flows" not in a:
            continue
        earned = 10 ** b["flows"]["coins"]["earned"] - 10 ** a["flows"]["coins"]["earned"]
        # With a rate growing by KILL_GROWTH a level and levels of about equal length, the twenty
        # levels earn the level's own rate times the mean of KILL_GROWTH^k for k = -10 .. 9.
        mean_growth = sum(KILL_GROWTH ** k for k in range(-10, 10)) / 20
        rate = earned / max(b["gameTime"] - a["gameTime"], 1) / mean_growth
        active = rate * 8 * HOUR
        away = offline["base"] * offline["growth"] ** (level - 1) * 8 * 60
        share = away / active
        target(f"offline 8 h at level {level} pays 20-100 % of 8 h of play", 0.2 <= share <= 1.0,
               f"{share * 100:.0f} % (away {away:.3g}, play {active:.3g} coins)")
    level_at = {h: max([lv["level"] for lv in rows if lv["gameTime"] <= h * HOUR], default=1) for h in range(1, int(hours) + 1)}
    return end, results, level_at


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--hours", type=float, default=6)
    parser.add_argument("reports", nargs="+")
    args = parser.parse_args()
    all_ok = True
    for path in args.reports:
        with open(path) as f:
            report = json.load(f)
        end, results, level_at = check(report, args.hours)
        print(f"== {path}: {end / 3600:.2f} h of game time, level "
              + ", ".join(f"{lv} at {h} h" for h, lv in level_at.items()))
        if end < args.hours * HOUR - 60:
            print(f"   (the run ended before {args.hours:g} h of game time)")
        for name, ok, figure in results:
            all_ok &= ok
            print(f"   [{'ok' if ok else 'MISS'}] {name}: {figure}")
    return 0 if all_ok else 1


if __name__ == "__main__":
    sys.exit(main())
