#!/usr/bin/python3
"""Drawing to program, side by side with dxf2gcode.

Generates drawings of 100, 500 and 2,000 plates (rounded corners, two round
holes and a slot each) as ASCII DXF of loose LINE, ARC and CIRCLE entities
(dxf2gcode 20191025 puts an LWPOLYLINE's bulges on the wrong segments, so
polylines would not give both sides the same contours), turns each into a G-code program with
`quorlex-host cam` and with dxf2gcode (run headless, one pass, no lead-ins
on either side), checks that both cut the same closed contours (count, and
cut length within 0.5 %) on the first pair of runs, and prints, over all
runs (interleaved: ours, theirs, ours, ...), the median with min and max of
each side's wall and CPU (user + system) seconds per drawing and of the
ratio, pair by pair. CPU time is the figure to quote on a loaded machine.

usage: cam_compare.py <quorlex-host> <work folder> [runs]
"""
import math
import os
import re
import resource
import statistics
import subprocess
import sys
import time

COUNTS = (100, 500, 2000)
COLUMNS = 20
PITCH_X, PITCH_Y = 140.0, 100.0


def line(x1, y1, x2, y2):
    return ["0", "LINE", "8", "0", "10", "%.6f" % x1, "20", "%.6f" % y1, "30", "0.0",
            "11", "%.6f" % x2, "21", "%.6f" % y2, "31", "0.0"]


def arc(x, y, r, a1, a2):
    return ["0", "ARC", "8", "0", "10", "%.6f" % x, "20", "%.6f" % y, "30", "0.0", "40", "%.6f" % r,
            "50", "%.6f" % a1, "51", "%.6f" % a2]


def circle(x, y, r):
    return ["0", "CIRCLE", "8", "0", "10", "%.6f" % x, "20", "%.6f" % y, "30", "0.0", "40", "%.6f" % r]


def rounded_rectangle(x, y, w, h, r):
    return (line(x + r, y, x + w - r, y) + arc(x + w - r, y + r, r, 270, 0)
            + line(x + w, y + r, x + w, y + h - r) + arc(x + w - r, y + h - r, r, 0, 90)
            + line(x + w - r, y + h, x + r, y + h) + arc(x + r, y + h - r, r, 90, 180)
            + line(x, y + h - r, x, y + r) + arc(x + r, y + r, r, 180, 270))


def slot(x, y, length, width):
    r = width / 2
    return (line(x + r, y, x + length - r, y) + arc(x + length - r, y + r, r, 270, 90)
            + line(x + length - r, y + width, x + r, y + width) + arc(x + r, y + r, r, 90, 270))


def write_drawing(path, count):
    rows = (count + COLUMNS - 1) // COLUMNS
    out = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$INSUNITS", "70", "4",
           "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    for k in range(count):
        x = 10 + (k % COLUMNS) * PITCH_X
        y = 10 + (k // COLUMNS) * PITCH_Y
        out += rounded_rectangle(x, y, 120, 80, 8)
        out += circle(x + 30, y + 40, 10)
        out += circle(x + 90, y + 58, 6)
        out += slot(x + 70, y + 15, 35, 10)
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


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command, env):
    """Wall and CPU (user + system) seconds of one whole run."""
    cpu = cpu_of_children()
    start = time.perf_counter()
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=3600)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), result.stderr.decode(errors="replace")[-2000:]))
    return elapsed, cpu_of_children() - cpu


def spread(values, digits):
    return "%.*f (%.*f-%.*f)" % (digits, statistics.median(values), digits, min(values), digits, max(values))


def main():
    host, work = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    os.makedirs(work, exist_ok=True)
    if not os.path.exists("/usr/bin/dxf2gcode"):
        print("dxf2gcode: skipped (install the Debian package dxf2gcode to compare)")
        return
    d2g_env = prepare_dxf2gcode(work)
    our_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    print("%-6s %-9s %-24s %-10s %-22s %-22s %s" % (
        "parts", "contours", "cut length ours/theirs", "", "ours s (min-max)", "dxf2gcode s (min-max)",
        "ratio (min-max)"))
    for count in COUNTS:
        drawing = os.path.join(work, "plates-%d.dxf" % count)
        sheet = write_drawing(drawing, count)
        ours_program = os.path.join(work, "ours-%d.nc" % count)
        theirs_program = os.path.join(work, "theirs-%d.ngc" % count)
        ours = [host, "cam", drawing, ours_program, "--dialect", "1", "--sheet", sheet, "--lead-in", "0",
                "--lead-out", "0", "--decimals", "3", "--no-picture"]
        theirs = dxf2gcode_command(work, drawing, theirs_program)
        runs_ours, runs_theirs = [], []
        for run in range(runs):
            runs_ours.append(timed(ours, our_env))
            runs_theirs.append(timed(theirs, d2g_env))
            if run > 0:
                continue
            # The same work, checked on the first pair's programs: the same
            # closed contours and the same cut length.
            our_count, our_length = cuts(ours_program)
            their_count, their_length = cuts(theirs_program)
            if (our_count != count * 4 or their_count != our_count
                    or abs(our_length - their_length) > 0.005 * their_length):
                sys.exit("not the same work for %d parts: ours %d contours %.3f mm, dxf2gcode %d contours %.3f mm"
                         % (count, our_count, our_length, their_count, their_length))
        for label, index in (("wall", 0), ("cpu", 1)):
            ours_s = [r[index] for r in runs_ours]
            theirs_s = [r[index] for r in runs_theirs]
            ratios = [b / max(a, 1e-3) for a, b in zip(ours_s, theirs_s)]
            print("%-6d %-9d %-24s %-10s %-22s %-22s %s" % (
                count, our_count, "%.1f / %.1f mm" % (our_length, their_length), label,
                spread(ours_s, 3), spread(theirs_s, 2), spread(ratios, 0) + " x"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
