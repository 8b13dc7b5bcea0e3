// The selection, snap and input options: each snap kind chosen in the menu and clicked on the
// options panel gives the same fields, menu ticks and panel boxes under the exclusive-primary
// rule; the pictures of the panel against their menu twins; the selection mode's step-back and
// tips; Input Translation asking the displacement of a waiting copy; the parabola's label and
// tips; and the panel never keeping the keyboard focus.
#include "app/Mivelta1.h"

#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/extctrls.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::slot;
using allwindowstest::stateOf;

// ---- the nine snap kinds

struct SnapKind {
    const char* name;
    bool TForm_Mivelta::*field;
    TMenuItem* TForm_Mivelta::*item;
    TCheckBox* TForm_Mivelta::*box;
};
const SnapKind snapKinds[] = {
    {"Nearest", &TForm_Mivelta::snapnearest, &TForm_Mivelta::Nearest1, &TForm_Mivelta::Nearest},
    {"Center", &TForm_Mivelta::snapcenter, &TForm_Mivelta::Center1, &TForm_Mivelta::Center},
    {"Grid", &TForm_Mivelta::snapgrid, &TForm_Mivelta::Grid2, &TForm_Mivelta::Grid},
    {"MidPoint", &TForm_Mivelta::snapmidpoint, &TForm_Mivelta::MidPoint1, &TForm_Mivelta::MidPoint},
    {"EndPoint", &TForm_Mivelta::snapendpoint, &TForm_Mivelta::EndPoint1, &TForm_Mivelta::EndPoint},
    {"Vertex", &TForm_Mivelta::snapvertex, &TForm_Mivelta::Vertex1, &TForm_Mivelta::Vertex},
    {"Tangent", &TForm_Mivelta::snaptangent, &TForm_Mivelta::Tangent1, &TForm_Mivelta::Tangent},
    {"Point", &TForm_Mivelta::snappoint, &TForm_Mivelta::Point2, &TForm_Mivelta::Point},
    {"Intersection", &TForm_Mivelta::snapintersection, &TForm_Mivelta::Intersection1,
     &TForm_Mivelta::Intersection},
};

const SnapKind& kindNamed(const std::string& name) {
    for (const SnapKind& k : snapKinds) {
        if (name == k.name) {
            return k;
        }
    }
    ADD_FAILURE() << "no snap kind " << name;
    return snapKinds[0];
}

std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

class OptionsTest : public AllWindowsTest {
protected:
    // The kinds that are on, by their fields; also checks that every menu tick and, after a
    // timer tick, every panel box says the same.
    static std::string snapsOn() {
        f().TimerEvent(&f());
        std::string out;
        for (const SnapKind& k : snapKinds) {
            const bool on = f().*k.field;
            EXPECT_EQ((f().*k.item)->Checked(), on) << k.name << " menu tick";
            EXPECT_EQ((f().*k.box)->Checked(), on) << k.name << " panel box";
            if (on) {
                out += out.empty() ? "" : " ";
                out += k.name;
            }
        }
        return out;
    }

    // A real click on a control of the options panel.
    static void panelClick(TControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
    }

    // The panel's snap boxes take clicks only while snapping is on (F3).
    static void showWithSnapOn() {
        showMainWindow();
        WORD f3 = VK_F3;
        f().EscKeyPressfunc(&f(), &f3);
        ASSERT_TRUE(f().snapon);
    }
};

// Each sequence of choices from the start state, and the kinds on after each choice.
struct SnapSequence {
    const char* choices;
    std::vector<const char*> after;
};
const SnapSequence snapSequences[] = {
    // Each primary kind turns every other kind off; off again, the secondary kinds come back.
    {"Nearest Nearest", {"Nearest", "Center MidPoint EndPoint"}},
    {"Grid Grid", {"Grid", "Center MidPoint EndPoint"}},
    {"Intersection Intersection", {"Intersection", "Center MidPoint EndPoint"}},
    // A second primary kind saves the all-off secondaries over the earlier ones.
    {"Nearest Grid Grid", {"Nearest", "Grid", ""}},
    // A secondary kind unchecked meanwhile comes back; one checked meanwhile stays.
    {"Nearest Center Center Nearest",
     {"Nearest", "Nearest Center", "Nearest", "Center MidPoint EndPoint"}},
    {"Nearest Vertex Nearest", {"Nearest", "Nearest Vertex", "Center MidPoint EndPoint Vertex"}},
    // Secondary kinds combine freely; one turned off stays off through a primary kind.
    {"Center Tangent Point",
     {"MidPoint EndPoint", "MidPoint EndPoint Tangent", "MidPoint EndPoint Tangent Point"}},
    {"EndPoint Intersection Intersection", {"Center MidPoint", "Intersection", "Center MidPoint"}},
    {"MidPoint Grid Grid", {"Center EndPoint", "Grid", "Center EndPoint"}},
};

TEST_F(OptionsTest, SnapKindsChosenInTheMenuFollowTheExclusivePrimaryRule) {
    for (const SnapSequence& s : snapSequences) {
        SCOPED_TRACE(s.choices);
        f().varinitnewcadobjects();
        ASSERT_EQ(snapsOn(), "Center MidPoint EndPoint");
        const std::vector<std::string> choices = split(s.choices);
        for (size_t i = 0; i < choices.size(); ++i) {
            (f().*kindNamed(choices[i]).item)->Click();
            EXPECT_EQ(snapsOn(), s.after[i]) << "after choice " << i + 1;
        }
    }
}

TEST_F(OptionsTest, SnapKindsClickedOnThePanelDoWhatTheMenuDoes) {
    showWithSnapOn();
    for (const SnapSequence& s : snapSequences) {
        SCOPED_TRACE(s.choices);
        f().varinitnewcadobjects();
        const std::vector<std::string> choices = split(s.choices);
        for (size_t i = 0; i < choices.size(); ++i) {
            panelClick(f().*kindNamed(choices[i]).box);
            EXPECT_EQ(snapsOn(), s.after[i]) << "after click " << i + 1;
        }
    }
}

TEST_F(OptionsTest, ThePanelNeverKeepsTheKeyboardFocus) {
    showWithSnapOn();
    f().SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));
    refocusmain = false;
    panelClick(f().Center);
    EXPECT_TRUE(refocusmain); // the click took the focus into the panel
    f().TimerEvent(&f());
    ASSERT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));

    // A box that gets the focus (by Tab, say) asks for it to go back at the next tick.
    for (TCheckBox* box :
         {f().Rotation, f().Translation, f().Nearest, f().Center, f().Grid, f().MidPoint,
          f().EndPoint, f().Vertex, f().Tangent, f().Point, f().Intersection}) {
        SCOPED_TRACE(box->Caption());
        refocusmain = false;
        box->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->Focused(); }, 10000));
        EXPECT_TRUE(refocusmain);
        f().TimerEvent(&f());
        ASSERT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));
    }
}

// ---- the other options: menu item and panel twin

int pictureWidth(TImage* image) { // start picture k is k + 1 pixels wide; 0: no picture
    TGraphic* g = image->Picture->Graphic();
    return g == nullptr || g->Empty() ? 0 : g->Width();
}

struct Twin {
    const char* name;
    bool TForm_Mivelta::*field;
    TMenuItem* TForm_Mivelta::*item;
    TControl* (*panel)(TForm_Mivelta&); // the control clicked on the panel
    TImage* (*picture)(TForm_Mivelta&); // the picture that shows the option, or nullptr
    int pictureon, pictureoff;          // picture slot + 1 with the field on and off
    TCheckBox* (*box)(TForm_Mivelta&);  // the check box that shows the option, or nullptr
    bool picturebutton;                 // a picture, which hands the focus back itself
};
// Input pictures are taken with no rotation running; the parabola picture while one runs.
const Twin twins[] = {
    {"DUPLICATE", &TForm_Mivelta::duplicate, &TForm_Mivelta::Duplicate1,
     [](TForm_Mivelta& f) -> TControl* { return f.Image4; },
     [](TForm_Mivelta& f) { return f.Image4; }, 6, 7, nullptr, true},
    {"Input Rotation", &TForm_Mivelta::inputrotation, &TForm_Mivelta::InputRotation1,
     [](TForm_Mivelta& f) -> TControl* { return f.Rotation; }, nullptr, 0, 0,
     [](TForm_Mivelta& f) { return f.Rotation; }, false},
    {"Input Translation", &TForm_Mivelta::inputtranslation, &TForm_Mivelta::InputTranslation1,
     [](TForm_Mivelta& f) -> TControl* { return f.Translation; },
     [](TForm_Mivelta& f) { return f.Image1; }, 1, 3,
     [](TForm_Mivelta& f) { return f.Translation; }, false},
    {"2 Points + Tangent", &TForm_Mivelta::tangent2pts, &TForm_Mivelta::Tangent2pts1,
     [](TForm_Mivelta& f) -> TControl* { return f.Image5; },
     [](TForm_Mivelta& f) { return f.Image5; }, 11, 9, nullptr, true},
};

TEST_F(OptionsTest, EachOptionTogglesAlikeFromTheMenuAndThePanel) {
    showMainWindow();
    f().drawspline = true; // the parabola picture shows only while a parabola is drawn
    for (const Twin& t : twins) {
        for (const bool bypanel : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (bypanel ? " on the panel" : " in the menu"));
            const bool before = f().*t.field;
            for (const bool expected : {!before, before}) {
                refocusmain = false;
                if (bypanel) {
                    panelClick(t.panel(f()));
                } else {
                    (f().*t.item)->Click();
                }
                if (t.picturebutton) {
                    EXPECT_EQ(refocusmain, bypanel);
                }
                f().TimerEvent(&f());
                EXPECT_EQ(f().*t.field, expected);
                EXPECT_EQ((f().*t.item)->Checked(), expected);
                if (t.picture != nullptr) {
                    EXPECT_EQ(pictureWidth(t.picture(f())), expected ? t.pictureon : t.pictureoff);
                }
                if (t.box != nullptr) {
                    EXPECT_EQ(t.box(f())->Checked(), expected);
                }
            }
        }
    }
}

TEST_F(OptionsTest, KeepOutOfRoutingIsAMenuToggle) {
    for (const bool expected : {true, false}) {
        f().KeepOut1->Click();
        EXPECT_EQ(f().keepout, expected);
        EXPECT_EQ(f().KeepOut1->Checked(), expected);
    }
}

// ---- selection mode

struct ModeTips {
    const char* flag;
    const char* segment;
    const char* window; // nullptr: the tip stays
};
const ModeTips modeTips[] = {
    {"eraseseg", "TIP : 'click on OBJECT to ERASE'",
     "TIP : 'click to place FIRST point of ERASE WINDOW'"},
    {"copyseg", "TIP : 'click on OBJECT to COPY'",
     "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {"mirrorseg", "TIP : 'click on OBJECT to MIRROR'",
     "TIP : 'click to place FIRST point of  MIRROR WINDOW'"},
    {"rotateseg", "TIP : 'click on OBJECT to ROTATE'",
     "TIP : 'click to place FIRST point of  ROTATE WINDOW'"},
    {"routprofsemiauto", "TIP : 'click on next OBJECT to ROUT'",
     "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {"scalesel", "TIP : 'click on OBJECT to SCALE'",
     "TIP : 'click to place FIRST point of SCALE WINDOW'"},
    {"breakseg", "TIP : 'click on OBJECT to BREAK'", nullptr},
    {"modify", "TIP : 'click on OBJECT to MODIFY ATTRIBUTES'",
     "TIP : 'click to place FIRST point of  WINDOW to MODIFY ATTRIBUTES'"},
    {"eraserout", "TIP : 'click on OBJECT to ERASE ROUT'",
     "TIP : 'click to place FIRST point of  WINDOW to ERASE ROUT'"},
};

const std::string EarlierTip = "an earlier tip";

TEST_F(OptionsTest, TheSelectionModeReTipsTheRunningCommand) {
    for (const ModeTips& m : modeTips) {
        SCOPED_TRACE(m.flag);
        setState(f(), m.flag);
        f().StaticText4->Caption = EarlierTip;
        f().Window1->Click();
        EXPECT_TRUE(f().winchk);
        EXPECT_TRUE(f().Window1->Checked());
        EXPECT_FALSE(f().Segment1->Checked());
        EXPECT_EQ(tipNow(), m.window != nullptr ? m.window : EarlierTip);

        f().StaticText4->Caption = EarlierTip;
        f().Segment1->Click();
        EXPECT_FALSE(f().winchk);
        EXPECT_TRUE(f().Segment1->Checked());
        EXPECT_FALSE(f().Window1->Checked());
        EXPECT_EQ(tipNow(), m.segment);
    }
}

TEST_F(OptionsTest, TheSameModeChosenAgainDoesNothing) {
    f().Window1->Click();
    setState(f(), "eraseseg winoriset");
    f().StaticText4->Caption = EarlierTip;
    f().Window1->Click();
    EXPECT_EQ(stateOf(f()), "eraseseg winoriset"); // no step-back
    EXPECT_EQ(tipNow(), EarlierTip);
}

TEST_F(OptionsTest, ChangingTheModeStepsTheRunningCommandBack) {
    // The first window corner is forgotten and the erase waits for a first corner again.
    f().Window1->Click();
    setState(f(), "eraseseg winoriset");
    f().Segment1->Click();
    EXPECT_EQ(stateOf(f()), "eraseseg");
    EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to ERASE'");
}

TEST_F(OptionsTest, TheSelectPictureSwitchesModesAndKeepsTheProtrusionTip) {
    showMainWindow();
    TImage* picture = f().Image3;
    for (const int expectedpicture : {4, 5}) { // window, then segment
        refocusmain = false;
        setState(f(), "protrusion");
        panelClick(picture);
        f().TimerEvent(&f()); // the tick also gives the focus back
        const bool window = expectedpicture == 4;
        EXPECT_EQ(f().winchk, window);
        EXPECT_EQ(f().Window1->Checked(), window);
        EXPECT_EQ(f().Segment1->Checked(), !window);
        EXPECT_EQ(pictureWidth(picture), expectedpicture);
        // The step-back's tip for the protrusion's focus point stays.
        EXPECT_EQ(tipNow(), slot(407));
        EXPECT_EQ(stateOf(f()), "drawline copyseg protrusion oriset");
    }
    // Outside protrusion and offset the picture re-tips like the menu.
    setState(f(), "copyseg");
    panelClick(picture);
    EXPECT_EQ(tipNow(), "TIP : 'click to place FIRST point of COPY WINDOW'");
}

// ---- Input Translation

TEST_F(OptionsTest, InputTranslationAsksTheDisplacementOfACopyWaitingForItsBasePoint) {
    for (const char* waiting :
         {"copyseg copysegsel drawline oriset", "mergesel copyseg drawline oriset"}) {
        SCOPED_TRACE(waiting);
        Form_InputParameter->Hide();
        f().Enabled = true;
        f().inputtranslation = false;
        f().InputTranslation1->Checked = false;
        setState(f(), waiting);
        f().InputTranslation1->Click();
        EXPECT_TRUE(f().inputtranslation);
        EXPECT_EQ(tipNow(), "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'");
        EXPECT_TRUE(f().copysegsel);
        EXPECT_TRUE(f().pasteseg);
        EXPECT_FALSE(f().oriset);
        EXPECT_FALSE(f().drawline);
        EXPECT_TRUE(Form_InputParameter->Visible);
        EXPECT_FALSE(f().Enabled);
    }
}

TEST_F(OptionsTest, InputTranslationWithNothingWaitingOnlySetsTheOption) {
    for (const char* state : {"", "copyseg", "copyseg copysegsel pasteseg", "drawline oriset"}) {
        SCOPED_TRACE(state);
        f().inputtranslation = false;
        f().InputTranslation1->Checked = false;
        setState(f(), state);
        f().StaticText4->Caption = EarlierTip;
        f().InputTranslation1->Click();
        EXPECT_TRUE(f().inputtranslation);
        EXPECT_EQ(stateOf(f()), state);
        EXPECT_EQ(tipNow(), EarlierTip);
        EXPECT_FALSE(Form_InputParameter->Visible);
        EXPECT_TRUE(f().Enabled);
    }
}

// ---- 2 Points + Tangent

TEST_F(OptionsTest, TwoPointsAndTangentRelabelsAndReTipsTheParabola) {
    struct Case {
        bool tangent; // the option after the click
        const char* state;
        bool snapon, snapgrid;
        const char* tip; // nullptr: unchanged
    };
    const Case cases[] = {
        {true, "drawspline", false, false, "TIP : 'click to locate FIRST endpoint of PARABOLA'"},
        {true, "drawspline oriset", false, false,
         "TIP : 'click to locate SECOND endpoint of PARABOLA'"},
        {true, "drawspline oriset pt2set", true, false,
         "TIP : 'click on OBJECT to define tangent of PARABOLA's FIRST endpoint'"},
        {true, "drawspline oriset pt2set", true, true, nullptr},
        {true, "drawspline oriset pt2set", false, false, nullptr},
        {false, "drawspline oriset pt2set", false, false,
         "TIP : 'click to locate THIRD point of PARABOLA'"},
        {false, "drawspline oriset", false, false,
         "TIP : 'click to locate SECOND point of PARABOLA'"},
        {false, "drawspline", false, false, "TIP : 'click to locate FIRST point of PARABOLA'"},
        {false, "drawspline pt2set", false, false, nullptr},
        {true, "drawline oriset", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.tangent ? ", tangent on" : ", tangent off"));
        f().tangent2pts = !c.tangent;
        f().Tangent2pts1->Checked = !c.tangent;
        f().snapon = c.snapon;
        f().snapgrid = c.snapgrid;
        setState(f(), c.state);
        f().StaticText4->Caption = EarlierTip;
        f().Tangent2pts1->Click();
        EXPECT_EQ(f().tangent2pts, c.tangent);
        EXPECT_EQ(f().Label5->Caption(), c.tangent ? "2PTS+TANGENT" : "3 POINTS");
        EXPECT_EQ(tipNow(), c.tip != nullptr ? c.tip : EarlierTip);
        EXPECT_EQ(stateOf(f()), c.state);
    }
}

} // namespace
