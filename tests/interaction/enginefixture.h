// The fixture of the command engine tests: the main window alone, built from start pictures at
// its laid-out client size (794 x 600: the visible canvas ends at x = 775 and y = 546), timer
// stopped, in metric units, the recorder and the trace off as at start; the mouse driven as the
// events drive it, and canvas pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "app/timer.h"
#include "interaction/clicksteps.h"
#include "interaction/executer.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

namespace enginetest {

// Machine units per unzoomed pixel.
const double MetricScale = 5669.29133858 * 0.05;

// The text in slot k of the text table.
inline const std::string& slot(int k) {
    return miveltaattribute.UiTextTable[k];
}

// No entry of a per-object mark array is set.
inline bool noneSet(const bool* marks) {
    return std::none_of(marks, marks + ObjectCapacity, [](bool b) { return b; });
}

// A seam that also notes the tip shown while each box waits for its answer; in force while it
// lives, an unqueued box a test failure.
class TipWatchingSeam : public vcl::TestSeam {
public:
    TipWatchingSeam() {
        OnUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
        vcl::SetSeam(this);
    }
    ~TipWatchingSeam() override { vcl::SetSeam(&vcltest::seam()); }
    std::vector<std::string> tips;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        tips.push_back(Form_Mivelta->StaticText4->Caption());
        return vcl::TestSeam::MessageBox(text, caption, flags);
    }
};

class EngineTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        resetRecorderAndTrace();
        createMainWindow();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_EQ(f().ScrollBar2->Left, 777);
        ASSERT_EQ(f().StaticText2->Top, 548);
        f().metricfunc(&f());
        background = canvas()->Pixels[400][300];
    }

    // The recorder's and the trace's process-wide state as a run starts with them, whatever an
    // earlier test in the same process left: recorder off, its names not asked, no step flag, no
    // trace file chosen, the trace off.
    static void resetRecorderAndTrace() {
        statedumpmode = 0;
        statedumpfilesset = 0;
        executer = ExecuterClass();
        tracedumpfileset = false;
        TraceBuffer.tracedisabled = true;
    }

    static TCanvas* canvas() { return f().Canvas; }

    // A mouse move, and a left click with the move that comes before it.
    static void move(int x, int y) { f().MseMovedfunc(&f(), x, y); }
    static void click(int x, int y) {
        move(x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }

    // What the scroll bars do: the new offsets, the running figures and the drawing redrawn in
    // the new view, which then becomes the view last drawn.
    static void scrollTo(int sx, int sy) {
        f().scrollx = sx;
        f().scrolly = sy;
        f().linewindowcirclemousedrawfunc(&f());
        f().repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f().repainting = false;
        f().scrollxprev = sx;
        f().scrollyprev = sy;
    }

    // Appends a drawing object; returns its index.
    static int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    // A line between two unzoomed pixel positions, in machine units (metric).
    static ObjectRecord lineAt(double x1, double y1, double x2, double y2) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = RoundHalfAway(x1 * MetricScale);
        r.y1 = RoundHalfAway(y1 * MetricScale);
        r.x2 = RoundHalfAway(x2 * MetricScale);
        r.y2 = RoundHalfAway(y2 * MetricScale);
        return r;
    }

    // ---- canvas pixels: the visible canvas inside its frame (x 1..775, y 1..546)
    static constexpr int Right = 775;
    static constexpr int Bottom = 546;

    TColor at(int x, int y) const { return canvas()->Pixels[x][y]; }

    std::vector<TColor> snapshot() const {
        std::vector<TColor> pixels;
        pixels.reserve(size_t(Right) * Bottom);
        for (int y = 1; y <= Bottom; ++y) {
            for (int x = 1; x <= Right; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        return pixels;
    }

    // Pixels that differ from `before` and do not satisfy `allowed`, as "x,y" texts (at most
    // ten), and how many differ in all.
    struct Difference {
        std::vector<std::string> stray;
        int changed = 0;
    };
    Difference differences(const std::vector<TColor>& before,
                           const std::function<bool(int, int)>& allowed) const {
        Difference d;
        size_t i = 0;
        for (int y = 1; y <= Bottom; ++y) {
            for (int x = 1; x <= Right; ++x, ++i) {
                if (at(x, y) == before[i]) {
                    continue;
                }
                ++d.changed;
                if (!allowed(x, y) && d.stray.size() < 10) {
                    d.stray.push_back(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        return d;
    }

    // The canvas is what a full repaint of the present state draws: nothing is left behind.
    void expectNothingLeftBehind(const std::string& when) const {
        SCOPED_TRACE(when);
        const std::vector<TColor> shown = snapshot();
        FullRepaintOfWorkArea(f());
        const Difference d = differences(shown, [](int, int) { return false; });
        EXPECT_EQ(d.changed, 0) << "first stray pixels: "
                                << (d.stray.empty() ? std::string() : d.stray[0]);
    }

    // Painted pixels (not background) that do not satisfy `allowed`, and how many are painted.
    Difference paintedOutside(const std::function<bool(int, int)>& allowed) const {
        return differences(std::vector<TColor>(size_t(Right) * Bottom, background), allowed);
    }

    TColor background = clNone;
};

// Distance of pixel (x, y) from the segment a-b.
inline double distanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double px = ax + t * dx - x;
    const double py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

} // namespace enginetest
