// Routing by click: a closed contour of lines, an arc and a parabola routed from one click in
// walking order, the start choice after a jump, junctions and points on the way, the re-routing
// question, the keep-out refusal and keep-out objects, the once-per-run warning, semi-automatic
// routing by the nearer end, and the routing invariants after every operation.
#include "interaction/clicksteps.h"
#include "interaction/executer.h"
#include "interaction/routing.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;
using routingtest::routCopy;

const std::string ExportTip =
    "TIP : 'To save sequence of machining select -> Menu | Machine | Export'";
const std::string KeepOutRefusal = "To apply rout automatically, first uncheck the 'Keep Out of "
                                   "Routing'.\nGo to Menu [Option] -> [Keep Out of Routing]";

// One rout position: the drawing object cut there and whether it is cut from its second end.
struct Cut {
    int32_t object;
    bool turned;
};

void expectSequence(const std::vector<Cut>& cuts) {
    const TForm_Mivelta& f = *Form_Mivelta;
    ASSERT_EQ(f.tracecnt, int32_t(cuts.size()));
    for (size_t t = 0; t < cuts.size(); ++t) {
        SCOPED_TRACE("rout position " + std::to_string(t));
        const Cut& c = cuts[t];
        EXPECT_EQ(RoutIndexArray[c.object], int32_t(t));
        EXPECT_TRUE(RoutedFlagArray[c.object]);
        EXPECT_EQ(RoutObjectArray[t], routCopy(ObjectArray[c.object], c.turned));
    }
    expectRoutingConsistent("after routing", true);
}

// The contour: a line P0-P1, a right half circle P1-P2, a parabola stored from P3 to P2 and a
// line stored from P0 to P3, so the walk turns the last two.
void addContour() {
    TForm_Mivelta& f = *Form_Mivelta;
    auto add = [&f](const ObjectRecord& r) { ObjectArray[f.objnum++] = r; };
    add(lineAt(100, 100, 300, 100));
    add(arcAt(300, 200, 100, -90, 90));
    addParabola(300, 300, 200, 350, 100, 300);
    add(lineAt(100, 100, 100, 300));
}

class RoutingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        f().StaticText4->Caption = "TIP : 'click on OBJECT to ROUT'";
    }
};

TEST_F(RoutingTest, OneClickRoutesAClosedContourInWalkingOrderFromTheClickedObject) {
    struct Case {
        const char* name;
        int x, y; // the click
        std::vector<Cut> cuts;
    };
    const Case cases[] = {
        // Near the first end of the top line: it is cut forward, the walk goes round.
        {"top line near its first end", 110, 100, {{0, false}, {1, false}, {2, true}, {3, true}}},
        // Near the second end of the top line: cut backward, then on from its first end.
        {"top line near its second end", 290, 100, {{0, true}, {3, false}, {2, false}, {1, true}}},
        // The left line near its second end (P3): cut from P3 to P0, then round.
        {"left line near P3", 100, 290, {{3, true}, {0, false}, {1, false}, {2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addContour();
        f().routprof = true;
        const int32_t slot = f().undoslot;
        click(c.x, c.y);
        expectSequence(c.cuts);
        EXPECT_FALSE(f().routprof) << "automatic routing is one click";
        EXPECT_EQ(f().StaticText4->Caption(), ExportTip);
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one undo snapshot";
        EXPECT_EQ(f().undotracecnt[f().undoslot - 1], 4);
    }
    EXPECT_EQ(vcltest::seam().beeps, 3) << "one beep per routing";
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(RoutingTest, AfterAJumpTheStartIsChosenByTheChainAndItsFreeEnds) {
    // A lone line X is clicked near its first end; its cutting end (60, 100) is the point from
    // which the walk jumps to the nearest object Y1, which lies in the chain Y0-Y1-Y2.
    struct Case {
        const char* name;
        std::function<void()> chain; // adds the objects after X (index 0)
        std::vector<Cut> cuts;
    };
    auto line = [](double x1, double y1, double x2, double y2) {
        TForm_Mivelta& f = *Form_Mivelta;
        ObjectArray[f.objnum++] = lineAt(x1, y1, x2, y2);
    };
    const Case cases[] = {
        {"no chain: the nearer end of Y1", [&] { line(80, 85, 80, 110); }, {{0, false}, {1, true}}},
        {"both walks, the backward free end nearer",
         [&] {
             line(80, 90, 80, 110);   // Y1
             line(140, 90, 80, 90);   // Y0, before Y1
             line(80, 110, 180, 110); // Y2, after Y1
         },
         {{0, false}, {2, false}, {1, false}, {3, false}}},
        {"both walks, the forward free end nearer",
         [&] {
             line(80, 90, 80, 110);
             line(180, 90, 80, 90);
             line(80, 110, 140, 110);
         },
         {{0, false}, {3, true}, {1, true}, {2, true}}},
        {"forward walk only, its free end farther than Y1's ends",
         [&] {
             line(80, 85, 80, 110);
             line(80, 110, 200, 110);
         },
         // Y1 from its nearer (second) end; Y2 is reached by the next jump.
         {{0, false}, {1, true}, {2, false}}},
        {"forward walk only, its free end nearer than Y1's ends",
         [&] {
             line(80, 40, 80, 160);
             line(80, 160, 70, 120);
         },
         {{0, false}, {2, true}, {1, true}}},
        {"backward walk only, its free end nearer than Y1's ends",
         [&] {
             line(80, 40, 80, 160);
             line(70, 80, 80, 40);
         },
         {{0, false}, {2, false}, {1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        line(20, 100, 60, 100); // X
        c.chain();
        f().routprof = true;
        click(22, 100);
        expectSequence(c.cuts);
    }
}

TEST_F(RoutingTest, JunctionsPointsAndFullCirclesOnTheWay) {
    struct Case {
        const char* name;
        std::function<void()> objects;
        int x, y;
        std::vector<Cut> cuts;
    };
    auto add = [](const ObjectRecord& r) {
        TForm_Mivelta& f = *Form_Mivelta;
        ObjectArray[f.objnum++] = r;
    };
    const Case cases[] = {
        // At the junction (300, 100) the scan is past index 0, so index 3 is taken first; index 0
        // is reached later by a jump from the end of index 3.
        {"junction after the scan position",
         [&] {
             add(lineAt(300, 100, 300, 200)); // A
             add(lineAt(100, 100, 200, 100)); // clicked
             add(lineAt(200, 100, 300, 100)); // M
             add(lineAt(300, 100, 400, 100)); // C
         },
         110,
         100,
         {{1, false}, {2, false}, {3, false}, {0, false}}},
        {"a point on the cutting end is appended, never turned",
         [&] {
             add(lineAt(100, 100, 200, 100));
             add(pointAt(200, 100));
             add(lineAt(300, 100, 200, 100));
         },
         110,
         100,
         {{0, false}, {1, false}, {2, true}}},
        {"a full circle matches by its first end and is not turned",
         [&] {
             add(lineAt(350, 300, 350, 100));
             add(arcAt(300, 100, 50, 0, 360));
         },
         350,
         290,
         {{0, false}, {1, false}}},
        {"ends one machine unit apart are reached by the jump",
         [&] {
             add(lineAt(100, 100, 200, 100));
             ObjectRecord r = lineAt(300, 100, 200, 100);
             r.x2 += 1;
             add(r);
         },
         110,
         100,
         {{0, false}, {1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        c.objects();
        f().routprof = true;
        click(c.x, c.y);
        expectSequence(c.cuts);
    }
}

TEST_F(RoutingTest, ASecondRunAsksAndNoLeavesTheRoutingAsItWas) {
    addContour();
    f().routprof = true;
    click(110, 100);
    const std::vector<ObjectRecord> before(RoutObjectArray, RoutObjectArray + 4);
    const int32_t slot = f().undoslot;

    f().routprof = true; // the launcher again
    f().StaticText4->Caption = "TIP : 'click on OBJECT to ROUT'";
    vcltest::seam().QueueBox(IDNO);
    move(290, 100);
    f().MseDwnClkEventfunc(&f(), 292, 100);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[493]);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "      Warning !");
    EXPECT_EQ(vcltest::seam().boxes[0].flags, MB_YESNO);
    EXPECT_EQ(std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + 4), before);
    expectSequence({{0, false}, {1, false}, {2, true}, {3, true}});
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click on OBJECT to ROUT'") << "tip put back";
    EXPECT_EQ(f().tipbeforewait, "TIP : 'click on OBJECT to ROUT'");
    EXPECT_TRUE(f().routprof) << "the command waits for another click";
    EXPECT_EQ(f().undoslot, slot);
    EXPECT_EQ(f().mousepos.x, 290) << "no refresh at the click: the click ended at once";
    EXPECT_EQ(vcltest::seam().beeps, 1) << "only the first run's beep";

    // Yes re-routes everything from the new click.
    vcltest::seam().QueueBox(IDYES);
    click(290, 100);
    EXPECT_EQ(vcltest::seam().boxes.size(), 2u);
    expectSequence({{0, true}, {3, false}, {2, false}, {1, true}});
    EXPECT_FALSE(f().routprof);
    EXPECT_EQ(f().StaticText4->Caption(), ExportTip);
    EXPECT_EQ(f().undoslot, slot + 1);
}

TEST_F(RoutingTest, OnNoTheRecorderStillWritesTheClickEnd) {
    addContour();
    f().routprof = true;
    click(110, 100);
    statedumpmode = 1;
    statedumpfilesset = 1;
    executer.trackbeginname = "trackbegin.txt";
    executer.trackendname = "trackend.txt";
    f().routprof = true;
    vcltest::seam().QueueBox(IDNO);
    click(110, 100);
    EXPECT_EQ(executer.dumpfilename, "trackend.txt");
}

TEST_F(RoutingTest, KeepOutOfRoutingOnRefusesAndChangesNothing) {
    addContour();
    f().routprof = true;
    f().keepout = true;
    refocusmain = false;
    vcltest::seam().QueueBox(IDOK);
    move(110, 100);
    f().MseDwnClkEventfunc(&f(), 112, 100);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, KeepOutRefusal);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(vcltest::seam().boxes[0].flags, MB_OK);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_TRUE(f().routprof);
    EXPECT_EQ(f().mousepos.x, 110) << "no epilogue";
    EXPECT_EQ(f().undoslot, 0);
    expectRoutingConsistent("after the refusal");
}

TEST_F(RoutingTest, KeepOutObjectsStayOutAndComeBackUnchanged) {
    addContour();
    ObjectArray[1].depth = -1000000.0; // the arc
    ObjectArray[3].depth = -1000000.0; // the left line
    const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + 4);
    f().routprof = true;
    click(110, 100);
    EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + 4), drawing);
    EXPECT_FALSE(RoutedFlagArray[1]);
    EXPECT_FALSE(RoutedFlagArray[3]);
    // The top line, then a jump from P1 to the nearer of the parabola's ends (P2).
    expectSequence({{0, false}, {2, true}});

    // All keep-out: an empty rout sequence.
    clearDrawing();
    addContour();
    for (int k = 0; k < 4; ++k) {
        ObjectArray[k].depth = -1000000.0;
    }
    f().routprof = true;
    click(110, 100);
    EXPECT_EQ(f().tracecnt, 0);
    expectRoutingConsistent("nothing routable", true);
}

TEST_F(RoutingTest, TheLongRoutingWarningIsShownOncePerRunUnderTheWaitTip) {
    const std::string waitTip =
        "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please "
        "Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ...  "
        "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please "
        "Wait ... Please Wait ...";
    for (int k = 0; k < 11; ++k) {
        ObjectArray[f().objnum++] = lineAt(50 + 30 * k, 100, 70 + 30 * k, 100);
    }
    enginetest::TipWatchingSeam watching;
    f().routprof = true;
    watching.QueueBox(IDOK);
    click(52, 100);
    ASSERT_EQ(watching.boxes.size(), 1u);
    EXPECT_EQ(watching.boxes[0].text, miveltaattribute.UiTextTable[560]);
    EXPECT_EQ(watching.boxes[0].caption, "Warning !");
    EXPECT_EQ(watching.tips[0], waitTip);
    EXPECT_EQ(watching.beeps, 1);
    std::vector<Cut> cuts;
    for (int k = 0; k < 11; ++k) {
        cuts.push_back({k, false});
    }
    expectSequence(cuts);

    f().routprof = true;
    watching.QueueBox(IDYES);
    click(52, 100);
    ASSERT_EQ(watching.boxes.size(), 2u) << "only the re-routing question";
    EXPECT_EQ(watching.boxes[1].text, miveltaattribute.UiTextTable[493]);
    EXPECT_EQ(watching.tips[1], waitTip);
    EXPECT_EQ(f().tipbeforewait, ExportTip) << "the tip the wait tip replaced";
    expectSequence(cuts);
}

TEST_F(RoutingTest, SemiAutomaticRoutingCutsEachClickedObjectFromItsNearerEnd) {
    struct Case {
        const char* name;
        ObjectRecord object;
        int x, y;
        bool turned;
    };
    const Case cases[] = {
        {"line near its first end", lineAt(100, 100, 300, 100), 110, 100, false},
        {"line near its second end", lineAt(100, 100, 300, 100), 290, 100, true},
        {"full circle clicked above its start", arcAt(200, 200, 50, 0, 360), 235, 165, true},
        {"full circle clicked below its start", arcAt(200, 200, 50, 0, 360), 235, 235, false},
        {"arc near its second end", arcAt(200, 200, 50, -90, 90), 205, 250, true},
        {"point", pointAt(200, 200), 201, 200, false},
    };
    f().routprofsemiauto = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        ObjectArray[f().objnum++] = lineAt(500, 400, 600, 400); // routed before, far off
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        f().tracecnt = 1;
        ObjectArray[f().objnum++] = c.object;
        const int beeps = vcltest::seam().beeps;
        const int32_t slot = f().undoslot;
        click(c.x, c.y);
        ASSERT_EQ(f().tracecnt, 2);
        EXPECT_EQ(RoutIndexArray[1], 1) << "appended after the existing rout object";
        EXPECT_EQ(RoutObjectArray[1], routCopy(c.object, c.turned));
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click on next OBJECT to ROUT'");
        EXPECT_EQ(vcltest::seam().beeps, beeps + 1);
        EXPECT_TRUE(f().pointjustrouted);
        EXPECT_TRUE(f().routprofsemiauto) << "the command stays";
        EXPECT_EQ(f().undoslot, slot % 10 + 1);
        expectRoutingConsistent(c.name, true);
    }

    // Equal distances leave the object as it is; in inches a pixel is a whole 288 machine units,
    // so the click lies exactly half way.
    clearDrawing();
    f().imperialfunc(&f());
    ObjectRecord line = EmptyObjectRecord;
    line.objtype = ObjLine;
    line.x1 = 100 * 288;
    line.x2 = 300 * 288;
    line.y1 = line.y2 = 100 * 288;
    ObjectArray[f().objnum++] = line;
    click(200, 100);
    ASSERT_EQ(f().tracecnt, 1);
    EXPECT_EQ(RoutObjectArray[0], line);
}

TEST_F(RoutingTest, SemiAutomaticClicksOnKeepOutOrRoutedObjectsRoutNothing) {
    ObjectRecord keep = lineAt(100, 100, 300, 100);
    keep.depth = -1000000.0;
    ObjectArray[f().objnum++] = keep;
    ObjectArray[f().objnum++] = lineAt(100, 200, 300, 200);
    f().routprofsemiauto = true;

    click(150, 100);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_EQ(vcltest::seam().beeps, 0) << "a keep-out object: silently nothing";
    EXPECT_TRUE(vcltest::seam().boxes.empty());

    click(150, 200);
    EXPECT_EQ(f().tracecnt, 1);
    vcltest::seam().QueueBox(IDOK); // the hint of a click that matched nothing
    click(150, 200);
    EXPECT_EQ(f().tracecnt, 1);
    EXPECT_EQ(vcltest::seam().beeps, 1 + 3);
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
    expectRoutingConsistent("after the clicks");
}

// The walk exactly as described: every scan over all objects in index order, every pass run.
// It keeps the routed flags itself so that the nearest-object query skips what it routed.
class LiteralWalk {
public:
    explicit LiteralWalk(int32_t count) : count_(count) {}

    std::vector<Cut> run(double px, double py) {
        std::vector<Cut> cuts;
        for (int32_t i = 0; i < count_ && int32_t(cuts.size()) < count_; ++i) {
            if (i > 0) {
                px = lastcut_.x;
                py = lastcut_.y;
            }
            const double d = compute.MinimumDistanceConsideringAllObjects(RoundHalfAway(px),
                                                                          RoundHalfAway(py), true);
            const int32_t n = Form_Mivelta->nearestobj;
            if (!(d < 999999) || n < 0 || n >= count_) {
                break;
            }
            const ObjectRecord& r = ObjectArray[n];
            const double ds = dist(px, py, first(n));
            const TPoint far{1000000, 1000000};
            const double de = dist(px, py, r.objtype == ObjPoint ? far : second(n));
            Cut start{n, de < ds};
            if (i > 0) {
                const Walked b = walk(n, first(n));
                const Walked f = walk(n, second(n));
                const double db = dist(px, py, b.end);
                const double df = dist(px, py, f.end);
                if (b.found && f.found) {
                    start = df >= db ? Cut{b.object, b.endissecond} : Cut{f.object, f.endissecond};
                } else if (f.found && df < ds && df < de) {
                    start = Cut{f.object, f.endissecond};
                } else if (b.found && db < ds && db < de) {
                    start = Cut{b.object, b.endissecond};
                }
            }
            append(start, cuts);
            for (int32_t pass = 0; pass < count_; ++pass) {
                for (int32_t j = 0; j < count_; ++j) {
                    if (!open(j)) {
                        continue;
                    }
                    if (same(first(j), lastcut_)) {
                        append(Cut{j, false}, cuts);
                    } else if (same(second(j), lastcut_)) {
                        append(Cut{j, true}, cuts);
                    }
                }
            }
        }
        return cuts;
    }

private:
    struct Walked {
        bool found = false;
        int32_t object = -1;
        TPoint end;
        bool endissecond = false;
    };

    static TPoint first(int32_t k) { return TPoint{ObjectArray[k].x1, ObjectArray[k].y1}; }
    static TPoint second(int32_t k) { return TPoint{ObjectArray[k].x2, ObjectArray[k].y2}; }
    static bool same(TPoint a, TPoint b) { return a.x == b.x && a.y == b.y; }
    static double dist(double px, double py, TPoint q) {
        return std::sqrt((px - q.x) * (px - q.x) + (py - q.y) * (py - q.y));
    }
    static bool open(int32_t j) {
        const int32_t t = ObjectArray[j].objtype;
        return t >= ObjSpline && t <= ObjPoint && !RoutedFlagArray[j];
    }

    Walked walk(int32_t n, TPoint l) const {
        Walked w;
        int32_t c = n;
        for (int32_t pass = 0; pass < count_; ++pass) {
            for (int32_t j = 0; j < count_; ++j) {
                if (j == c || !open(j)) {
                    continue;
                }
                if (same(l, first(j))) {
                    l = second(j);
                    w.endissecond = true;
                } else if (same(l, second(j))) {
                    l = first(j);
                    w.endissecond = false;
                } else {
                    continue;
                }
                c = j;
                w.found = true;
                if (c == n) {
                    pass = count_;
                    break;
                }
            }
        }
        w.object = c;
        w.end = l;
        return w;
    }

    void append(Cut c, std::vector<Cut>& cuts) {
        RoutedFlagArray[c.object] = true;
        cuts.push_back(c);
        const ObjectRecord copy = routCopy(ObjectArray[c.object], c.turned);
        lastcut_ = TPoint{copy.x2, copy.y2};
    }

    const int32_t count_;
    TPoint lastcut_;
};

TEST_F(RoutingTest, TheWalkMatchesTheLiteralScanOnTangledDrawings) {
    // Lines between the nodes of a small grid (shared ends, junctions, loops, doubled lines,
    // both directions) and a few points on nodes; the first line is clicked at its middle. The
    // small grid makes walks that circle a loop for pass after pass.
    struct Family {
        int drawings, objects, nodes;
    };
    std::mt19937 random(20240611);
    f().routautowarningshown = true; // shown in an earlier run
    for (const Family family : {Family{60, 28, 5}, Family{40, 12, 3}}) {
        std::uniform_int_distribution<int> node(0, family.nodes - 1);
        for (int drawing = 0; drawing < family.drawings; ++drawing) {
            SCOPED_TRACE(std::to_string(family.nodes) + " nodes, drawing " +
                         std::to_string(drawing));
            clearDrawing();
            auto at = [&](int a) { return 40.0 + 30.0 * a; };
            while (f().objnum < family.objects) {
                const int a = node(random), b = node(random), c = node(random), d = node(random);
                if (f().objnum % 9 == 8) {
                    ObjectArray[f().objnum++] = pointAt(at(a), at(b));
                } else if (a != c || b != d) {
                    ObjectArray[f().objnum++] = lineAt(at(a), at(b), at(c), at(d));
                }
            }
            const ObjectRecord& first = ObjectArray[0];
            const int x = int((first.x1 + first.x2) / 2 / enginetest::MetricScale + 0.5);
            const int y = int((first.y1 + first.y2) / 2 / enginetest::MetricScale + 0.5);
            move(x, y);
            ASSERT_LT(f().nearestdistrout, 5);

            f().routprof = true;
            const TDoublePoint view = ClickViewPoint(f(), x, y, false);
            const std::vector<Cut> expected =
                LiteralWalk(f().objnum)
                    .run(view.x * enginetest::MetricScale, view.y * enginetest::MetricScale);
            std::fill(RoutedFlagArray, RoutedFlagArray + f().objnum, false);
            f().MseDwnClkEventfunc(&f(), x, y);
            expectSequence(expected);
        }
    }
}

// Real events: the contour routed by a real click on the shown canvas.
// A large sheet holds parts further apart than the nearest-object query looks (about 176 cm). By
// one click the walk goes on from the square at the corner to the circle 190 cm along the sheet,
// then to the drill point and, 228 cm away, to the parabola; a window far from the machine origin
// routes the circle in it although nothing in the window was cut before. In centimetres and in
// inches, the clicks placed where the objects are drawn.
TEST_F(RoutingTest, PartsFurtherApartThanTheNearestObjectQueryLooksAreRoutedToo) {
    Application->CreateForm(&Form_CircleParameters);
    for (const bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inches" : "centimetres");
        if (inches) {
            f().UnitImperialClickEvent(&f());
        } else {
            f().metricfunc(&f());
        }
        // Pixels at 20 a centimetre: the square at 5 to 15 cm, the circle about (200, 20) cm,
        // the point at (220, 110) cm, the parabola from (10, 220) cm to (20, 220) cm.
        auto drawing = [] {
            clearDrawing();
            routingtest::addObject(lineAt(100, 100, 300, 100));
            routingtest::addObject(lineAt(300, 100, 300, 300));
            routingtest::addObject(lineAt(300, 300, 100, 300));
            routingtest::addObject(lineAt(100, 300, 100, 100));
            routingtest::addObject(arcAt(4000, 400, 100, 0, 360));
            routingtest::addObject(pointAt(4400, 2200));
            addParabola(200, 4400, 300, 4300, 400, 4400);
        };
        // The canvas pixel of machine point (x, y) in the view from (ox, oy) pixels.
        auto canvasAt = [](double x, double y) {
            return TPoint{int32_t(std::lround(x * unitconv.machtopix - f().originx)),
                          int32_t(std::lround(y * unitconv.machtopix - f().originy))};
        };

        setView(1.0, 0.0, 0.0, 0, 0);
        drawing();
        f().routprof = true;
        const TPoint side = canvasAt(routingtest::mu(100), routingtest::mu(250));
        click(side.x, side.y);
        ASSERT_FALSE(f().routprof);
        EXPECT_EQ(f().tracecnt, 7);
        EXPECT_EQ(RoutIndexArray[4], 4);
        EXPECT_EQ(RoutIndexArray[5], 5);
        EXPECT_EQ(RoutIndexArray[6], 6);
        expectRoutingConsistent("after the automatic routing", true);

        drawing();
        const double o = routingtest::mu(3800) * unitconv.machtopix;
        setView(1.0, o, routingtest::mu(200) * unitconv.machtopix, 0, 0);
        f().routprofsemiauto = true;
        f().winchk = true;
        const TPoint a = canvasAt(routingtest::mu(3850), routingtest::mu(250));
        const TPoint b = canvasAt(routingtest::mu(4150), routingtest::mu(550));
        click(a.x, a.y);
        ASSERT_TRUE(f().winoriset);
        click(b.x, b.y);
        EXPECT_EQ(f().tracecnt, 1);
        EXPECT_EQ(RoutIndexArray[4], 0);
        EXPECT_EQ(RoutObjectArray[0], routCopy(ObjectArray[4], false));
        expectRoutingConsistent("after the routing window", true);
        f().routprofsemiauto = f().winchk = f().routprof = false;
    }
}

TEST_F(RoutingTest, ARealClickOnTheCanvasRoutesTheContour) {
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    f().Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
    Application->ProcessMessages();
    ASSERT_TRUE(unitconv.metric);
    addContour();
    f().routprof = true;
    QWindow* window = f().widget()->windowHandle();
    const QPoint at = f().containerWidget()->mapTo(f().widget(), QPoint(290, 100));
    QTest::mouseMove(window, at);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().mousepos.x == 290; }, 10000));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().routprof; }, 10000));
    expectSequence({{0, true}, {3, false}, {2, false}, {1, true}});
}

} // namespace
