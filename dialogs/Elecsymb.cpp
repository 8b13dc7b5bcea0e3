// The Electrical Symbol Wizard: the symbol chosen by its raised frame, the scale, routed or not,
// and Insert Symbol, which inserts the symbol's library drawing and arms its placement.
#include "dialogs/Elecsymb.h"

#include <initializer_list>

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "model/trace.h"
#include "vcl/paths.h"
#include "vcl/seam.h"

// Builds a window whose choice of symbol lives only in the styles of its frames: a click on a
// picture raises one frame and lowers the rest, and inserting reads the styles back. The radio
// buttons and the check box hold the routing options in the same way, so no separate state has to
// be kept in step. Inserting checks the scale first, then passes the drawing's path and the
// options to the main window's append, and starts the merge only when that returns 1. Closing
// hides the window and enables the main window again.
TForm_ElecSymb* Form_ElecSymb = nullptr;

namespace {

constexpr char InvalidScaleMessage[] =
    "The Scale Factor you have enter is invalid.\n Please enter a scale factor between 1% and "
    "10000%.";
constexpr char ResistorDrawing[] = "\\library\\electrical_symbol\\resistor1.cad";
constexpr char BatteryDrawing[] = "\\library\\electrical_symbol\\battery.cad";

// The constructor may run with no main window, so the folder falls back to an empty string. A
// picture that fails to load must not stop the window from being built, hence the catch.
void loadPicture(TImage* image, const char* name) {
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    try {
        image->Picture->LoadFromFile(vcl::dataPath(folder, name));
    } catch (const std::exception&) {
        image->Picture->Clear(); // the frame stays empty, the symbol can still be chosen
    }
}

} // namespace

TForm_ElecSymb::TForm_ElecSymb(TComponent* owner) : TForm(owner) {
    Caption = "Electrical Symbol Wizard";
    SetBounds(150, 120, 470, 330);
    PageControl1 = PlaceControl<TPageControl>(this, this, 8, 8, 449, 153);
    TabSheet1 = PlaceControl<TTabSheet>(this, PageControl1, "Basic", 0, 0, 0, 0);
    TabSheet2 = PlaceControl<TTabSheet>(this, PageControl1, "Logic", 0, 0, 0, 0);
    TabSheet3 = PlaceControl<TTabSheet>(this, PageControl1, "Semiconductor", 0, 0, 0, 0);
    PageControl1->ActivePage = TabSheet1;
    // Holds the addresses of the members, so the loop below sets Bevel1 to Bevel5 themselves. With
    // a step of 86 and a width of 81, neighbouring frames stand 5 pixels apart. All start lowered,
    // meaning no symbol is chosen yet.
    TBevel** frames[] = {&Bevel1, &Bevel2, &Bevel3, &Bevel4, &Bevel5};
    for (int k = 0; k < 5; ++k) {
        *frames[k] = PlaceControl<TBevel>(this, TabSheet1, 8 + 86 * k, 8, 81, 105);
        (*frames[k])->Style = bsLowered;
    }
    // Each picture sits 4 pixels inside its frame: the second frame starts at 8 + 86 = 94, so its
    // picture starts at 98.
    Image1 = PlaceControl<TImage>(this, TabSheet1, 12, 12, 73, 97);
    Image2 = PlaceControl<TImage>(this, TabSheet1, 98, 12, 73, 97);
    for (TImage* image : {Image1, Image2}) {
        image->Center = true;
        image->Proportional = true;
    }
    loadPicture(Image1, "elec_resistor1.bmp");
    loadPicture(Image2, "elec_battery.bmp");
    Label2 = PlaceLabel(this, this, "Scaling (%) :", 16, 176);
    Edit2 = PlaceControl<TEdit>(this, this, 96, 172, 73, 21);
    Edit2->Text = "100";
    Label3 = PlaceLabel(this, this, "Height (cm) : 1", 16, 204);
    Label4 = PlaceLabel(this, this, "Width (cm) : 0.5", 16, 224);
    Panel1 = PlaceControl<TPanel>(this, this, 200, 168, 257, 49);
    RadioButton6 = PlaceControl<TRadioButton>(this, Panel1, "Not Routed", 8, 4, 200, 17);
    RadioButton7 = PlaceControl<TRadioButton>(this, Panel1, "Rout Left to Right", 8, 24, 200, 17);
    CheckBox1 =
        PlaceControl<TCheckBox>(this, this, "Insert Before 1st Routed Object", 200, 224, 257, 17);
    // The click handlers are attached only further down, so the check box is set to match "Not
    // Routed" by hand here.
    RadioButton6->Checked = true;
    CheckBox1->Checked = false;
    CheckBox1->Enabled = false;
    Button1 = PlaceControl<TButton>(this, this, "Insert Symbol", 240, 260, 105, 25);
    Button2 = PlaceControl<TButton>(this, this, "Exit", 352, 260, 105, 25);

    Image1->OnClick = [this](TObject* s) { Image1OnClickEvent(s); };
    Image2->OnClick = [this](TObject* s) { Image2OnClickEvent(s); };
    RadioButton6->OnClick = [this](TObject* s) { RoutedOnClickEvent(s); };
    RadioButton7->OnClick = [this](TObject* s) { RoutedLROnClickEvent(s); };
    Button1->OnClick = [this](TObject* s) { InsertSymbolClickEvent(s); };
    Button2->OnClick = [this](TObject* s) { ExitElecSymbOnClickEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { ElecSymbOnCloseEvent(s, a); };
}

// Lowering all the other frames in the same pass keeps at most one raised, which the insert step
// relies on.
void TForm_ElecSymb::raiseframe(TBevel* frame) {
    for (TBevel* b : {Bevel1, Bevel2, Bevel3, Bevel4, Bevel5}) {
        b->Style = b == frame ? bsRaised : bsLowered;
    }
}

void TForm_ElecSymb::Image1OnClickEvent(TObject*) {
    raiseframe(Bevel1);
}
void TForm_ElecSymb::Image2OnClickEvent(TObject*) {
    raiseframe(Bevel2);
}

// The tick is cleared as well as disabled, because the insert step reads Checked without looking
// at Enabled.
void TForm_ElecSymb::RoutedOnClickEvent(TObject*) {
    CheckBox1->Checked = false;
    CheckBox1->Enabled = false;
}

void TForm_ElecSymb::RoutedLROnClickEvent(TObject*) {
    CheckBox1->Enabled = true;
}

void TForm_ElecSymb::InsertSymbolClickEvent(TObject*) {
    TraceScope trace("TForm_ElecSymb::InsertSymbolClickEvent");
    TForm_Mivelta& f = *Form_Mivelta;
    // An empty box, a text that is not a number ("-", "1e") or a scale out of range.
    double scale = 0.0;
    // The range is tested only once the text has been read as a number. Both limits are accepted:
    // 1 and 10000 pass, 0.5 is refused. The early return leaves the wizard open with its entries
    // for another try.
    if (!coordinateentry::ReadNumber(Edit2, scratch, scale) || scale < 1.0 || scale > 10000.0) {
        ShowMessage(InvalidScaleMessage);
        refocusmain = true;
        return;
    }
    std::string drawing;
    if (Bevel1->Style == bsRaised) {
        drawing = ResistorDrawing;
    } else if (Bevel2->Style == bsRaised) {
        drawing = BatteryDrawing;
    }
    // No symbol chosen: the empty path, which no file answers.
    const std::string path = drawing.empty() ? "" : vcl::dataPath(f.programdir, drawing);
    // Can be 1 only with "Rout Left to Right", since the other radio button clears the box.
    const int mode = CheckBox1->Checked() ? 1 : 0;
    if (f.appendfunc(&f, path, scale, mode, true, f.mergeroutend, 0, 0, RadioButton6->Checked()) ==
        1) {
        f.mergefunc(&f);
    }
    // Reached whatever the append returned; only a refused scale skips it.
    coordinateentry::GiveMainWindowBackForPlacement(this);
}

void TForm_ElecSymb::ExitElecSymbOnClickEvent(TObject*) {
    coordinateentry::GiveMainWindowBack(this, true);
}

// The main window is enabled before this one hides, so that it can take the focus. caHide keeps
// the form object alive, and with it the chosen frame, scale and options for the next showing.
void TForm_ElecSymb::ElecSymbOnCloseEvent(TObject*, TCloseAction& Action) {
    Form_Mivelta->Enabled = true;
    refocusmain = true;
    Action = caHide;
}
