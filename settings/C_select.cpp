// The material window and the material records: the material buttons with their type and
// thickness lists, the Other thickness, the colour of plastic (picked in the colour window), the
// notes per material, Done with its depth cap and the close box that gives the record back.
#include "settings/C_select.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "commands/machine.h"
#include "files/cadfile.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/Colourselection.h"
#include "vcl/paths.h"
#include "vcl/sysutils.h"

#include <cmath>
#include <exception>

DesignAttributes designattr;
DesignAttributes designattrsaved;
TForm_DesignSelect* Form_DesignSelect = nullptr;

namespace {

// ---- text table slots
constexpr int MaterialSlot = 326;
constexpr int PlasticSlot = 327;
constexpr int AluminiumSlot = 328;
constexpr int WoodSlot = 329;
constexpr int OptionsSlot = 330;
constexpr int TypeSlot = 331;
constexpr int ThicknessSlot = 333;
constexpr int ColourSlot = 335;
constexpr int PickColourSlot = 336;
constexpr int DoneSlot = 337;
constexpr int ResetSlot = 338;
constexpr int WhiteSlot = 350;
constexpr int PlywoodSlot = 371;
constexpr int AluminiumNoColourSlot = 454; // "N/A"
constexpr int NotApplicableSlot = 458;     // "N/A"
constexpr int OtherSlot = 459;             // "Other"
constexpr int NoteSlot = 481;
constexpr int Aluminium6061Slot = 490;
constexpr int Aluminium2024Slot = 491;

// The note lines of plastic and of the two aluminiums.
constexpr int PlasticNotes[4] = {372, 398, 399, 400};
constexpr int Aluminium6061Notes[4] = {482, 483, 484, 485};
constexpr int Aluminium2024Notes[4] = {486, 487, 488, 489};

// The type list entries of aluminium, fixed English texts as the codes are told apart by them.
const char* const Aluminium6061Entry = "Aluminum 6061-T6";
const char* const Aluminium2024Entry = "Aluminum 2024-T3";
const char* const PlasticEntry = "Plastic PVC";

// Custom depths deeper than 6 cm are allowed in other material only when it is that thick.
constexpr double OtherDepthMargin = 1.0;
constexpr double OtherThickFrom = 5.0;
constexpr double OtherDepthCap = 6.0;

// The project file writes a thickness of this many cm or less as 0.000000, which its reader takes
// as the start-up thickness; every larger one is written as 0.000001 or more.
constexpr double SmallestFileThickness = 0.0000005;

const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

const std::string& installFolder() {
    static const std::string none;
    return Form_Mivelta != nullptr ? Form_Mivelta->programdir : none;
}

// A material's thickness choices: the stored value with its two texts, and the list entry in cm
// (wood's 1.5 cm is listed as "1.50cm" but stored as "1.5cm").
struct Choice {
    int count;
    double thickness[3];
    const char* cm[3];
    const char* listcm[3];
    const char* inch[3];
};

const Choice PlasticChoice{3,
                           {0.3, 0.6, 1.2},
                           {"0.3cm", "0.6cm", "1.2cm"},
                           {"0.3cm", "0.6cm", "1.2cm"},
                           {"0.12\"", "0.24\"", "0.47\""}};
const Choice AluminiumChoice{3,
                             {0.16, 0.30, 0.48},
                             {"0.16cm", "0.30cm", "0.48cm"},
                             {"0.16cm", "0.30cm", "0.48cm"},
                             {"0.064\"", "0.120\"", "0.188\""}};
const Choice WoodChoice{2,
                        {1.11, 1.5, 0.0},
                        {"1.11cm", "1.5cm", ""},
                        {"1.11cm", "1.50cm", ""},
                        {"0.438\"", "0.594\"", ""}};

// 1 plastic, 2 aluminium (either), 3 wood.
const Choice& choiceOf(int code) {
    return code == 1 ? PlasticChoice : code == 2 ? AluminiumChoice : WoodChoice;
}

// The Other thickness as its box shows it, in the unit shown.
std::string otherThicknessText(double cm) {
    return FloatToStrF(unitconv.metric ? cm : cm / 2.54, ffFixed, 7, 5);
}

} // namespace

void SetThicknessTexts(DesignAttributes& d) {
    d.thicknesscm = FloatToStrF(d.thickness, ffFixed, 4, 3) + "cm";
    d.thicknessinch = FloatToStrF(d.thickness / 2.54, ffFixed, 5, 4) + "\"";
}

TForm_DesignSelect::TForm_DesignSelect(TComponent* owner) : TForm(owner) {
    Caption = "Select Material";
    SetBounds(200, 120, 470, 420);

    Material = PlaceControl<TGroupBox>(this, this, 16, 8, 430, 52);
    Plastic = PlaceControl<TRadioButton>(this, Material, 16, 22, 90, 17);
    Aluminium = PlaceControl<TRadioButton>(this, Material, 116, 22, 100, 17);
    Wood = PlaceControl<TRadioButton>(this, Material, 226, 22, 90, 17);
    Other = PlaceControl<TRadioButton>(this, Material, "Other", 326, 22, 90, 17);

    Options = PlaceControl<TGroupBox>(this, this, 16, 68, 430, 270);
    Label3 = PlaceLabel(this, Options, slot(TypeSlot), 16, 28);
    Type = PlaceControl<TComboBox>(this, Options, 120, 24, 200, 21);
    Type->Style = csDropDownList;
    Label1 = PlaceLabel(this, Options, slot(ThicknessSlot), 16, 60);
    Thickness = PlaceControl<TComboBox>(this, Options, 120, 56, 120, 21);
    Thickness->Style = csDropDownList;
    ThickMatEdit = PlaceControl<TEdit>(this, Options, 120, 56, 120, 21);
    Label2 = PlaceLabel(this, Options, slot(ColourSlot), 16, 100);
    PickColour = PlaceControl<TButton>(this, Options, slot(PickColourSlot), 120, 94, 100, 25);
    Image1 = PlaceControl<TImage>(this, Options, 232, 86, 40, 40);
    Image1->Stretch = true;
    colour = PlaceControl<TEdit>(this, Options, 284, 96, 120, 21);
    colour->ReadOnly = true;
    colour->Text = slot(WhiteSlot);
    Label4 = PlaceLabel(this, Options, slot(NoteSlot), 16, 144);
    Label5 = PlaceLabel(this, Options, "", 60, 144);
    Label6 = PlaceLabel(this, Options, "", 60, 164);
    Label7 = PlaceLabel(this, Options, "", 60, 184);
    Label8 = PlaceLabel(this, Options, "", 60, 204);
    Button1 = PlaceControl<TButton>(this, this, slot(DoneSlot), 186, 352, 97, 25);
    Button2 = PlaceControl<TButton>(this, this, 300, 352, 97, 25);
    Button2->Visible = false;

    Type->Items->Add(PlasticEntry);
    Type->ItemIndex = 0;

    designattr.colourindex = -1;
    designattr.colourname = slot(NotApplicableSlot);
    designattr.materialcode = 4;
    designattr.typetext = slot(OtherSlot);
    designattr.thickness = StartupThickness;
    designattr.thicknessinch = "0.25\"";
    designattr.thicknesscm = "0.635cm";
    // The close box gives back this copy, also before the window was ever shown.
    designattrsaved = designattr;
    thicknesslistmetric = unitconv.metric;

    Material->Caption = slot(MaterialSlot);
    Plastic->Caption = slot(PlasticSlot);
    Aluminium->Caption = slot(AluminiumSlot);
    Wood->Caption = slot(WoodSlot);
    Options->Caption = slot(OptionsSlot);

    Plastic->OnClick = [this](TObject* s) { PlasticClick(s); };
    Aluminium->OnClick = [this](TObject* s) { AluminiumClick(s); };
    Wood->OnClick = [this](TObject* s) { WoodClick(s); };
    Other->OnClick = [this](TObject* s) { OtherClick(s); };
    Type->OnChange = [this](TObject* s) { TypeChange(s); };
    Thickness->OnChange = [this](TObject* s) { ThicknessChange(s); };
    PickColour->OnClick = [this](TObject* s) { PickColourClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };

    // The pictures fail as the main window's do: the error names the file.
    Image1->Picture->LoadFromFile(SwatchPath(installFolder(), ColourTable[WhiteIndex - 1].file));
    displayNote(1);
    Button2->Caption = slot(ResetSlot);
    Icon->LoadFromFile(vcl::dataPath(installFolder(), "mvlogo.ico"));
    ThickMatEdit->Visible = false;
    if (lathemode) {
        Label1->Visible = false;
        Thickness->Visible = false;
    }
}

// ======== events

void TForm_DesignSelect::FormShow(TObject*) {
    TraceScope trace("TForm_DesignSelect::FormShow");
    thicknesslistmetric = unitconv.metric;
    materialkeepvalues = true;
    designattrsaved = designattr;
    displayNote(1);
    Button2->Caption = slot(ResetSlot);
    // The lathe has no use for a thickness: its controls stay out of sight while lathemode is on.
    if (lathemode) {
        Label1->Visible = false;
        Thickness->Visible = false;
        ThickMatEdit->Visible = false;
    }
    // Checked again from unchecked, the button's handler runs and shows the material as it is.
    const int code = designattr.materialcode;
    TRadioButton* button = code == 1                ? Plastic
                           : code == 2 || code == 5 ? Aluminium
                           : code == 3              ? Wood
                                                    : Other;
    button->Checked = false;
    button->Checked = true;
    if (code == 1 && designattr.colourindex >= 1 && designattr.colourindex <= 12) {
        ShowSwatch(Image1, designattr.colourindex);
        colour->Text = slot(ColourTable[designattr.colourindex - 1].slot);
    }
}

void TForm_DesignSelect::FormActivate(TObject*) {}

void TForm_DesignSelect::FormDeactivate(TObject*) {}

void TForm_DesignSelect::PlasticClick(TObject*) {
    TraceScope trace("TForm_DesignSelect::PlasticClick");
    showListChoice(1);
}

void TForm_DesignSelect::AluminiumClick(TObject*) {
    TraceScope trace("TForm_DesignSelect::AluminiumClick");
    showListChoice(2);
}

void TForm_DesignSelect::WoodClick(TObject*) {
    TraceScope trace("TForm_DesignSelect::WoodClick");
    showListChoice(3);
}

void TForm_DesignSelect::OtherClick(TObject*) {
    TraceScope trace("TForm_DesignSelect::OtherClick");
    Options->Caption = "Other";
    Label3->Visible = false;
    Type->Visible = false;
    Label2->Visible = false;
    PickColour->Visible = false;
    Image1->Visible = false;
    colour->Visible = false;
    Thickness->Visible = false;
    Label1->Visible = !lathemode;
    ThickMatEdit->Visible = !lathemode;
    Label1->Caption = unitconv.imperial ? "Thickness (in)" : "Thickness (cm)";
    ThickMatEdit->Text = otherThicknessText(designattr.thickness);
    designattr.colourindex = -1;
    designattr.colourname = slot(NotApplicableSlot);
    designattr.materialcode = 4;
    designattr.typetext = slot(OtherSlot);
    displayNote(4);
}

void TForm_DesignSelect::TypeChange(TObject*) {
    TraceScope trace("TForm_DesignSelect::TypeChange");
    if (Aluminium->Checked()) {
        const std::string entry = Type->Text();
        if (entry == Aluminium6061Entry) {
            designattr.materialcode = 2;
            designattr.typetext = slot(Aluminium6061Slot);
        } else if (entry == Aluminium2024Entry) {
            designattr.materialcode = 5;
            designattr.typetext = slot(Aluminium2024Slot);
        }
    }
    displayNote(designattr.materialcode);
}

void TForm_DesignSelect::ThicknessChange(TObject*) {
    TraceScope trace("TForm_DesignSelect::ThicknessChange");
    const int code = Plastic->Checked() ? 1 : Aluminium->Checked() ? 2 : Wood->Checked() ? 3 : 0;
    if (code == 0) {
        return;
    }
    // The entry is told by either of its texts, so a list built in either unit is read alike;
    // anything else is the last choice.
    const Choice& choice = choiceOf(code);
    const std::string entry = Thickness->Text();
    int chosen = choice.count - 1;
    for (int i = 0; i < choice.count - 1; ++i) {
        if (entry == choice.listcm[i] || entry == choice.cm[i] || entry == choice.inch[i]) {
            chosen = i;
            break;
        }
    }
    thicknessFrom(code, chosen);
    if (code == 1) {
        if (chosen == choice.count - 1) {
            lockColorToWhite();
        } else {
            PickColour->Enabled = true;
        }
    }
}

void TForm_DesignSelect::PickColourClick(TObject*) {
    TraceScope trace("TForm_DesignSelect::PickColourClick");
    Form_ColourSelect->Show();
    Form_ColourSelect->BringToFront();
    Enabled = false;
}

void TForm_DesignSelect::Button1Click(TObject*) {
    TraceScope trace("TForm_DesignSelect::Button1Click");
    if (Other->Checked()) {
        double cm = 0.0;
        // The box as the window filled it gives the thickness back exactly, not its rounding.
        const std::string& text = ThickMatEdit->Text();
        if (text.empty() || text == otherThicknessText(designattr.thickness)) {
            SetThicknessTexts(designattr);
        } else if (typedThickness(cm)) {
            designattr.thickness = cm;
            SetThicknessTexts(designattr);
        }
        // A text that is no thickness keeps the thickness and its texts as they were.
    }
    GiveBackMainWindow();
    if (Form_Mivelta != nullptr) {
        const double t = designattr.thickness;
        HoldCustomDepthToMaterial(*Form_Mivelta,
                                  t >= OtherThickFrom ? t + OtherDepthMargin : OtherDepthCap);
    }
}

// The Reset button is kept as designed, hidden and without effect.
void TForm_DesignSelect::Button2Click(TObject*) {}

void TForm_DesignSelect::CloseWindowClicked(TObject*, TCloseAction& Action) {
    TraceScope trace("TForm_DesignSelect::CloseWindowClicked");
    Action = caNone; // the window is only ever hidden
    designattr = designattrsaved;
    GiveBackMainWindow();
}

// ======== worker methods

void TForm_DesignSelect::displayNote(int code) {
    const int* notes = code == 1   ? PlasticNotes
                       : code == 2 ? Aluminium6061Notes
                       : code == 5 ? Aluminium2024Notes
                                   : nullptr;
    TLabel* const lines[5] = {Label4, Label5, Label6, Label7, Label8};
    if (notes != nullptr) {
        for (int k = 0; k < 4; ++k) {
            lines[k + 1]->Caption = slot(notes[k]);
        }
        for (TLabel* line : lines) {
            line->Visible = true;
        }
    } else if (code == 3 || code == 4) {
        for (TLabel* line : lines) {
            line->Visible = false;
        }
    }
}

void TForm_DesignSelect::lockColorToWhite() {
    PickColour->Enabled = false;
    ShowSwatch(Image1, WhiteIndex);
    colour->Text = slot(WhiteSlot);
    designattr.colourindex = WhiteIndex;
    designattr.colourname = slot(WhiteSlot);
}

bool TForm_DesignSelect::keepsValues(bool ownMaterial) {
    if (!ownMaterial) {
        materialkeepvalues = false;
    }
    return materialkeepvalues;
}

void TForm_DesignSelect::thicknessFrom(int code, int entry) {
    const Choice& choice = choiceOf(code);
    designattr.thickness = choice.thickness[entry];
    designattr.thicknesscm = choice.cm[entry];
    designattr.thicknessinch = choice.inch[entry];
}

void TForm_DesignSelect::showListChoice(int code) {
    Label3->Visible = true;
    Type->Visible = true;
    Label2->Visible = true;
    PickColour->Visible = true;
    Image1->Visible = true;
    colour->Visible = true;
    Label1->Visible = !lathemode;
    Thickness->Visible = !lathemode;
    ThickMatEdit->Visible = false;
    Label1->Caption = slot(ThicknessSlot);

    const int32_t current = designattr.materialcode;
    const bool keep = keepsValues(code == 1   ? current == 1
                                  : code == 2 ? current == 2 || current == 5
                                              : current == 3);

    Type->Clear();
    Thickness->Clear();
    const Choice& choice = choiceOf(code);
    switch (code) {
    case 1:
        Type->Items->Add(PlasticEntry);
        Type->ItemIndex = 0;
        Options->Caption = slot(PlasticSlot);
        designattr.materialcode = 1;
        designattr.typetext = slot(PlasticSlot);
        if (!keep) {
            designattr.colourindex = WhiteIndex;
            designattr.colourname = slot(WhiteSlot);
            thicknessFrom(code, 0);
            ShowSwatch(Image1, WhiteIndex);
            colour->Text = slot(WhiteSlot);
        }
        break;
    case 2:
        Type->Items->Add(Aluminium6061Entry);
        Type->Items->Add(Aluminium2024Entry);
        Options->Caption = slot(AluminiumSlot);
        PickColour->Enabled = false;
        colour->Text = "";
        Image1->Visible = false;
        designattr.colourindex = -1;
        designattr.colourname = slot(AluminiumNoColourSlot);
        if (current == 5) {
            Type->ItemIndex = 1;
            designattr.typetext = slot(Aluminium2024Slot);
        } else {
            Type->ItemIndex = 0;
            designattr.materialcode = 2;
            designattr.typetext = slot(Aluminium6061Slot);
        }
        if (!keep) {
            thicknessFrom(code, 0);
        }
        break;
    default:
        Type->Items->Add(slot(PlywoodSlot));
        Options->Caption = slot(WoodSlot);
        Image1->Visible = false;
        PickColour->Enabled = false;
        Type->ItemIndex = 0;
        designattr.colourindex = -1;
        designattr.colourname = slot(NotApplicableSlot);
        designattr.materialcode = 3;
        designattr.typetext = slot(PlywoodSlot);
        if (!keep) {
            thicknessFrom(code, 0);
        }
        break;
    }
    for (int i = 0; i < choice.count; ++i) {
        Thickness->Items->Add(thicknesslistmetric ? choice.listcm[i] : choice.inch[i]);
    }

    // The entry of the thickness in force: the first for the defaults; a thickness none of the
    // entries names (from a project) stays as it is, shown by the last plastic or aluminium entry
    // and by no wood entry.
    int entry = 0;
    if (keep) {
        entry = choice.count == 3 ? 2 : -1;
        for (int i = 0; i < choice.count; ++i) {
            if (designattr.thickness == choice.thickness[i]) {
                entry = i;
                break;
            }
        }
    }
    Thickness->ItemIndex = entry;
    if (code == 1) {
        PickColour->Enabled = entry == 0 || entry == 1;
    }

    materialkeepvalues = false;
    Options->Visible = true;
    displayNote(designattr.materialcode);
}

bool TForm_DesignSelect::typedThickness(double& cm) const {
    double typed = 0.0;
    try {
        typed = StrToFloat(ThickMatEdit->Text());
    } catch (const std::exception&) {
        return false;
    }
    cm = unitconv.metric ? typed : typed * 2.54;
    // The project file keeps the thickness with six decimals and refuses one beyond the machine's
    // coordinate range; a thickness it would lose or refuse is no thickness.
    return std::isfinite(cm) && cm > SmallestFileThickness && cm <= MaxCadLengthCm;
}

void TForm_DesignSelect::GiveBackMainWindow() {
    Hide();
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->Enabled = true;
        Form_Mivelta->BringToFront();
    }
    refocusmain = true;
}
