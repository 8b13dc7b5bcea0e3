// One routed drawing carried through every exchange in a row, as a shop passes a job along:
// saved and opened, milled (Machine > Export), its G-code imported, that project saved and
// opened and milled again, and its DXF exported and imported. Seeded drawings of every kind
// (parabolas plain and turned, circles, arcs and parabolas cut either way, drill points with
// taps), in mm and inches, near the origin and metres out, over a few G-code settings.
#include "tests/files/ezdxfcheck.h"
#include "tests/files/projectfixture.h"

#include "files/gcodescan.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "vcl/menus.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using projecttest::DocumentImage;
using projecttest::ProjectTest;

constexpr double Radians = 3.14159265358979 / 180.0;

ObjectRecord arcOf(int32_t cx, int32_t cy, int32_t radius, double from, double to) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    r.angle1 = RoundHalfAway(from * 3600.0), r.angle2 = RoundHalfAway(to * 3600.0);
    const auto at = [&](int32_t angle, int32_t& x, int32_t& y) {
        x = RoundHalfAway(cx + radius * std::cos(angle / 3600.0 * Radians));
        y = RoundHalfAway(cy + radius * std::sin(angle / 3600.0 * Radians));
    };
    at(r.angle1, r.x1, r.y1);
    at(r.angle2, r.x2, r.y2);
    return r;
}

// Thirty objects within 300,000 x 200,000 units of (ox, oy), each at its own depth, drawn into
// the store: arcs and parabolas through three points by the constructions the commands use
// (parabolas upright and sideways), turned parabolas, circles, lines and drill points.
std::vector<ObjectRecord> drawRandom(std::mt19937& rng, int32_t ox, int32_t oy, int32_t& objnum) {
    const auto between = [&rng](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    const double depths[] = {0.1, 0.4, 0.5, 0.8, 1.3};
    while (objnum < 30) {
        const double x = ox + int32_t(between(0, 300000)), y = oy + int32_t(between(0, 200000));
        const double w = int32_t(between(2000, 30000)), h = int32_t(between(500, 5000));
        const double side = rng() % 2 == 0 ? 1.0 : -1.0;
        ObjectRecord r = EmptyObjectRecord;
        switch (rng() % 7) {
        case 0:
            r = projecttest::lineAt(int32_t(x), int32_t(y), int32_t(x + between(-20000, 20000)),
                                    int32_t(y + between(-20000, 20000)));
            break;
        case 1:
            drawobject.ArcUsing3Points(x, y, x + w / 2, y + side * h, x + w,
                                       y + int32_t(between(-w, w)), true);
            break;
        case 2:
            r = arcOf(int32_t(x), int32_t(y), int32_t(between(300, 30000)), 0, 360);
            break;
        case 3:
        case 4: { // upright, or sideways (x a quadratic of y)
            const bool sideways = rng() % 2 == 0;
            const double m = int32_t(between(-500, 500)), e = int32_t(between(-5000, 5000));
            if (sideways) {
                drawobject.SpineUsing3Points(x, y, x + side * h, y + w / 2 + m, x + e, y + w, true,
                                             true);
            } else {
                drawobject.SpineUsing3Points(x, y, x + w / 2 + m, y + side * h, x + w, y + e, true,
                                             false);
            }
            break;
        }
        case 5: // turned about its vertex, placed at (x, y)
            r.objtype = ObjRotatedSpline;
            r.x1 = -int32_t(w) / 2, r.x3 = 0, r.y3 = -int32_t(h), r.x2 = int32_t(w) / 2;
            r.radius = int32_t(between(0, 1295999));
            r.angle1 = int32_t(x), r.angle2 = int32_t(y);
            if (!FitParabolaThroughPoints(r)) {
                continue;
            }
            break;
        default:
            r = projecttest::pointAt(int32_t(x), int32_t(y), int32_t(rng() % 19));
            break;
        }
        if (r.objtype != 0) {
            ObjectArray[objnum++] = r;
        }
        ObjectArray[objnum - 1].depth = depths[rng() % 5];
        ObjectArray[objnum - 1].diameter = 0.3175;
    }
    return std::vector<ObjectRecord>(ObjectArray, ObjectArray + objnum);
}

// How far (X, Y) lies from the drawn object: a line or arc as drawn, a parabola through its
// three points in its own frame.
double distanceTo(const ObjectRecord& o, double X, double Y) {
    const double toends = std::min(std::hypot(X - o.x1, Y - o.y1), std::hypot(X - o.x2, Y - o.y2));
    switch (o.objtype) {
    case ObjPoint:
        return toends;
    case ObjLine: {
        const double dx = o.x2 - o.x1, dy = o.y2 - o.y1, length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((X - o.x1) * dx + (Y - o.y1) * dy) / length2, 0.0, 1.0) : 0;
        return std::hypot(X - o.x1 - t * dx, Y - o.y1 - t * dy);
    }
    case ObjCircle: {
        double a = std::atan2(Y - o.y3, X - o.x3) / Radians * 3600.0;
        while (a < o.angle1) {
            a += 1296000;
        }
        return a <= o.angle2 ? std::fabs(std::hypot(X - o.x3, Y - o.y3) - o.radius) : toends;
    }
    default: {
        double x = X, y = Y;
        if (o.objtype == ObjRotatedSpline) {
            FrameOf(o).ToOwn(X, Y, x, y);
        }
        const auto p = [&o](double u) {
            return o.y1 * (u - o.x3) * (u - o.x2) / (double(o.x1 - o.x3) * (o.x1 - o.x2)) +
                   o.y3 * (u - o.x1) * (u - o.x2) / (double(o.x3 - o.x1) * (o.x3 - o.x2)) +
                   o.y2 * (u - o.x1) * (u - o.x3) / (double(o.x2 - o.x1) * (o.x2 - o.x3));
        };
        const double ownends =
            std::min(std::hypot(x - o.x1, y - o.y1), std::hypot(x - o.x2, y - o.y2));
        if (x < std::min(o.x1, o.x2) || x > std::max(o.x1, o.x2)) {
            return ownends;
        }
        const double slope = p(x + 0.5) - p(x - 0.5);
        return std::min(ownends, std::fabs(y - p(x)) / std::sqrt(1.0 + slope * slope));
    }
    }
}

// The records as the project file holds them: every whole number exact, the coefficients to
// their twenty decimals, tool diameter and depth to six.
testing::AssertionResult sameRecords(const std::vector<ObjectRecord>& want,
                                     const std::vector<ObjectRecord>& got, const char* what) {
    if (want.size() != got.size()) {
        return testing::AssertionFailure() << got.size() << " " << what << " for " << want.size();
    }
    const auto near = [](double a, double b, double digits) {
        return std::fabs(a - b) <= digits + 4e-16 * std::fabs(a);
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        const ObjectRecord& a = want[i];
        const ObjectRecord& b = got[i];
        const bool same =
            std::vector<int32_t>{a.objtype,
                                 a.x1,
                                 a.y1,
                                 a.x2,
                                 a.y2,
                                 a.x3,
                                 a.y3,
                                 a.radius,
                                 a.angle1,
                                 a.angle2,
                                 a.objtype == ObjPoint ? a.tapnumber : 0} ==
                std::vector<int32_t>{b.objtype, b.x1,     b.y1,     b.x2,     b.y2,       b.x3,
                                     b.y3,      b.radius, b.angle1, b.angle2, b.tapnumber} &&
            near(a.coefa, b.coefa, 1e-20) && near(a.coefb, b.coefb, 1e-20) &&
            near(a.coefc, b.coefc, 1e-20) && near(a.diameter, b.diameter, 5e-7) &&
            near(a.depth, b.depth, 5e-7);
        if (!same) {
            return testing::AssertionFailure()
                   << what << " " << i << " (kind " << a.objtype << ") differs";
        }
    }
    return testing::AssertionSuccess();
}

class ExchangeChain : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        lathemode = false;
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f());
        designattr.materialcode = 1; // plastic: 0.4 cm a pass
        designattr.thickness = 3.0;
        f().materialsinglecut[0] = 0.4;
        f().clearance = 0.5;
    }
    void TearDown() override {
        lathemode = true;
        ProjectTest::TearDown();
    }

    // Routes the drawing in a shuffled order, some arcs and parabolas cut backwards.
    static void routeShuffled(std::mt19937& rng) {
        std::vector<int32_t> order;
        for (int32_t i = 0; i < f().objnum; ++i) {
            order.push_back(i);
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (int32_t i : order) {
            route(i);
            ObjectRecord& r = RoutObjectArray[f().tracecnt - 1];
            const bool whole = r.objtype == ObjCircle && r.angle2 - r.angle1 == 1296000;
            if (r.objtype != ObjLine && r.objtype != ObjPoint && !whole && rng() % 2 == 0) {
                std::swap(r.x1, r.x2), std::swap(r.y1, r.y2);
                if (r.objtype == ObjCircle) {
                    std::swap(r.angle1, r.angle2);
                }
            }
        }
        TakeSavedCopies(f());
        StoreDocumentInAllSnapshots();
    }

    static void saveAndOpen(const std::string& path) {
        std::filesystem::remove(path);
        freshSeam();
        seam().QueueFile(path);
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(path);
        f().Open1Click(&f());
        EXPECT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    }

    // Machine > Export; what the import reads of the G-code.
    static GCodeScanResult mill(const std::string& name) {
        std::filesystem::remove(name + ".rs");
        std::filesystem::remove(name + ".nc");
        freshSeam();
        seam().QueueBox(IDOK); // the routing reminder
        seam().QueueFile(name + ".rs");
        seam().QueueFile(name + ".nc");
        f().Export1Click(f().Export1);
        EXPECT_EQ(seam().boxes.size(), 1u) << "only the reminder";
        std::string text;
        EXPECT_TRUE(ReadGCodeFile(name + ".nc", text)) << name;
        return ScanGCode(text, GCodeScanSettings{});
    }

    // File > Import G-Code, report and origin offset declined.
    static void importGCode(const std::string& path) {
        freshSeam();
        seam().QueueFile(path);
        seam().QueueBox(IDNO);
        seam().QueueBox(IDNO);
        f().ImportGCode1->Click();
        EXPECT_EQ(seam().boxes.size(), 2u);
    }

    static void exportDxf(const std::string& path) {
        std::filesystem::remove(path);
        freshSeam();
        seam().QueueFile(path);
        f().FileExportDXFClickEvent(f().ExportDXF1);
        EXPECT_TRUE(seam().boxes.empty());
    }

    static void importDxf(const std::string& path) {
        freshSeam();
        seam().QueueFile(path);
        seam().QueueBox(IDOK); // the closing advice
        f().ImportDXFClickEvent(f().Import1);
        EXPECT_EQ(seam().boxes.size(), 1u);
    }
};

// The cuts read from two G-code files of one job agree: the same kinds in the same order, ends
// and arc centres within two units, depths within two units. The straight step of a unit or
// two that joins an arc to its stored end is passed over on both sides, and so is a plunge
// there: read back, that step is a line of its own, which the next export may cut apart.
testing::AssertionResult sameCuts(const GCodeScanResult& first, const GCodeScanResult& second) {
    const auto cuts = [](const GCodeScanResult& scan) {
        std::vector<ObjectRecord> kept;
        for (const ObjectRecord& r : scan.project.routs) {
            const bool join = r.objtype == ObjLine && std::hypot(r.x2 - r.x1, r.y2 - r.y1) <= 2.5;
            const bool plungeonjoin =
                r.objtype == ObjPoint && !kept.empty() &&
                std::hypot(r.x1 - kept.back().x2, r.y1 - kept.back().y2) <= 2.5;
            if (!join && !plungeonjoin) {
                kept.push_back(r);
            }
        }
        return kept;
    };
    const std::vector<ObjectRecord> a = cuts(first), b = cuts(second);
    if (a.size() != b.size()) {
        return testing::AssertionFailure() << b.size() << " cuts for " << a.size();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool same = a[i].objtype == b[i].objtype && std::abs(a[i].x1 - b[i].x1) <= 2 &&
                    std::abs(a[i].y1 - b[i].y1) <= 2 && std::abs(a[i].x2 - b[i].x2) <= 2 &&
                    std::abs(a[i].y2 - b[i].y2) <= 2 &&
                    std::fabs(a[i].depth - b[i].depth) <= 2.0 / 5669.29;
        if (a[i].objtype == ObjCircle) {
            same = same && std::abs(a[i].x3 - b[i].x3) <= 2 && std::abs(a[i].y3 - b[i].y3) <= 2 &&
                   (a[i].angle2 > a[i].angle1) == (b[i].angle2 > b[i].angle1);
        }
        if (!same) {
            return testing::AssertionFailure()
                   << "cut " << i << " (kind " << a[i].objtype << ") differs";
        }
    }
    return testing::AssertionSuccess();
}

// Each drawing: saved and opened, the same records and routing; milled, every cut the import
// reads ends on the drawing (within 1.5 units, where the cuts keep the drawing's place); milled
// with X and Y exchanged, the same cuts mirrored about x = y and turning the other way;
// imported, saved, opened and milled again, the same cuts; the imported drawing's DXF audited
// by ezdxf and imported again, the same objects (moved by the import's mirror line when a cut
// reached above the work area: one shift for all).
TEST_F(ExchangeChain, RandomJobsPassEveryExchangeInARow) {
    std::mt19937 rng(78);
    std::vector<std::string> dxffiles;
    for (int k = 0; k < 16; ++k) {
        const bool metric = k % 2 == 0;
        const bool far = k % 4 >= 2; // 3.5 m out
        SCOPED_TRACE("drawing " + std::to_string(k) + (metric ? ", mm" : ", inches") +
                     (far ? ", far out" : ""));
        freshDocument();
        unitconv.metric = metric;
        unitconv.imperial = !metric;
        f().firstroutlocation = k % 3 == 0 ? 1 : 3; // home, or the drawing's own place
        f().depthofcutfinish = k % 3 == 0 ? 0.05 : 5.0;
        f().peckdrilling = k % 3 == 0;
        f().holdzdistance = k % 3 == 1 ? 0.4 : -1.0;
        f().zoriginsurface = k % 2;
        f().issueg61g64 = k % 3 == 2;
        f().invertxy = 0;
        const std::vector<ObjectRecord> drawing =
            drawRandom(rng, far ? 2000000 : 10000, far ? 1500000 : 10000, f().objnum);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        routeShuffled(rng);

        const DocumentImage drawn = document();
        saveAndOpen("drawn.cad");
        const DocumentImage opened = document();
        ASSERT_TRUE(sameRecords(drawn.objects, opened.objects, "object"));
        ASSERT_TRUE(sameRecords(drawn.routs, opened.routs, "rout object"));
        ASSERT_EQ(drawn.routing, opened.routing);

        const GCodeScanResult milled = mill("drawn");
        ASSERT_TRUE(milled.ok());
        if (f().firstroutlocation == 3) {
            for (const ObjectRecord& cut : milled.project.routs) {
                for (const auto& [x, y] : {std::pair(cut.x1, cut.y1), std::pair(cut.x2, cut.y2)}) {
                    double nearest = 1e300;
                    for (const ObjectRecord& o : drawing) {
                        nearest = std::min(nearest, distanceTo(o, x, y));
                    }
                    ASSERT_LE(nearest, 1.5)
                        << "a cut of kind " << cut.objtype << " ends at " << x << ", " << y;
                }
            }
        }

        f().invertxy = 1;
        const GCodeScanResult inverted = mill("inverted");
        f().invertxy = 0;
        GCodeScanResult turned = inverted;
        for (ObjectRecord& r : turned.project.routs) {
            std::swap(r.x1, r.y1), std::swap(r.x2, r.y2), std::swap(r.x3, r.y3);
            std::swap(r.angle1, r.angle2); // only the sense is compared
        }
        ASSERT_TRUE(sameCuts(milled, turned)) << "X and Y exchanged";

        importGCode("drawn.nc");
        const DocumentImage imported = document();
        ASSERT_GT(imported.tracecnt, 0);
        saveAndOpen("imported.cad");
        ASSERT_TRUE(sameRecords(imported.objects, document().objects, "object"));
        ASSERT_TRUE(sameRecords(imported.routs, document().routs, "rout object"));
        ASSERT_EQ(imported.routing, document().routing);
        ASSERT_TRUE(sameCuts(milled, mill("imported"))) << "milled again";

        const std::string dxf = "chain" + std::to_string(k) + ".dxf";
        exportDxf(dxf);
        dxffiles.push_back(dxf);
        importDxf(dxf);
        ASSERT_EQ(f().objnum, imported.objnum);
        const int32_t shift = ObjectArray[0].y1 - imported.objects[0].y1;
        for (int32_t i = 0; i < f().objnum; ++i) {
            const ObjectRecord& a = imported.objects[size_t(i)];
            const ObjectRecord& b = ObjectArray[i];
            // An imported arc ends where the tool ended, which may lie a few units beside its
            // circle: the DXF passes through such ends about a centre moved to fit them, or,
            // further off, keeps the circle and moves the ends onto it.
            const auto offCircle = [&a](int32_t x, int32_t y) {
                return std::fabs(std::hypot(double(x) - a.x3, double(y) - a.y3) - a.radius);
            };
            const double off = a.objtype == ObjCircle
                                   ? std::max(offCircle(a.x1, a.y1), offCircle(a.x2, a.y2))
                                   : 0.0;
            const int32_t near = a.objtype == ObjCircle ? 2 + int32_t(std::ceil(off)) : 1;
            bool same = a.objtype == b.objtype && std::abs(a.x1 - b.x1) <= near &&
                        std::abs(a.y1 + shift - b.y1) <= near && std::abs(a.x2 - b.x2) <= near &&
                        std::abs(a.y2 + shift - b.y2) <= near;
            if (a.objtype == ObjCircle && off <= 1.0) {
                // An end lying beside its angle's point is written at its own direction, so the
                // sweep may change by what the ends' allowance subtends.
                const int64_t sweep = int64_t(a.angle2) - a.angle1;
                const int64_t steps =
                    1 + int64_t(std::ceil(2.0 * near / std::max(a.radius, 1) / Radians * 3600.0));
                same = same && std::abs(a.x3 - b.x3) <= 1 && std::abs(a.y3 + shift - b.y3) <= 1 &&
                       std::abs(a.radius - b.radius) <= 1 &&
                       std::llabs(int64_t(b.angle2) - b.angle1 - sweep) <= steps;
            } else if (a.objtype == ObjCircle) {
                // The middle of the arc stays on the cut.
                const auto middle = [](const ObjectRecord& r, int32_t dy) {
                    const double t = (double(r.angle1) + r.angle2) / 2.0 / 3600.0 * Radians;
                    return std::pair{r.x3 + r.radius * std::cos(t),
                                     r.y3 + dy + r.radius * std::sin(t)};
                };
                const auto [ax, ay] = middle(a, shift);
                const auto [bx, by] = middle(b, 0);
                same = same && (int64_t(b.angle2) - b.angle1 > 0) &&
                       std::hypot(ax - bx, ay - by) <= near;
            }
            ASSERT_TRUE(same) << "DXF object " << i << " (kind " << a.objtype << ")";
        }
    }
    if (ezdxfcheck::available()) {
        std::vector<std::string> args = {std::string(MIVELTA_FILES_FIXTURES) +
                                         "/../ezdxf_check_export.py"};
        args.insert(args.end(), dxffiles.begin(), dxffiles.end());
        EXPECT_EQ(ezdxfcheck::runPython(args), 0) << "ezdxf found faults (printed above)";
    } else {
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (Debian package "
                        "python3-ezdxf): the DXF files were not audited";
    }
}

} // namespace
