// The main window's keys: F3 snap with the panel's snap kinds, F5 status line, F7 options panel
// (and their View menu twins), the tail every key runs (markers, deferred repaint), Shift, the
// developer keys T, C and I that work only while tracing, the trace file named once, and real key
// events on the shown window.
#include "app/Mivelta1.h"

#include "app/timer.h"
#include "interaction/executer.h"
#include "model/trace.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;

void press(WORD key) {
    Form_Mivelta->EscKeyPressfunc(Form_Mivelta, &key);
}

// Through the key-down handler, as the window's event calls it.
void keyDown(WORD key) {
    Form_Mivelta->EscKeyPress(Form_Mivelta, key, TShiftState());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

// The main window shown with its settings files, after the start-up that showing it posts.
void showWindow() {
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    Form_Mivelta->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Mivelta->widget(), 10000));
    Application->ProcessMessages();
}

std::vector<TCheckBox*> snapBoxes() {
    TForm_Mivelta& f = *Form_Mivelta;
    return {f.Nearest, f.Center,  f.Grid,  f.MidPoint,    f.EndPoint,
            f.Vertex,  f.Tangent, f.Point, f.Intersection};
}

TEST_F(EngineTest, F3TogglesSnapAndEnablesTheSnapKindsWithoutTouchingTheirTicks) {
    const std::vector<bool> ticks = {true, false, true, false, true, false, false, true, false};
    for (size_t k = 0; k < ticks.size(); ++k) {
        snapBoxes()[k]->Checked = ticks[k];
    }
    f().StaticText2->Width = 300;
    const std::string blanks(34, ' ');
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        press(VK_F3);
        EXPECT_EQ(f().snapon, on);
        EXPECT_EQ(f().StaticText3->Caption(),
                  std::string(on ? "Snap (F3) : ON" : "Snap (F3) : OFF") + blanks);
        EXPECT_EQ(f().StaticText2->Width(), 216);
        for (size_t k = 0; k < ticks.size(); ++k) {
            EXPECT_EQ(snapBoxes()[k]->Enabled(), on) << k;
            EXPECT_EQ(snapBoxes()[k]->Checked(), ticks[k]) << k;
        }
    }
}

TEST_F(EngineTest, F5AndTheTipItemHideAndShowTheWholeStatusLine) {
    auto statusControls = [] {
        TForm_Mivelta& m = *Form_Mivelta;
        return std::vector<TControl*>{m.StaticText2, m.StaticText3, m.StaticText4,
                                      m.StaticText5, m.Shape1,      m.Shape2};
    };
    ASSERT_TRUE(f().statusshown);
    press(VK_F5);
    EXPECT_FALSE(f().statusshown);
    for (TControl* c : statusControls()) {
        EXPECT_FALSE(c->Visible());
    }
    f().StaticText4->Caption = "a tip set while hidden";
    press(VK_F5);
    EXPECT_TRUE(f().statusshown);
    for (TControl* c : statusControls()) {
        EXPECT_TRUE(c->Visible());
    }
    EXPECT_EQ(f().StaticText4->Caption(), "a tip set while hidden");

    // The menu item repaints at once (a stray pixel in the work area goes) and runs no tail.
    f().Tag = 0;
    canvas()->Pixels[300][200] = clRed;
    f().Tip1Click(nullptr);
    EXPECT_FALSE(f().statusshown);
    EXPECT_FALSE(f().StaticText5->Visible());
    EXPECT_EQ(at(300, 200), background);
    EXPECT_EQ(f().Tag, 0);
    f().Tip1Click(nullptr);
    EXPECT_TRUE(f().statusshown);
    EXPECT_TRUE(f().Shape2->Visible());
}

TEST_F(EngineTest, F7AndTheOptionsItemHideAndShowTheOptionsPanel) {
    for (bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "menu item" : "F7");
        f().Tag = 0;
        ASSERT_TRUE(f().optionsshown);
        ASSERT_TRUE(f().Panel1->Visible());
        menu ? f().PropertiesF71Click(nullptr) : press(VK_F7);
        EXPECT_FALSE(f().optionsshown);
        EXPECT_FALSE(f().Panel1->Visible());
        menu ? f().PropertiesF71Click(nullptr) : press(VK_F7);
        EXPECT_TRUE(f().optionsshown);
        EXPECT_TRUE(f().Panel1->Visible());
        EXPECT_EQ(f().Tag, menu ? 0 : 2);
    }
}

// Any key, listed or not, redraws the markers and asks for the repaint of the second tick.
TEST_F(EngineTest, EveryKeyRedrawsTheMarkersAndSchedulesTheDeferredRepaint) {
    const WORD keys[] = {'A', VK_F1, VK_F2, VK_F9, VK_SHIFT, VK_RETURN, 'T', 'C', 'I'};
    for (WORD key : keys) {
        SCOPED_TRACE(key);
        f().markers[0] = 100.0;
        f().markers[1] = 80.0;
        f().markers[2] = 200.0;
        f().markers[3] = 90.0;
        canvas()->Pixels[100][80] = background;
        canvas()->Pixels[200][91] = background;
        canvas()->Pen->Color = clBlue;
        f().Tag = 0;
        f().keyhandled = false;

        press(key);

        EXPECT_EQ(at(100, 80), clGreen);
        EXPECT_EQ(at(200, 91), clGreen) << "the plus of the second marker";
        EXPECT_EQ(canvas()->Pen->Color, clRed) << "the drawing colour again";
        EXPECT_TRUE(f().keyhandled);
        ASSERT_EQ(f().Tag, 2);
        canvas()->Pixels[300][200] = clRed;
        f().TimerEventfunc(&f());
        EXPECT_EQ(at(300, 200), clRed) << "not at the first tick";
        f().TimerEventfunc(&f());
        EXPECT_EQ(at(300, 200), background) << "the full repaint at the second";
    }
    // The trace keys did nothing else while the trace is off; F9, with nothing to redo, beeped
    // once and said so.
    EXPECT_EQ(statedumpmode, 0);
    EXPECT_EQ(vcltest::seam().beeps, 1);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, "Nothing to Redo !");
    EXPECT_TRUE(vcltest::seam().fileDialogs.empty());
}

TEST_F(EngineTest, ShiftPicksTheNextObjectUntilTheNextTick) {
    press(VK_SHIFT);
    EXPECT_TRUE(f().shiftdown);
    f().TimerEventfunc(&f());
    EXPECT_FALSE(f().shiftdown);
}

// Held on the shown window, Shift keeps picking the next object across the ticks, as a key that
// repeats; released, the next tick ends it.
TEST_F(EngineTest, AHeldShiftOutlastsTheTicksUntilReleased) {
    ASSERT_NO_FATAL_FAILURE(showWindow());
    f().widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    QWidget* canvasWidget = f().containerWidget();
    QTest::keyPress(canvasWidget, Qt::Key_Shift);
    for (int tick = 0; tick < 3; ++tick) {
        f().TimerEventfunc(&f());
        EXPECT_FALSE(f().shiftdown);
        EXPECT_TRUE(QTest::qWaitFor([] { return f().shiftdown; }, 2000)) << "tick " << tick;
    }
    QTest::keyRelease(canvasWidget, Qt::Key_Shift);
    f().TimerEventfunc(&f());
    QTest::qWait(300);
    EXPECT_FALSE(f().shiftdown);
}

TEST_F(EngineTest, TWhileTracingSwitchesTheRecorderWithTenBeepsOnAndOneOff) {
    TraceBuffer.tracedisabled = false;
    keyDown('T');
    EXPECT_EQ(statedumpmode, 1);
    EXPECT_EQ(vcltest::seam().beeps, 10);
    keyDown('T');
    EXPECT_EQ(statedumpmode, 0);
    EXPECT_EQ(vcltest::seam().beeps, 11);
}

// Entries as the traced functions leave them: a plain one, three mouse moves in a row, another.
void fillTrace() {
    const std::pair<const char*, int32_t> entries[] = {
        {"TForm_Mivelta::TimerEventfunc", 1}, {"TForm_Mivelta::MseMoved", 0},
        {"TForm_Mivelta::MseMovedfunc", 1},   {"ComputeClass::endofmousemove", 1},
        {"TForm_Mivelta::MseMoved", 0},       {"TForm_Mivelta::MseMovedfunc", 1},
        {"ComputeClass::endofmousemove", 1},  {"TForm_Mivelta::MseMoved", 0},
        {"TForm_Mivelta::MseMovedfunc", 1},   {"ComputeClass::endofmousemove", 1},
        {"TForm_Mivelta::Copy1Click", 0},
    };
    int32_t i = 0;
    for (const auto& [name, depth] : entries) {
        TraceBuffer.tracenames[i] = name;
        TraceBuffer.tracedepths[i] = depth;
        ++i;
    }
    TraceBuffer.tracepos = i;
    TraceBuffer.tracelevel = -1;
}

// The key's own two entries close the dump: the handler at depth 0, the dispatcher at 1.
const std::string TraceGolden =
    "TForm_Mivelta::TimerEventfunc    1\n"
    "======================================= mouse sequence start\\|/ \n"
    "TForm_Mivelta::MseMoved    0\n"
    "TForm_Mivelta::MseMovedfunc    1\n"
    "ComputeClass::endofmousemove    1\n"
    "======================================= mouse sequence end   "
    "/|\\  seq. count =  3\n"
    "TForm_Mivelta::Copy1Click    0\n"
    "TForm_Mivelta::EscKeyPress    0\n"
    "TForm_Mivelta::EscKeyPressfunc    1\n";

TEST_F(EngineTest, CWritesTheTraceToTheFileNamedAtTheFirstDump) {
    TraceBuffer.tracedisabled = false;
    fillTrace();
    const std::string path = vcltest::tempDir() + "/mytrace.txt";
    vcltest::seam().QueueFile(path);
    keyDown('C');

    ASSERT_EQ(vcltest::seam().fileDialogs.size(), 1u);
    EXPECT_TRUE(vcltest::seam().fileDialogs[0].save);
    EXPECT_EQ(vcltest::seam().fileDialogs[0].fileName, "tracer.txt");
    EXPECT_EQ(readFile(path), TraceGolden);
    EXPECT_EQ(executer.tracefilename, path);
    EXPECT_TRUE(tracedumpfileset);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(f().SaveDialog1->FileName, "") << "a project save does not offer the trace's name";
    EXPECT_EQ(f().Tag, 2);

    // The next dump asks nothing (an unexpected dialog fails) and replaces the file.
    fillTrace();
    TraceBuffer.tracepos = 1;
    keyDown('C');
    EXPECT_EQ(vcltest::seam().fileDialogs.size(), 1u);
    EXPECT_EQ(readFile(path), "TForm_Mivelta::TimerEventfunc    1\n"
                              "TForm_Mivelta::EscKeyPress    0\n"
                              "TForm_Mivelta::EscKeyPressfunc    1\n");
}

// A cancel or a file that cannot be made ends the key at once (no repaint asked) and leaves the
// name to be asked again.
TEST_F(EngineTest, ATraceDumpThatWritesNothingEndsTheKeyAndAsksAgainNextTime) {
    TraceBuffer.tracedisabled = false;
    mainwindowtest::writeFile("notafolder", "a file where a folder should be");
    vcltest::seam().QueueFileCancel();
    vcltest::seam().QueueFile(vcltest::tempDir() + "/notafolder/tracer.txt");
    vcltest::seam().QueueFile(vcltest::tempDir() + "/tracer.txt");
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        fillTrace();
        f().Tag = 0;
        keyDown('C');
        EXPECT_EQ(vcltest::seam().fileDialogs.size(), size_t(attempt + 1));
        EXPECT_EQ(vcltest::seam().fileDialogs.back().fileName, "tracer.txt");
        EXPECT_EQ(f().Tag, attempt < 2 ? 0 : 2);
        EXPECT_EQ(tracedumpfileset, attempt == 2);
    }
    EXPECT_EQ(readFile("tracer.txt"), TraceGolden);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(EngineTest, IClearsTheTraceWhileTracingOnly) {
    fillTrace();
    keyDown('I');
    EXPECT_EQ(TraceBuffer.tracepos, 11) << "the trace is off: nothing cleared";

    TraceBuffer.tracedisabled = false;
    keyDown('I');
    EXPECT_EQ(TraceBuffer.tracelevel, -1) << "back at the level of the handler's caller";
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_STREQ(TraceBuffer.tracenames[i], "") << i;
        EXPECT_EQ(TraceBuffer.tracedepths[i], 0) << i;
    }
    EXPECT_EQ(TraceBuffer.tracepos, 0);
}

// Real key events on the shown window reach the dispatcher with their key codes.
TEST_F(EngineTest, RealKeyEventsOnTheShownWindowReachTheDispatcher) {
    ASSERT_NO_FATAL_FAILURE(showWindow());
    QWidget* canvasWidget = f().containerWidget();

    f().drawline = true;
    f().oriset = true;
    QTest::keyClick(canvasWidget, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().oriset; }, 10000));
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate FIRST point of LINE'");

    QTest::keyClick(canvasWidget, Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().snapon; }, 10000));
    QTest::keyClick(canvasWidget, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().statusshown; }, 10000));
    QTest::keyClick(canvasWidget, Qt::Key_F7);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().optionsshown; }, 10000));
    for (Qt::Key key : {Qt::Key_F9, Qt::Key_Shift, Qt::Key_A}) {
        f().Tag = 0;
        QTest::keyClick(canvasWidget, key);
        ASSERT_TRUE(QTest::qWaitFor([] { return f().Tag == 2; }, 10000)) << key;
    }
    EXPECT_TRUE(f().shiftdown);
}

} // namespace
