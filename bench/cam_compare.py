#!/usr/bin/python3
"""Drawing to program, side by side with dxf2gcode.

Generates drawings of 100, 500 and 2,000 plates (rounded corners, two round
holes and a slot each) as ASCII DXF, turns each into a G-code program with
`quorlex-host cam` and with dxf2gcode (run headless, one pass, no lead-ins
on either side), checks that both cut the same closed contours (count, and
cut length within 0.5 %), then times both, interleaved, and prints the
median time per drawing with min and max and the ratio.

usage: cam_compare.py <quorlex-host> <work folder> [runs]
"""
import math
import os
import re
import statistics
import subprocess
import sys
import time

COUNTS = (100, 500, 2000)
COLUMNS = 20
PITCH_X, PITCH_Y = 140.0, 100.0


def rounded_rectangle(x, y, w, h, r):
    b = math.tan(math.pi / 8)  # a quarter turn
    return [(x + r, y, 0), (x + w - r, y, b), (x + w, y + r, 0), (x + w, y + h - r, b),
            (x + w - r, y + h, 0), (x + r, y + h, b), (x, y + h - r, 0), (x, y + r, b)]


def slot(x, y, length, width):
    r = width / 2
    return [(x + r, y, 0), (x + length - r, y, 1), (x + length - r, y + width, 0), (x + r, y + width, 1)]


def lwpolyline(vertices):
    out = ["0", "LWPOLYLINE", "8", "0", "100", "AcDbEntity", "100", "AcDbPolyline",
           "90", str(len(vertices)), "70", "1"]
    for vx, vy, bulge in vertices:
        out += ["10", "%.6f" % vx, "20", "%.6f" % vy]
        if bulge:
            out += ["42", "%.15f" % bulge]
    return out


def circle(x, y, r):
    return ["0", "CIRCLE", "8", "0", "10", "%.6f" % x, "20", "%.6f" % y, "30", "0.0", "40", "%.6f" % r]


def write_drawing(path, count):
    rows = (count + COLUMNS - 1) // COLUMNS
    out = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$INSUNITS", "70", "4",
           "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    for k in range(count):
        x = 10 + (k % COLUMNS) * PITCH_X
        y = 10 + (k // COLUMNS) * PITCH_Y
        out += lwpolyline(rounded_rectangle(x, y, 120, 80, 8))
        out += circle(x + 30, y + 40, 10)
        out += circle(x + 90, y + 58, 6)
        out += lwpolyline(slot(x + 70, y + 15, 35, 10))
    out += ["0", "ENDSEC", "0", "EOF"]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    return "%.0fx%.0f" % (COLUMNS * PITCH_X + 20, rows * PITCH_Y + 20)


WORD = re.compile(r"([A-Z])\s*([-+]?[0-9]*\.?[0-9]+)")


def cuts(path):
    """Contours cut (one per pierce) and cut length of a G-code program.

    The tool cuts between M07 and M08 (ours) or below Z 0 (dxf2gcode);
    G90/G91 positions, I and J relative to the start of an arc."""
    x = y = z = 0.0
    absolute = True
    torch = False
    cutting_before = False
    contours = 0
    length = 0.0
    with open(path) as f:
        for raw in f:
            line = re.sub(r"\(.*?\)", "", raw.upper())
            words = WORD.findall(line)
            codes = [(k, float(v)) for k, v in words]
            g = [v for k, v in codes if k == "G"]
            m = [v for k, v in codes if k == "M"]
            if 90 in g:
                absolute = True
            if 91 in g:
                absolute = False
            if 7 in m:
                torch = True
            if 8 in m:
                torch = False
            values = {k: v for k, v in codes if k in "XYZIJ"}
            motion = next((v for v in g if v in (0, 1, 2, 3)), None)
            if motion is None or not any(k in values for k in "XYZ"):
                continue
            nx = values.get("X", x if absolute else 0.0) + (0.0 if absolute else x)
            ny = values.get("Y", y if absolute else 0.0) + (0.0 if absolute else y)
            nz = values.get("Z", z if absolute else 0.0) + (0.0 if absolute else z)
            on = torch or nz < 0
            moved = 0.0
            if motion in (2, 3):
                cx, cy = x + values.get("I", 0.0), y + values.get("J", 0.0)
                r = math.hypot(x - cx, y - cy)
                a0 = math.atan2(y - cy, x - cx)
                a1 = math.atan2(ny - cy, nx - cx)
                sweep = (a1 - a0) if motion == 3 else (a0 - a1)
                sweep %= 2 * math.pi
                if sweep < 1e-9:
                    sweep = 2 * math.pi
                moved = r * sweep
            else:
                moved = math.hypot(nx - x, ny - y)
            cutting = motion != 0 and on and moved > 0
            if cutting:
                if not cutting_before:
                    contours += 1
                length += moved
            if motion == 0 or not on:
                cutting_before = False
            elif cutting:
                cutting_before = True
            x, y, z = nx, ny, nz
    return contours, length


D2G_CONFIG = """[Depth_Coordinates]
    axis3_retract = 15.0
    axis3_safe_margin = 3.0
    axis3_start_mill_depth = 0.0
    axis3_slice_depth = -3.0
    axis3_mill_depth = -3.0
[Tool_Parameters]
    [[1]]
        diameter = 2.0
        speed = 6000.0
        start_radius = 0.0
"""

# dxf2gcode 20191025 as Debian ships it fails under Python 3.11 on two float
# arguments that PyQt5 no longer converts (the route labels' font size and
# the log window's scroll position); the shim fixes those two calls and
# runs it unchanged otherwise.
D2G_SHIM = """import runpy, sys
import dxf2gcode.gui.routetext as routetext
import dxf2gcode.gui.messagebox as messagebox
_QFont = routetext.QFont
routetext.QFont = lambda family, size=-1: _QFont(family, max(1, int(size)))
def write(self, text):
    text = text.strip()
    if text:
        self.append(text)
messagebox.MessageBox.write = write
sys.argv = ['dxf2gcode'] + sys.argv[1:]
runpy.run_path('/usr/bin/dxf2gcode', run_name='__main__')
"""


def dxf2gcode_command(work, drawing, program):
    return ["/usr/bin/python3", os.path.join(work, "dxf2gcode_shim.py"), "-q", "-e", program, drawing]


def prepare_dxf2gcode(work):
    home = os.path.join(work, "home")
    config = os.path.join(home, ".config", "dxf2gcode", "config")
    os.makedirs(config, exist_ok=True)
    # The first run writes the full default configuration; ours then
    # overrides the depth (one pass) and the tool's start radius (no lead).
    with open(os.path.join(work, "dxf2gcode_shim.py"), "w") as f:
        f.write(D2G_SHIM)
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["/usr/bin/python3", os.path.join(work, "dxf2gcode_shim.py"), "-q"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    path = os.path.join(config, "config.cfg")
    text = open(path).read()
    for key, value in (("axis3_slice_depth", "-3.0"), ("start_radius", "0.0")):
        text = re.sub(r"(%s\s*=\s*)[-0-9.]+" % key, r"\g<1>%s" % value, text)
    open(path, "w").write(text)
    return env


def timed(command, env):
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=3600)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")[-2000:]))
    return elapsed


def main():
    host, work = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    os.makedirs(work, exist_ok=True)
    if not os.path.exists("/usr/bin/dxf2gcode"):
        print("dxf2gcode: skipped (install the Debian package dxf2gcode to compare)")
        return
    d2g_env = prepare_dxf2gcode(work)
    our_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    print("%-8s %-9s %-22s %-22s %-26s %s" % ("parts", "contours", "cut length ours/theirs",
                                             "ours s (min-max)", "dxf2gcode s (min-max)", "ratio (min-max)"))
    for count in COUNTS:
        drawing = os.path.join(work, "plates-%d.dxf" % count)
        sheet = write_drawing(drawing, count)
        ours_program = os.path.join(work, "ours-%d.nc" % count)
        theirs_program = os.path.join(work, "theirs-%d.ngc" % count)
        ours = [host, "cam", drawing, ours_program, "--dialect", "1", "--sheet", sheet, "--lead-in", "0",
                "--lead-out", "0", "--decimals", "3", "--no-picture"]
        theirs = dxf2gcode_command(work, drawing, theirs_program)
        # Same work first: the same closed contours, the same cut length.
        timed(ours, our_env)
        timed(theirs, d2g_env)
        our_count, our_length = cuts(ours_program)
        their_count, their_length = cuts(theirs_program)
        if our_count != count * 4 or their_count != our_count or abs(our_length - their_length) > 0.005 * their_length:
            sys.exit("not the same work for %d parts: ours %d contours %.3f mm, dxf2gcode %d contours %.3f mm"
                     % (count, our_count, our_length, their_count, their_length))
        ours_times, theirs_times, ratios = [], [], []
        for _ in range(runs):
            a = timed(ours, our_env)
            b = timed(theirs, d2g_env)
            ours_times.append(a)
            theirs_times.append(b)
            ratios.append(b / a)
        print("%-8d %-9d %-22s %-22s %-26s %s" % (
            count, our_count, "%.1f / %.1f mm" % (our_length, their_length),
            "%.3f (%.3f-%.3f)" % (statistics.median(ours_times), min(ours_times), max(ours_times)),
            "%.3f (%.3f-%.3f)" % (statistics.median(theirs_times), min(theirs_times), max(theirs_times)),
            "%.0f x (%.0f-%.0f)" % (statistics.median(ratios), min(ratios), max(ratios))))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
