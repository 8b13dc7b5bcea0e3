// The housekeeping tick, driven by hand with the timer stopped: the deferred repaint counted down
// in Tag (seen through a stray pixel that only a full repaint clears), the repaint after a focus
// request or a forced mouse move, the focus request waiting while a dialog or a real message box
// is open, the three capacity warnings, the status-line and side-panel layout after a resize, the
// options panel, the depth-of-single-cut caption, the trace wrap and the per-tick flags.
#include "app/timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

namespace {

// A colour as the canvas stores it (system colours resolved).
TColor shown(TColor c) {
    TBitmap probe;
    probe.Width = 1;
    probe.Height = 1;
    probe.Canvas->Pixels[0][0] = c;
    return probe.Canvas->Pixels[0][0];
}

// The pixel a test plants inside the work area: only a full repaint paints it over.
constexpr int strayx = 100;
constexpr int strayy = 100;

// The main window at 794 x 600 with a 20 x 15 cm work area (400 x 300 pixels) and its timer
// stopped; the process-wide flags as at start.
class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
        ASSERT_NE(Form_Mivelta, nullptr);
        f().Timer1->Enabled = false;
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().workwidth = 20.0;
        f().workheight = 15.0;
        f().workpixels.x = 400;
        f().workpixels.y = 300;
        f().Tag = 0;
        refocusmain = false;
        refocuscount = 0;
        idletickcount = 0;
        mouseactivity = true;
        tracedumpfileset = false;
    }

    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
        unitconv = convcl();
        TraceBuffer.tracedisabled = true;
        TraceBuffer.tracepos = 0;
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }

    // One tick, as the timer fires it.
    static void tick() {
        ASSERT_TRUE(bool(f().Timer1->OnTimer));
        f().Timer1->OnTimer(f().Timer1);
    }

    static void plantStray() { f().Canvas->Pixels[strayx][strayy] = clBlue; }
    static bool repainted() { return f().Canvas->Pixels[strayx][strayy] != clBlue; }

    // Runs one tick with a fresh stray pixel; true when the tick ran a full repaint.
    static bool tickRepaints() {
        plantStray();
        tick();
        return repainted();
    }
};

// ---- the deferred repaint

TEST_F(TimerTest, ATagOfTwoGivesExactlyOneRepaintAtTheSecondTick) {
    struct Step {
        bool repaint;
        int tagafter;
    };
    struct Case {
        const char* what;
        int tag;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"2", 2, {{false, 1}, {true, -1}, {false, 0}, {false, 0}, {false, 0}}},
        {"1", 1, {{true, -1}, {false, 0}, {false, 0}}},
        {"-1", -1, {{false, 0}, {false, 0}}},
        {"3", 3, {{false, 2}, {false, 1}, {true, -1}, {false, 0}}},
        {"0", 0, {{false, 0}, {false, 0}}},
    };
    for (const Case& c : cases) {
        f().Tag = c.tag;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(tickRepaints(), c.steps[i].repaint) << "Tag " << c.what << ", tick " << i + 1;
            EXPECT_EQ(f().Tag, c.steps[i].tagafter) << "Tag " << c.what << ", tick " << i + 1;
            EXPECT_FALSE(f().repainting);
        }
    }
}

TEST_F(TimerTest, APaintEventIsFollowedByOneTimerRepaint) {
    tick(); // past the first tick's forced move
    ASSERT_TRUE(bool(f().OnPaint));
    f().OnPaint(&f());
    std::vector<bool> repaints;
    for (int i = 0; i < 5; ++i) {
        repaints.push_back(tickRepaints());
    }
    EXPECT_EQ(repaints, (std::vector<bool>{false, true, false, false, false}));
}

// A repaint of a focus re-grab or of the first tick's forced move runs only when no deferred
// repaint is pending, and never twice in one tick.
TEST_F(TimerTest, AFocusRequestOrAForcedMoveRepaintsWhenNoRepaintIsPending) {
    struct Case {
        const char* what;
        bool focusrequest;
        bool mousemoved; // without a band or preview since start
        bool enabled;
        int tag;
        bool repaint;
        int tagafter;
        bool requestafter;
    };
    const Case cases[] = {
        {"focus request", true, false, true, 0, true, -1, false},
        {"focus request, repaint pending", true, false, true, 2, false, 1, false},
        {"focus request, repaint due", true, false, true, 1, true, -1, false},
        {"focus request, dialog open", true, false, false, 0, false, 0, true},
        {"forced move", false, true, true, 0, true, -1, false},
        {"forced move, repaint pending", false, true, true, 2, false, 1, false},
        {"forced move with a band drawn", false, false, true, 0, false, 0, false},
        {"both", true, true, true, 0, true, -1, false},
    };
    // The first tick writes the depth-of-single-cut caption: a menu change, which asks for a
    // repaint of its own.
    tick();
    for (const Case& c : cases) {
        f().forcemousemove = true;
        mouseactivity = !c.mousemoved;
        refocusmain = c.focusrequest;
        f().Enabled = c.enabled;
        f().Tag = c.tag;
        EXPECT_EQ(tickRepaints(), c.repaint) << c.what;
        EXPECT_EQ(f().Tag, c.tagafter) << c.what;
        EXPECT_EQ(refocusmain, c.requestafter) << c.what;
        EXPECT_FALSE(f().forcemousemove) << c.what;
        EXPECT_EQ(idletickcount, 0) << c.what;
        EXPECT_EQ(refocuscount, 0) << c.what;

        // The next tick: a waiting request is served once the dialog gives the window back; a
        // forced move never repaints again.
        f().Enabled = true;
        f().Tag = 0;
        mouseactivity = false;
        EXPECT_EQ(tickRepaints(), c.requestafter) << c.what << ", next tick";
        EXPECT_FALSE(refocusmain) << c.what << ", next tick";
    }
}

// A real message box keeps the main window from input: the request waits until the box is
// closed, and the first tick after it gives the focus back and repaints.
TEST_F(TimerTest, TheFocusRequestWaitsWhileAMessageBoxIsOpen) {
    tick();               // past the first tick's forced move
    f().OnShow = nullptr; // the start-up sequence is not under test
    // A shown window gets resize and paint events; they must not reach a window being deleted.
    struct HideAtEnd {
        ~HideAtEnd() {
            f().OnResize = nullptr;
            f().OnPaint = nullptr;
            f().Hide();
        }
    } hideatend;
    f().Show();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            f().SetFocus();
            return f().Focused();
        },
        10000))
        << "the main window never took the focus";
    QTest::qWait(50); // the paint of the first show
    f().Tag = 0;

    struct SeamBack {
        ~SeamBack() { vcl::SetSeam(&vcltest::seam()); }
    } seamback;
    vcl::SetSeam(nullptr);

    refocusmain = true;
    bool ran = false;
    bool requestduringbox = false;
    bool repaintduringbox = true;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll->stop();
        repaintduringbox = tickRepaints();
        requestduringbox = refocusmain;
        ran = true;
        static_cast<QDialog*>(box)->reject();
        poll->deleteLater();
    });
    poll->start();
    // Closes a box that never got far enough, so that the test fails instead of hanging.
    QTimer::singleShot(20000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            static_cast<QDialog*>(box)->reject();
        }
    });
    Application->MessageBox("Wait", "Box", MB_OK);

    ASSERT_TRUE(ran);
    EXPECT_TRUE(requestduringbox) << "the request was spent while the box was open";
    EXPECT_FALSE(repaintduringbox);
    EXPECT_TRUE(refocusmain);

    f().Tag = 0;
    EXPECT_TRUE(tickRepaints());
    EXPECT_FALSE(refocusmain);
    EXPECT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));
    EXPECT_TRUE(f().Panel1->Enabled());
}

// ---- capacity warnings

TEST_F(TimerTest, EachCapacityWarningAppearsOnceAsTheCountPassesItsMark) {
    const std::string warn90 = "Project exceeded 90% memory capacity. Please save your work very "
                               "soon, then start a new project.";
    const std::string warn95 =
        "Project exceeded 95% memory capacity. Please save your work urgently ! ";
    const std::string warn99 =
        "Project exceeded 99% memory capacity. Please save your work Immediately !";
    struct Step {
        int32_t objnum;
        bool resetflags; // as a full document reset does
        std::vector<std::string> boxes;
    };
    const Step steps[] = {
        {90000, false, {}},
        {90001, false, {warn90}},
        {94000, false, {}},
        {95001, false, {warn95}},
        {10, false, {}},
        {99500, false, {warn99}},
        {10, false, {}},
        {99500, false, {}}, // falling and rising again shows nothing
        {10, true, {}},
        {99001, false, {warn90, warn95, warn99}}, // all three in one tick, in order
        {99001, false, {}},
    };
    vcl::TestSeam& seam = vcltest::seam();
    seam.showMessageNeedsAnswer = true;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (s.resetflags) {
            std::fill(std::begin(f().capacitywarned), std::end(f().capacitywarned), false);
        }
        f().objnum = s.objnum;
        seam.boxes.clear();
        for (size_t k = 0; k < s.boxes.size(); ++k) {
            seam.QueueBox(IDOK);
        }
        f().Tag = 0;
        const bool repaint = tickRepaints();
        std::vector<std::string> shown;
        for (const vcl::TestSeam::Box& box : seam.boxes) {
            shown.push_back(box.text);
        }
        EXPECT_EQ(shown, s.boxes) << "step " << i;
        EXPECT_TRUE(seam.boxAnswers.empty()) << "step " << i;
        // Each box asks for the focus back, which the same tick serves with a repaint.
        if (!s.boxes.empty()) {
            EXPECT_TRUE(repaint) << "step " << i;
            EXPECT_FALSE(refocusmain) << "step " << i;
        }
    }
    f().objnum = 0;
}

// ---- layout

TEST_F(TimerTest, TheStatusLineAndSidePanelsFollowAResize) {
    ASSERT_EQ(f().ScrollBar1->Height, 16);
    ASSERT_EQ(f().ScrollBar2->Width, 17);
    ASSERT_EQ(f().Panel1->Width, 92);
    struct Case {
        int width, height;
        bool statusshown;
        int readouttop; // height - 16 - 35
        int tipwidth;   // width - 17 - 216 - 1
        int panel1left; // width - 17 - 92 - 1
    };
    const Case cases[] = {
        {794, 600, true, 549, 560, 684},
        {1000, 700, true, 649, 766, 890},
        {640, 480, true, 429, 406, 530},
        {900, 650, false, 0, 0, 790},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        f().statusshown = c.statusshown;
        const int oldtop = f().StaticText2->Top;
        f().ClientWidth = c.width;
        f().ClientHeight = c.height;
        tick();
        if (c.statusshown) {
            EXPECT_EQ(f().StaticText2->Top, c.readouttop) << what;
            EXPECT_EQ(f().StaticText4->Top, c.readouttop) << what;
            EXPECT_EQ(f().StaticText3->Top, c.readouttop + 17) << what;
            EXPECT_EQ(f().StaticText5->Top, c.readouttop + 17) << what;
            EXPECT_EQ(f().StaticText2->Width, 216) << what;
            EXPECT_EQ(f().StaticText3->Width, 216) << what;
            EXPECT_EQ(f().StaticText4->Width, c.tipwidth) << what;
            EXPECT_EQ(f().StaticText5->Width, c.tipwidth) << what;
            EXPECT_EQ(f().Shape1->Top, c.readouttop) << what;
            EXPECT_EQ(f().Shape2->Top, c.readouttop) << what;
            EXPECT_EQ(f().Shape2->Width, c.tipwidth + 1) << what;
        } else {
            EXPECT_EQ(f().StaticText2->Top, oldtop) << what << ": a hidden status line moved";
        }
        EXPECT_EQ(f().Panel1->Left, c.panel1left) << what;
        EXPECT_EQ(f().Panel2->Left, c.panel1left - 144) << what;
        for (TEdit* edit : {f().Edit1, f().Edit10, f().Edit12, f().Edit19}) {
            EXPECT_EQ(edit->Left, c.panel1left - 142) << what;
        }
        // The canvas edges along the scroll bars.
        const int right = c.width - 17 - 1;
        const int bottom = c.height - 16 - 1;
        EXPECT_EQ(f().Canvas->Pixels[right][bottom / 2], shown(clBtnShadow)) << what;
        EXPECT_EQ(f().Canvas->Pixels[right / 2][bottom], shown(clBtnShadow)) << what;
    }
}

TEST_F(TimerTest, TheCanvasEdgesKeepTheCallersPen) {
    f().Canvas->Pen->Color = clLime;
    f().Canvas->Pen->Width = 5;
    tick();
    EXPECT_EQ(f().Canvas->Pen->Color, clLime);
    EXPECT_EQ(f().Canvas->Pen->Width, 5);
}

TEST_F(TimerTest, AHiddenOptionsPanelClearsItsFlag) {
    f().optionsshown = true;
    tick();
    EXPECT_TRUE(f().optionsshown);
    f().Panel1->Visible = false;
    tick();
    EXPECT_FALSE(f().optionsshown);
}

// ---- options panel

TEST_F(TimerTest, TheOptionsPanelPicturesFollowTheFlags) {
    // Start picture k is k + 1 pixels wide; 0 stands for an empty picture.
    const auto widthOf = [](TImage* image) {
        TGraphic* g = image->Picture->Graphic();
        return g == nullptr || g->Empty() ? 0 : g->Width();
    };
    struct Case {
        bool rotateseg, inputrotation, inputtranslation;
        bool winchk, duplicate;
        bool drawspline, tangent2pts, horiparabola;
        int input, select, dup, parabola; // picture slot + 1
    };
    const Case cases[] = {
        // rotation command: typed angle or a line
        {true, true, false, false, true, false, false, false, 1, 5, 6, 0},
        {true, false, true, false, true, false, false, false, 2, 5, 6, 0},
        // otherwise by the translation input
        {false, true, false, true, false, true, false, false, 3, 4, 7, 9},
        {false, false, true, true, false, true, false, true, 1, 4, 7, 8},
        {false, true, false, false, true, true, true, true, 3, 5, 6, 10},
        {false, true, false, false, true, true, true, false, 3, 5, 6, 11},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        f().rotateseg = c.rotateseg;
        f().inputrotation = c.inputrotation;
        f().inputtranslation = c.inputtranslation;
        f().winchk = c.winchk;
        f().duplicate = c.duplicate;
        f().drawspline = c.drawspline;
        f().tangent2pts = c.tangent2pts;
        f().horiparabola = c.horiparabola;
        tick();
        EXPECT_EQ(widthOf(f().Image1), c.input) << "case " << i;
        EXPECT_EQ(widthOf(f().Image3), c.select) << "case " << i;
        EXPECT_EQ(widthOf(f().Image4), c.dup) << "case " << i;
        EXPECT_EQ(widthOf(f().Image5), c.parabola) << "case " << i;
        EXPECT_EQ(f().Rotation->Checked(), c.inputrotation) << "case " << i;
        EXPECT_EQ(f().Translation->Checked(), c.inputtranslation) << "case " << i;
    }
}

TEST_F(TimerTest, TheSnapBoxesFollowTheSnapFlags) {
    bool TForm_Mivelta::*const flags[] = {
        &TForm_Mivelta::snapnearest,     &TForm_Mivelta::snapcenter,
        &TForm_Mivelta::snapgrid,        &TForm_Mivelta::snapmidpoint,
        &TForm_Mivelta::snapendpoint,    &TForm_Mivelta::snapvertex,
        &TForm_Mivelta::snaptangent,     &TForm_Mivelta::snappoint,
        &TForm_Mivelta::snapintersection};
    TCheckBox* const boxes[] = {f().Nearest, f().Center,  f().Grid,  f().MidPoint,    f().EndPoint,
                                f().Vertex,  f().Tangent, f().Point, f().Intersection};
    // Each flag alone, then all of them.
    for (int on = 0; on <= 9; ++on) {
        for (int k = 0; k < 9; ++k) {
            f().*flags[k] = on == 9 || k == on;
        }
        tick();
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(boxes[k]->Checked(), on == 9 || k == on) << "flag " << on << ", box " << k;
        }
    }
}

// ---- the caption, the trace and the per-tick flags

TEST_F(TimerTest, TheSingleCutCaptionShowsCentimetresOrInches) {
    struct Case {
        bool metric;
        double depth; // cm
        const char* caption;
    };
    const Case cases[] = {
        {true, 0.4, "Depth of Single Cut : 0.40cm"},
        {true, 0.125, "Depth of Single Cut : 0.13cm"},
        {false, 0.635, "Depth of Single Cut : 0.250\""},
        {false, 2.54, "Depth of Single Cut : 1.000\""},
    };
    for (const Case& c : cases) {
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().depthofsinglecut = c.depth;
        tick();
        EXPECT_EQ(f().DepthofSingleCutcm->Caption(), c.caption);
    }
}

TEST_F(TimerTest, TheTraceWrapsAtItsCapacityWithThreeBeepsOnceADumpFileWasChosen) {
    struct Case {
        bool on;
        int32_t pos; // before the tick records its own entry
        bool dumpfile;
        bool wrapped;
        int beeps;
    };
    const Case cases[] = {
        {true, TraceCapacity - 1, true, true, 3},
        {true, TraceCapacity + 50, false, true, 0},
        {true, TraceCapacity - 100, true, false, 0},
        {false, TraceCapacity + 50, true, false, 0},
    };
    for (const Case& c : cases) {
        TraceBuffer.tracedisabled = !c.on;
        TraceBuffer.tracepos = c.pos;
        TraceBuffer.tracelevel = -1;
        tracedumpfileset = c.dumpfile;
        vcltest::seam().beeps = 0;
        tick();
        // A wrapped trace holds only the rest of this tick's entries.
        EXPECT_EQ(TraceBuffer.tracepos < 100, c.wrapped) << c.pos;
        EXPECT_EQ(vcltest::seam().beeps, c.beeps) << c.pos;
    }
}

TEST_F(TimerTest, EachTickClearsTheKeyFlagsTheScrollFlagAndAStaleInformationObject) {
    f().shiftdown = true;
    f().keyhandled = true;
    f().scrolldelay = true;
    f().objnum = 0;
    f().tickobjnum = 0;
    f().propobj = 7;
    tick();
    EXPECT_FALSE(f().shiftdown);
    EXPECT_FALSE(f().keyhandled);
    EXPECT_FALSE(f().scrolldelay);
    EXPECT_EQ(f().propobj, 7) << "the object count did not change";

    f().objnum = 3;
    tick();
    EXPECT_EQ(f().tickobjnum, 3);
    EXPECT_EQ(f().propobj, -1);
    f().propobj = 2;
    tick();
    EXPECT_EQ(f().propobj, 2);
}

} // namespace
