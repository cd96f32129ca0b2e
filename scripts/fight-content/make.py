#!/usr/bin/env python3
"""Writes the fight's content: shapes, ground chunks, characters, zombies, the zombie animator, both
map sets and the challenge maps.

    scripts/fight-content/make.py content

The tables at the top of each module are the design: edit them and run this again."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import anim  # noqa: E402
import ground  # noqa: E402
import maps  # noqa: E402
import shapes  # noqa: E402
import templates  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: make.py CONTENT_DIR")
    root = sys.argv[1]
    shapes.build(root)
    ground.build(root)
    templates.build(root, "PopUps/DamageTaken", {})
    anim.build(root)
    maps.build(root)
