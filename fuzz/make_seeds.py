#!/usr/bin/env python3
"""Writes the seed corpus: for every harness, one input per operation it
chooses among, on a small frame, with ordinary arguments. The fuzzer grows
the rest from these."""
import os
import random

here = os.path.dirname(os.path.abspath(__file__))
# Operations per harness (the first byte of an input picks one).
families = {"adjust": 14, "effects": 10, "filters": 10, "rank": 3, "primitives": 13,
            "drawing": 7, "transforms": 3}

def u32(v):
    return bytes([(v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255])

rng = random.Random(20261229)
for family, ops in families.items():
    folder = os.path.join(here, "corpus", family)
    os.makedirs(folder, exist_ok=True)
    for op in range(ops):
        for size, (w, h) in enumerate([(9, 3), (40, 5)]):
            # op, width, height (as the harnesses' range() reads them), then
            # argument bytes and pixels drawn at random.
            data = bytes([op]) + u32(w - 2) + u32(h - 2)
            data += bytes(rng.randrange(256) for _ in range(24))
            data += bytes(rng.randrange(256) for _ in range(4 * w * h))
            with open(os.path.join(folder, "seed-%02d-%d" % (op, size)), "wb") as f:
                f.write(data)
