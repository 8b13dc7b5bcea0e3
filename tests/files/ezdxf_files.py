"""Writes DXF files with ezdxf and, beside them, the geometry ezdxf itself gives for each entity
the import reads, so that the import's objects can be checked against an independent reader.

Usage: python3 ezdxf_files.py FOLDER
Writes FOLDER/<name>.dxf and FOLDER/<name>.expected for every file below. An expected file
holds one line per object, in the file's order, in machine units (1/14400 inch), y up as in DXF:
  L x1 y1 x2 y2            a line
  P x y                    a point
  C cx cy r                a full circle
  A cx cy r sx sy ex ey    an arc counter-clockwise from (sx, sy) to (ex, ey)
"""
import math
import random
import sys

import ezdxf

UNITS_PER_MM = 0.1 * 5669.29133858
ELLIPSE_STEP = math.radians(5.0)  # the import's default step


def units(v):
    return v * UNITS_PER_MM


def rounded(p):
    """A point in machine units, each coordinate rounded half away from zero as the import does."""
    return tuple(math.copysign(math.floor(abs(units(v)) + 0.5), v) for v in (p.x, p.y))


def point_line(p):
    return f"{units(p.x)!r} {units(p.y)!r}"


def arc_line(arc):
    """An ARC entity (real or virtual) as drawn in WCS, counter-clockwise."""
    ocs = arc.ocs()
    centre = ocs.to_wcs(arc.dxf.center)
    start, end = arc.start_point, arc.end_point
    if arc.dxf.extrusion.z < 0:  # seen from below: the WCS sense is reversed
        start, end = end, start
    return f"A {point_line(centre)} {units(arc.dxf.radius)!r} {point_line(start)} {point_line(end)}"


def ellipse_params(start, end):
    """The import's parameters: the counter-clockwise span in (0, one turn]."""
    turn = 2 * math.pi
    start, end = start % turn, end % turn
    if abs(end - start) < 1e-9:
        end = start + turn
    elif end < start:
        start -= turn
    steps = max(1, math.ceil((end - start) / ELLIPSE_STEP - 1e-9))
    return [start + k * ELLIPSE_STEP for k in range(steps)] + [end]


def expected(entity):
    kind = entity.dxftype()
    if kind == "POINT":
        return [f"P {point_line(entity.dxf.location)}"]
    if kind == "LINE":
        return [f"L {point_line(entity.dxf.start)} {point_line(entity.dxf.end)}"]
    if kind == "CIRCLE":
        centre = entity.ocs().to_wcs(entity.dxf.center)
        return [f"C {point_line(centre)} {units(entity.dxf.radius)!r}"]
    if kind == "ARC":
        return [arc_line(entity)]
    if kind == "LWPOLYLINE":
        out = []
        for part in entity.virtual_entities():
            out += expected(part)
        return out
    if kind == "ELLIPSE":
        tool = entity.construction_tool()
        params = ellipse_params(entity.dxf.start_param, entity.dxf.end_param)
        points = list(tool.vertices(params))
        if abs(params[-1] - params[0] - 2 * math.pi) < 1e-9:
            points[-1] = points[0]  # a whole ellipse closes on its first point
        # A chord whose ends round to one machine unit is no line: the next one starts where the
        # last one kept ended.
        kept = [points[0]]
        for p in points[1:]:
            if rounded(p) != rounded(kept[-1]):
                kept.append(p)
        return [f"L {point_line(a)} {point_line(b)}" for a, b in zip(kept, kept[1:])]
    return []  # not one of the six: passed over


def with_block(doc):
    """A block holding a LINE, which the import must not read (it is no entity of the drawing)."""
    block = doc.blocks.new(name="MARK")
    block.add_line((0, 0), (5, 5))
    block.add_circle((0, 0), 2)


def between(msp, doc, at):
    """Entities the import passes over, put between the ones it reads."""
    msp.add_text("Bracket 7", dxfattribs={"insert": (at, 80), "height": 5})
    msp.add_blockref("MARK", (at, 90))
    msp.add_polyline2d([(at, 100), (at + 10, 110), (at + 20, 100)])


def r12_every_kind(doc, msp):
    with_block(doc)
    msp.add_point((5, 7))
    between(msp, doc, 0)
    msp.add_line((10, 20), (60, 45))
    msp.add_circle((40, 40), 12.5)
    between(msp, doc, 30)
    msp.add_arc((80, 40), 15, 350, 10)
    msp.add_arc((80, 40), 10, 30, 200)
    msp.add_arc((-70, 30), 8, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((-100, 30), 6, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_line((0, 0), (0, 120))


def r2000_every_kind(doc, msp):
    with_block(doc)
    msp.add_point((5, 7))
    between(msp, doc, 0)
    msp.add_line((10, 20), (60, 45))
    msp.add_circle((40, 40), 12.5)
    msp.add_arc((80, 40), 15, 350, 10)
    msp.add_arc((-70, 30), 8, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    # Closed with bulges, the last vertex's bending the closing segment; a width on a vertex.
    msp.add_lwpolyline(
        [(100, 10, 0, 0, 0.5), (140, 10, 1, 1, 0), (140, 40, 0, 0, -0.4), (100, 40, 0, 0, 1)],
        format="xyseb", close=True)
    # Open, partial: bulges both ways and straight segments after them.
    msp.add_lwpolyline([(0, 60, 0, 0, -1), (20, 60, 0, 0, 0.25), (40, 70, 0, 0, 0), (60, 60)],
                       format="xyseb")
    between(msp, doc, 60)
    # Seen from below, with a bulge.
    msp.add_lwpolyline([(10, 130, 0.3), (30, 140, 0)], format="xyb",
                       dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_ellipse((150, 80), (20, 10), 0.5)
    msp.add_ellipse((150, 130), (0, 15), 0.4, start_param=5.5, end_param=0.8)
    msp.add_spline([(0, 150), (10, 160), (20, 150), (30, 165)])
    msp.add_line((0, 0), (0, 170))


def r2000_ellipses_from_below(doc, msp):
    """Ellipses seen from below: the minor axis turns the other way."""
    msp.add_ellipse((150, 80), (20, 10), 0.5, start_param=0.3, end_param=2.0,
                    dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_ellipse((60, 60), (-8, 15), 0.3, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_line((0, 0), (0, 200))


def r12_polyline_line_circle(doc, msp):
    msp.add_polyline2d([(0, 0), (10, 10), (20, 0)])
    msp.add_line((0, 20), (30, 20))
    msp.add_circle((15, 40), 5)


def r2000_hatch_line(doc, msp):
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
    msp.add_line((0, 20), (30, 20))


def paper_space_frame(doc):
    """A sheet frame, a title block and a circle on the active paper-space layout: no part of
    the drawing."""
    sheet = doc.layout("Layout1")
    corners = [(0, 0), (420, 0), (420, 297), (0, 297)]
    if doc.dxfversion == "AC1009":  # R12 has no LWPOLYLINE
        for a, b in zip(corners, corners[1:] + corners[:1]):
            sheet.add_line(a, b)
    else:
        sheet.add_lwpolyline(corners, close=True)
    sheet.add_line((300, 0), (300, 40))
    sheet.add_line((300, 40), (420, 40))
    sheet.add_circle((400, 280), 8)
    sheet.add_arc((20, 280), 8, 0, 180)
    sheet.add_point((410, 10))


def r12_paper_space(doc, msp):
    paper_space_frame(doc)
    msp.add_line((10, 20), (60, 45))
    msp.add_circle((40, 40), 12.5)


def r2000_paper_space(doc, msp):
    paper_space_frame(doc)
    msp.add_line((10, 20), (60, 45))
    msp.add_ellipse((150, 80), (20, 10), 0.5)
    msp.add_arc((80, 40), 15, 350, 10)


def seeded_mix(doc, msp, seed):
    """Every kind the version has at random places, sizes, angles and bulges, seen from above or
    below, with a paper-space sheet, block references and extended data between them."""
    rng = random.Random(seed)
    r12 = doc.dxfversion == "AC1009"
    with_block(doc)
    sheet = doc.layout("Layout1")

    def place():
        return (rng.uniform(-100, 100), rng.uniform(-100, 100))

    def side():
        return {"extrusion": (0, 0, rng.choice([1, -1]))}

    def bulge():
        return rng.choice([0, rng.uniform(0.2, 3), -rng.uniform(0.2, 3)])

    kinds = ["line", "point", "circle", "arc"] + ([] if r12 else ["polyline", "ellipse"])
    for _ in range(60):
        kind = rng.choice(kinds)
        if kind == "line":
            line = msp.add_line(place(), place())
            if rng.random() < 0.3:
                line.set_xdata("ACAD", [(1000, "0"), (1010, (10, 20, 0)), (1040, 70.0)])
        elif kind == "point":
            msp.add_point(place())
        elif kind == "circle":
            msp.add_circle(place(), rng.uniform(1, 60), dxfattribs=side())
        elif kind == "arc":
            msp.add_arc(place(), rng.uniform(1, 60), rng.uniform(-720, 720),
                        rng.uniform(-720, 720), dxfattribs=side())
        elif kind == "polyline":
            vertices = [(*place(), 0, 0, bulge()) for _ in range(rng.randint(2, 6))]
            msp.add_lwpolyline(vertices, format="xyseb", close=rng.random() < 0.5,
                               dxfattribs=side())
        else:
            msp.add_ellipse(place(), (rng.uniform(-60, 60), rng.uniform(-60, 60)),
                            rng.uniform(0.05, 1), start_param=rng.uniform(-7, 7),
                            end_param=rng.uniform(-7, 7), dxfattribs=side())
        if rng.random() < 0.15:
            between(msp, doc, rng.uniform(-100, 100))
        if rng.random() < 0.15:
            sheet.add_line(place(), place())


def ellipse_ratios(doc, msp):
    """Seeded ellipses whose ratio of minor to major axis is written above 1, as other programs
    write a circle drawn as an ellipse or an ellipse with its axes exchanged: whole and partial,
    seen from above and below. Returns the ratios, put into the file once it is written."""
    rng = random.Random(6120)
    ratios = []
    for k in range(40):
        ratio = rng.choice([1.0000000000000002, 1.000001, 1.0000011, 1.5, 3.0, 40.0])
        if k % 4 == 0:
            start, end = 0.0, math.tau  # whole, as written by most programs
        elif k % 4 == 1:
            start = end = rng.uniform(-7, 7)  # whole from elsewhere
        else:
            start, end = rng.uniform(-7, 7), rng.uniform(-7, 7)
        major = rng.uniform(1, 60)
        turn = rng.uniform(0, math.tau)
        msp.add_ellipse((rng.uniform(-100, 100), rng.uniform(-100, 100)),
                        (major * math.cos(turn), major * math.sin(turn)), 0.5,
                        start_param=start, end_param=end,
                        dxfattribs={"extrusion": (0, 0, rng.choice([1, -1]))})
        ratios.append(ratio)
    return ratios


def small_ellipses(doc, msp):
    """Ellipses whose chords partly or wholly round to one machine unit (0.00176 mm): smaller than
    a unit, thin and short, seeded; and ordinary ones beside them."""
    rng = random.Random(6121)
    # All of it within a third of a unit of its centre, a whole unit: every chord vanishes.
    msp.add_ellipse((0, 10), (0.0006, 0), 0.5)
    msp.add_ellipse((25.4, 10), (0, 0.0005), 0.2, start_param=1, end_param=4)
    for _ in range(30):
        major = rng.choice([rng.uniform(0.0002, 0.004), rng.uniform(0.05, 0.6)])
        ratio = rng.choice([rng.uniform(1e-6, 0.01), rng.uniform(0.01, 1)])
        turn = rng.uniform(0, math.tau)
        start, end = rng.choice([(0.0, math.tau), (rng.uniform(-7, 7), rng.uniform(-7, 7))])
        msp.add_ellipse((rng.uniform(0, 100), rng.uniform(5, 100)),
                        (major * math.cos(turn), major * math.sin(turn)), ratio,
                        start_param=start, end_param=end,
                        dxfattribs={"extrusion": (0, 0, rng.choice([1, -1]))})
    msp.add_ellipse((150, 80), (20, 10), 0.5)
    msp.add_ellipse((150, 130), (0, 15), 0.001, start_param=5.5, end_param=0.8)
    msp.add_line((0, 0), (0, 200))


def put_ratios(path, ratios):
    """Writes the ratios into the ELLIPSE entities of a file in their order (ezdxf itself writes
    none above 1)."""
    with open(path) as f:
        lines = f.read().split("\n")
    ellipse = False
    left = list(ratios)
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "0":
            ellipse = value == "ELLIPSE"
        elif ellipse and code == "40":
            lines[i + 1] = repr(left.pop(0))
    assert not left
    with open(path, "w") as f:
        f.write("\n".join(lines))


def audited(doc):
    """The drawing as ezdxf's audit mends it; a ratio within 1e-6 above 1 is read as 1 (a circle
    whose ratio was rounded up), a larger one has its axes exchanged by the audit."""
    for entity in doc.modelspace().query("ELLIPSE"):
        if 1 < entity.dxf.ratio <= 1 + 1e-6:
            entity.dxf.ratio = 1.0
    doc.audit()
    return doc


FILES = [
    ("r12_every_kind", "R12", r12_every_kind),
    ("r2000_every_kind", "R2000", r2000_every_kind),
    ("r2000_ellipses_from_below", "R2000", r2000_ellipses_from_below),
    ("r12_polyline_line_circle", "R12", r12_polyline_line_circle),
    ("r2000_hatch_line", "R2000", r2000_hatch_line),
    ("r12_paper_space", "R12", r12_paper_space),
    ("r2000_paper_space", "R2000", r2000_paper_space),
    ("r12_seeded_mix", "R12", lambda doc, msp: seeded_mix(doc, msp, 12)),
    ("r2000_seeded_mix", "R2000", lambda doc, msp: seeded_mix(doc, msp, 2000)),
    ("r2018_seeded_mix", "R2018", lambda doc, msp: seeded_mix(doc, msp, 2018)),
    ("r2000_ellipse_ratios", "R2000", ellipse_ratios),
    ("r2000_small_ellipses", "R2000", small_ellipses),
]


def main(folder):
    for name, version, build in FILES:
        doc = ezdxf.new(version)
        doc.header["$MEASUREMENT"] = 1
        msp = doc.modelspace()
        ratios = build(doc, msp)
        path = f"{folder}/{name}.dxf"
        doc.saveas(path)
        if ratios:
            put_ratios(path, ratios)
        # What ezdxf reads back from the file it wrote.
        back = ezdxf.readfile(path)
        if ratios:
            back = audited(back)
        lines = []
        for entity in back.modelspace():
            lines += expected(entity)
        with open(f"{folder}/{name}.expected", "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
