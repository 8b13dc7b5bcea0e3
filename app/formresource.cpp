// The main window's layout as its form resource held it: every control, menu item, timer and
// common dialog with its stored position, texts, colours, fonts, check marks and shortcuts, and
// the binding of every event to the published handler the layout names.
#include "app/Mivelta1.h"

#include "app/placecontrol.h"
#include "commands/machine.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A member of the main window and its name, as the layout tables list them.
#define MEMBER(n) &TForm_Mivelta::n, #n

namespace {

using Form = TForm_Mivelta;
using ClickHandler = void (Form::*)(TObject*);
using MouseDownHandler = void (Form::*)(TObject*, TMouseButton, TShiftState, int, int);

// The options panel stands against the right scroll bar (left edge 777) and is wide enough for
// its longest text, "2PTS+TANGENT" in the bold heading font. The information panel and its lines
// keep their distance to it.
constexpr int optionspanelwidth = 92;
// Works out to 777 - 92 = 685, so the panel's right edge lands exactly on the scroll bar's left
// edge. Both information offsets below are taken from this value, so widening the options panel
// moves the information panel and its lines left by the same amount.
constexpr int optionspanelleft = 777 - optionspanelwidth;
// 685 - 144 = 541. Panel2 is placed here with a width of 197 and so ends at 738.
constexpr int infopanelleft = optionspanelleft - 144;
// 685 - 142 = 543, two pixels inside Panel2. The lines are 193 wide and end at 736, which leaves
// the same two pixels on the right; a change to one offset or width needs the other to follow.
constexpr int infolineleft = optionspanelleft - 142;
// 92 - 6 = 86. The check boxes start at x 4 on the panel and so end at 90, two pixels before its
// edge.
constexpr int optionboxwidth = optionspanelwidth - 6;

// A published method of the main window as an event of the same signature.
template <class... A> std::function<void(A...)> bound(Form* form, void (Form::*method)(A...)) {
    // The argument types are deduced from the method, so the result fits an event of exactly that
    // signature and a mismatch fails to compile. The lambda keeps the bare form pointer, so the
    // form has to outlive whatever holds the event. A null method would still give a non-empty
    // function that fails only when called, which is why addItems tests the handler before it
    // comes here.
    return [form, method](A... args) { (form->*method)(std::forward<A>(args)...); };
}

// The key has to be a capital letter: the virtual key codes of letters equal their capital ASCII
// codes, while the codes of small letters belong to other keys.
constexpr TShortCut ctrl(char key) {
    return TShortCut(key) | scCtrl;
}
// Draw and Zoom take their shortcuts from here because Edit and Erase already use many of the same
// letters with Ctrl alone: Ctrl+C copies while Ctrl+Alt+C draws a circle or arc, and Ctrl+R
// rotates while Ctrl+Alt+R resets the zoom.
constexpr TShortCut ctrlAlt(char key) {
    return TShortCut(key) | scCtrl | scAlt;
}

// A control of class C at its stored bounds on `parent`, named as the layout names it.
template <class C>
C* place(Form* form, TWinControl* parent, const char* name, int left, int top, int width,
         int height) {
    // Left and top count from the parent's corner, not the window's: the Rotation box at 4, 15 on
    // Panel1 stands at 689, 16 in the window. The form is passed along even when the parent is a
    // panel.
    C* control = PlaceControl<C>(form, parent, left, top, width, height);
    control->Name = name;
    return control;
}

// Sets name, height, colour and style together. The style is built from an empty set and assigned
// whole, so a call with bold false also removes any style the font had before.
void setFont(TControl* control, TColor colour, bool bold) {
    control->Font->Name = "MS Sans Serif";
    control->Font->Height = 11;
    control->Font->Color = colour;
    TFontStyles style;
    if (bold) {
        style << fsBold;
    }
    control->Font->Style = style;
}

// The options panel's headings: bold, in the active caption colour.
TLabel* heading(Form* form, const char* name, const std::string& caption, int left, int top) {
    // Takes the parent from form->Panel1, so Panel1 has to be created before the first heading. No
    // width or height is given; Label5, which needs a fixed width, sets it afterwards.
    TLabel* label = PlaceLabel(form, form->Panel1, caption, left, top);
    label->Name = name;
    setFont(label, clActiveCaption, true);
    return label;
}

// ---- menu tables

enum ItemFlag : unsigned { Checked = 1, Hidden = 2, Disabled = 4 };

// The tables fill this by position, and MEMBER supplies the first two fields at once, so the field
// order can't change without changing every table. Trailing fields may be left out: {MEMBER(N4),
// "-"} gives an item with no handler, shortcut or hint that is visible, enabled and unticked, and
// the caption "-" makes the menu draw it as a separator line.
struct MenuEntry {
    // A pointer to member rather than to an item: the tables are written before the items exist,
    // and addItems uses it to store each new item in the form.
    TMenuItem* Form::*item;
    std::string name;
    std::string caption;
    ClickHandler handler = nullptr; // also the open event of an item with a submenu
    TShortCut shortcut = 0;
    // ItemFlag bits joined with |. Hidden and Disabled are stored as the exceptions, so that 0
    // stands for the ordinary case, a visible and enabled item without a tick.
    unsigned flags = 0;
    std::string hint;
};

// Creates the items in order under `parent` and stores each in its member.
void addItems(Form* form, TMenuItem* parent, const std::vector<MenuEntry>& items) {
    // Items are appended in table order, so a second call on the same parent continues its list.
    // The parent is read from its form member at the moment of the call, so the table that creates
    // a submenu's item has to be added before the submenu's own entries.
    for (const MenuEntry& entry : items) {
        // The form is passed as the owner and frees the item with itself; nothing here deletes it.
        auto* item = new TMenuItem(form);
        item->Name = entry.name;
        item->Caption = entry.caption;
        item->ShortCut = entry.shortcut;
        item->Hint = entry.hint;
        item->Checked = (entry.flags & Checked) != 0;
        item->Visible = (entry.flags & Hidden) == 0;
        item->Enabled = (entry.flags & Disabled) == 0;
        // Submenu parents, separators and the read-out in the Machine menu have no handler. Their
        // OnClick has to stay empty, since bound would wrap the null pointer in a function that
        // looks callable.
        if (entry.handler != nullptr) {
            item->OnClick = bound(form, entry.handler);
        }
        parent->Add(item);
        // From here on the member can serve as the parent of a further table, as Snap1 does once
        // the Option entries are in.
        form->*entry.item = item;
    }
}

// The eighteen tap sizes of Machine > Thread Hole: item TapN1 "Tap #N", handler TapN1Click.
std::vector<MenuEntry> tapItems() {
    // TapItems and TapHandlers are read side by side, so entry i of both has to belong to tap i +
    // 1, and both need at least eighteen entries.
    std::vector<MenuEntry> taps;
    for (int i = 0; i < 18; ++i) {
        // For i = 0 this gives the name "Tap11" and the caption "Tap #1"; for i = 11 it gives
        // "Tap121" and "Tap #12". The final 1 of the name is a fixed suffix and not part of the
        // tap number.
        const std::string number = std::to_string(i + 1);
        taps.push_back({TapItems[i], "Tap" + number + "1", "Tap #" + number, TapHandlers[i]});
    }
    return taps;
}

// ---- common dialogs

// A file dialog with its stored title, one-entry filter and default extension.
template <class D>
D* fileDialog(Form* form, const char* name, const char* title, const char* filter,
              const char* defaultext) {
    // D is the open or the save dialog class, and both take the same four texts. In the filter,
    // the part before the bar is what the user reads and the part after it is the pattern that
    // picks the files. Options keep their defaults here; two save dialogs replace them later.
    D* dialog = new D(form);
    dialog->Name = name;
    dialog->Title = title;
    dialog->Filter = filter;
    dialog->DefaultExt = defaultext;
    return dialog;
}

// The picture of the drawing axes that the panel shows at its foot: x to the right, y down.
void drawAxes(TImage* image) {
    // Reads the image's width and height for the background, so the image has to have its final
    // bounds before this is called.
    TCanvas* canvas = image->Canvas;
    // The background takes the button face colour, the same as the window's, so the picture shows
    // no box around the axes.
    canvas->Brush->Color = clBtnFace;
    canvas->FillRect(Rect(0, 0, image->Width, image->Height));
    canvas->Pen->Color = clBlack;
    canvas->Pen->Width = 1;
    // The origin, from which all other points are measured. With 12 and 8 the x axis ends at 60
    // and the y axis at 34, and the letters start at 64, 2 and 18, 24, all inside the 80 by 38
    // image. Moving the origin moves the whole picture, so these margins are what limits it.
    const int ox = 12;
    const int oy = 8;
    canvas->MoveTo(ox, oy);
    canvas->LineTo(ox + 48, oy);
    canvas->MoveTo(ox + 44, oy - 3);
    canvas->LineTo(ox + 48, oy);
    // Windows leaves out the end pixel of a line. The second stroke of the arrowhead therefore
    // aims one pixel further each way, at 55, 12, and its last drawn pixel is 56, 11, which
    // mirrors the first stroke's start at 56, 5 about the axis. The y arrowhead below does the
    // same.
    canvas->LineTo(ox + 43, oy + 4);
    canvas->MoveTo(ox, oy);
    canvas->LineTo(ox, oy + 26);
    canvas->MoveTo(ox - 3, oy + 22);
    canvas->LineTo(ox, oy + 26);
    canvas->LineTo(ox + 4, oy + 21);
    // With a clear brush the letters are drawn without a filled rectangle behind them, which would
    // otherwise paint over parts of the axes next to them.
    canvas->Brush->Style = bsClear;
    canvas->Font->Height = 11;
    canvas->Font->Color = clBlack;
    canvas->TextOut(ox + 52, oy - 6, "X");
    canvas->TextOut(ox + 6, oy + 16, "Y");
    // Puts the brush back to solid, so that later filling on this canvas works again.
    canvas->Brush->Style = bsSolid;
}

} // namespace

// Builds the window in one pass, and the order matters: a parent comes before its children, a menu
// item before its submenu, and a member is assigned before a later step reads it. Each call
// creates a new set of controls and overwrites the members, so it belongs once at the start of the
// window's life, before showobjectinfopanel or showstatusline, which use those members.
void TForm_Mivelta::CreateFormResource() {
    // ======== the window
    Name = "Form_Mivelta";
    // The application title, which the program entry sets to "Mivelta" before any window.
    Caption = Application->Title();
    Left = 5;
    Top = 5;
    // The client size is made up of the drawing area and the scroll bars: 777 + 17 = 794 across
    // and 584 + 16 = 600 down. The stored bounds of the controls below count on this size.
    ClientWidth = 794;
    ClientHeight = 600;
    Color = clBtnFace;
    setFont(this, clWindowText, false);
    // Switches hints on for the window and for the controls that take the setting from it; without
    // it the hint given to Edit1 below would not appear.
    ShowHint = true;
    // Keys reach EscKeyPress only while the window itself has the focus, never from a control.
    KeyPreview = false;

    // ======== status line, object information panel, scroll bars
    Shape1 = place<TShape>(this, this, "Shape1", 0, 507, 217, 18);
    // Neither shape has an outline, so the two strips, 0 to 217 and 216 to 433, meet without a
    // line between them.
    Shape1->Pen->Style = psClear;
    Shape2 = place<TShape>(this, this, "Shape2", 216, 507, 217, 18);
    Shape2->Brush->Color = clYellow;
    Shape2->Pen->Style = psClear;
    Panel2 = place<TPanel>(this, this, "Panel2", infopanelleft, 1, 197, 433);

    // The starting text speaks of metric units, which agrees with the tick that the Units table
    // gives Metric1. Unlike StaticText4 and StaticText5, this box keeps its automatic size.
    StaticText2 = place<TStaticText>(this, this, "StaticText2", 0, 548, 92, 17);
    StaticText2->Color = clWhite;
    setFont(StaticText2, clBlue, false);
    StaticText2->Caption = "METRIC: X:0  Y:0 ";

    // The edit lines sit on the window itself, in front of Panel2, one row each.
    struct InfoLine {
        // Tells the loop which member receives the new edit, so that the eighteen lines need no
        // code of their own.
        TEdit* Form::*edit;
        const char* name;
        const char* text;
    };
    // The position in this table is the row on the screen. The numbering jumps from Edit10 to
    // Edit12 because Edit11 is the Edit item of the main menu. The size, 18, is also the loop's
    // limit: with fewer entries the rest would hold null member pointers, and the store at the end
    // of the loop would write through them.
    const InfoLine infolines[18] = {
        {MEMBER(Edit1), "Material Properties"},
        {MEMBER(Edit2), "Type : Plastic"},
        {MEMBER(Edit3), "Thickness : 0.32cm"},
        {MEMBER(Edit4), "Colour : White"},
        {MEMBER(Edit5), ""},
        {MEMBER(Edit6), ""},
        {MEMBER(Edit7), ""},
        {MEMBER(Edit8), ""},
        {MEMBER(Edit9), ""},
        {MEMBER(Edit10), ""},
        {MEMBER(Edit12), ""},
        {MEMBER(Edit13), ""},
        {MEMBER(Edit14), ""},
        {MEMBER(Edit15), ""},
        {MEMBER(Edit16), ""},
        {MEMBER(Edit17), ""},
        {MEMBER(Edit18), ""},
        {MEMBER(Edit19), ""},
    };
    for (int row = 0; row < 18; ++row) {
        const InfoLine& line = infolines[row];
        // Rows are 24 apart and 21 high, which leaves a gap of three pixels. Row 0 starts at 2 and
        // row 17 at 2 + 24 * 17 = 410, ending at 431, just inside Panel2, which ends at 434. A
        // further row would hang out below the panel.
        TEdit* edit = place<TEdit>(this, this, line.name, infolineleft, 2 + 24 * row, 193, 21);
        // The lines only display text. Taking them out of the Tab order also helps the keyboard
        // commands, because with KeyPreview off a line that holds the focus keeps the keys from
        // the window's handler. A mouse click can still give a line the focus.
        edit->ReadOnly = true;
        edit->Color = clWhite;
        edit->TabStop = false;
        edit->AutoSelect = false;
        // Row 0 is the heading of the block and the only one in bold black; the rows below it are
        // plain blue.
        setFont(edit, row == 0 ? clBlack : clBlue, row == 0);
        edit->Text = line.text;
        this->*line.edit = edit;
    }
    // Has to follow the loop, which is where Edit1 gets its value.
    Edit1->Hint = "This is the type of material you are using.";

    StaticText3 = place<TStaticText>(this, this, "StaticText3", 0, 565, 94, 17);
    StaticText3->Color = clWhite;
    setFont(StaticText3, clWindowText, true);
    StaticText3->Caption = "Snap (F3) : OFF";

    // The stored bounds fit the starting size; after that the alignment keeps this bar on the
    // right edge and the other on the bottom edge when the window is resized. The bottom bar takes
    // the full width, and this one ends above it at 584.
    ScrollBar2 = place<TScrollBar>(this, this, "ScrollBar2", 777, 0, 17, 584);
    ScrollBar2->Kind = sbVertical;
    ScrollBar2->PageSize = 0;
    // Keeps Tab from moving the focus to the scroll bar, where key presses would no longer reach
    // the window's handler. The horizontal bar is set up alike.
    ScrollBar2->TabStop = false;
    ScrollBar2->Align = alRight;
    ScrollBar2->OnScroll = bound(this, &Form::VertScroll);
    ScrollBar1 = place<TScrollBar>(this, this, "ScrollBar1", 0, 584, 794, 16);
    ScrollBar1->Kind = sbHorizontal;
    ScrollBar1->PageSize = 0;
    ScrollBar1->TabStop = false;
    ScrollBar1->Align = alBottom;
    ScrollBar1->OnScroll = bound(this, &Form::HoriScroll);

    StaticText5 = place<TStaticText>(this, this, "StaticText5", 216, 565, 382, 17);
    // With automatic sizing off, the box keeps its stored width, from 216 to 598, and does not
    // shrink or grow when its text changes. StaticText4 above it is held at 189 in the same way.
    StaticText5->AutoSize = false;
    StaticText5->Color = clWhite;
    setFont(StaticText5, clWindowText, true);
    StaticText5->Caption = "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL";
    StaticText4 = place<TStaticText>(this, this, "StaticText4", 216, 548, 189, 17);
    StaticText4->AutoSize = false;
    StaticText4->Color = clYellow;
    setFont(StaticText4, clBlack, true);
    StaticText4->Caption = "TIP : 'select a MENU Command' ";

    // ======== options panel
    Panel1 = place<TPanel>(this, this, "Panel1", optionspanelleft, 1, optionspanelwidth, 512);
    // Everything placed on this panel from here on uses coordinates that start at its own corner.
    // The lowest child, ImageAxis, ends at 471 + 38 = 509, which leaves three of the panel's 512
    // pixels.
    Panel1->OnEnter = bound(this, &Form::Panel1Entered);

    // The headings, boxes, pictures and separators are stacked by fixed top values, so making one
    // block taller means moving everything below it by hand.
    Label2 = heading(this, "Label2", "INPUT", 19, 1);
    // The option check boxes never toggle themselves: their mouse-down handlers set them.
    struct OptionBox {
        // One row for each box: the member to fill, its texts, its top on the panel, and two
        // handlers, one for gaining the focus and one for the mouse button.
        TCheckBox* Form::*box;
        const char* name;
        const char* caption;
        int top;
        ClickHandler enter;
        MouseDownHandler mousedown;
    };
    // Every box carries its own top. The tops rise in steps of 16: 15 and 31 here, then 115 to 243
    // for the nine snap boxes, the last of which ends at 260, one pixel above the separator at
    // 261.
    const OptionBox inputboxes[] = {
        {MEMBER(Rotation), "Rotation", 15, &Form::RotationEnter,
         &Form::OptionRotationMouseDwnEvent},
        {MEMBER(Translation), "Translation", 31, &Form::TranslationEnter,
         &Form::OptionTranslationMouseDwnEvent},
    };
    const OptionBox snapboxes[] = {
        {MEMBER(Nearest), "Nearest*", 115, &Form::NearestEnter, &Form::OptionNearestMouseDwnEvent},
        {MEMBER(Center), "Center", 131, &Form::CenterEnter, &Form::OptionCenterMouseDwnEvent},
        {MEMBER(Grid), "Grid*", 147, &Form::GridEnter, &Form::OptionGridMouseDwnEvent},
        {MEMBER(MidPoint), "MidPoint", 163, &Form::MidPointEnter,
         &Form::OptionMidPointMouseDwnEvent},
        {MEMBER(EndPoint), "EndPoint", 179, &Form::EndPointEnter,
         &Form::OptionEndPointMouseDwnEvent},
        {MEMBER(Vertex), "Vertex", 195, &Form::VertexEnter, &Form::OptionVertexMouseDwnEvent},
        {MEMBER(Tangent), "Tangent", 211, &Form::TangentEnter, &Form::OptionTangentMouseDwnEvent},
        {MEMBER(Point), "Point", 227, &Form::PointEnter, &Form::OptionPointMouseDwnEvent},
        {MEMBER(Intersection), "Intersection*", 243, &Form::IntersectionEnter,
         &Form::OptionIntersectionMouseDwnEvent},
    };
    // A generic lambda, because the two tables are arrays of different lengths and therefore of
    // different types. Taking them by reference keeps the length, which the range loop needs.
    const auto placeBoxes = [this](const auto& boxes) {
        for (const OptionBox& option : boxes) {
            auto* box =
                place<TCheckBox>(this, Panel1, option.name, 4, option.top, optionboxwidth, 17);
            box->Caption = option.caption;
            box->AutoToggle = false;
            // Runs when the box gains the focus, by Tab as well as by mouse, whereas the next
            // event needs a mouse button.
            box->OnEnter = bound(this, option.enter);
            box->OnMouseDown = bound(this, option.mousedown);
            this->*option.box = box;
        }
    };
    placeBoxes(inputboxes);
    // Unlike Image3, Image4 and Image5, this picture is given no mouse handler here.
    Image1 = place<TImage>(this, Panel1, "Image1", 5, 48, 73, 41);
    // The separator is 105 wide on a panel of 92; the panel cuts off the rest, so the line reaches
    // its right edge.
    Bevel1 = place<TBevel>(this, Panel1, "Bevel1", 0, 93, 105, 5);

    Label3 = heading(this, "Label3", "SNAP", 20, 99);
    placeBoxes(snapboxes);
    Nearest->Checked = true;
    Bevel2 = place<TBevel>(this, Panel1, "Bevel2", 0, 261, 105, 5);

    Label4 = heading(this, "Label4", "SELECT", 0, 267);
    Image3 = place<TImage>(this, Panel1, "Image3", 4, 283, 41, 41);
    // An image has no window of its own and can't take the focus, so a click here runs the handler
    // and leaves the focus where it was. The same holds for Image4 and Image5.
    Image3->OnMouseDown = bound(this, &Form::OptionSELECTMouseDwnEvent);
    // The separator and the gauge start below the heading's row, which longer headings than
    // "SELECT" need whole.
    Bevel6 = place<TBevel>(this, Panel1, "Bevel6", 49, 281, 2, 48);
    // The depth gauge, hidden until the object information panel shows an object.
    Shape3 = place<TShape>(this, Panel1, "Shape3", 54, 283, 25, 43);
    // The red body of the gauge spans 54 to 79 and 283 to 326. The two bevels frame its sides, 54
    // to 62 and 71 to 79, which leaves the middle as the channel in which the level is read.
    Shape3->Brush->Color = clRed;
    Shape3->Visible = false;
    Bevel7 = place<TBevel>(this, Panel1, "Bevel7", 54, 283, 8, 43);
    Bevel8 = place<TBevel>(this, Panel1, "Bevel8", 71, 283, 8, 43);
    // The gauge consists of four separate controls, Shape3, Bevel7, Bevel8 and Shape4, each hidden
    // on its own, so whatever shows the gauge has to make all four visible.
    for (TBevel* wall : {Bevel7, Bevel8}) {
        wall->Style = bsRaised;
        wall->Visible = false;
    }
    // Created after Shape3 and so painted over it. In the panel's colour it hides the top of the
    // channel from 61 to 71, and with its height of 10 the red there starts at 293 instead of 283.
    // A greater height leaves less red to see.
    Shape4 = place<TShape>(this, Panel1, "Shape4", 61, 283, 10, 10);
    Shape4->Brush->Color = clBtnFace;
    Shape4->Visible = false;
    Bevel3 = place<TBevel>(this, Panel1, "Bevel3", 0, 329, 105, 5);

    DUPLICATE = heading(this, "DUPLICATE", "DUPLICATE", 6, 336);
    Image4 = place<TImage>(this, Panel1, "Image4", 1, 352, 81, 41);
    Image4->OnMouseDown = bound(this, &Form::OptionDUPLICATEMouseDwnEvent);
    Bevel4 = place<TBevel>(this, Panel1, "Bevel4", 0, 398, 105, 5);

    // Its text changes with the two-points-and-tangent option: centred over the panel's width.
    Label5 = heading(this, "Label5", "PARABOLA", 1, 404);
    // Automatic sizing has to go off before the width is set; otherwise the label would shrink
    // back to its text and there would be no room to centre in. From 1 with a width of 92 - 2 =
    // 90, it ends at 91, inside the panel.
    Label5->AutoSize = false;
    Label5->Width = optionspanelwidth - 2;
    Label5->Alignment = taCenter;
    Image5 = place<TImage>(this, Panel1, "Image5", 3, 420, 77, 39);
    Image5->OnMouseDown = bound(this, &Form::Option2PTSTANGENTMouseDwnEvent);
    Bevel5 = place<TBevel>(this, Panel1, "Bevel5", -21, 463, 105, 5);
    ImageAxis = place<TImage>(this, Panel1, "ImageAxis", 2, 471, 80, 38);
    drawAxes(ImageAxis);

    // ======== main menu
    MainMenu1 = new TMainMenu(this);
    // The menu bar starts empty; assigning it to Menu attaches it to the window, and the tables
    // below then fill it.
    MainMenu1->Name = "MainMenu1";
    Menu = MainMenu1;
    // This table has to come first, since its items are the parents that the following tables
    // name. Only Machine1 has a handler, which runs when that menu is opened; the others simply
    // open their submenus.
    addItems(this, MainMenu1->Items,
             {
                 {MEMBER(File1), "&File"},
                 {MEMBER(Options1), "Option"},
                 {MEMBER(Draw1), "&Draw"},
                 {MEMBER(Edit11), "&Edit"},
                 {MEMBER(Select1), "&Select"},
                 {MEMBER(Zoom1), "&Zoom"},
                 {MEMBER(Erase1), "&Erase"},
                 {MEMBER(Units1), "&Units"},
                 {MEMBER(View1), "&View"},
                 {MEMBER(Wizard1), "&Wizard"},
                 {MEMBER(Machine1), "&Machine", &Form::MachineMenuClicked},
                 {MEMBER(Transmit1), "&Communicate"},
                 {MEMBER(Language1), "&Language"},
                 {MEMBER(Help1), "&Help"},
                 {MEMBER(Configuration1), "Configuration"},
             });

    // ---- File
    addItems(this, File1,
             {
                 {MEMBER(Open1), "&Open", &Form::Open1Click},
                 {MEMBER(Merge1), "&Merge", &Form::Merge1Click},
                 {MEMBER(New1), "&New", &Form::FileNewClickEvent},
                 {MEMBER(Import1), "&Import .DXF", &Form::ImportDXFClickEvent},
                 {MEMBER(ImportGCode1), "Import &G-Code", &Form::ImportGCode1Click},
                 {MEMBER(ImportBMP1), "Background .&BMP", &Form::ImportBMP1Click, 0, Hidden},
                 {MEMBER(N4), "-"},
                 {MEMBER(Save2), "&Save", &Form::FileSaveClickEvent},
                 {MEMBER(Save1), "Save &As", &Form::FileSaveAsClickEvent},
                 {MEMBER(ExportDXF1), "Export .DXF", &Form::FileExportDXFClickEvent},
                 {MEMBER(N5), "-"},
                 {MEMBER(PrintSetup1), "Print &Setup", &Form::PrintSetup1Click},
                 {MEMBER(Print1), "&Print", &Form::Print1Click},
                 {MEMBER(Exit1), "&Exit", &Form::Exit1Click},
             });

    // ---- Option
    addItems(
        this, Options1,
        {
            {MEMBER(Grid1), "Grid", &Form::Grid1Click},
            {MEMBER(GridIncrease), "Grid Increase", &Form::GridBiggerClick},
            {MEMBER(GrigSmaller), "Grid Decrease", &Form::GridSmallerClick},
            {MEMBER(Snap1), "Snap"},
            {MEMBER(Duplicate1), "&Duplicate", &Form::Duplicate1Click, 0, Checked},
            {MEMBER(InputRotation1), "&Input Rotation", &Form::InputRotation1Click, 0, Checked},
            {MEMBER(InputTranslation1), "&Input Translation", &Form::InputTranslation1Click},
            {MEMBER(Tangent2pts1), "2 Points +&Tangent", &Form::Tangent2pts1Click},
            {MEMBER(KeepOut1), "Keep Out of Routing", &Form::KeepOut1Click, 0, 0,
             "When [Keep Out of Routing] is checked, the object created can not be "
             "selected for routing. "},
        });
    // Snap1 exists only since the table above. No snap starts ticked here, and addItems doesn't
    // group the items, so several can be ticked at once: resetForOpenedProject ticks Center1,
    // MidPoint1 and EndPoint1 together.
    addItems(this, Snap1,
             {
                 {MEMBER(Nearest1), "Nearest*", &Form::SnapNearestClickEvent},
                 {MEMBER(Center1), "Center", &Form::SnapCenterClickEvent},
                 {MEMBER(Grid2), "Grid*", &Form::SnapGridClickEvent},
                 {MEMBER(MidPoint1), "MidPoint", &Form::SnapMidPointClickEvent},
                 {MEMBER(EndPoint1), "EndPoint", &Form::SnapEndPointClickEvent},
                 {MEMBER(Vertex1), "Vertex", &Form::SnapVertexClickEvent},
                 {MEMBER(Tangent1), "Tangent", &Form::Tangent1Click},
                 {MEMBER(Point2), "Point", &Form::SnapPointClickEvent},
                 {MEMBER(Intersection1), "Intersection*", &Form::Intersection1Click},
             });

    // ---- Draw
    addItems(this, Draw1,
             {
                 {MEMBER(Line1), "&Line", &Form::DrawLineClickEvent, ctrlAlt('L')},
                 {MEMBER(Arc1), "&Circle, Arc", &Form::DrawArcClickEvent, ctrlAlt('C')},
                 {MEMBER(Spine1), "P&arabola", &Form::DrawSpineClickEvent, ctrlAlt('A')},
                 {MEMBER(Point1), "&Point", &Form::DrawPointClickEvent, ctrlAlt('P')},
             });

    // ---- Edit: the stored shortcuts win over the usual ones (Ctrl+S is Scale, not Save).
    // Redo has no menu shortcut: F9 reaches it through the key handler.
    addItems(this, Edit11,
             {
                 {MEMBER(Copy1), "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)",
                  &Form::Copy1Click, ctrl('C')},
                 {MEMBER(Rotate1), "&Rotate", &Form::Rotate1Click, ctrl('R')},
                 {MEMBER(Mirror1), "&Mirror", &Form::Mirror1Click, ctrl('M')},
                 {MEMBER(Break1), "&Break", &Form::Break1Click, ctrl('B')},
                 {MEMBER(Scale1), "&Scale", &Form::ScaleClick, ctrl('S')},
                 {MEMBER(Protrusion1), "&Protrusion", &Form::Protrusion1Click, ctrl('P')},
                 {MEMBER(Attributes1), "&Attributes", &Form::Attributes1Click, ctrl('A')},
                 {MEMBER(Undo2), "&Undo", &Form::Undo2Click, ctrl('Z')},
                 {MEMBER(Redo1), "R&edo : F9  [Rotation, Copy->Paste | Move, Protrusion]",
                  &Form::Redo1Click},
                 {MEMBER(AutomaticContourOffseting1), "Automatic Contour &Offseting",
                  &Form::AutoContOffsetClick, ctrl('O')},
             });

    // ---- Select, Zoom, Erase, Units
    addItems(this, Select1,
             {
                 {MEMBER(Segment1), "&Segment", &Form::Segment1Click, 0, Checked},
                 {MEMBER(Window1), "&Window", &Form::Window1Click},
             });
    // Two items read "Window": Window1 under Select and Window2 here. They are separate members
    // with separate handlers, and only this one has a shortcut.
    addItems(this, Zoom1,
             {
                 {MEMBER(x151), "&x 2.0", &Form::Factor1Click, ctrlAlt('X')},
                 {MEMBER(Window2), "&Window", &Form::Window2Click, ctrlAlt('W')},
                 {MEMBER(Extent1), "&Extent", &Form::ZoomExtentClick, ctrlAlt('E')},
                 {MEMBER(N6), "-"},
                 {MEMBER(Unzoom1), "Zoom &Out", &Form::Unzoom1Click, ctrlAlt('O')},
                 {MEMBER(Reset1), "&Reset", &Form::Reset1Click, ctrlAlt('R')},
             });
    // Ctrl+E erases objects, while the same letter with Alt added is Zoom's Extent. Erasing routs
    // has no shortcut.
    addItems(this, Erase1,
             {
                 {MEMBER(Segment2), "&Object(s)", &Form::EraseSegmentClickEvent, ctrl('E')},
                 {MEMBER(Routs1), "&Rout(s)", &Form::Routs1Click},
             });
    // The ticks are independent as far as the menu knows, because addItems sets up no radio group.
    // Code that changes the unit therefore has to tick one item and untick the other.
    addItems(this, Units1,
             {
                 {MEMBER(Metric1), "&Metric", &Form::UnitMetricClickEvent, 0, Checked},
                 {MEMBER(Imperial1), "&Imperial", &Form::UnitImperialClickEvent},
             });

    // ---- View
    addItems(this, View1,
             {
                 {MEMBER(InfoF11), "&Info         : F1", &Form::InfoF11Click},
                 {MEMBER(Tip1), "&Tip          : F5", &Form::Tip1Click},
                 {MEMBER(PropertiesF71), "&Options  : F7", &Form::PropertiesF71Click},
                 {MEMBER(RoutElements1), "&Show Rout", &Form::RoutElements1Click, 0, Checked},
                 {MEMBER(ShowRoutArrow1), "Display Rout &Arrow", &Form::DisplayRoutArrowClicked},
                 {MEMBER(Refresh2), "&Refresh", &Form::Refresh2Click},
                 {MEMBER(N3DRendering1), "3D Rendering", &Form::N3DRendering1Click, 0, Hidden},
             });

    // ---- Wizard
    addItems(this, Wizard1,
             {
                 {MEMBER(Pocket1), "&Pocket | Tab", &Form::Pocket1Click, 0, 0,
                  "Create a Inner Pocket Bound by Keep Out Object(s)"},
                 {MEMBER(Text2), "Text", &Form::TextOnClickEvent},
                 {MEMBER(Text1), "Leader", &Form::LeaderOnClickEvent},
                 {MEMBER(Hatch1), "Hatch", &Form::HatchOnClickEvent, 0, Hidden},
                 {MEMBER(N11), "-"},
                 {MEMBER(Fillet1), "Fillet", &Form::FilletOnClickEvent},
                 {MEMBER(Elipse1), "Ellipse", &Form::EllipseOnClickEvent},
                 {MEMBER(Rectangle1), "Square/Rectangle", &Form::SquareRectOnClickEvent},
                 {MEMBER(N12), "-"},
                 {MEMBER(ElectricalSymbol1), "Electrical Symbol", &Form::ElecSymbOnClickEvent},
                 {MEMBER(MechanicalSymbol1), "Mechanical Symbol", &Form::MechSymbOnClickEvent},
                 {MEMBER(DraftingSymbol1), "Drafting Symbol", &Form::DraftingSymbOnClickEvent},
                 {MEMBER(DrawingTemplate1), "Drawing Template", &Form::DrawingTemplateOnClickEvent},
                 {MEMBER(N13), "-"},
                 {MEMBER(CalculateArea1), "Calculate Area", &Form::CalculateAreaOnClickEvent},
             });

    // ---- Machine. The export captions come from the language tables; DepthofSingleCutcm is
    // a read-out that the timer keeps current.
    addItems(this, Machine1,
             {
                 {MEMBER(MaterialSelection1), "Material Selection", &Form::MaterialSelect},
                 {MEMBER(N9), "-"},
                 {MEMBER(Work12x16), "Work : 40.0cmx24.1cm", &Form::Work12x16Click},
                 {MEMBER(Work24x32), "Work : 60.6cmx40.3cm", &Form::Work24x32Click, 0, Checked},
                 {MEMBER(WorkCustom2), "Work : Custom", &Form::WorkCustom2Click},
                 {MEMBER(N1), "-"},
                 {MEMBER(BiteDremel181), "Drill Diameter : 0.3175cm", &Form::BiteDremel181Click, 0,
                  Checked},
                 {MEMBER(DrillDiameter04763cm1), "Drill Diameter : 0.4763cm",
                  &Form::DrillDiameter04763cm1Click},
                 {MEMBER(DrillCustom1), "Drill Diameter : Custom", &Form::DrillCustom1Click},
                 {MEMBER(N2), "-"},
                 {MEMBER(DepthofCut500cm1), "&Depth of Cut : 0.40cm", &Form::DepthofCut500cm1Click,
                  0, Checked},
                 {MEMBER(DepthofCut1), "Depth of &Cut : Custom ", &Form::DepthofCut1Click},
                 {MEMBER(DepthofSingleCutcm), "Depth of Single Cut : 0.4cm", nullptr, 0, Disabled},
                 {MEMBER(N3), "-"},
                 {MEMBER(ThreadHole1), "Thread &Hole"},
                 {MEMBER(SmoothEdges1), "&Smooth Rough Edges and Clean", &Form::SmoothEdges1Click,
                  0, Checked},
                 {MEMBER(N10), "-"},
                 {MEMBER(Rout1), "Rout &Automatically", &Form::Rout1Click},
                 {MEMBER(RoutSemiAutomatic1), "Rout Semi-Automa&tically", &Form::RoutSemiAutoClick,
                  ctrl('T')},
                 {MEMBER(N8), "-"},
                 {MEMBER(Export1), "", &Form::Export1Click},
                 {MEMBER(N7), "-"},
                 {MEMBER(Export2), "", &Form::Export2Click},
             });
    // Added in a call of its own so that "none" stands first and starts ticked; the next call
    // appends the taps behind it.
    addItems(this, ThreadHole1, {{MEMBER(none1), "none", &Form::none1Click, 0, Checked}});
    // Continues the same submenu, which then holds nineteen items. The taps come from tapItems
    // unticked and without shortcuts.
    addItems(this, ThreadHole1, tapItems());

    // ---- Communicate, Language
    addItems(this, Transmit1, {{MEMBER(ComputeCost1), "&Compute Cost", &Form::ComputeCost1Click}});
    // English starts ticked, which agrees with the captions written out in these tables. As with
    // the units, the three ticks are not tied to each other.
    addItems(this, Language1,
             {
                 {MEMBER(English1), "&English", &Form::English1Click, 0, Checked},
                 {MEMBER(French1), "&French", &Form::French1Click},
                 {MEMBER(Spanish1), "&Spanish", &Form::Spanish1Click},
             });

    // ---- Help: the manual, the tutorial groups and About
    addItems(this, Help1,
             {
                 {MEMBER(HelpTopics1), "&Help Topics", &Form::HelpTopics1Click},
                 {MEMBER(QuickStartVideo1), "Quick Start &Video"},
                 {MEMBER(About1), "&About Mivelta", &Form::About1Click},
             });
    // Creates the five groups that the next five tables fill. Their order on the screen is fixed
    // here, so those tables could be added in another order without changing the menu. Lathe1 is
    // filled even though it is hidden, so showing it later takes nothing more than its Visible
    // property.
    addItems(this, QuickStartVideo1,
             {
                 {MEMBER(BasicOperation1), "&Basic Operation"},
                 {MEMBER(AdvancedTopics1), "&Advanced Topics"},
                 {MEMBER(Routing1), "&Routing"},
                 {MEMBER(GCode1), "&G-Code"},
                 // Shown by the start-up sequence when lathemode is on.
                 {MEMBER(Lathe1), "&Lathe", nullptr, 0, Hidden},
             });
    // These entries belong to the tutorials, and some handler names differ from the working
    // commands by a few letters only: ImportDXFClkEvent is used here, ImportDXFClickEvent in the
    // File menu.
    addItems(this, BasicOperation1,
             {
                 {MEMBER(HowtoUsetheMouse1), "Using the &Mouse", &Form::UsingMouseClkEvent},
                 {MEMBER(UsingShortcuts1), "Using &Shortcuts", &Form::UsingShortcutClkEvent},
                 {MEMBER(UsingtheZoom1), "Using the &Zoom", &Form::UsingZoomClkEvent},
                 {MEMBER(UsingtheSnap1), "Using the &Snap", &Form::UsingSnapClkEvent},
                 {MEMBER(DrawingObjects1), "&Drawing Objects", &Form::DrawObjectsClkEvent},
                 {MEMBER(UsingObjectInfo1), "Using Object &Info.", &Form::ObjectInfoClkEvent},
                 {MEMBER(ImportaDXFfile1), "&Import a .DXF File", &Form::ImportDXFClkEvent},
                 {MEMBER(ExportaDXFFile1), "&Export a . DXF File", &Form::ExportDXFClkEvent},
             });
    addItems(
        this, AdvancedTopics1,
        {
            {MEMBER(ChangingAttributes1), "Changing &Attributes", &Form::ChangeAttributesClkEvent},
            {MEMBER(CreateaPocket1), "Create a &Pocket", &Form::CreatePocketClkEvent},
            {MEMBER(UsingdxfLetters1), "Using .dxf &Letters", &Form::UsingLettersClkEvent},
        });
    // ExportGCode1 and its handler belong to this help group; the export items of the Machine menu
    // are Export1 and Export2.
    addItems(
        this, Routing1,
        {
            {MEMBER(RoutingaLetter1), "Routing a &Letter", &Form::RoutLetterClkEvent},
            {MEMBER(UsingAutomaticOffset1), "Using Automatic &Offset", &Form::AutoOffsetClkEvent},
            {MEMBER(ExportGCode1), "&Export G-Code", &Form::ExportGCodeClkEvent},
            {MEMBER(MergingaPart1), "&Merging a Part", &Form::MergePartClkEvent},
        });
    // The ampersand is placed so that each entry has an access key of its own, in order 0, 9, 2,
    // 1, 6 and M. Marking the first character instead would give five of them the letter G.
    addItems(this, GCode1,
             {
                 {MEMBER(G00andG011), "G0&0 and G01", &Form::G00andG011Click},
                 {MEMBER(G90andG911), "G&90 and G91", &Form::G90andG911Click},
                 {MEMBER(G02andG031), "G0&2 and G03", &Form::G02andG031Click},
                 {MEMBER(G20andG211), "G20 and G2&1", &Form::G20andG211Click},
                 {MEMBER(G64andG611), "G&64 and G61", &Form::G64andG611Click},
                 {MEMBER(Miscellaneous1), "&Miscellaneous", &Form::Miscellaneous1Click},
             });
    // These entries have no access keys or shortcuts. Their parent is hidden at first, so they
    // can't be reached until Lathe1 is made visible.
    addItems(
        this, Lathe1,
        {
            {MEMBER(CreateKeepoutofRoutObject1), "Create Keep out of Routing Objects",
             &Form::CreateKeepoutofRoutObject1Click},
            {MEMBER(CreateConstructionObjects1), "Create Construction Objects",
             &Form::CreateConstructionObjects1Click},
            {MEMBER(RoutingaContinuousProfile1), "Routing a Continuous Profile",
             &Form::RoutingaContinuousProfile1Click},
            {MEMBER(UsingKeepoutoffRouting1), "Using Keep out off Routing ",
             &Form::UsingKeepoutoffRouting1Click},
            {MEMBER(ChangingAttributelathe1), "Changing Object Attribute",
             &Form::ChangingAttributelathe1Click},
            {MEMBER(UsingMergetoCreateMultipleCuttingPass1),
             "Using Merge to Create Multiple Cutting Pass",
             &Form::UsingMergetoCreateMultipleCuttingPass1Click},
            {MEMBER(UsingtheWizardtoCreatewithRoghingPass1), "Using the Wizard with Roughing Pass",
             &Form::UsingtheWizardtoCreatewithRoghingPass1Click},
            {MEMBER(UsingtheWizardwithFinishPass1), "Using the Wizard with Finish Pass",
             &Form::UsingtheWizardwithFinishPass1Click},
            {MEMBER(ExecutingGCodewithRoughPass1), "Executing G-Code with Rough Pass",
             &Form::ExecutingGCodewithRoughPass1Click},
            {MEMBER(ExecutingGCodewithFinishPass1), "Executing G-Code with Finish Pass",
             &Form::ExecutingGCodewithFinishPass1Click},
            {MEMBER(configuringGCode1), "Configuring G-Code", &Form::configuringGCode1Click},
            {MEMBER(SavingProjectwithRoutingInformation1),
             "Saving Project with Routing Information",
             &Form::SavingProjectwithRoutingInformation1Click},
            {MEMBER(ChangingToolLocation1), "Changing Tool Location",
             &Form::ChangingToolLocation1Click},
            {MEMBER(DefiningSharpandRoundCuttingTool1), "Defining Sharp or Round Cutting Tool",
             &Form::DefiningSharpandRoundCuttingTool1Click},
        });

    // ---- Configuration
    addItems(
        this, Configuration1,
        {{MEMBER(OpenConfigurationPanel1), "Configuration Panel", &Form::Configuration1Click}});

    // ======== timer and common dialogs
    Timer1 = new TTimer(this);
    Timer1->Name = "Timer1";
    // In milliseconds, so TimerEvent runs about five times a second. Timer events arrive through
    // the message loop, so none interrupts the building of the window, although this handler is
    // attached before the window's own events.
    Timer1->Interval = 200;
    Timer1->OnTimer = bound(this, &Form::TimerEvent);
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->Name = "PrinterSetupDialog1";
    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->Name = "PrintDialog1";
    SaveDialog1 = fileDialog<TSaveDialog>(this, "SaveDialog1", "Save File to cad Format",
                                          "\"cad Files\"|*.cad", "txt");
    OpenDialog1 = fileDialog<TOpenDialog>(this, "OpenDialog1", "Open cad Format File",
                                          "\"cad Files\"|*.cad", "txt");
    SaveDialog2 = fileDialog<TSaveDialog>(this, "SaveDialog2", "Save to rs Format",
                                          "\"rs Files\"|*.rs", "txt");
    // Carries the same texts as OpenDialog1 but is an object of its own, so a file name or option
    // set on one does not show up in the other.
    OpenDialog2 = fileDialog<TOpenDialog>(this, "OpenDialog2", "Open cad Format File",
                                          "\"cad Files\"|*.cad", "txt");
    OpenDialog3 = fileDialog<TOpenDialog>(this, "OpenDialog3", "Open dxf Format File",
                                          "\"dxf Files\"|*.dxf", "txt");
    SaveDialog3 = fileDialog<TSaveDialog>(this, "SaveDialog3", "Save to nc Format",
                                          "\"nc Files\"|*.nc", "txt");
    SaveDialog4 = fileDialog<TSaveDialog>(this, "SaveDialog4", "Save to dxf Format",
                                          "\"dxf Files\"|*.dxf", "dxf");
    OpenDialog4 = fileDialog<TOpenDialog>(this, "OpenDialog4", "Open nc Format File",
                                          "\"nc Files\"|*.nc", "txt");
    SaveDialog5 = fileDialog<TSaveDialog>(this, "SaveDialog5", "Save File to txt Format",
                                          "\"txt Files\"|*.txt", "txt");
    // The assignment replaces the whole option set, so for these two dialogs only the three listed
    // options are on. The other dialogs keep the defaults of their class.
    for (TSaveDialog* dialog : {SaveDialog1, SaveDialog5}) {
        dialog->Options = TOpenOptions(ofHideReadOnly | ofExtensionDifferent | ofEnableSizing);
    }

    // ======== the window's own events, bound last so that building the layout fires none
    MainMenu1->OnChange = bound(this, &Form::MainMenu1OnChangeEvent);
    // Runs when the window is shown, by which time every control, menu item and dialog created
    // above exists, so Initialize can use them all.
    OnShow = bound(this, &Form::Initialize);
    OnClose = bound(this, &Form::CloseWindowClicked);
    // The one key handler of the window: Escape and the function keys named in the status line,
    // such as F9 for Redo, have no menu shortcut in the tables above and depend on it.
    OnKeyDown = bound(this, &Form::EscKeyPress);
    OnMouseDown = bound(this, &Form::MseDwnClkEvent);
    OnMouseMove = bound(this, &Form::MseMoved);
    OnMouseWheelDown = bound(this, &Form::MseWheelDown);
    OnMouseWheelUp = bound(this, &Form::MseWheelUp);
    OnPaint = bound(this, &Form::Border);
    OnResize = bound(this, &Form::OnResizeEvent);
}

// Panel2 and the lines are switched one by one because the lines are children of the window and
// not of the panel; hiding the panel alone would leave them standing over the drawing. The list
// has to name the same eighteen edits as the table in CreateFormResource. The depth gauge on
// Panel1 is not touched here.
void TForm_Mivelta::showobjectinfopanel(bool visible) {
    Panel2->Visible = visible;
    for (TEdit* line : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10,
                        Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19}) {
        line->Visible = visible;
    }
}

// The controls are of two classes, static texts and shapes, so the list's element type is spelled
// out as their common base; from the bare braces the compiler could not deduce one. A control
// added to the status line has to be added here too, or it stays visible when the others are
// hidden.
void TForm_Mivelta::showstatusline(bool visible) {
    for (TControl* control : std::initializer_list<TControl*>{StaticText2, StaticText3, StaticText4,
                                                              StaticText5, Shape1, Shape2}) {
        control->Visible = visible;
    }
}
