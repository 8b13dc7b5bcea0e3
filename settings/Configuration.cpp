// The configuration panel's window: its top row, its nine pages with every control, caption, hint
// and font, the page pictures from the data folder, the page and unit captions, the lathe pages
// in place of the milling ones, the two status texts, and closing.
#include "settings/Configuration.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "model/trace.h"
#include "vcl/paths.h"

#include <exception>
#include <tuple>

// Builds the configuration form in code and keeps its texts in step with the settings. The
// constructor lays out the controls first, because the steps after it work through the member
// pointers the layout fills. Small placing helpers return tuples or structs, which the layout
// unpacks into those members. From then on the colour of the APPLY status label records whether
// edits are pending: applysettingtext sets it, settingspending reads it and CloseWindowClicked
// acts on it. The lathemode flag decides which pair of pages shows and whether the lathe captions
// follow a change of unit.
TForm_ConfigPanel* Form_ConfigPanel = nullptr;

namespace {

// A std::string rather than a literal, so that "0.125" + Inch joins the two; two plain literals
// cannot be added.
const std::string Inch = "\"";

// Fonts of the design: panels, labels, boxes and buttons bold at 13 pixels, edits and the note
// regular at 11.
constexpr int CaptionFontHeight = 13;
constexpr int EditFontHeight = 11;

TTabSheet* placeSheet(TComponent* owner, TPageControl* pages) {
    TTabSheet* sheet = new TTabSheet(owner);
    // Assigning the page control adds the sheet behind those already there, so the order of the
    // placeSheet calls is the order of the tabs. The owner frees the sheet, so callers do not
    // delete it.
    sheet->PageControl = pages;
    return sheet;
}

TPanel* placePanel(TComponent* owner, TWinControl* parent, int left, int top, int width,
                   int height) {
    return PlaceControl<TPanel>(owner, parent, left, top, width, height);
}

// An edit in its free state: white, whatever the colour of the panel it sits on.
TEdit* placeEdit(TComponent* owner, TWinControl* parent, int left, int top, int width = 100) {
    TEdit* edit = PlaceControl<TEdit>(owner, parent, left, top, width, 21);
    edit->Color = clWhite;
    return edit;
}

// A "Work Area" group: panel, title, then the width's default box, label and edit, then the
// height's.
using WorkAreaGroup =
    std::tuple<TPanel*, TLabel*, TCheckBox*, TLabel*, TEdit*, TCheckBox*, TLabel*, TEdit*>;

WorkAreaGroup placeWorkArea(TComponent* o, TWinControl* parent, int left, int top) {
    TPanel* panel = placePanel(o, parent, left, top, 270, 170);
    // The order here must match the std::tie of the callers. The compiler catches a label
    // exchanged for an edit, but two labels or the two check boxes exchanged would compile and
    // give the members each other's controls. The braces also make the controls get created in the
    // order written.
    return {panel,
            PlaceLabel(o, panel, "Work Area", 10, 8),
            PlaceControl<TCheckBox>(o, panel, "Use Default Width", 16, 34, 220, 20),
            PlaceLabel(o, panel, "Width   (in):", 16, 64),
            placeEdit(o, panel, 130, 60),
            PlaceControl<TCheckBox>(o, panel, "Use Default Height", 16, 98, 220, 20),
            PlaceLabel(o, panel, "Height (in):", 16, 128),
            placeEdit(o, panel, 130, 124)};
}

// A move-rate group: panel, title, the "Rate Defined in Machine Controller" box, the rate's
// label and edit.
using RateGroup = std::tuple<TPanel*, TLabel*, TCheckBox*, TLabel*, TEdit*>;

RateGroup placeRate(TComponent* o, TWinControl* parent, const std::string& title, int left,
                    int top) {
    // The captions placed by these helpers are the inch ones. When the unit changes,
    // writeunitcaptions overwrites them in place, so the panel itself need not know the unit.
    TPanel* panel = placePanel(o, parent, left, top, 300, 110);
    return {panel, PlaceLabel(o, panel, title, 10, 8),
            PlaceControl<TCheckBox>(o, panel, "Rate Defined in Machine Controller", 16, 34, 276,
                                    20),
            PlaceLabel(o, panel, "Rate   (in/min):", 16, 70), placeEdit(o, panel, 150, 66)};
}

// A group of radio buttons one under the other, below a title.
std::vector<TRadioButton*> placeButtons(TComponent* o, TWinControl* parent,
                                        const std::vector<std::string>& captions, int left, int top,
                                        int width, int step) {
    // The result keeps the order of the captions. Callers pick buttons by position without
    // checking the size, so a caption added or moved in a list must be matched in the assignments
    // after the call.
    std::vector<TRadioButton*> buttons;
    for (const std::string& caption : captions) {
        buttons.push_back(PlaceControl<TRadioButton>(o, parent, caption, left, top, width, 20));
        // The parameter itself moves down. The languages, starting at 48 with a step of 52, land
        // at 48, 100 and 152.
        top += step;
    }
    return buttons;
}

// A titled panel of radio buttons one under the other.
struct ChoiceGroup {
    TPanel* panel;
    TLabel* title;
    std::vector<TRadioButton*> buttons;
};

ChoiceGroup placeChoices(TComponent* o, TWinControl* parent, const std::string& title,
                         const std::vector<std::string>& captions, int left, int top, int width,
                         int height) {
    ChoiceGroup g{};
    g.panel = placePanel(o, parent, left, top, width, height);
    g.title = PlaceLabel(o, g.panel, title, 10, 8);
    // Buttons start at 34 and follow every 26 pixels, each 20 high, so the caller's height must
    // leave room for them. Six captions end at 34 + 5 * 26 + 20 = 184, inside the 196 pixels of
    // the drawing colour panel. The width less 30 leaves 16 pixels on the left and 14 on the
    // right.
    g.buttons = placeButtons(o, g.panel, captions, 16, 34, width - 30, 26);
    return g;
}

// The clearance height with the spindle speed below it: panel, title, the height's label and
// edit, the spindle's title, the speed's label and edit.
using ClearanceGroup = std::tuple<TPanel*, TLabel*, TLabel*, TEdit*, TLabel*, TLabel*, TEdit*>;

ClearanceGroup placeClearance(TComponent* o, TWinControl* parent, int top) {
    // Left and size are fixed because both the milling and the lathe page keep this group in their
    // left column; only the top differs, 114 on one and 88 on the other.
    TPanel* panel = placePanel(o, parent, 16, top, 300, 150);
    return {panel,
            PlaceLabel(o, panel, "Clearance to Material", 10, 8),
            PlaceLabel(o, panel, "Height  (in):", 16, 38),
            placeEdit(o, panel, 150, 34),
            PlaceLabel(o, panel, "CNC Spindle RPM (+CW, - CCW)", 10, 76),
            PlaceLabel(o, panel, "Speed  (rpm):", 16, 106),
            placeEdit(o, panel, 150, 102)};
}

// The design fonts, given to every control below `parent`; the tabs keep the regular font.
void applyFonts(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // Made anew for each control, so the bold given to a label cannot carry over to the edit
        // that follows it.
        TFontStyles style;
        if (dynamic_cast<TEdit*>(c) != nullptr || dynamic_cast<TMemo*>(c) != nullptr ||
            dynamic_cast<TPageControl*>(c) != nullptr) {
            // Only height and style are touched here. A font colour set during layout, such as the
            // blue of Memo1, therefore survives this pass.
            c->Font->Height = EditFontHeight;
            c->Font->Style = style;
        } else if (dynamic_cast<TImage*>(c) == nullptr) {
            c->Font->Height = CaptionFontHeight;
            c->Font->Style = style << fsBold;
        }
        // Only windowed controls can hold others, so the walk goes down through pages and panels
        // and stops at labels and images.
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            applyFonts(w);
        }
    }
}

} // namespace

TForm_ConfigPanel::TForm_ConfigPanel(TComponent* owner) : TForm(owner) {
    // The layout has to come first, as the calls below use the controls it creates. The fonts must
    // come before the status texts: applyFonts gives every label the same height and bold style,
    // and would overwrite the size and style that applysettingtext and savesettingtext choose.
    CreateFormResource();
    applyFonts(this);
    // A new panel has nothing typed into it, so both texts start in their settled state and
    // settingspending answers false until applysettingtext(false) is called.
    applysettingtext(true);
    savesettingtext(true);
    // The sheets are created without captions; this call gives the tabs their first ones.
    LanguageRBClickfunc();
    loadpictures();
    bindhandlers();
    bindpresets();
}

// ======== layout

void TForm_ConfigPanel::CreateFormResource() {
    Caption = "Configuration";
    SetBounds(120, 60, 900, 660);
    // SetBounds sizes the whole window, border and title bar included. Setting the client size
    // afterwards fixes the inner area at 900 by 628, which leaves the page control an 8 pixel
    // margin at the right (8 + 884 = 892) and at the bottom (44 + 576 = 620).
    ClientWidth = 900;
    ClientHeight = 628;

    Button2 = PlaceControl<TButton>(this, this, "APPLY", 8, 8, 90, 28);
    Button2->Hint = "Click to permanently apply your settings. When the text is gray the [APPLY] "
                    "button needs to be clicked.";
    // Left empty here because applysettingtext writes the text. The label also carries state:
    // settingspending reads its font colour.
    Label34 = PlaceLabel(this, this, "", 106, 14);
    Button1 = PlaceControl<TButton>(this, this, "SAVE", 384, 8, 90, 28);
    Button1->Hint = "Click to permanently save your settings.";
    Label35 = PlaceLabel(this, this, "", 482, 14);
    for (TControl* c : std::initializer_list<TControl*>{Button2, Button1}) {
        // A Hint text alone does not appear; ShowHint has to be on as well, which is why the two
        // are set in pairs in this layout.
        c->ShowHint = true;
    }

    PageControl1 = PlaceControl<TPageControl>(this, this, 8, 44, 884, 576);
    // The lathe pages sit right after the milling pages they stand in for, so that either set
    // shows in the same place among the tabs.
    TabSheet1 = placeSheet(this, PageControl1);
    TabSheet2 = placeSheet(this, PageControl1);
    TabSheet3 = placeSheet(this, PageControl1);
    TabSheet8 = placeSheet(this, PageControl1);
    TabSheet9 = placeSheet(this, PageControl1);
    TabSheet4 = placeSheet(this, PageControl1);
    TabSheet5 = placeSheet(this, PageControl1);
    TabSheet6 = placeSheet(this, PageControl1);
    TabSheet7 = placeSheet(this, PageControl1);

    // ---- TabSheet1: language and unit
    Panel1 = placePanel(this, TabSheet1, 16, 16, 420, 200);
    Label15 = PlaceLabel(this, Panel1, "Work Language", 10, 8);
    const auto languages =
        placeButtons(this, Panel1, {"English", "French", "Spanish"}, 24, 48, 150, 52);
    RadioButton1 = languages[0];
    RadioButton2 = languages[1];
    RadioButton3 = languages[2];
    RadioButton1->Hint = "Click to Select English ";
    RadioButton1->ShowHint = true;
    // The flags share the buttons' step of 52 and start 10 pixels higher. A 40 pixel flag at 38
    // and a 20 pixel button at 48 both have their middle at 58, so a change to one step needs the
    // same change to the other.
    Image4 = PlaceControl<TImage>(this, Panel1, 200, 38, 60, 40);
    Image5 = PlaceControl<TImage>(this, Panel1, 200, 90, 60, 40);
    Image6 = PlaceControl<TImage>(this, Panel1, 200, 142, 60, 40);
    // Radio buttons exclude one another within the same parent. The units need a panel of their
    // own, or picking centimetres would clear the chosen language.
    Panel2 = placePanel(this, TabSheet1, 16, 232, 420, 150);
    Label17 = PlaceLabel(this, Panel2, "Work Unit", 10, 8);
    const auto units = placeButtons(this, Panel2, {"Imperial (inch)", "SI (cm)"}, 24, 48, 160, 40);
    RadioButton4 = units[0];
    RadioButton5 = units[1];
    Image7 = PlaceControl<TImage>(this, Panel2, 200, 24, 200, 110);

    // ---- TabSheet2: work area, depths of cut and tool diameter
    std::tie(Panel3, Label4, CheckBox6, Label2, EditWidth, CheckBox7, Label3, EditHeight) =
        placeWorkArea(this, TabSheet2, 16, 12);
    Image8 = PlaceControl<TImage>(this, TabSheet2, 300, 12, 260, 170);

    Panel4 = placePanel(this, TabSheet2, 16, 194, 852, 206);
    Label7 = PlaceLabel(this, Panel4, "Finish Depth of Cut", 10, 8);
    Label7->Hint = "Depth of cut at which the finish cycle starts.";
    Label7->ShowHint = true;
    // Four boxes in this panel share one caption and are told apart by the edit below them:
    // CheckBox1 stands over Edit2, CheckBox2 over Edit4, CheckBox3 over Edit5 and CheckBox8 over
    // Edit6.
    CheckBox1 = PlaceControl<TCheckBox>(this, Panel4, "Link to Material", 16, 34, 160, 20);
    Label5 = PlaceLabel(this, Panel4, "(in):", 16, 66);
    Edit2 = placeEdit(this, Panel4, 64, 62);
    Edit2->Hint = "Should be a multiple of the {Depth of Cut per Pass : Roughing}. If there is no "
                  "finish cycle, set the Finish Depth of Cut to  the same value as the maximum "
                  "Depth of Cut.";
    Edit2->ShowHint = true;
    Memo1 = PlaceControl<TMemo>(this, Panel4, 16, 96, 150, 72);
    for (const char* line :
         {"note:", "When equal to [Depth", "of Cut], there is no", "Finishing Pass Cycle."}) {
        Memo1->Lines->Add(line);
    }
    Memo1->ReadOnly = true;
    Memo1->Font->Color = clBlue;
    Label9 = PlaceLabel(this, Panel4, "Depth of Cut", 200, 8);
    CheckBox2 = PlaceControl<TCheckBox>(this, Panel4, "Link to Material", 206, 34, 160, 20);
    Label10 = PlaceLabel(this, Panel4, "(in):", 206, 66);
    Edit4 = placeEdit(this, Panel4, 254, 62);
    Image9 = PlaceControl<TImage>(this, Panel4, 380, 8, 220, 190);
    Label11 = PlaceLabel(this, Panel4, "Depth of Cut per Pass", 616, 8);
    CheckBox3 = PlaceControl<TCheckBox>(this, Panel4, "Link to Material", 622, 34, 160, 20);
    Label12 = PlaceLabel(this, Panel4, "Roughing (in):", 622, 66);
    Edit5 = placeEdit(this, Panel4, 740, 62, 96);
    CheckBox8 = PlaceControl<TCheckBox>(this, Panel4, "Link to Material", 622, 106, 160, 20);
    Label13 = PlaceLabel(this, Panel4, "Finishing  (in):", 622, 138);
    Edit6 = placeEdit(this, Panel4, 740, 134, 96);

    Panel5 = placePanel(this, TabSheet2, 16, 412, 320, 112);
    Label8 = PlaceLabel(this, Panel5, "Tool Diameter", 10, 8);
    const auto tools =
        placeButtons(this, Panel5, {"0.125" + Inch, "0.1875" + Inch}, 16, 32, 130, 24);
    RadioButton7 = tools[0];
    RadioButton9 = tools[1];
    // Placed apart from the list because it is wider and has an edit beside it. It continues the
    // same column, 32, 56, 80, and shares the parent Panel5, so it still excludes the two standard
    // sizes.
    RadioButton8 = PlaceControl<TRadioButton>(this, Panel5, "Custom   (in):", 16, 80, 140, 20);
    Edit3 = placeEdit(this, Panel5, 160, 78, 120);
    Image10 = PlaceControl<TImage>(this, TabSheet2, 350, 412, 210, 112);

    // ---- TabSheet3: first rout location, clearance, spindle, tool origin, rates
    const ChoiceGroup firstrout =
        placeChoices(this, TabSheet3, "1st Rout Location",
                     {"Machine Home (x=0, y=0)", "Mivelta Rout XY Location"}, 16, 12, 300, 90);
    Panel7 = firstrout.panel;
    Label19 = firstrout.title;
    RadioButton6 = firstrout.buttons[0];
    RadioButton10 = firstrout.buttons[1];
    // The left column stacks three groups with gaps of 12 pixels: 12 to 102, 114 to 264 and 276 to
    // 366. Since the tops are plain numbers, a taller group means moving the ones below it by
    // hand.
    std::tie(Panel6, Label16, Label14, Edit7, Label36, Label37, Edit11) =
        placeClearance(this, TabSheet3, 114);
    const ChoiceGroup zorigin =
        placeChoices(this, TabSheet3, "Cutting Tool Z-Axis Origin Defined at :",
                     {"Clearance Height", "Material Work Surface"}, 16, 276, 300, 90);
    Panel15 = zorigin.panel;
    Label30 = zorigin.title;
    RadioButton21 = zorigin.buttons[0];
    RadioButton22 = zorigin.buttons[1];
    Image12 = PlaceControl<TImage>(this, TabSheet3, 330, 12, 210, 254);
    Image11 = PlaceControl<TImage>(this, TabSheet3, 330, 276, 210, 200);
    std::tie(Panel8, Label21, CheckBox13, Label18, Edit8) =
        placeRate(this, TabSheet3, "Rapid Move Rate", 556, 12);
    std::tie(Panel9, Label22, CheckBox14, Label20, Edit9) =
        placeRate(this, TabSheet3, "Cutting Move Rate", 556, 134);
    // The rate panels are 110 high and 12 apart, hence the tops 12, 134 and 256. The lathe page
    // repeats the same spacing from 88.
    std::tie(Panel10, Label24, CheckBox15, Label23, Edit10) =
        placeRate(this, TabSheet3, "Down Cutting Rate", 556, 256);

    // ---- TabSheet4: G-code options, a title above each choice
    Label26 = PlaceLabel(this, TabSheet4, "Invert X with Y when Generating G-Code", 16, 12);
    CheckBox4 = PlaceControl<TCheckBox>(this, TabSheet4, "Invert X with Y", 40, 34, 500, 20);
    Label27 = PlaceLabel(this, TabSheet4, "Issue G-Code Feedrate", 16, 70);
    CheckBox5 = PlaceControl<TCheckBox>(this, TabSheet4, "Issue Fx.xx Command", 40, 92, 500, 20);
    Label28 = PlaceLabel(this, TabSheet4, "Issue G-Code Exact path (G61) and Path Blending (G64)",
                         16, 128);
    CheckBox12 = PlaceControl<TCheckBox>(this, TabSheet4, "G61 and G64 Commands are Issued", 40,
                                         150, 500, 20);
    Label29 =
        PlaceLabel(this, TabSheet4, "G-Code Group 01 Command Style for G-Code Generation", 16, 186);
    // This pair sits straight on the sheet without a panel. Another radio choice placed directly
    // on TabSheet4 would join its group, and picking one would clear the other.
    const auto gwords = placeButtons(this, TabSheet4, {"G0 , G1 , G2 , G3 ", "G00, G01, G02, G03"},
                                     40, 208, 500, 22);
    RadioButton19 = gwords[0];
    RadioButton20 = gwords[1];
    Label31 = PlaceLabel(this, TabSheet4,
                         "Issue G-Code Line Number (e.g. N100) before g-code command", 16, 266);
    CheckBox9 =
        PlaceControl<TCheckBox>(this, TabSheet4, "G-Code Line Number are Issued", 40, 288, 500, 20);
    Label32 = PlaceLabel(this, TabSheet4, "Issue Feed Rate on same G-Code Block Line", 16, 324);
    CheckBox10 = PlaceControl<TCheckBox>(
        this, TabSheet4, "Feed Rate is Issued on Same G-Code Block Line", 40, 346, 500, 20);
    Label33 = PlaceLabel(this, TabSheet4, "Perform Peck Drilling Operation", 16, 382);
    CheckBox11 = PlaceControl<TCheckBox>(this, TabSheet4, "Peck Drilling", 40, 404, 500, 20);

    // ---- TabSheet5: tolerances; the range label ends just before its edit
    constexpr int RangeRight = 756;
    // Leaves 8 pixels between the right end of the range labels and the edits.
    constexpr int EditLeft = 764;
    // Places a label whose text ends at RangeRight. The first left position, 0, is only
    // provisional, as SetBounds moves the label to run from 626 to 756.
    auto range = [this](const std::string& text, int top) {
        TLabel* label = PlaceLabel(this, TabSheet5, text, 0, top);
        // With AutoSize on, the label would shrink to its text and right alignment would have no
        // effect. The fixed width also keeps the right edge in place when writeunitcaptions puts a
        // longer text into Label54.
        label->AutoSize = false;
        label->Alignment = taRightJustify;
        label->SetBounds(RangeRight - 130, top, 130, 17);
        return label;
    };
    Label38 =
        PlaceLabel(this, TabSheet5,
                   "Delta Degree Increment Used when Transforming a .dxf Ellipse Object", 16, 12);
    Label45 = PlaceLabel(this, TabSheet5, "into a sequence of Mivelta line segments", 16, 30);
    Label48 = range("degree :", 12);
    // Each edit on this page sits 4 pixels above its range label, which lines up the text of a 21
    // pixel edit with that of a 17 pixel label.
    Edit12 = placeEdit(this, TabSheet5, EditLeft, 8, 90);
    Label39 = PlaceLabel(this, TabSheet5,
                         "parabola objects export delta x increment used during exporting to .dxf",
                         16, 78);
    Label46 = PlaceLabel(this, TabSheet5,
                         "(decreasing this parameter will result in the creation of a large "
                         "number of line elements)",
                         16, 96);
    // A provisional text: writeunitcaptions replaces it with the limits in the unit in use, 0.004"
    // to 0.4" or 0.01cm to 1cm. The two ranges are rounded, not exact conversions, since 0.4 inch
    // is 1.016 cm.
    Label54 = range("inch :", 78);
    Edit17 = placeEdit(this, TabSheet5, EditLeft, 74, 90);
    Label40 =
        PlaceLabel(this, TabSheet5,
                   "Trace Width Coefficient for Displaying Routed Objects on the Canvas ", 16, 144);
    Label49 = range("0.5 to 1.5 :", 144);
    Edit14 = placeEdit(this, TabSheet5, EditLeft, 140, 90);
    Label41 = PlaceLabel(this, TabSheet5,
                         "Trace Width Coefficient for Printing Routed Objects on Paper", 16, 192);
    Label50 = range("0.5 to 1.5 :", 192);
    Edit15 = placeEdit(this, TabSheet5, EditLeft, 188, 90);
    Label42 = PlaceLabel(this, TabSheet5, "Arrow Lenght in Pixel when \"Display Routing Arrow\"",
                         16, 240);
    Label55 = range("2 to 20 :", 240);
    Edit16 = placeEdit(this, TabSheet5, EditLeft, 236, 90);
    Label43 = PlaceLabel(this, TabSheet5,
                         "mouse middle button scroll increment (lower value=finner motion of the "
                         "mouse",
                         16, 288);
    Label47 = PlaceLabel(this, TabSheet5, "middle wheel for scrolling up and down)", 16, 306);
    Label56 = range("Scrooll Count :", 288);
    Edit13 = placeEdit(this, TabSheet5, EditLeft, 284, 90);

    // ---- TabSheet6: canvas and print colours, file name on the printed page
    const ChoiceGroup drawing = placeChoices(
        this, TabSheet6, "Canvas Drawing Color",
        {"Default Mivelta", "Black", "Red", "Green", "Blue", "White"}, 16, 12, 260, 196);
    Panel12 = drawing.panel;
    Label52 = drawing.title;
    RadioButton33 = drawing.buttons[0];
    RadioButton34 = drawing.buttons[1];
    // Member numbers do not follow the order on screen. The third button, Red, is RadioButton36
    // and the fourth, Green, is RadioButton35; the other two colour groups have a similar swap. Go
    // by the position in the caption list, not by the number.
    RadioButton36 = drawing.buttons[2];
    RadioButton35 = drawing.buttons[3];
    RadioButton37 = drawing.buttons[4];
    RadioButton38 = drawing.buttons[5];
    const ChoiceGroup background =
        placeChoices(this, TabSheet6, "Canvas Background Color",
                     {"Default Mivelta", "White", "Black", "Light Gray"}, 290, 12, 260, 144);
    Panel13 = background.panel;
    Label53 = background.title;
    RadioButton39 = background.buttons[0];
    RadioButton40 = background.buttons[1];
    RadioButton42 = background.buttons[2];
    RadioButton41 = background.buttons[3];
    const ChoiceGroup print =
        placeChoices(this, TabSheet6, "Print Color",
                     {"Default Mivelta", "Black", "Red", "Green", "Blue"}, 564, 12, 260, 170);
    Panel14 = print.panel;
    Label44 = print.title;
    RadioButton26 = print.buttons[0];
    RadioButton27 = print.buttons[1];
    RadioButton29 = print.buttons[2];
    RadioButton28 = print.buttons[3];
    RadioButton30 = print.buttons[4];
    Panel16 = placePanel(this, TabSheet6, 16, 222, 400, 70);
    Label51 = PlaceLabel(this, Panel16, "Print File Name at Bottom of Printed Page", 10, 8);
    // Yes and No stand side by side, so they are placed one by one instead of through
    // placeChoices, which stacks its buttons.
    RadioButton31 = PlaceControl<TRadioButton>(this, Panel16, "Yes", 16, 36, 80, 20);
    RadioButton32 = PlaceControl<TRadioButton>(this, Panel16, "No", 120, 36, 80, 20);

    // ---- TabSheet7: quick settings
    createquicksettingpage();

    // ---- TabSheet8: the lathe's work area, finish passes, clearance, depths and tool
    std::tie(Panel31, Label59, CheckBox16, Label1, Edit1, CheckBox17, Label57, Edit18) =
        placeWorkArea(this, TabSheet8, 16, 12);
    Panel32 = placePanel(this, TabSheet8, 300, 12, 320, 170);
    Label78 = PlaceLabel(this, Panel32, "Number of Finish Cut Pass:", 10, 12);
    Edit28 = placeEdit(this, Panel32, 200, 8, 100);
    Label76 = PlaceLabel(this, Panel32, "Clearance to Material", 10, 64);
    Label77 = PlaceLabel(this, Panel32, "(in):", 16, 96);
    Edit27 = placeEdit(this, Panel32, 64, 92);
    Panel33 = placePanel(this, TabSheet8, 16, 194, 300, 160);
    Label64 = PlaceLabel(this, Panel33, "Depth of Cut per Pass", 10, 8);
    CheckBox20 = PlaceControl<TCheckBox>(this, Panel33, "Link to Material", 16, 34, 200, 20);
    Label65 = PlaceLabel(this, Panel33, "Roughing (in):", 16, 64);
    Edit21 = placeEdit(this, Panel33, 150, 60);
    CheckBox21 = PlaceControl<TCheckBox>(this, Panel33, "Link to Material", 16, 96, 200, 20);
    Label66 = PlaceLabel(this, Panel33, "Finishing  (in):", 16, 126);
    Edit22 = placeEdit(this, Panel33, 150, 122);
    Panel34 = placePanel(this, TabSheet8, 330, 194, 320, 160);
    Label67 = PlaceLabel(this, Panel34, "Round Tool Diameter", 10, 8);
    const auto lathetools =
        placeButtons(this, Panel34, {"0.125" + Inch, "0.1875" + Inch}, 16, 32, 130, 24);
    RadioButton57 = lathetools[0];
    RadioButton58 = lathetools[1];
    RadioButton59 = PlaceControl<TRadioButton>(this, Panel34, "Custom   (in):", 16, 80, 140, 20);
    Edit23 = placeEdit(this, Panel34, 160, 78, 120);
    fixedit(Edit23, ""); // the standard tool of the start
    // Shares Panel34 with the three round tool buttons, which makes it a fourth answer to the same
    // question: choosing it clears the diameter choice, and choosing a diameter clears it.
    RadioButton64 = PlaceControl<TRadioButton>(this, Panel34, "Straight Tool", 16, 112, 140, 20);

    // ---- TabSheet9: the lathe's first rout location, clearance, spindle, origin and rates
    Panel35 = placePanel(this, TabSheet9, 16, 12, 852, 64);
    Label60 = PlaceLabel(
        this, Panel35,
        "1st Rout Location (note : The Mivelta x-axis is the z-axis of your CNC lathe .)", 10, 8);
    // The lathe's axes are named the machine's way, so z comes before x here, and the origin group
    // below speaks of the X axis where the milling page speaks of Z.
    RadioButton60 =
        PlaceControl<TRadioButton>(this, Panel35, "Machine Home (z=0, x=0)", 16, 34, 260, 20);
    RadioButton61 =
        PlaceControl<TRadioButton>(this, Panel35, "Mivelta Rout XY Location", 300, 34, 260, 20);
    std::tie(Panel36, Label62, Label61, Edit19, Label63, Label68, Edit20) =
        placeClearance(this, TabSheet9, 88);
    const ChoiceGroup xorigin =
        placeChoices(this, TabSheet9, "Cutting Tool X-Axis Origin Defined at :",
                     {"Clearance Height", "Material Work Surface"}, 16, 250, 300, 90);
    Panel37 = xorigin.panel;
    Label69 = xorigin.title;
    RadioButton62 = xorigin.buttons[0];
    RadioButton63 = xorigin.buttons[1];
    std::tie(Panel38, Label71, CheckBox18, Label70, Edit24) =
        placeRate(this, TabSheet9, "Rapid Move Rate", 556, 88);
    std::tie(Panel40, Label73, CheckBox19, Label72, Edit25) =
        placeRate(this, TabSheet9, "Cutting Move Rate", 556, 210);
    // The panel numbers are out of step with the screen: Panel40 is the cutting rate in the middle
    // and Panel39 the down cutting rate at the bottom. lathepagesfunc switches Panel39 on its own,
    // so the two must not be confused.
    std::tie(Panel39, Label75, CheckBox22, Label74, Edit26) =
        placeRate(this, TabSheet9, "Down Cutting Rate", 556, 332);

    // Bound once the controls stand, so placing them cannot set a handler off. The lambdas keep a
    // bare pointer to the form, which holds because the form owns these controls and they go when
    // it goes.
    Button2->OnClick = [this](TObject* s) { ApplyClickEvent(s); };
    Button1->OnClick = [this](TObject* s) { SaveClickEvent(s); };
    RadioButton1->OnClick = [this](TObject* s) { EnglishOnClickEvent(s); };
    RadioButton2->OnClick = [this](TObject* s) { FrenchOnClickEvent(s); };
    RadioButton3->OnClick = [this](TObject* s) { SpanishOnClickEvent(s); };
    RadioButton4->OnClick = [this](TObject* s) { ImperialRBClickEvent(s); };
    RadioButton5->OnClick = [this](TObject* s) { MetricRBClickEvent(s); };
    RadioButton64->OnClick = [this](TObject* s) { StraightToolOnClickEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
}

// The page pictures of the data folder (install folder, or the current one when none is known).
// They only illustrate the pages: one that cannot be read leaves its frame empty.
void TForm_ConfigPanel::loadpictures() {
    // The table copies the image pointers as they are at this moment, so the layout must have run.
    // A further page picture needs only a row here and its file in the data folder.
    const std::pair<TImage*, const char*> pictures[] = {
        {Image4, "config_flag_en.bmp"},       {Image5, "config_flag_fr.bmp"},
        {Image6, "config_flag_es.bmp"},       {Image7, "config_units.bmp"},
        {Image8, "config_workpiece.bmp"},     {Image9, "config_depths.bmp"},
        {Image10, "config_tooldiameter.bmp"}, {Image11, "config_toolorigin.bmp"},
        {Image12, "config_clearance.bmp"},
    };
    for (const auto& [image, name] : pictures) {
        showpicture(image, name);
    }
}

void TForm_ConfigPanel::showpicture(TImage* image, const char* name) {
    // Read at each call, so a preset's picture added to the install folder shows at its next
    // click. A picture only illustrates: what shows it goes on without it.
    if (name == nullptr) {
        // A null name is a request for no picture: the frame is emptied instead of keeping what it
        // last showed.
        image->Picture->Clear();
        return;
    }
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    try {
        image->Picture->LoadFromFile(vcl::dataPath(folder, name));
    } catch (const std::exception&) {
        // A failed load also ends with an empty frame, so the picture of an earlier choice cannot
        // stay beside a new one.
        image->Picture->Clear();
    }
}

// ======== captions

void TForm_ConfigPanel::LanguageRBClickfunc() {
    TraceScope trace("TForm_ConfigPanel::LanguageRBClickfunc");
    // The panel's own texts are English in every language.
    const std::pair<TTabSheet*, const char*> captions[] = {
        {TabSheet1, "Language, Unit"},
        {TabSheet2, "Work Area, Depth of Cut, Tool Size"},
        {TabSheet3, "Rapid, Cutting, & Down Move Rate"},
        {TabSheet4, "G-Code Options"},
        {TabSheet5, "Tolerance"},
        {TabSheet6, "Canvas/Print Color"},
        {TabSheet7, "Quick Setting"},
        {TabSheet8, "Work Area, Depth of Cut, Tool Size"},
        {TabSheet9, "Rapid, Cutting, & Down Move Rate"},
    };
    // The lathe pages carry the same captions as the milling pages they replace. As lathepagesfunc
    // shows one pair at a time, the tabs read the same in either mode.
    for (const auto& [sheet, caption] : captions) {
        sheet->Caption = caption;
    }
}

void TForm_ConfigPanel::ImperialRBClickfunc() {
    TraceScope trace("TForm_ConfigPanel::ImperialRBClickfunc");
    // Passing lathemode means the lathe captions are rewritten only while the lathe pages are in
    // use; in milling mode they stay as they were.
    writeunitcaptions(false, lathemode);
}

void TForm_ConfigPanel::MetricRBClickfunc() {
    TraceScope trace("TForm_ConfigPanel::MetricRBClickfunc");
    writeunitcaptions(true, lathemode);
}

void TForm_ConfigPanel::writeunitcaptions(bool metric, bool lathe, bool toolbuttonsonly) {
    struct UnitCaption {
        // The base type, because the rows mix labels with radio buttons and only the caption is
        // written.
        TControl* control;
        std::string inches;
        std::string cm;
        bool lathe;
        // Set where the caption is itself a measure, a standard tool size, rather than a name with
        // a unit.
        bool toolbutton;
    };
    // In these pairs position 0 is inches and 1 is centimetres, and the milling and lathe rows
    // share them. The inch texts repeat those of the layout, spacing included, so going to
    // centimetres and back restores the same captions.
    const std::string width[] = {"Width   (in):", "Width   (cm):"};
    const std::string height[] = {"Height (in):", "Height (cm):"};
    const std::string unit[] = {"(in):", "(cm):"};
    const std::string roughing[] = {"Roughing (in):", "Roughing (cm):"};
    const std::string finishing[] = {"Finishing  (in):", "Finishing  (cm):"};
    const std::string custom[] = {"Custom   (in):", "Custom   (cm):"};
    const std::string clearance[] = {"Height  (in):", "Height  (cm):"};
    const std::string rate[] = {"Rate   (in/min):", "Rate   (cm/min):"};
    const UnitCaption table[] = {
        {Label2, width[0], width[1], false, false},
        {Label3, height[0], height[1], false, false},
        {Label5, unit[0], unit[1], false, false},
        {Label10, unit[0], unit[1], false, false},
        {Label12, roughing[0], roughing[1], false, false},
        {Label13, finishing[0], finishing[1], false, false},
        {RadioButton7, "0.125" + Inch, "0.3175cm", false, true},
        {RadioButton9, "0.1875" + Inch, "0.4763cm", false, true},
        {RadioButton8, custom[0], custom[1], false, false},
        {Label14, clearance[0], clearance[1], false, false},
        {Label18, rate[0], rate[1], false, false},
        {Label20, rate[0], rate[1], false, false},
        {Label23, rate[0], rate[1], false, false},
        {Label54, "0.004" + Inch + " to 0.4" + Inch + ":", "0.01cm to 1cm:", false, false},
        {Label1, width[0], width[1], true, false},
        {Label57, height[0], height[1], true, false},
        {Label77, unit[0], unit[1], true, false},
        {Label65, roughing[0], roughing[1], true, false},
        {Label66, finishing[0], finishing[1], true, false},
        {RadioButton59, custom[0], custom[1], true, false},
        {Label61, clearance[0], clearance[1], true, false},
        {Label70, rate[0], rate[1], true, false},
        {Label72, rate[0], rate[1], true, false},
        {Label74, rate[0], rate[1], true, false},
    };
    for (const UnitCaption& c : table) {
        // Lathe rows are skipped outside lathe mode, while milling rows are written in both modes.
        // With toolbuttonsonly set, just RadioButton7 and RadioButton9 remain. For example (true,
        // false, false) turns Label2 into "Width   (cm):" and RadioButton7 into "0.3175cm" (0.125
        // * 2.54), and leaves Label1 alone.
        if ((c.lathe && !lathe) || (toolbuttonsonly && !c.toolbutton)) {
            continue;
        }
        c.control->Caption = metric ? c.cm : c.inches;
    }
}

// ======== pages

void TForm_ConfigPanel::lathepagesfunc() {
    TraceScope trace("TForm_ConfigPanel::lathepagesfunc");
    // The four lines must stay opposites in pairs, so that exactly one work area page and one rate
    // page have a tab.
    TabSheet2->TabVisible = !lathemode;
    TabSheet3->TabVisible = !lathemode;
    TabSheet8->TabVisible = lathemode;
    TabSheet9->TabVisible = lathemode;
    Panel39->Visible = !lathemode;
}

// ======== status texts

void TForm_ConfigPanel::applysettingtext(bool current) {
    TraceScope trace("TForm_ConfigPanel::applysettingtext");
    TFontStyles style;
    Label34->Caption =
        current ? "(Settings are current.)" : "(Settings will be applied and made current.)";
    // The pending text is the longer one and takes the smaller size; the SAVE button begins 278
    // pixels to the right of where this label starts.
    Label34->Font->Size = current ? 10 : 8;
    // More than decoration: settingspending compares this colour with clGreen. Another colour for
    // the settled state has to be changed in both places, or the panel would count as pending all
    // the time.
    Label34->Font->Color = current ? clGreen : clWindowText;
    Label34->Font->Style = current ? style << fsBold : style;
}

void TForm_ConfigPanel::savesettingtext(bool saved) {
    TraceScope trace("TForm_ConfigPanel::savesettingtext");
    TFontStyles style;
    // Kept apart from the APPLY text, since settings can be in force without having been saved.
    // The colour of this label plays no part in settingspending.
    Label35->Caption =
        saved ? "(Current settings were saved.)"
              : "(Current settings will be saved and applied when the program is started.)";
    Label35->Font->Size = saved ? 10 : 8;
    Label35->Font->Color = saved ? clGreen : clWindowText;
    Label35->Font->Style = saved ? style << fsBold : style;
}

bool TForm_ConfigPanel::settingspending() const {
    // There is no separate flag. Any code that changes a value must call applysettingtext(false)
    // for the change to count as pending, and applysettingtext(true) settles it again.
    return Label34->Font->Color != clGreen;
}

void TForm_ConfigPanel::clearquicksetting() {
    TraceScope trace("TForm_ConfigPanel::clearquicksetting");
    // The presets run on their own page and come back here through the change handlers: the
    // user's choice stays visible there.
    if (PageControl1->ActivePage == TabSheet7) {
        return;
    }
    // Leaves no preset chosen at all, a state the user cannot reach by clicking, since a click on
    // a radio button always selects one.
    for (TRadioButton* button : quicksettingbuttons) {
        button->Checked = false;
    }
    for (TImage* picture : quicksettingpictures) {
        picture->Picture->Clear();
    }
}

// ======== closing

void TForm_ConfigPanel::CloseWindowClicked(TObject*, TCloseAction& Action) {
    TraceScope trace("TForm_ConfigPanel::CloseWindowClicked");
    // Values typed but not applied are not kept: the next opening fills the panel again.
    if (settingspending()) {
        // The page must change before the call below. clearquicksetting returns at once while
        // TabSheet7 is the active page, so in the opposite order a preset picked there would stay
        // marked although its values were dropped. When nothing is pending, both the page and the
        // preset stay as they are for the next opening.
        PageControl1->ActivePage = TabSheet1;
        clearquicksetting();
    }
    coordinateentry::GiveMainWindowBack(this, true);
    // The form has to outlive its closing because the same one is filled and shown again; an
    // action such as caFree would destroy it.
    Action = caNone; // hidden already
}
