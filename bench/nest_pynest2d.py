#!/usr/bin/python3
"""The reference for bench_nest_sets: the same parts, as convex hulls (the
safe way to use Debian's libnest2d as shipped), nested by Debian's pynest2d
on the same sheet inside the same margin with the same spacing. Prints the
same columns."""
import json
import sys
import time

try:
    from pynest2d import Box, Item, NfpConfig, Point, nest
except ImportError:
    print("pynest2d not installed (apt-get install python3-pynest2d): reference skipped")
    sys.exit(0)

UNITS = 1000  # micrometres, as ours


def run(path):
    with open(path) as f:
        doc = json.load(f)
    width, height = doc["sheet"]
    margin, spacing = doc["margin"], doc["spacing"]
    items, area = [], 0.0
    for part in doc["parts"]:
        for _ in range(part["count"]):
            # pynest2d wants clockwise outlines
            points = [Point(int(round(x * UNITS)), int(round(y * UNITS))) for x, y in reversed(part["hull"])]
            items.append(Item(points))
            area += part["area"]
    box = Box(int((width - 2 * margin + spacing) * UNITS), int((height - 2 * margin + spacing) * UNITS))
    config = NfpConfig()
    config.rotations = [0.0, 1.5707963267948966, 3.141592653589793, 4.71238898038469]
    start = time.monotonic()
    sheets = nest(items, box, int(spacing * UNITS), config)
    seconds = time.monotonic() - start
    placed = sum(1 for item in items if item.binId() >= 0)
    used = sheets * width * height
    print("%-28s %7d %7d %11.1f%% %8.1fs%s" % (doc["name"], len(items), sheets, 100 * area / used if used else 0,
                                              seconds, "" if placed == len(items) else " (%d left over)" % (len(items) - placed)))
    sys.stdout.flush()


if __name__ == "__main__":
    for path in sys.argv[1:]:
        run(path)
