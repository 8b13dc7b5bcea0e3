"""Checks DXF files the export wrote with ezdxf: its command-line audit must find no error, its
document audit neither an error nor a fix; then writes what ezdxf reads from each file beside it.

Usage: python3 ezdxf_check_export.py FILE...
Writes FILE.entities for every FILE: first "HEADER measurement handseed", then one line per
entity in the file's order, numbers as ezdxf reads them:
  POINT handle x y
  LINE handle x1 y1 x2 y2
  CIRCLE handle cx cy r
  ARC handle cx cy r start end
  LWPOLYLINE handle closed n x1 y1 ... xn yn
Exits with 1, naming the file and the fault, when an audit is not clean.
"""
import subprocess
import sys

import ezdxf


def cli_audit(paths):
    """ezdxf's own command, on every file at once; the files that it did not find clean."""
    run = subprocess.run([sys.executable, "-m", "ezdxf", "audit", *paths],
                         capture_output=True, text=True)
    reports = {}
    current = None
    for line in run.stdout.splitlines():
        if line.startswith("auditing file: "):
            current = line[len("auditing file: "):]
            reports[current] = []
        elif current is not None:
            reports[current].append(line)
    bad = []
    for path in paths:
        lines = reports.get(path)
        if run.returncode != 0 or lines is None or "No errors found." not in lines:
            bad.append(f"{path}: ezdxf audit: {lines} {run.stderr.strip()}")
    return bad


def entity_line(e):
    kind = e.dxftype()
    h = e.dxf.handle
    if kind == "POINT":
        p = e.dxf.location
        return f"POINT {h} {p.x!r} {p.y!r}"
    if kind == "LINE":
        return f"LINE {h} {e.dxf.start.x!r} {e.dxf.start.y!r} {e.dxf.end.x!r} {e.dxf.end.y!r}"
    if kind == "CIRCLE":
        c = e.dxf.center
        return f"CIRCLE {h} {c.x!r} {c.y!r} {e.dxf.radius!r}"
    if kind == "ARC":
        c = e.dxf.center
        return (f"ARC {h} {c.x!r} {c.y!r} {e.dxf.radius!r} {e.dxf.start_angle!r} "
                f"{e.dxf.end_angle!r}")
    if kind == "LWPOLYLINE":
        points = e.get_points("xy")
        flat = " ".join(f"{x!r} {y!r}" for x, y in points)
        return f"LWPOLYLINE {h} {int(e.closed)} {len(points)} {flat}"
    return f"{kind} {h}"


def main(paths):
    bad = cli_audit(paths)
    for path in paths:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors or auditor.has_fixes:
            bad.append(f"{path}: doc.audit(): {[str(x.message) for x in auditor.errors]} "
                       f"fixes {[str(x.message) for x in auditor.fixes]}")
        lines = [f"HEADER {doc.header.get('$MEASUREMENT', -1)} {doc.header.get('$HANDSEED')}"]
        lines += [entity_line(e) for e in doc.modelspace()]
        with open(path + ".entities", "w") as out:
            out.write("\n".join(lines) + "\n")
    for fault in bad:
        print(fault)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
