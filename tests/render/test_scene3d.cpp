// The 3D preview's scene: the points and colours a run builds from the rout sequence, the plane
// and window positions, the limits of the buffers, and the painted window checked pixel by pixel
// against faces computed here from the rout objects through the projection formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/Rendering3d.h"
#include "render/polygon.h"
#include "tests/render/canvasfixture.h"

namespace {

using rendertest::arcAbout;
using rendertest::lineFrom;
using rendertest::pointAt;
using rendertest::shown;

const double s6 = std::sqrt(6.0), s2 = std::sqrt(2.0);

class SceneTest : public rendertest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        Application->CreateForm(&Form_3DRendering);
        ASSERT_NE(Form_3DRendering, nullptr);
        ASSERT_EQ(p().ClientWidth(), 934);
        ASSERT_EQ(p().ClientHeight(), 486);
        p().renderpoints = AllocateRenderPoints();
        ASSERT_NE(p().renderpoints, nullptr);
        p().renderpointsready = true;
        // 20 pixels per cm: the program's metric screen scale.
        f().pixelspercm = 20.0;
        unitconv.machtopix = 20.0 / unitconv.unitspercm;
        unitconv.pixtomach = 1.0 / unitconv.machtopix;
        f().workpixels = TPoint{1174, 768};
        designattr.thickness = 0.635;
        setView(1.0, 0, 0, 0, 0);
    }

    void TearDown() override {
        FreeRenderPoints(p().renderpoints);
        delete Form_3DRendering;
        Form_3DRendering = nullptr;
        CanvasTest::TearDown();
    }

    static TForm_3DRendering& p() { return *Form_3DRendering; }

    // Machine units of a length in cm.
    static int32_t mu(double cm) { return int32_t(std::lround(cm * unitconv.unitspercm)); }

    // A rout object with its tool and depth.
    void rout(ObjectRecord r, double diameter, double depth = 0.4) {
        r.diameter = diameter;
        r.depth = depth;
        route(add(r), f().tracecnt);
    }

    static void run() { p().Rendering3DClickEvent(&p()); }

    static const RenderPoint& at3(int i) { return *p().renderpoints[i]; }

    // Points of scene object k.
    static int pointsOf(int k) {
        const int end = k + 1 < p().renderobjectcount ? p().RenderObjectStartArray[k + 1]
                                                      : p().renderpointcount;
        return end - p().RenderObjectStartArray[k];
    }

    // The length of the top loop of object k: up to the first return to its first point.
    static int topLoop(int k) {
        const int s = p().RenderObjectStartArray[k];
        for (int i = s + 1; i < p().renderpointcount; ++i) {
            if (std::fabs(at3(i).x - at3(s).x) < 1e-9 && std::fabs(at3(i).y - at3(s).y) < 1e-9) {
                return i - s + 1;
            }
        }
        return -1;
    }

    // Scene (x, y) of a projected point of the top loop (z = 0).
    static void unproject(const RenderPoint& q, double& x, double& y) {
        y = q.y * s2;
        x = (q.x * s6 + y) / 2;
    }

    // The window pixel of scene point (x, y, 0), through the projection formula.
    static TPoint windowOf(double x, double y) {
        return TPoint{int32_t(150 + std::lround((2 * x - y) / s6) - f().scrollx),
                      int32_t(100 + std::lround(y / s2) - f().scrolly)};
    }

    TColor pixel(TPoint w) const { return p().Canvas->Pixels[w.x][w.y]; }
    static bool onWindow(TPoint w) { return w.x >= 0 && w.y >= 0 && w.x < 934 && w.y < 486; }
};

TEST_F(SceneTest, AnEmptyRoutSequenceGivesTheTwoBlocksAndAnAllRedWindow) {
    p().Canvas->Brush->Color = clWhite;
    p().Canvas->FillRect(Rect(0, 0, 934, 486));
    run();
    EXPECT_EQ(p().renderpointcount, 44);
    ASSERT_EQ(p().objectcolourcount, 2);
    EXPECT_EQ(p().objectcolours[0], int(clBtnFace));
    EXPECT_EQ(p().objectcolours[1], int(clRed));
    EXPECT_EQ(p().renderobjectcount, 2);
    EXPECT_EQ(pointsOf(0), 22);
    EXPECT_EQ(pointsOf(1), 22);
    const TColor red = shown(clRed);
    int other = 0;
    for (int y = 0; y < 486; ++y) {
        for (int x = 0; x < 934; ++x) {
            other += p().Canvas->Pixels[x][y] != red ? 1 : 0;
        }
    }
    EXPECT_EQ(other, 0);
}

TEST_F(SceneTest, ThePlaneAndTheWindowPositionsAreFixed) {
    run();
    EXPECT_EQ(p().planea, 1.0);
    EXPECT_EQ(p().planeb, 1.0);
    EXPECT_EQ(p().planec, -1.0);
    EXPECT_EQ(p().planed, -200.0);
    const double origin[3] = {200.0 / 3, 200.0 / 3, -200.0 / 3};
    const double i[3] = {2 / s6, -1 / s6, 1 / s6};
    const double j[3] = {0, 1 / s2, 1 / s2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(p().planeorigin[k], origin[k], 1e-9);
        EXPECT_NEAR(p().ivect[k], i[k], 1e-12);
        EXPECT_NEAR(p().jvect[k], j[k], 1e-12);
    }
    EXPECT_EQ(p().screenoffsetx, 150);
    EXPECT_EQ(p().screenoffsety, 100);
    // T = round(0.635 cm x 20 px/cm) = 13: the material block's bottom starts at (0, 0, 13);
    // the test block's top at (100, 100, 0).
    struct Case {
        int index;
        double x, y, z;
    };
    const Case cases[] = {{0, 0, 0, 0}, {5, 0, 0, 13}, {22, 100, 100, 0}, {23, 200, 100, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(at3(c.index).x, (2 * c.x - c.y + c.z) / s6, 1e-9) << c.index;
        EXPECT_NEAR(at3(c.index).y, (c.y + c.z) / s2, 1e-9) << c.index;
    }
    // The material block spans the work area as the view shows it.
    double x = 0, y = 0;
    unproject(at3(2), x, y);
    EXPECT_NEAR(x, 1173, 1e-6);
    EXPECT_NEAR(y, 767, 1e-6);
}

TEST_F(SceneTest, DrillPointsAndFullCirclesBecomeCylindersOfTheirCut) {
    // A drill point of 1 cm (10 px radius at zoom 1) and a circle of 2 cm radius cut with a
    // 0.5 cm tool (its outer edge 2.25 cm = 45 px out); the same circle cut the other way round
    // (its rout copy turned: the angles exchanged) makes the same cylinder.
    rout(pointAt(mu(10), mu(8)), 1.0, 0.8);
    ObjectRecord circle = arcAbout(mu(25), mu(10), mu(2), 0, 360);
    circle.x2 = circle.x1; // a full circle ends where it starts
    circle.y2 = circle.y1;
    rout(circle, 0.5);
    ObjectRecord clockwise = arcAbout(mu(25), mu(25), mu(2), 360, 0);
    clockwise.x2 = clockwise.x1;
    clockwise.y2 = clockwise.y1;
    rout(clockwise, 0.5);
    run();
    ASSERT_EQ(p().objectcolourcount, 5);
    struct Case {
        int object;
        double cx, cy, radius, depth;
    };
    const Case cases[] = {{1, 200, 160, 10, 16}, {2, 500, 200, 45, 8}, {3, 500, 500, 45, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(p().objectcolours[c.object], int(clInfoBk));
        EXPECT_EQ(pointsOf(c.object), 13 + 13 + 18) << c.object;
        EXPECT_EQ(topLoop(c.object), 13) << c.object;
        const int s = p().RenderObjectStartArray[c.object];
        for (int i = 0; i < 12; ++i) {
            double x = 0, y = 0;
            unproject(at3(s + i), x, y);
            EXPECT_NEAR(std::hypot(x - c.cx, y - c.cy), c.radius, 1.0) << c.object << " " << i;
            // The bottom loop: the same point at the cut's depth.
            const RenderPoint& b = at3(s + 13 + i);
            EXPECT_NEAR(b.y * s2 - y, c.depth, 1e-6);
        }
        // Six vertical edges, each down and back up.
        for (int e = 0; e < 6; ++e) {
            const int k = s + 26 + 3 * e;
            EXPECT_EQ(at3(k).x, at3(k + 2).x);
            EXPECT_NE(at3(k).y, at3(k + 1).y);
        }
    }
}

TEST_F(SceneTest, EveryRoutedLineIsASlotOfFifteenToSeventeenPointsALoop) {
    const double angles[] = {0, 17, 45, 90, 133, 180, 251, 300};
    for (double a : angles) {
        const double t = a * M_PI / 180;
        rout(lineFrom(mu(20), mu(15), mu(20 + 8 * std::cos(t)), mu(15 + 8 * std::sin(t))), 0.6);
    }
    rout(lineFrom(mu(5), mu(5), mu(5.2), mu(5.1)), 1.5); // shorter than the tool is wide
    run();
    ASSERT_EQ(p().objectcolourcount, 2 + 9);
    for (int k = 1; k <= 9; ++k) {
        const int top = topLoop(k);
        EXPECT_GE(top, 15) << k;
        EXPECT_LE(top, 17) << k;
        EXPECT_EQ(pointsOf(k), 5 * top) << k;
    }
}

TEST_F(SceneTest, TheWalkTakesAThousandObjectsAndCountsThoseWithoutASolid) {
    struct Case {
        const char* what;
        bool arcfirst;
        int solids;
    };
    const Case cases[] = {{"1,500 lines", false, 1000}, {"a partial arc, then lines", true, 999}};
    for (const Case& c : cases) {
        f().objnum = 0;
        f().tracecnt = 0;
        if (c.arcfirst) {
            rout(arcAbout(mu(10), mu(10), mu(3), 0, 90), 0.3175);
        }
        for (int i = 0; f().tracecnt < 1500; ++i) {
            rout(lineFrom(mu(1 + (i % 50) * 0.5), mu(1), mu(1 + (i % 50) * 0.5), mu(20)), 0.3175);
        }
        // The scene alone: painting a thousand faces adds nothing to what is counted here.
        p().makedrawobject3d();
        p().setobjpos();
        EXPECT_EQ(p().objectcolourcount, c.solids + 2) << c.what;
        EXPECT_EQ(p().renderobjectcount, c.solids + 2) << c.what;
        EXPECT_EQ(p().objectcolours[c.solids + 1], int(clRed)) << c.what << ": the test block last";
    }
    // A partial arc alone: nothing appended.
    f().objnum = 0;
    f().tracecnt = 0;
    rout(arcAbout(mu(10), mu(10), mu(3), 30, 200), 0.3175);
    p().makedrawobject3d();
    EXPECT_EQ(p().renderpointcount, 44);
}

// A work area of 100 m at zoom 16384 holds more pixels than its stored int count: the stock
// block still reaches the work area's far corner, 819,199,999 pixels past a view 75 m in.
TEST_F(SceneTest, AWorkAreaTooWideForAnIntAtTheZoomKeepsItsStock) {
    f().workwidth = 10000.0;
    f().workheight = 10000.0;
    f().workpixels =
        TPoint{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    setView(16384.0, 150000.0, 150000.0, 0, 0);
    p().makedrawobject3d();
    ASSERT_EQ(p().renderpointcount, 44) << "the stock and the test block";
    double right = 0.0, bottom = 0.0;
    for (int i = 0; i < 22; ++i) {
        right = std::max(right, at3(i).x);
        bottom = std::max(bottom, at3(i).y);
    }
    EXPECT_EQ(right, 819199999.0);
    EXPECT_EQ(bottom, 819199999.0);
}

TEST_F(SceneTest, ARunDropsTheWindowSelection) {
    rout(lineFrom(mu(2), mu(2), mu(9), mu(4)), 0.3175);
    add(lineFrom(mu(3), mu(7), mu(9), mu(7)));
    WindowSelectionArray[0] = true;
    WindowSelectionArray[1] = true;
    run();
    EXPECT_EQ(std::count(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, true), 0);
}

// ---- the painted window against the faces computed here

struct Face {
    bool slot;              // a slot between two ends, else a disc
    double ax, ay, bx, by;  // scene pixels: the ends, or the centre twice
    double radius;          // scene pixels
};

double distanceToFace(const Face& f, double x, double y) {
    const double dx = f.bx - f.ax, dy = f.by - f.ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - f.ax) * dx + (y - f.ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - f.ax - t * dx, y - f.ay - t * dy) - f.radius;
}

TEST_F(SceneTest, TopFacesAreFilledAndNothingElseAtTwoViews) {
    struct View {
        double zoom;
        int32_t sx, sy;
    };
    const View views[] = {{1.0, 0, 0}, {2.0, 260, 140}};
    for (const View& view : views) {
        f().objnum = 0;
        f().tracecnt = 0;
        setView(view.zoom, 0, 0, view.sx, view.sy);
        std::vector<Face> faces;
        const double k = 20.0 * view.zoom; // scene pixels per cm
        auto line = [&](double x1, double y1, double x2, double y2, double tool) {
            rout(lineFrom(mu(x1), mu(y1), mu(x2), mu(y2)), tool);
            faces.push_back({true, x1 * k, y1 * k, x2 * k, y2 * k, tool / 2 * k});
        };
        auto drill = [&](double x, double y, double tool) {
            rout(pointAt(mu(x), mu(y)), tool);
            faces.push_back({false, x * k, y * k, x * k, y * k, tool / 2 * k});
        };
        auto circle = [&](double x, double y, double r, double tool) {
            ObjectRecord c = arcAbout(mu(x), mu(y), mu(r), 0, 360);
            c.x2 = c.x1;
            c.y2 = c.y1;
            rout(c, tool);
            faces.push_back({false, x * k, y * k, x * k, y * k, (r + tool / 2) * k});
        };
        line(6, 4, 16, 4, 1.0);
        line(6, 8, 14, 14, 0.8);
        line(20, 4, 21, 14, 1.2);
        line(24, 14, 30, 5, 0.9);
        drill(4, 16, 1.0);
        drill(10, 18, 1.6);
        circle(29, 17, 1.5, 0.6);
        run();
        ASSERT_EQ(p().objectcolourcount, 2 + int(faces.size()));

        const TColor fill = shown(clInfoBk), red = shown(clRed), outline = shown(clBtnShadow);
        int inside = 0, outside = 0;
        for (size_t n = 0; n < faces.size(); ++n) {
            const Face& face = faces[n];
            // Sample a ring of points about each end or the centre, and along the slot.
            for (int step = 0; step <= 8; ++step) {
                const double t = step / 8.0;
                const double cx = face.ax + t * (face.bx - face.ax);
                const double cy = face.ay + t * (face.by - face.ay);
                for (int a = 0; a < 24; ++a) {
                    const double ang = a * M_PI / 12;
                    for (double r : {face.radius - 4 - 0.05 * face.radius, face.radius + 4}) {
                        if (r < 0) {
                            continue;
                        }
                        const double x = cx + r * std::cos(ang), y = cy + r * std::sin(ang);
                        const TPoint w = windowOf(x, y);
                        if (!onWindow(w)) {
                            continue;
                        }
                        const double d = distanceToFace(face, x, y);
                        const std::string where = "zoom " + std::to_string(view.zoom) + " face " +
                                                  std::to_string(n) + " at " +
                                                  std::to_string(w.x) + "," + std::to_string(w.y);
                        if (d <= -4) {
                            ++inside;
                            EXPECT_EQ(pixel(w), fill) << where;
                        } else if (d >= 3.9) {
                            bool clear = true;
                            for (const Face& other : faces) {
                                clear = clear && distanceToFace(other, x, y) >= 3.9;
                            }
                            if (clear) {
                                ++outside;
                                EXPECT_TRUE(pixel(w) == red || pixel(w) == outline) << where;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_GT(inside, 150);
        EXPECT_GT(outside, 150);
    }
}

// Every window pixel well inside a face is filled and every one well outside all faces is left
// red (or carries an outline), whatever the faces drawn before it: a slot crossing an earlier one
// at its middle, or off its middle so that the earlier face splits it, a pocket's passes each
// overlapping the one before, a hole wider than the slot it is on, and a slot whose first side's
// middle lies off the window zoomed in.
TEST_F(SceneTest, FacesOverEarlierFacesAreFilledWhole) {
    struct Cut {
        double x1, y1, x2, y2; // cm; a drill point when both ends are the same
        double tool;           // cm
    };
    struct Case {
        const char* what;
        double zoom;
        std::vector<Cut> cuts;
    };
    const Case cases[] = {
        {"crossing at the middle", 1.0, {{5, 10, 25, 10, 1.0}, {15, 3, 15, 17, 1.0}}},
        {"crossing off the middle", 1.0, {{5, 6, 25, 6, 1.0}, {12, 3, 12, 20, 0.8}}},
        {"crossing slanted", 1.0, {{5, 5, 25, 15, 0.6}, {5, 15, 25, 5, 0.6}}},
        {"pocket passes",
         1.0,
         {{5, 10, 25, 10, 0.6},
          {25, 10.48, 5, 10.48, 0.6},
          {5, 10.96, 25, 10.96, 0.6},
          {25, 11.44, 5, 11.44, 0.6},
          {5, 11.92, 25, 11.92, 0.6}}},
        {"a hole wider than the slot it is on", 1.0, {{5, 8, 25, 8, 1.2}, {15, 8.3, 15, 8.3, 2.0}}},
        {"first side off the window", 8.0, {{0.5, 1.5, 60, 1.5, 1.0}}},
    };
    const TColor fill = shown(clInfoBk), red = shown(clRed), outline = shown(clBtnShadow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().tracecnt = 0;
        setView(c.zoom, 0, 0, 0, 0);
        const double k = 20.0 * c.zoom;
        std::vector<Face> faces;
        for (const Cut& cut : c.cuts) {
            const bool hole = cut.x1 == cut.x2 && cut.y1 == cut.y2;
            rout(hole ? pointAt(mu(cut.x1), mu(cut.y1))
                      : lineFrom(mu(cut.x1), mu(cut.y1), mu(cut.x2), mu(cut.y2)),
                 cut.tool);
            faces.push_back(
                {!hole, cut.x1 * k, cut.y1 * k, cut.x2 * k, cut.y2 * k, cut.tool / 2 * k});
        }
        run();
        ASSERT_EQ(p().objectcolourcount, 2 + int(faces.size()));
        int inside = 0, unfilled = 0, overfilled = 0;
        for (int wy = 0; wy < 486; ++wy) {
            for (int wx = 0; wx < 934; ++wx) {
                // The scene point (z = 0) that lands on this pixel.
                const double y = (wy - 100) * s2, x = ((wx - 150) * s6 + y) / 2;
                double d = INFINITY;
                for (const Face& face : faces) {
                    d = std::min(d, distanceToFace(face, x, y));
                }
                const TColor at = p().Canvas->Pixels[wx][wy];
                if (d <= -3) {
                    ++inside;
                    // Outlines of the faces drawn after it may cross it.
                    unfilled += at != fill && at != outline ? 1 : 0;
                } else if (d >= 4) {
                    overfilled += at != red && at != outline ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inside, 200);
        EXPECT_EQ(unfilled, 0);
        EXPECT_EQ(overfilled, 0);
    }
}

TEST_F(SceneTest, DamagedRoutObjectsStayBoundedAndLaterFacesStayFilled) {
    setView(0.05, 0, 0, 0, 0);
    // Tiny drill points, a few pixels across at this zoom, before a line.
    for (double tool : {0.2, 2.0, 3.0, 4.0, 5.0, 6.0}) {
        rout(pointAt(mu(5 + tool * 4), mu(5)), tool);
    }
    rout(lineFrom(mu(10), mu(10), mu(10), mu(10)), 0.5);  // zero length
    rout(lineFrom(mu(10), mu(12), mu(30), mu(12)), 0.0);  // no tool
    ObjectRecord nan = lineFrom(mu(10), mu(12), mu(30), mu(12));
    rout(nan, NAN);
    rout(nan, 0.5, INFINITY);
    ObjectRecord turns = arcAbout(mu(20), mu(20), mu(2), 0, 0);
    turns.angle1 = -1000000000; // a span of 2e9: many turns
    turns.angle2 = 1000000000;
    turns.x2 = turns.x1;
    turns.y2 = turns.y1;
    rout(turns, 0.5);
    rout(lineFrom(-1000000000, -1000000000, 1000000000, 1000000000), 0.5); // a span of 2e9
    // The line whose face must stay filled: 80 cm long, a 20 cm tool (10 px wide here).
    rout(lineFrom(mu(10), mu(200), mu(90), mu(200)), 20.0);
    run();
    // Two blocks, six drill points, the circle of many turns (one turn), the huge line, the line.
    EXPECT_EQ(p().objectcolourcount, 2 + 6 + 1 + 1 + 1);
    EXPECT_EQ(pointsOf(7), 13 + 13 + 18) << "one turn";
    EXPECT_LT(p().renderpointcount, 2000);

    const TColor fill = shown(clInfoBk), red = shown(clRed);
    for (double x = 20; x <= 80; x += 10) {
        const TPoint w = windowOf(x * 20 * 0.05, 200 * 20 * 0.05);
        EXPECT_EQ(pixel(w), fill) << "the line's face at " << x << " cm";
    }
    // Far from every face (the huge line crosses the window diagonally in scene terms).
    EXPECT_EQ(p().Canvas->Pixels[900][20], red);
    EXPECT_EQ(p().Canvas->Pixels[20][470], red);
}

// Whether segments ab and cd cross at a point inside both.
bool segmentsCross(const RenderPoint& a, const RenderPoint& b, const RenderPoint& c,
                   const RenderPoint& d) {
    auto side = [](const RenderPoint& p, const RenderPoint& q, const RenderPoint& r) {
        const double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Zoomed in far, one machine unit spans several pixels and the rounded end caps no longer start
// within a pixel of the slot's sides: each cap must still be walked from the side just reached,
// or the outline crosses itself and the face is a bow tie.
TEST_F(SceneTest, SlantedSlotsKeepASimpleOutlineZoomedInFar) {
    for (double zoom : {1024.0, 4096.0, 16384.0}) {
        for (double angle : {17.0, 133.0, 251.0, 300.0}) {
            for (double tool : {1.0, 6.0}) {
                f().objnum = 0;
                f().tracecnt = 0;
                setView(zoom, 0, 0, 0, 0);
                const double t = angle * M_PI / 180;
                rout(lineFrom(mu(20), mu(15), mu(20 + 8 * std::cos(t)), mu(15 + 8 * std::sin(t))),
                     tool);
                p().makedrawobject3d();
                const std::string what = "zoom " + std::to_string(zoom) + ", " +
                                         std::to_string(angle) + " degrees, tool " +
                                         std::to_string(tool);
                ASSERT_EQ(p().objectcolourcount, 3) << what;
                const int top = topLoop(1);
                ASSERT_EQ(top, 15) << what;
                const int s = p().RenderObjectStartArray[1];
                int crossings = 0;
                std::vector<double> xs, ys;
                for (int i = 0; i + 1 < top; ++i) {
                    xs.push_back(at3(s + i).x);
                    ys.push_back(at3(s + i).y);
                    for (int j = i + 2; j + 1 < top; ++j) {
                        crossings +=
                            segmentsCross(at3(s + i), at3(s + i + 1), at3(s + j), at3(s + j + 1))
                                ? 1
                                : 0;
                    }
                }
                EXPECT_EQ(crossings, 0) << what;
                // Two sides and two caps of six 30-degree chords each: 2 r l + 3 r^2.
                const double k = 20.0 * zoom, r = tool / 2 * k, l = 8 * k;
                const double area = std::fabs(PolygonArea(top - 1, xs.data(), ys.data()));
                EXPECT_NEAR(area / (2 * r * l + 3 * r * r), 1.0, 0.01) << what;
            }
        }
    }
}

// A routed line shorter than a pixel at the view, cut with a wide tool, is a round face as wide
// as the tool: its two sides fall on the same pixel, and its face is still outlined and filled.
TEST_F(SceneTest, LinesShorterThanAPixelStillShowTheirCut) {
    struct Case {
        const char* what;
        double zoom;
        double dx, dy; // cm, from (10, 10) cm
        double tool;   // cm
    };
    const Case cases[] = {
        {"0.003 cm across, 1.6 cm tool", 1.0, 0.003, 0.0, 1.6},
        {"0.01 cm slanted, 3 cm tool", 1.0, 0.008, -0.006, 3.0},
        {"one pixel long, 2 cm tool", 1.0, 0.05, 0.0, 2.0},
        {"0.002 cm down, 0.8 cm tool, zoomed out", 0.5, 0.0, 0.002, 0.8},
    };
    const TColor fill = shown(clInfoBk), red = shown(clRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().tracecnt = 0;
        setView(c.zoom, 0, 0, 0, 0);
        rout(lineFrom(mu(10), mu(10), mu(10 + c.dx), mu(10 + c.dy)), c.tool);
        run();
        ASSERT_EQ(p().objectcolourcount, 3);
        const double k = 20.0 * c.zoom, r = c.tool / 2 * k;
        const double cx = (10 + c.dx / 2) * k, cy = (10 + c.dy / 2) * k;
        int filled = 0, samples = 0;
        for (int a = 0; a < 16; ++a) {
            const double t = a * M_PI / 8;
            // Well inside the outline, as the faces above are sampled.
            const double in = r - 4 - 0.05 * r;
            for (double d : {0.0, in / 2, in}) {
                ++samples;
                filled +=
                    pixel(windowOf(cx + d * std::cos(t), cy + d * std::sin(t))) == fill ? 1 : 0;
            }
            EXPECT_EQ(pixel(windowOf(cx + (r + 4) * std::cos(t), cy + (r + 4) * std::sin(t))), red)
                << "outside, " << a * 22.5 << " degrees";
        }
        EXPECT_EQ(filled, samples);
    }
    // A cut smaller than a pixel altogether (a tool of 0.0025 cm, 0.8 cm deep) shows no more
    // than its pixel: its outline does not run down its side to its bottom.
    for (bool drill : {true, false}) {
        SCOPED_TRACE(drill ? "a drill point" : "a short line");
        f().objnum = 0;
        f().tracecnt = 0;
        setView(1.0, 0, 0, 0, 0);
        rout(drill ? pointAt(mu(10), mu(10)) : lineFrom(mu(10), mu(10), mu(10.003), mu(10)), 0.0025,
             0.8);
        run();
        ASSERT_EQ(p().objectcolourcount, 3);
        const TPoint at = windowOf(200, 200);
        int other = 0;
        for (int y = at.y - 30; y <= at.y + 30; ++y) {
            for (int x = at.x - 30; x <= at.x + 30; ++x) {
                other += p().Canvas->Pixels[x][y] != red ? 1 : 0;
            }
        }
        EXPECT_LE(other, 2);
    }
}

} // namespace
