// The offset tests that run on the main window: the window alone, timer stopped, an empty
// drawing, and one call of the offset as a click of the command makes it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/cam/contourgen.h"

namespace camtest {

// The parabola y = 150000 + (x - 100000)^2 / k, x within `half` of 100000: its radius of
// curvature at the vertex is k / 2.
inline ObjectRecord cupParabola(double k = 40000.0, int32_t half = 20000) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = ObjSpline;
    p.coefa = 1.0 / k;
    p.coefb = -2.0 * 100000.0 / k;
    p.coefc = 150000.0 + 100000.0 * 100000.0 / k;
    p.x1 = 100000 - half;
    p.x2 = 100000 + half;
    p.y1 = p.y2 = int32_t(std::lround(150000.0 + double(half) * half / k));
    p.x3 = 100000;
    p.y3 = 150000;
    return p;
}

// A ring of offset copies inside or outside `walls`: every copy keeps the tool radius from every
// wall, within rounding, and each end of a copy meets exactly one other copy.
inline void expectClearClosedRing(const std::vector<ObjectRecord>& walls,
                                  const std::vector<ObjectRecord>& copies) {
    for (size_t k = 0; k < copies.size(); ++k) {
        const ObjectRecord& o = copies[k];
        EXPECT_GE(nearestToWalls(o, walls), R - 2.0) << "copy " << k;
        for (TPoint e : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
            int32_t shared = 0;
            for (size_t j = 0; j < copies.size(); ++j) {
                const ObjectRecord& p = copies[j];
                shared += j != k && ((p.x1 == e.x && p.y1 == e.y) || (p.x2 == e.x && p.y2 == e.y));
            }
            EXPECT_EQ(shared, 1) << "copy " << k << " at " << e.x << "," << e.y;
        }
    }
}

class OffsetWindowTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createMainWindow();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f());
    }

    static int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        RoutedFlagArray[f().objnum] = false;
        RoutIndexArray[f().objnum] = -1;
        return f().objnum++;
    }

    // An empty drawing holding just `walls`, no offset chain open.
    static void drawOnly(const std::vector<ObjectRecord>& walls) {
        f().objnum = 0;
        f().firstpointplaced = false;
        for (const ObjectRecord& s : walls) {
            add(s);
        }
    }

    // One click of the automatic offset on object `index` at (x, y), machine units.
    static void offset(int32_t index, double x, double y, bool keep = false) {
        const OffsetContourClearance clearance;
        f().offsetautosegmentfunc(&f(), x, y, index, keep, false);
    }

    // The offset by a window over the whole drawing, the focus at machine point (x, y) beside
    // object 0.
    static void offsetByWindow(double x, double y) {
        f().zoom = 1.0;
        f().originx = f().originy = 0.0;
        f().scrollx = f().scrolly = f().scrollxfirst = f().scrollyfirst = 0;
        f().winorigin = TPoint{0, 0};
        f().rubberend = TPoint{800, 800};
        f().winchk = f().offsetauto = f().winoriset = true;
        f().focusobj = 0;
        f().focusrecord = ObjectArray[0];
        f().focuspixel = TPoint{int32_t(std::lround(x / unitconv.pixtomach)),
                                int32_t(std::lround(y / unitconv.pixtomach))};
        ClickContext click{};
        clicksteps::OffsetAutoWindow(f(), click);
    }

    // The ring the command's clicks make on `walls` with the sources deleted, made straight and
    // made again with each click undone and repeated: each Undo gives back the drawing before its
    // click, `refused` clicks are refused (none by default), the ring closes with `copies` copies
    // clear of the walls, and the two rings are the same. The walls of refused clicks stay.
    static void expectRingUndoneClickByClick(const std::vector<ObjectRecord>& walls,
                                             const std::vector<P>& clicks, size_t copies,
                                             int refused = 0) {
        f().offsetauto = true;
        f().winchk = false;
        f().duplicate = false;
        std::vector<ObjectRecord> straight;
        for (bool undoing : {false, true}) {
            SCOPED_TRACE(undoing ? "each click undone and made again" : "straight");
            drawOnly(walls);
            f().AutoContOffsetClick(f().AutomaticContourOffseting1);
            f().offsetauto = true;
            drawobject.Undo();
            const int beeps = seam().beeps;
            for (size_t k = 0; k < clicks.size(); ++k) {
                const P& c = clicks[k];
                const int32_t at = int32_t(
                    std::find(ObjectArray, ObjectArray + f().objnum, walls[k]) - ObjectArray);
                const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
                offset(at, c.x, c.y);
                drawobject.Undo();
                if (undoing) {
                    f().UndoClkfunc();
                    EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) ==
                                before);
                    offset(at, c.x, c.y);
                    drawobject.Undo();
                }
            }
            EXPECT_EQ(seam().beeps - beeps, 3 * refused * (undoing ? 2 : 1)) << "clicks refused";
            EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
            std::vector<ObjectRecord> ring;
            for (int32_t j = 0; j < f().objnum; ++j) {
                if (std::find(walls.begin(), walls.end(), ObjectArray[j]) == walls.end()) {
                    ring.push_back(ObjectArray[j]);
                }
            }
            EXPECT_EQ(ring.size(), copies) << "a copy for each side, none for the fillets";
            for (size_t k = 0; k < ring.size(); ++k) {
                EXPECT_GE(nearestToWalls(ring[k], walls), R - 2.0) << "copy " << k;
            }
            if (!undoing) {
                straight = ring;
            } else {
                EXPECT_TRUE(ring == straight);
            }
        }
    }
};

} // namespace camtest
