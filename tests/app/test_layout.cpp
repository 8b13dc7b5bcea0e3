// The main window's layout: the whole menu tree (names, captions, shortcuts, check marks,
// visibility, enabled state, bound click handlers), the shortcut collisions as stored, the
// controls' kinds, places and stored texts, the options panel's bindings, the file dialogs, the
// timer and the window's own events.
#include "app/Mivelta1.h"

#include "tests/support/menutext.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The menu as it stands after construction, one line per item, two blanks of indent per level:
// name, caption, then shortcut, "checked", "hidden", "disabled" and "click" (OnClick bound; for
// Machine1 the open event) where they apply. Center1, MidPoint1 and EndPoint1 are ticked by the
// constructor; the layout itself leaves them unticked.
const char* const expectedMenu = R"menu(File1 "&File"
  Open1 "&Open" click
  Merge1 "&Merge" click
  New1 "&New" click
  Import1 "&Import .DXF" click
  ImportGCode1 "Import &G-Code" click
  ImportBMP1 "Background .&BMP" hidden click
  N4 "-"
  Save2 "&Save" click
  Save1 "Save &As" click
  ExportDXF1 "Export .DXF" click
  N5 "-"
  PrintSetup1 "Print &Setup" click
  Print1 "&Print" click
  Exit1 "&Exit" click
Options1 "Option"
  Grid1 "Grid" click
  GridIncrease "Grid Increase" click
  GrigSmaller "Grid Decrease" click
  Snap1 "Snap"
    Nearest1 "Nearest*" click
    Center1 "Center" checked click
    Grid2 "Grid*" click
    MidPoint1 "MidPoint" checked click
    EndPoint1 "EndPoint" checked click
    Vertex1 "Vertex" click
    Tangent1 "Tangent" click
    Point2 "Point" click
    Intersection1 "Intersection*" click
  Duplicate1 "&Duplicate" checked click
  InputRotation1 "&Input Rotation" checked click
  InputTranslation1 "&Input Translation" click
  Tangent2pts1 "2 Points +&Tangent" click
  KeepOut1 "Keep Out of Routing" click
Draw1 "&Draw"
  Line1 "&Line" Ctrl+Alt+L click
  Arc1 "&Circle, Arc" Ctrl+Alt+C click
  Spine1 "P&arabola" Ctrl+Alt+A click
  Point1 "&Point" Ctrl+Alt+P click
Edit11 "&Edit"
  Copy1 "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)" Ctrl+C click
  Rotate1 "&Rotate" Ctrl+R click
  Mirror1 "&Mirror" Ctrl+M click
  Break1 "&Break" Ctrl+B click
  Scale1 "&Scale" Ctrl+S click
  Protrusion1 "&Protrusion" Ctrl+P click
  Attributes1 "&Attributes" Ctrl+A click
  Undo2 "&Undo" Ctrl+Z click
  Redo1 "R&edo : F9  [Rotation, Copy->Paste | Move, Protrusion]" click
  AutomaticContourOffseting1 "Automatic Contour &Offseting" Ctrl+O click
Select1 "&Select"
  Segment1 "&Segment" checked click
  Window1 "&Window" click
Zoom1 "&Zoom"
  x151 "&x 2.0" Ctrl+Alt+X click
  Window2 "&Window" Ctrl+Alt+W click
  Extent1 "&Extent" Ctrl+Alt+E click
  N6 "-"
  Unzoom1 "Zoom &Out" Ctrl+Alt+O click
  Reset1 "&Reset" Ctrl+Alt+R click
Erase1 "&Erase"
  Segment2 "&Object(s)" Ctrl+E click
  Routs1 "&Rout(s)" click
Units1 "&Units"
  Metric1 "&Metric" checked click
  Imperial1 "&Imperial" click
View1 "&View"
  InfoF11 "&Info         : F1" click
  Tip1 "&Tip          : F5" click
  PropertiesF71 "&Options  : F7" click
  RoutElements1 "&Show Rout" checked click
  ShowRoutArrow1 "Display Rout &Arrow" click
  Refresh2 "&Refresh" click
  N3DRendering1 "3D Rendering" hidden click
Wizard1 "&Wizard"
  Pocket1 "&Pocket | Tab" click
  Text2 "Text" click
  Text1 "Leader" click
  Hatch1 "Hatch" hidden click
  N11 "-"
  Fillet1 "Fillet" click
  Elipse1 "Ellipse" click
  Rectangle1 "Square/Rectangle" click
  N12 "-"
  ElectricalSymbol1 "Electrical Symbol" click
  MechanicalSymbol1 "Mechanical Symbol" click
  DraftingSymbol1 "Drafting Symbol" click
  DrawingTemplate1 "Drawing Template" click
  N13 "-"
  CalculateArea1 "Calculate Area" click
Machine1 "&Machine" click
  MaterialSelection1 "Material Selection" click
  N9 "-"
  Work12x16 "Work : 40.0cmx24.1cm" click
  Work24x32 "Work : 60.6cmx40.3cm" checked click
  WorkCustom2 "Work : Custom" click
  N1 "-"
  BiteDremel181 "Drill Diameter : 0.3175cm" checked click
  DrillDiameter04763cm1 "Drill Diameter : 0.4763cm" click
  DrillCustom1 "Drill Diameter : Custom" click
  N2 "-"
  DepthofCut500cm1 "&Depth of Cut : 0.40cm" checked click
  DepthofCut1 "Depth of &Cut : Custom " click
  DepthofSingleCutcm "Depth of Single Cut : 0.4cm" disabled
  N3 "-"
  ThreadHole1 "Thread &Hole"
    none1 "none" checked click
    Tap11 "Tap #1" click
    Tap21 "Tap #2" click
    Tap31 "Tap #3" click
    Tap41 "Tap #4" click
    Tap51 "Tap #5" click
    Tap61 "Tap #6" click
    Tap71 "Tap #7" click
    Tap81 "Tap #8" click
    Tap91 "Tap #9" click
    Tap101 "Tap #10" click
    Tap111 "Tap #11" click
    Tap121 "Tap #12" click
    Tap131 "Tap #13" click
    Tap141 "Tap #14" click
    Tap151 "Tap #15" click
    Tap161 "Tap #16" click
    Tap171 "Tap #17" click
    Tap181 "Tap #18" click
  SmoothEdges1 "&Smooth Rough Edges and Clean" checked click
  N10 "-"
  Rout1 "Rout &Automatically" click
  RoutSemiAutomatic1 "Rout Semi-Automa&tically" Ctrl+T click
  N8 "-"
  Export1 "" click
  N7 "-"
  Export2 "" click
Transmit1 "&Communicate"
  ComputeCost1 "&Compute Cost" click
Language1 "&Language"
  English1 "&English" checked click
  French1 "&French" click
  Spanish1 "&Spanish" click
Help1 "&Help"
  HelpTopics1 "&Help Topics" click
  QuickStartVideo1 "Quick Start &Video"
    BasicOperation1 "&Basic Operation"
      HowtoUsetheMouse1 "Using the &Mouse" click
      UsingShortcuts1 "Using &Shortcuts" click
      UsingtheZoom1 "Using the &Zoom" click
      UsingtheSnap1 "Using the &Snap" click
      DrawingObjects1 "&Drawing Objects" click
      UsingObjectInfo1 "Using Object &Info." click
      ImportaDXFfile1 "&Import a .DXF File" click
      ExportaDXFFile1 "&Export a . DXF File" click
    AdvancedTopics1 "&Advanced Topics"
      ChangingAttributes1 "Changing &Attributes" click
      CreateaPocket1 "Create a &Pocket" click
      UsingdxfLetters1 "Using .dxf &Letters" click
    Routing1 "&Routing"
      RoutingaLetter1 "Routing a &Letter" click
      UsingAutomaticOffset1 "Using Automatic &Offset" click
      ExportGCode1 "&Export G-Code" click
      MergingaPart1 "&Merging a Part" click
    GCode1 "&G-Code"
      G00andG011 "G0&0 and G01" click
      G90andG911 "G&90 and G91" click
      G02andG031 "G0&2 and G03" click
      G20andG211 "G20 and G2&1" click
      G64andG611 "G&64 and G61" click
      Miscellaneous1 "&Miscellaneous" click
    Lathe1 "&Lathe" hidden
      CreateKeepoutofRoutObject1 "Create Keep out of Routing Objects" click
      CreateConstructionObjects1 "Create Construction Objects" click
      RoutingaContinuousProfile1 "Routing a Continuous Profile" click
      UsingKeepoutoffRouting1 "Using Keep out off Routing " click
      ChangingAttributelathe1 "Changing Object Attribute" click
      UsingMergetoCreateMultipleCuttingPass1 "Using Merge to Create Multiple Cutting Pass" click
      UsingtheWizardtoCreatewithRoghingPass1 "Using the Wizard with Roughing Pass" click
      UsingtheWizardwithFinishPass1 "Using the Wizard with Finish Pass" click
      ExecutingGCodewithRoughPass1 "Executing G-Code with Rough Pass" click
      ExecutingGCodewithFinishPass1 "Executing G-Code with Finish Pass" click
      configuringGCode1 "Configuring G-Code" click
      SavingProjectwithRoutingInformation1 "Saving Project with Routing Information" click
      ChangingToolLocation1 "Changing Tool Location" click
      DefiningSharpandRoundCuttingTool1 "Defining Sharp or Round Cutting Tool" click
  About1 "&About Mivelta" click
Configuration1 "Configuration"
  OpenConfigurationPanel1 "Configuration Panel" click
)menu";

using menutext::shortcutText;

// Appends this item's line and then recurses into its children, so a parent comes directly before
// its subtree, the order expectedMenu uses. The words after the caption must keep their fixed
// order, because whole lines are compared as text. Center1 sits two levels down, is ticked and has
// a handler, so it gives four blanks and then: Center1 "Center" checked click.
void describe(TMenuItem* item, int depth, std::vector<std::string>& lines) {
    // The round brackets select the constructor that takes a count and a character. Braces would
    // be read as a list of characters instead.
    std::string line(size_t(2 * depth), ' ');
    line += item->Name + " \"" + item->Caption() + "\"";
    const std::string shortcut = shortcutText(item->ShortCut);
    // An item without a shortcut adds nothing, not even the separating blank, so its line has no
    // gap before the next word.
    if (!shortcut.empty()) {
        line += " " + shortcut;
    }
    if (item->Checked) {
        line += " checked";
    }
    if (!item->Visible) {
        line += " hidden";
    }
    if (!item->Enabled) {
        line += " disabled";
    }
    // The word tells that some handler is bound, not which one. Headings such as File1 and Snap1
    // have none and are expected without it, so a lost or an added binding both show up as a
    // difference.
    if (item->OnClick) {
        line += " click";
    }
    lines.push_back(line);
    // Children are described even when the parent is hidden, and they do not inherit its state:
    // Lathe1 is marked hidden while the items below it carry just their own flags.
    for (int i = 0; i < item->Count(); ++i) {
        describe(item->Items(i), depth + 1, lines);
    }
}

// The newline that ends the last line of the raw string does not produce an extra empty entry,
// since getline stops there. The number of lines therefore equals the number of menu items and can
// be compared with the actual count.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every item of the tree under `root`, depth first.
void collectItems(TMenuItem* root, std::vector<TMenuItem*>& items) {
    // The root itself is not added, and a parent goes in before its children. The vector is
    // appended to rather than cleared, so callers start with an empty one. The pointers are
    // borrowed from the menu and are valid as long as the window lives.
    for (int i = 0; i < root->Count(); ++i) {
        items.push_back(root->Items(i));
        collectItems(root->Items(i), items);
    }
}

// The main window built as the program builds it, its timer stopped.
class LayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // Written before CreateForm runs, so that the files are already there while the window is
        // being constructed.
        testpictures::writeStartPictures();
        // As the program entry names the application before it creates the windows.
        Application->Title = "Mivelta";
        // CreateForm is given the address of the global pointer and fills it in. The tests thus
        // work on the one global window, which is why TearDown has to clear it again.
        Application->CreateForm(&Form_Mivelta);
        // A fatal failure here makes GoogleTest skip the test body, so no test goes through a null
        // form. TearDown still runs, and deleting a null pointer does nothing.
        ASSERT_NE(Form_Mivelta, nullptr);
        form = Form_Mivelta;
        // A tick while events are processed could change what a test is about to compare. Just the
        // enabled flag is touched; the interval and the handler stay as built and are checked in
        // the window test.
        form->Timer1->Enabled = false;
    }
    // Destroys the window and clears the global, so the next test builds its own from scratch.
    // This matters because some tests change captions, sizes or handlers. The fixture's own
    // pointer dangles from here on, but GoogleTest makes a new fixture object for each test.
    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    // The component of the window with that name, or nullptr.
    TComponent* component(const std::string& name) const {
        // A linear search that compares names exactly, including case, and returns the first
        // match. Callers may pass the result straight to dynamic_cast, which turns a null pointer
        // into a null pointer, so a missing name ends up in the same ASSERT_NE as a component of
        // the wrong class.
        for (int i = 0; i < form->ComponentCount(); ++i) {
            if (form->Components(i)->Name == name) {
                return form->Components(i);
            }
        }
        return nullptr;
    }

    // A borrowed copy of Form_Mivelta, set in SetUp and valid until TearDown deletes the window.
    // Tests must not delete it themselves.
    TForm_Mivelta* form = nullptr;
};

// ---- menus

TEST_F(LayoutTest, MenuTreeHasEveryItemInOrderWithItsStoredState) {
    // Makes sure that the menu walked below is the one attached to the window, not merely a member
    // that happens to exist.
    ASSERT_EQ(form->Menu(), form->MainMenu1);
    std::vector<std::string> actual;
    // The root of the menu has no line of its own: its direct children are the menu bar entries
    // and start at depth 0.
    for (int i = 0; i < form->MainMenu1->Items->Count(); ++i) {
        describe(form->MainMenu1->Items->Items(i), 0, actual);
    }
    const std::vector<std::string> expected = splitLines(expectedMenu);
    // Stops at the end of the shorter list so that neither vector is read past its end; the size
    // check afterwards catches items missing or added. One inserted item shifts the lines below
    // it, so when many lines fail, the first mismatch is the one to look at. The number printed
    // counts from 1, like the lines of expectedMenu.
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "menu line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// Ties three things together for a sample of items: the member pointer, the name stored in the
// item, and the object found under that name in the window's component list. A member left unset,
// or one pointing at a different item, fails here although the menu text could still be right.
TEST_F(LayoutTest, MenuItemsAreTheNamedMembersAndCarryTheirHints) {
    const TForm_Mivelta& f = *form;
    const std::map<std::string, TMenuItem*> members = {
        {"File1", f.File1},
        {"Save2", f.Save2},
        {"Snap1", f.Snap1},
        {"Intersection1", f.Intersection1},
        {"Edit11", f.Edit11},
        {"Scale1", f.Scale1},
        {"x151", f.x151},
        {"N3DRendering1", f.N3DRendering1},
        {"Machine1", f.Machine1},
        {"DepthofSingleCutcm", f.DepthofSingleCutcm},
        {"none1", f.none1},
        {"Tap11", f.Tap11},
        {"Tap91", f.Tap91},
        {"Tap101", f.Tap101},
        {"Tap181", f.Tap181},
        {"Export2", f.Export2},
        {"Lathe1", f.Lathe1},
        {"DefiningSharpandRoundCuttingTool1", f.DefiningSharpandRoundCuttingTool1},
        {"OpenConfigurationPanel1", f.OpenConfigurationPanel1},
    };
    for (const auto& [name, item] : members) {
        // Fatal, because the next check dereferences the pointer.
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->Name, name);
        EXPECT_EQ(component(name), item) << name;
    }
    // The parent checks pin the nesting: the last tap belongs directly to the thread hole submenu,
    // and Lathe1 hangs directly under the video menu, beside the topic groups and not inside one
    // of them.
    EXPECT_EQ(f.Tap181->Parent(), f.ThreadHole1);
    EXPECT_EQ(f.Lathe1->Parent(), f.QuickStartVideo1);

    // Hints are compared exactly, so the blank at the end of this one is part of the expected
    // text.
    EXPECT_EQ(f.KeepOut1->Hint(), "When [Keep Out of Routing] is checked, the object created can "
                                  "not be selected for routing. ");
    EXPECT_EQ(f.Pocket1->Hint(), "Create a Inner Pocket Bound by Keep Out Object(s)");
    EXPECT_EQ(f.Open1->Hint(), "");
}

// The stored shortcuts take the usual ones from their usual commands: each belongs to one item
// only, and Save, Print and Open have none.
TEST_F(LayoutTest, ShortcutCollisionsAreAsStored) {
    // The tree is flattened first, since a shortcut has to be unique across the whole menu and not
    // just within one submenu.
    std::vector<TMenuItem*> items;
    collectItems(form->MainMenu1->Items, items);
    std::map<TShortCut, std::string> owners;
    for (TMenuItem* item : items) {
        // Zero stands for "no shortcut". Without this skip, the many items that have none would be
        // reported as colliding with one another.
        if (item->ShortCut() == 0) {
            continue;
        }
        // emplace leaves an existing entry alone, so the first item in menu order stays the owner
        // and the message can name both sides of a collision.
        const auto [it, added] = owners.emplace(item->ShortCut(), item->Name);
        EXPECT_TRUE(added) << shortcutText(item->ShortCut()) << " on " << it->second << " and "
                           << item->Name;
    }
    struct Case {
        TShortCut shortcut;
        const char* owner;
    };
    const Case cases[] = {
        {ShortCut('S', TShiftState(ssCtrl)), "Scale1"},
        {ShortCut('P', TShiftState(ssCtrl)), "Protrusion1"},
        {ShortCut('O', TShiftState(ssCtrl)), "AutomaticContourOffseting1"},
        {ShortCut('C', TShiftState(ssCtrl)), "Copy1"},
        {ShortCut('A', TShiftState(ssCtrl)), "Attributes1"},
        {ShortCut('Z', TShiftState(ssCtrl)), "Undo2"},
        {ShortCut('E', TShiftState(ssCtrl)), "Segment2"},
        {ShortCut('T', TShiftState(ssCtrl)), "RoutSemiAutomatic1"},
        {ShortCut('L', TShiftState(ssCtrl | ssAlt)), "Line1"},
        {ShortCut('O', TShiftState(ssCtrl | ssAlt)), "Unzoom1"},
    };
    // Looking up a shortcut that nobody has adds an empty name to the map, so the comparison fails
    // with an empty owner instead of reading something invalid. For example, Ctrl+S must give
    // Scale1; if Save2 took it over, this line would show Save2.
    for (const Case& c : cases) {
        EXPECT_EQ(owners[c.shortcut], c.owner) << shortcutText(c.shortcut);
    }
    // The F9 in the caption of Redo1 is plain caption text: the item stores no shortcut, and this
    // check keeps it so.
    for (TMenuItem* item : {form->Save2, form->Print1, form->Open1, form->Redo1}) {
        EXPECT_EQ(item->ShortCut(), 0u) << item->Name;
    }
}

// ---- controls

enum class Kind { Shape, Panel, StaticText, Edit, ScrollBar, Label, CheckBox, Image, Bevel };

// dynamic_cast also accepts classes derived from the one asked for, and a null pointer gives
// false. A new enumerator needs its own case here; until it has one, it falls through to the final
// return and no control matches it.
bool isKind(TComponent* c, Kind kind) {
    switch (kind) {
    case Kind::Shape:
        return dynamic_cast<TShape*>(c) != nullptr;
    case Kind::Panel:
        return dynamic_cast<TPanel*>(c) != nullptr;
    case Kind::StaticText:
        return dynamic_cast<TStaticText*>(c) != nullptr;
    case Kind::Edit:
        return dynamic_cast<TEdit*>(c) != nullptr;
    case Kind::ScrollBar:
        return dynamic_cast<TScrollBar*>(c) != nullptr;
    case Kind::Label:
        return dynamic_cast<TLabel*>(c) != nullptr;
    case Kind::CheckBox:
        return dynamic_cast<TCheckBox*>(c) != nullptr;
    case Kind::Image:
        return dynamic_cast<TImage*>(c) != nullptr;
    case Kind::Bevel:
        return dynamic_cast<TBevel*>(c) != nullptr;
    }
    return false;
}

// Looks up each control by name and compares it with one table row. Positions are relative to the
// parent, so rows marked as on the panel count from the corner of Panel1 and not from the
// window's.
TEST_F(LayoutTest, ControlsHaveTheirKindPlaceAndStoredText) {
    // Compared against width and height alone. Left and top are checked in each row, and there
    // negative values are genuine: Bevel5 starts at -21.
    constexpr int any = -1000; // a size the control takes from its text
    struct Case {
        const char* name;
        Kind kind;
        bool onpanel; // a child of the options panel, else of the window
        int left, top, width, height;
        const char* text; // nullptr: not checked
    };
    // The numbers depend on one another. Panel1 ends at 685 + 92 = 777, where ScrollBar2 begins;
    // ScrollBar2 ends at 777 + 17 = 794 and ScrollBar1 at 584 + 16 = 600, the client size that the
    // window test expects. Moving one edge means adjusting its neighbours too.
    const Case cases[] = {
        {"Shape1", Kind::Shape, false, 0, 507, 217, 18, nullptr},
        {"Shape2", Kind::Shape, false, 216, 507, 217, 18, nullptr},
        {"Panel2", Kind::Panel, false, 541, 1, 197, 433, nullptr},
        {"StaticText2", Kind::StaticText, false, 0, 548, any, any, "METRIC: X:0  Y:0 "},
        {"Edit1", Kind::Edit, false, 543, 2, 193, 21, "Material Properties"},
        {"Edit2", Kind::Edit, false, 543, 26, 193, 21, "Type : Plastic"},
        {"Edit3", Kind::Edit, false, 543, 50, 193, 21, "Thickness : 0.32cm"},
        {"Edit4", Kind::Edit, false, 543, 74, 193, 21, "Colour : White"},
        {"Edit10", Kind::Edit, false, 543, 218, 193, 21, ""},
        {"Edit12", Kind::Edit, false, 543, 242, 193, 21, ""},
        {"Edit19", Kind::Edit, false, 543, 410, 193, 21, ""},
        {"StaticText3", Kind::StaticText, false, 0, 565, any, any, "Snap (F3) : OFF"},
        {"ScrollBar2", Kind::ScrollBar, false, 777, 0, 17, 584, nullptr},
        {"ScrollBar1", Kind::ScrollBar, false, 0, 584, 794, 16, nullptr},
        {"StaticText5", Kind::StaticText, false, 216, 565, 382, 17,
         "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL"},
        {"StaticText4", Kind::StaticText, false, 216, 548, 189, 17, nullptr},
        {"Panel1", Kind::Panel, false, 685, 1, 92, 512, nullptr},
        {"Label2", Kind::Label, true, 19, 1, any, any, "INPUT"},
        {"Rotation", Kind::CheckBox, true, 4, 15, any, any, "Rotation"},
        {"Translation", Kind::CheckBox, true, 4, 31, any, any, "Translation"},
        {"Image1", Kind::Image, true, 5, 48, 73, 41, nullptr},
        {"Bevel1", Kind::Bevel, true, 0, 93, 105, 5, nullptr},
        {"Label3", Kind::Label, true, 20, 99, any, any, "SNAP"},
        {"Nearest", Kind::CheckBox, true, 4, 115, any, any, "Nearest*"},
        {"Grid", Kind::CheckBox, true, 4, 147, any, any, "Grid*"},
        {"Point", Kind::CheckBox, true, 4, 227, any, any, "Point"},
        {"Intersection", Kind::CheckBox, true, 4, 243, 86, any, "Intersection*"},
        {"Label4", Kind::Label, true, 0, 267, any, any, "SELECT"},
        {"Image3", Kind::Image, true, 4, 283, 41, 41, nullptr},
        {"Bevel6", Kind::Bevel, true, 49, 281, 2, 48, nullptr},
        {"Shape3", Kind::Shape, true, 54, 283, 25, 43, nullptr},
        {"Bevel7", Kind::Bevel, true, 54, 283, 8, 43, nullptr},
        {"Bevel8", Kind::Bevel, true, 71, 283, 8, 43, nullptr},
        {"Shape4", Kind::Shape, true, 61, 283, 10, 10, nullptr},
        {"DUPLICATE", Kind::Label, true, 6, 336, any, any, "DUPLICATE"},
        {"Image4", Kind::Image, true, 1, 352, 81, 41, nullptr},
        {"Label5", Kind::Label, true, 1, 404, 90, any, "PARABOLA"},
        {"Image5", Kind::Image, true, 3, 420, 77, 39, nullptr},
        {"Bevel5", Kind::Bevel, true, -21, 463, 105, 5, nullptr},
        {"ImageAxis", Kind::Image, true, 2, 471, 80, 38, nullptr},
    };
    for (const Case& c : cases) {
        // Adds the control's name to every failure message in this pass of the loop, as the checks
        // themselves print just numbers.
        SCOPED_TRACE(c.name);
        auto* control = dynamic_cast<TControl*>(component(c.name));
        // Fails for a missing name and also for a component that is not a control, such as a menu
        // item. Being fatal, it ends the whole test, so the rows after it are not checked in that
        // run.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(isKind(control, c.kind));
        // Both branches are cast to TWinControl because a panel pointer and a form pointer have no
        // common type that the conditional operator could pick by itself.
        EXPECT_EQ(control->Parent(), c.onpanel ? static_cast<TWinControl*>(form->Panel1)
                                               : static_cast<TWinControl*>(form));
        EXPECT_EQ(control->Left(), c.left);
        EXPECT_EQ(control->Top(), c.top);
        if (c.width != any) {
            EXPECT_EQ(control->Width(), c.width);
        }
        if (c.height != any) {
            EXPECT_EQ(control->Height(), c.height);
        }
        // A null text skips the check, while an empty string is a real expectation: Edit10, Edit12
        // and Edit19 must start out blank.
        if (c.text != nullptr) {
            EXPECT_EQ(control->Text(), c.text);
        }
    }

    // The edit lines in name order, one 24-pixel row each; Edit11 is the Edit menu.
    const std::vector<TEdit*> lines = {
        form->Edit1,  form->Edit2,  form->Edit3,  form->Edit4,  form->Edit5,  form->Edit6,
        form->Edit7,  form->Edit8,  form->Edit9,  form->Edit10, form->Edit12, form->Edit13,
        form->Edit14, form->Edit15, form->Edit16, form->Edit17, form->Edit18, form->Edit19};
    // Row 0 is Edit1 at 2. Edit10 is row 9, so 2 + 24 * 9 = 218, and Edit19 is row 17, so 2 + 24 *
    // 17 = 410, which agrees with the table above. The vector must stay in this order, because the
    // index alone decides the expected position.
    for (size_t row = 0; row < lines.size(); ++row) {
        EXPECT_EQ(lines[row]->Top(), 2 + 24 * int(row)) << lines[row]->Name;
    }
    EXPECT_EQ(component("Edit11"), form->Edit11);

    // These four have places in the table but start out invisible, so a correct position does not
    // mean that they are seen.
    for (TControl* hidden :
         std::vector<TControl*>{form->Shape3, form->Shape4, form->Bevel7, form->Bevel8}) {
        EXPECT_FALSE(hidden->Visible) << hidden->Name;
    }
    EXPECT_TRUE(form->Panel1->Visible);
    // Goes beyond the position check in the table: the image must really hold a picture after
    // construction.
    EXPECT_FALSE(form->ImageAxis->Picture->Graphic()->Empty());
}

TEST_F(LayoutTest, StatusLineAndInformationLinesHaveTheirColoursAndFonts) {
    const TForm_Mivelta& f = *form;
    // The style is a set, so this asks whether bold is among its members and ignores other styles
    // that may be set as well.
    const auto bold = [](TControl* c) { return c->Font->Style().Contains(fsBold); };

    // A clear pen draws no outline, which leaves just the brush fill of the two shapes visible.
    EXPECT_EQ(f.Shape1->Pen->Style, psClear);
    EXPECT_EQ(f.Shape2->Pen->Style, psClear);
    EXPECT_EQ(f.Shape2->Brush->Color, clYellow);
    EXPECT_EQ(f.Shape3->Brush->Color, clRed);
    EXPECT_EQ(f.Shape4->Brush->Color, clBtnFace);
    EXPECT_EQ(f.Bevel7->Style(), bsRaised);
    EXPECT_EQ(f.Bevel8->Style(), bsRaised);

    EXPECT_EQ(f.StaticText2->Color(), clWhite);
    EXPECT_EQ(f.StaticText2->Font->Color(), clBlue);
    EXPECT_TRUE(bold(f.StaticText3) && bold(f.StaticText4) && bold(f.StaticText5));
    EXPECT_EQ(f.StaticText4->Color(), clYellow);
    EXPECT_EQ(f.StaticText4->Font->Color(), clBlack);
    // The tip and the key legend keep their size whatever their text.
    for (TStaticText* fixed : {f.StaticText4, f.StaticText5}) {
        // With AutoSize on, the one-letter caption set next would shrink the control. Setting it
        // and reading the height back tests the behaviour and not merely the flag.
        EXPECT_FALSE(fixed->AutoSize) << fixed->Name;
        fixed->Caption = "x";
        EXPECT_EQ(fixed->Height(), 17) << fixed->Name;
    }
    // Read after the caption has been replaced by the single letter, so it also shows that the
    // legend keeps its full width with a short text.
    EXPECT_EQ(f.StaticText5->Width(), 382);

    // A sample of the information lines: the heading Edit1 is black and bold, the others are blue
    // and not bold. They can be read but not typed into, and with TabStop off the Tab key does not
    // give them the focus.
    for (TEdit* edit : {f.Edit1, f.Edit4, f.Edit5, f.Edit19}) {
        SCOPED_TRACE(edit->Name);
        EXPECT_TRUE(edit->ReadOnly);
        EXPECT_FALSE(edit->TabStop);
        EXPECT_FALSE(edit->AutoSelect);
        EXPECT_EQ(edit->Color(), clWhite);
        EXPECT_EQ(edit->Font->Color(), edit == f.Edit1 ? clBlack : clBlue);
        EXPECT_EQ(bold(edit), edit == f.Edit1);
    }
    EXPECT_EQ(f.Edit1->Hint(), "This is the type of material you are using.");

    for (TLabel* label : {f.Label2, f.Label3, f.Label4, f.DUPLICATE, f.Label5}) {
        SCOPED_TRACE(label->Name);
        EXPECT_TRUE(bold(label));
        EXPECT_EQ(label->Font->Color(), clActiveCaption);
        EXPECT_EQ(label->Font->Height(), 11);
        EXPECT_EQ(label->Font->Name(), "MS Sans Serif");
    }
}

// The option boxes do not toggle themselves: their mouse-down handlers decide. Each has its enter
// and mouse-down events; the three pictures have mouse-down events; Nearest starts ticked.
TEST_F(LayoutTest, OptionsPanelControlsAreBoundAndDoNotToggleThemselves) {
    const TForm_Mivelta& f = *form;
    // Lists the two input boxes and the nine snap boxes. A new option box has to be added here by
    // hand to be covered.
    for (TCheckBox* box : {f.Rotation, f.Translation, f.Nearest, f.Center, f.Grid, f.MidPoint,
                           f.EndPoint, f.Vertex, f.Tangent, f.Point, f.Intersection}) {
        SCOPED_TRACE(box->Name);
        // With AutoToggle off, a click by itself leaves the tick as it is, so the mouse-down
        // handler is what can change it. That is also why OnClick is expected to be unbound.
        EXPECT_FALSE(box->AutoToggle);
        EXPECT_TRUE(bool(box->OnEnter));
        EXPECT_TRUE(bool(box->OnMouseDown));
        EXPECT_FALSE(bool(box->OnClick));
        // Requires a tick on Nearest and none on the other ten. The menu differs at this point:
        // there Center1, MidPoint1 and EndPoint1 are ticked after construction and Nearest1 is
        // not, so the two sets of ticks must not be assumed equal at start.
        EXPECT_EQ(box->Checked(), box == f.Nearest);
    }
    EXPECT_TRUE(bool(f.Panel1->OnEnter));
    for (TImage* image : {f.Image3, f.Image4, f.Image5}) {
        EXPECT_TRUE(bool(image->OnMouseDown)) << image->Name;
    }
    // The opposite check: these two pictures must have no mouse-down handler.
    for (TImage* image : {f.Image1, f.ImageAxis}) {
        EXPECT_FALSE(bool(image->OnMouseDown)) << image->Name;
    }
}

// The scroll bars keep to the right and bottom edges when the window changes size.
TEST_F(LayoutTest, ScrollBarsKeepToTheirEdges) {
    TForm_Mivelta& f = *form;
    EXPECT_EQ(f.ScrollBar2->Kind(), sbVertical);
    EXPECT_EQ(f.ScrollBar1->Kind(), sbHorizontal);
    for (TScrollBar* bar : {f.ScrollBar1, f.ScrollBar2}) {
        SCOPED_TRACE(bar->Name);
        EXPECT_EQ(bar->PageSize(), 0);
        EXPECT_FALSE(bar->TabStop);
        EXPECT_TRUE(bool(bar->OnScroll));
    }
    // Shown (without the start-up sequence, not under test here) so that sizes take effect.
    f.OnShow = nullptr;
    // Follows the removal of the show handler; the other way round, the start-up sequence would
    // run first.
    f.Show();
    f.ClientWidth = 1000;
    f.ClientHeight = 700;
    // Lets Qt deliver the pending resize events before the positions are read. Without it, the
    // checks could still see the old layout.
    QApplication::processEvents();
    // The bars keep their thickness and move with the edges: 1000 - 17 = 983 for the left of the
    // vertical bar and 700 - 16 = 684 for the top of the horizontal one. The vertical bar is 684
    // high and so ends where the horizontal bar begins, while the horizontal one runs the full
    // 1000 below it.
    EXPECT_EQ(f.ScrollBar2->Left(), 983);
    EXPECT_EQ(f.ScrollBar2->Top(), 0);
    EXPECT_EQ(f.ScrollBar2->Height(), 684);
    EXPECT_EQ(f.ScrollBar1->Top(), 684);
    EXPECT_EQ(f.ScrollBar1->Width(), 1000);
    EXPECT_EQ(f.ScrollBar1->Height(), 16);
}

// ---- dialogs, timer, window

TEST_F(LayoutTest, FileDialogsHaveTheirTitlesFiltersAndDefaultExtensions) {
    // The two option sets differ by ofExtensionDifferent alone, which the table expects on
    // SaveDialog1 and SaveDialog5.
    const TOpenOptions plain(ofHideReadOnly | ofEnableSizing);
    const TOpenOptions withExtension(ofHideReadOnly | ofExtensionDifferent | ofEnableSizing);
    struct Case {
        const char* name;
        bool save;
        const char* title;
        const char* filter;
        const char* defaultext;
        TOpenOptions options;
    };
    const Case cases[] = {
        {"SaveDialog1", true, "Save File to cad Format", "\"cad Files\"|*.cad", "txt",
         withExtension},
        {"OpenDialog1", false, "Open cad Format File", "\"cad Files\"|*.cad", "txt", plain},
        {"SaveDialog2", true, "Save to rs Format", "\"rs Files\"|*.rs", "txt", plain},
        {"OpenDialog2", false, "Open cad Format File", "\"cad Files\"|*.cad", "txt", plain},
        {"OpenDialog3", false, "Open dxf Format File", "\"dxf Files\"|*.dxf", "txt", plain},
        {"SaveDialog3", true, "Save to nc Format", "\"nc Files\"|*.nc", "txt", plain},
        {"SaveDialog4", true, "Save to dxf Format", "\"dxf Files\"|*.dxf", "dxf", plain},
        {"OpenDialog4", false, "Open nc Format File", "\"nc Files\"|*.nc", "txt", plain},
        {"SaveDialog5", true, "Save File to txt Format", "\"txt Files\"|*.txt", "txt",
         withExtension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Save dialogs pass this cast too, so a single loop can check both sorts. The next
        // comparison tells them apart by whether the dialog is also a TSaveDialog.
        auto* dialog = dynamic_cast<TOpenDialog*>(component(c.name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dynamic_cast<TSaveDialog*>(dialog) != nullptr, c.save);
        EXPECT_EQ(dialog->Title, c.title);
        EXPECT_EQ(dialog->Filter, c.filter);
        EXPECT_EQ(dialog->DefaultExt, c.defaultext);
        // Compares the complete set, so an extra option fails just as a missing one does; the
        // message prints the raw bits of the actual value.
        EXPECT_TRUE(dialog->Options == c.options) << dialog->Options.Bits();
        EXPECT_EQ(dialog->FileName, "");
    }
    EXPECT_EQ(component("PrintDialog1"), form->PrintDialog1);
    EXPECT_EQ(component("PrinterSetupDialog1"), form->PrinterSetupDialog1);
    // The two comparisons above would also hold if both the lookup and the member were null, so
    // the pointers are checked for null separately.
    ASSERT_NE(form->PrintDialog1, nullptr);
    ASSERT_NE(form->PrinterSetupDialog1, nullptr);
}

TEST_F(LayoutTest, WindowTimerAndTheirEventsAreAsLaidOut) {
    TForm_Mivelta& f = *form;
    EXPECT_EQ(f.Caption(), "Mivelta");
    EXPECT_EQ(f.Left(), 5);
    EXPECT_EQ(f.Top(), 5);
    EXPECT_EQ(f.ClientWidth(), 794);
    EXPECT_EQ(f.ClientHeight(), 600);
    EXPECT_EQ(f.Color(), clBtnFace);
    EXPECT_EQ(f.Font->Name(), "MS Sans Serif");
    EXPECT_EQ(f.Font->Height(), 11);
    EXPECT_TRUE(f.ShowHint);
    // The key handler hears keys only while the window itself has the focus.
    EXPECT_FALSE(f.KeyPreview);

    // SetUp merely disabled the timer, so the interval and handler read here are still those from
    // construction.
    EXPECT_EQ(f.Timer1->Interval(), 200);
    EXPECT_TRUE(bool(f.Timer1->OnTimer));

    // Each handler is reduced to whether it is bound and paired with a label, so that a failure
    // names the event. The menu's change event is listed here as well, although it belongs to
    // MainMenu1 and not to the window.
    const std::vector<std::pair<const char*, bool>> events = {
        {"show", bool(f.OnShow)},
        {"close", bool(f.OnClose)},
        {"key down", bool(f.OnKeyDown)},
        {"mouse down", bool(f.OnMouseDown)},
        {"mouse move", bool(f.OnMouseMove)},
        {"wheel down", bool(f.OnMouseWheelDown)},
        {"wheel up", bool(f.OnMouseWheelUp)},
        {"paint", bool(f.OnPaint)},
        {"resize", bool(f.OnResize)},
        {"menu change", bool(f.MainMenu1->OnChange)},
    };
    for (const auto& [event, isbound] : events) {
        EXPECT_TRUE(isbound) << event;
    }
    // Keyboard input is handled through the key-down event checked above; the key-press event must
    // stay unbound.
    EXPECT_FALSE(bool(f.OnKeyPress));
}

} // namespace
