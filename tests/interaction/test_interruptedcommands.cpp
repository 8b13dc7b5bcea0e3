// Commands interrupted between their clicks: by Esc or the right button, a zoom window given up,
// a key, the timer, a language switch there and back, the Machine menu, File > Save As or Undo
// (the view and unit changes are in test_viewbetweenclicks.cpp). A command that the interruption
// left running, given its remaining clicks, makes what the same clicks make without it; started
// again from its launcher and given all its clicks, it makes exactly what it makes from a clean
// start: nothing of the interrupted clicks is left over.
#include "interaction/clicksteps.h"

#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Leader.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Pocket.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/Rendering3d.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::lineAt;

// Boxes answered as a user going on would answer them.
class GoingOnSeam : public vcl::TestSeam {
public:
    // Takes over as the current seam for the object's lifetime. The destructor puts the shared
    // test seam back, also when a failed ASSERT or an early return leaves the test.
    GoingOnSeam() { vcl::SetSeam(this); }
    ~GoingOnSeam() override { vcl::SetSeam(&vcltest::seam()); }
    int MessageBox(const std::string&, const std::string&, int flags) override {
        // The low four bits hold the button set, the higher ones icons and defaults. MB_YESNO with
        // a question icon is 0x24, and 0x24 & 0xF = 4 is MB_YESNO again, answered with IDYES.
        const int type = flags & 0xF;
        return type == MB_YESNOCANCEL ? IDNO : type == MB_YESNO ? IDYES : IDOK;
    }
    void ShowMessage(const std::string&) override {}
};

// One command as data: how it is started, the window selection setting it needs, and the full list
// of clicks that completes it. The test cuts the list at each inner position.
struct Command {
    const char* name;
    bool window;
    std::function<void()> launch;
    std::vector<TPoint> clicks;
    bool endsWithEsc; // a polyline goes on until Esc
};

// The flag decides which checks apply: when true, the remaining clicks are also given to the
// interrupted command; when false, only the fresh start is checked.
struct Interruption {
    const char* name;
    std::function<void()> run;
    bool leavesCommandRunning; // the remaining clicks go on with it
};

// The handler takes the key by pointer, so it gets the address of this local copy and the caller's
// value cannot change.
void press(WORD key) {
    Form_Mivelta->EscKeyPressfunc(Form_Mivelta, &key);
}

// The launchers run many times over the same dialogs, so the box may still be on from an earlier
// run; it is then left alone.
void mouseChosen(TCheckBox* box) {
    if (!box->Checked) {
        box->Checked = true;
    }
}

class InterruptedCommandTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        Application->CreateForm(&Form_LineParameters);
        Application->CreateForm(&Form_CircleParameters);
        Application->CreateForm(&Form_ParabolicParameters);
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_Leader = new TForm_Leader(nullptr);
        Form_3DRendering = new TForm_3DRendering(nullptr);
        f().nothingselectedshown = true;
    }

    // A closed rectangle, a circle and two crossing lines, opened as a project, in the base view.
    static void openDrawing(bool window) {
        // Ends any command and clears the selection state before the store is emptied, so that
        // each run starts alike whatever the previous one left half done.
        sessionsteps::noCommand();
        f().offsetauto = f().mergesel = f().firstpointplaced = false;
        Form_Pocket->offsetautomode = -1;
        sessionsteps::emptyStore();
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 250));
        addObject(lineAt(300, 250, 100, 250));
        addObject(lineAt(100, 250, 100, 100));
        addObject(routingtest::arcAt(500, 200, 60, 0, 360));
        addObject(lineAt(400, 350, 600, 420));
        addObject(lineAt(500, 300, 500, 450));
        sessionsteps::openedAsProject();
        f().Reset1Click(nullptr);
        // The move command clears this flag in its launcher. Without setting it again here, a copy
        // run after a move would move the object instead.
        f().duplicate = true;
        f().winchk = window;
    }

    static std::vector<ObjectRecord> drawing() { return routingtest::drawing(); }

    // Gives the clicks from index from up to but not including to, so a run split at k gives each
    // click exactly once.
    static void clicks(const Command& c, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            click(c.clicks[k].x, c.clicks[k].y);
        }
    }
    static void finish(const Command& c) {
        if (c.endsWithEsc) {
            press(VK_ESCAPE);
        }
    }

    // The drawing and the rout sequence are the last completed edit's, as the undo ring holds it.
    static void expectNoHalfMadeEdit() {
        // The newest snapshot sits one slot below undoslot, so a slot of at least 1 is needed
        // before the ring is indexed.
        ASSERT_GE(f().undoslot, 1);
        const int slot = f().undoslot - 1;
        const ObjectRecord* completed = UndoObjectArray[slot];
        EXPECT_TRUE(drawing() ==
                    std::vector<ObjectRecord>(completed, completed + f().undoobjnum[slot]))
            << "the drawing holds more than the last completed edit";
        EXPECT_EQ(f().tracecnt, f().undotracecnt[slot]);
    }

    // The drawing and the rout count a run ends with, against the clean run's.
    static void expectAsClean(const std::string& when, const std::vector<ObjectRecord>& clean,
                              int32_t cleantracecnt) {
        // A difference in size is reported without stopping, and the loop runs to the shorter
        // length, so the first differing objects still show and neither list is read past its end.
        SCOPED_TRACE(when);
        const std::vector<ObjectRecord> now = drawing();
        EXPECT_EQ(now.size(), clean.size());
        for (size_t i = 0; i < std::min(now.size(), clean.size()); ++i) {
            EXPECT_TRUE(now[i] == clean[i]) << "object " << i << " differs";
        }
        EXPECT_EQ(f().tracecnt, cleantracecnt);
        EXPECT_FALSE(compute.integritycheck());
        sessionsteps::expectObjectsSound();
        routingtest::expectRoutingConsistent("the routing");
    }
};

// Each command first runs undisturbed to give the reference result. Then, for each cut between two
// clicks and each interruption, the drawing is opened afresh and the command is interrupted,
// continued where that applies, and started again, with both results compared to the reference.
TEST_F(InterruptedCommandTest, AfterAnInterruptionACommandGoesOnOrStartsAgainAsFromClean) {
    GoingOnSeam seam;
    // The clicks are tied to the drawing made by openDrawing. The break's first click (440, 364),
    // for instance, lies on the slanted line from (400, 350) to (600, 420): 350 + 40 * 70 / 200 =
    // 364. Moving an object there means moving the clicks here.
    const std::vector<Command> commands = {
        {"polyline",
         false,
         [] {
             // The launcher opens the parameter dialog; points come from the mouse only after its
             // box is ticked and Continue pressed, so the three steps keep this order.
             f().DrawLineClickEvent(nullptr);
             mouseChosen(Form_LineParameters->ChkBox_UseMouse);
             Form_LineParameters->Butn_Continue->Click();
         },
         {{150, 320}, {250, 330}, {280, 400}},
         true},
        {"arc by three points",
         false,
         [] {
             f().DrawArcClickEvent(nullptr);
             mouseChosen(Form_CircleParameters->ChkBox_UseMouse);
             Form_CircleParameters->RadBut_3Points->Checked = true;
             Form_CircleParameters->Butn_Continue->Click();
         },
         {{150, 320}, {200, 360}, {280, 330}},
         false},
        {"circle",
         false,
         [] {
             f().DrawArcClickEvent(nullptr);
             mouseChosen(Form_CircleParameters->ChkBox_UseMouse);
             Form_CircleParameters->RadBut_CenterPointRadius->Checked = true;
             Form_CircleParameters->Butn_Continue->Click();
         },
         {{200, 400}, {240, 410}},
         false},
        {"parabola",
         false,
         [] {
             f().DrawSpineClickEvent(nullptr);
             mouseChosen(Form_ParabolicParameters->ChkBox_UseMouse);
             Form_ParabolicParameters->Butn_Continue->Click();
         },
         {{150, 320}, {200, 380}, {280, 330}},
         false},
        {"copy",
         false,
         [] { f().Copy1Click(nullptr); },
         {{200, 100}, {200, 100}, {220, 300}},
         false},
        {"move",
         false,
         [] {
             // Move and copy share one launcher, and this flag tells them apart. It has to be set
             // before the click.
             f().duplicate = false;
             f().Copy1Click(nullptr);
         },
         {{300, 180}, {300, 180}, {350, 300}},
         false},
        {"window copy",
         true,
         [] { f().Copy1Click(nullptr); },
         {{90, 90}, {310, 260}, {100, 100}, {380, 120}},
         false},
        {"rotation by the mouse",
         false,
         [] {
             f().inputrotation = false;
             f().Rotate1Click(nullptr);
         },
         {{200, 100}, {100, 100}, {200, 50}},
         false},
        {"mirror", false, [] { f().Mirror1Click(nullptr); }, {{200, 100}, {500, 385}}, false},
        {"break", false, [] { f().Break1Click(nullptr); }, {{440, 364}, {500, 320}}, false},
        {"rectangle",
         false,
         [] { f().SquareRectOnClickEvent(nullptr); },
         {{120, 300}, {220, 340}},
         false},
        {"ellipse",
         false,
         [] { f().EllipseOnClickEvent(nullptr); },
         {{120, 300}, {220, 340}},
         false},
        {"offset chain",
         false,
         [] { f().AutoContOffsetClick(nullptr); },
         {{200, 103}, {297, 180}, {200, 247}},
         false},
        {"fillet",
         false,
         [] {
             f().FilletOnClickEvent(nullptr);
             // The radius is typed between opening the dialog and pressing Continue, since
             // Continue is what hands the value on.
             Form_InputParameter->Edit_X1->Text = "0.5";
             Form_InputParameter->Butn_Continue->Click();
         },
         {{298, 102}, {102, 248}},
         false},
        {"polygon area",
         false,
         [] { f().CalculateAreaOnClickEvent(nullptr); },
         {{200, 100}, {300, 180}, {200, 250}, {100, 180}},
         false},
        {"rout one object at a time",
         false,
         [] { f().RoutSemiAutoClick(nullptr); },
         {{200, 100}, {300, 180}},
         false},
    };
    // The first entry interrupts nothing. It checks the procedure itself, and also that choosing a
    // launcher again in the middle of its own command starts cleanly.
    const std::vector<Interruption> interruptions = {
        {"nothing", [] {}, true},
        {"Esc", [] { press(VK_ESCAPE); }, false},
        {"the right button", [] { f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), 400, 300); },
         false},
        {"zoom window, then Esc",
         [] {
             f().Window2Click(nullptr);
             press(VK_ESCAPE);
         },
         false},
        {"French and back",
         [] {
             f().French1Click(nullptr);
             f().English1Click(nullptr);
         },
         true},
        {"F1", [] { press(VK_F1); }, true},
        {"F5 and F7 twice",
         [] {
             for (WORD key : {VK_F5, VK_F7, VK_F5, VK_F7}) {
                 press(key);
             }
         },
         true},
        {"F9", [] { press(VK_F9); }, true},
        {"Shift and a tick",
         [] {
             press(VK_SHIFT);
             f().TimerEvent(nullptr);
         },
         true},
        {"a letter", [] { press('A'); }, true},
        {"three ticks",
         [] {
             for (int t = 0; t < 3; ++t) {
                 f().TimerEvent(nullptr);
             }
         },
         true},
        {"the other drill and back",
         [] {
             // Objects are stored with the drill diameter in force, so the second call has to
             // bring back the drill of the clean run for the records to compare equal.
             f().DrillDiameter04763cm1Click(nullptr);
             f().BiteDremel181Click(nullptr);
         },
         true},
        {"the custom depth box, Continue",
         [] {
             f().DepthofCut1Click(nullptr);
             Form_InputParameter->Butn_Continue->Click();
         },
         false},
        {"the custom drill box closed",
         [] {
             f().DrillCustom1Click(nullptr);
             Form_InputParameter->CloseWindowClickedfunc(Form_InputParameter);
         },
         false},
        {"Save As",
         [] {
             // The name is queued before the command asks for it. The cast holds because the
             // current seam is the GoingOnSeam made at the top of the test, which derives from
             // TestSeam.
             static_cast<vcl::TestSeam&>(vcl::CurrentSeam()).QueueFile("interrupted.cad");
             f().FileSaveAsClickEvent(&f());
         },
         false},
        {"Undo", [] { f().UndoClkfunc(); }, false},
    };
    for (const Command& c : commands) {
        openDrawing(c.window);
        const std::vector<ObjectRecord> opened = drawing();
        c.launch();
        clicks(c, 0, c.clicks.size());
        finish(c);
        const std::vector<ObjectRecord> clean = drawing();
        const int32_t cleantracecnt = f().tracecnt;
        // Guards against clicks that hit nothing, which would make all later comparisons trivially
        // equal. The routing command may leave the drawing as it was, so a rout count above zero
        // is accepted too.
        ASSERT_TRUE(clean != opened || cleantracecnt > 0) << c.name << ": the clicks acted";

        // Cuts fall after at least one click and before the last one: three clicks give k = 1 and
        // 2.
        for (size_t k = 1; k < c.clicks.size(); ++k) {
            for (const Interruption& in : interruptions) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(k) + " clicks, then " +
                             in.name);
                // Reopens the drawing each time, so the two checks below do not build on each
                // other. The mouse moves before and after the interruption let a command that is
                // still running follow the pointer on both sides of it.
                auto interrupted = [&] {
                    openDrawing(c.window);
                    c.launch();
                    clicks(c, 0, k);
                    move(420, 330);
                    in.run();
                    move(430, 340);
                };
                if (in.leavesCommandRunning) {
                    interrupted();
                    clicks(c, k, c.clicks.size());
                    finish(c);
                    expectAsClean("gone on", clean, cleantracecnt);
                }
                // The interruption is repeated from scratch because the check above has already
                // carried its command to the end.
                interrupted();
                // Started again from its launcher; what the interrupted clicks completed (a first
                // line, a first offset) is undone first and the launcher chosen once more.
                f().winchk = c.window;
                c.launch();
                // Checked right after the launch and before any undo, so that leftovers of the
                // interrupted clicks cannot be hidden by the undo steps that follow.
                expectNoHalfMadeEdit();
                if (drawing() != opened || f().tracecnt != 0) {
                    // Up to four undo steps take back edits the interrupted clicks had completed,
                    // stopping as soon as both the drawing and the rout count are back at the
                    // opened state.
                    for (int u = 0; u < 4 && (drawing() != opened || f().tracecnt != 0); ++u) {
                        f().UndoClkfunc();
                    }
                    ASSERT_TRUE(drawing() == opened && f().tracecnt == 0);
                    // The undo steps came after the launch, so the command is launched again
                    // before it gets its clicks.
                    c.launch();
                }
                clicks(c, 0, c.clicks.size());
                finish(c);
                expectAsClean("started again", clean, cleantracecnt);
                // Stops at the first failing combination. HasFailure also sees failures inside the
                // helpers, where a failed ASSERT leaves only the helper and not this test.
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

} // namespace
