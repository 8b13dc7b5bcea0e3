// The configuration panel's Quick Setting page: one click on a material, a motor type or a
// controller writes a group of the panel's fields, which become the settings only at APPLY. Each
// button is a row of one of three tables; the rows share the steps of their group.
#include "settings/Configuration.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "model/trace.h"
#include "vcl/sysutils.h"

#include <initializer_list>
#include <utility>
#include <vector>

struct TForm_ConfigPanel::MaterialPreset {
    const char* name;
    TRadioButton* TForm_ConfigPanel::*button;
    const char* picture;
    const char* lathepicture;
    double cuttingrate; // cm/min
    double downrate;    // cm/min
    int spindlerpm;
};

struct TForm_ConfigPanel::MotorPreset {
    const char* name;
    TRadioButton* TForm_ConfigPanel::*button;
    const char* picture;
    const char* lathepicture;
    double rapidrate; // cm/min
};

struct TForm_ConfigPanel::ControllerPreset {
    const char* name;
    TRadioButton* TForm_ConfigPanel::*button;
    const char* picture;     // nullptr: none, the box is emptied
    const char* lathepicture; // nullptr: the same picture on the lathe
    bool selectscm;
    bool ratesincontroller;
    bool invertxy;
    bool issuefeed;
    bool g61g64;
    bool shortgwords;
    bool linenumbers;
    bool feedsameline;
};

namespace {

using P = TForm_ConfigPanel;

const P::MaterialPreset Materials[] = {
    {"TForm_ConfigPanel::SoftPlasticOnClickEvent", &P::RadioButton15, "config_mat_sftplast.bmp",
     "config_mat_sftplast_lathe.bmp", 75, 30, 24000},
    {"TForm_ConfigPanel::HardPlasticOnClickEvent", &P::RadioButton16, "config_mat_hrdplast.bmp",
     "config_mat_hrdplast_lathe.bmp", 45, 24, 16500},
    {"TForm_ConfigPanel::PlasticBoardOnClickEvent", &P::RadioButton18, "config_mat_partwood.bmp",
     "config_mat_partwood_lathe.bmp", 60, 30, 24000},
    {"TForm_ConfigPanel::HardWoodOnClickEvent", &P::RadioButton55, "config_mat_hardwood.bmp",
     "config_mat_hardwood_lathe.bmp", 45, 21, 18000},
    // Aluminium plunges faster than it cuts.
    {"TForm_ConfigPanel::AluminumOnClickEvent", &P::RadioButton17, "config_mat_alumi.bmp",
     "config_mat_alumi_lathe.bmp", 6, 12, 7500},
    {"TForm_ConfigPanel::SteelOnClickEvent", &P::RadioButton23, "config_mat_steel.bmp",
     "config_mat_steel_lathe.bmp", 6, 3, 3500},
};

const P::MotorPreset Motors[] = {
    {"TForm_ConfigPanel::STPXYZOnClickEvent", &P::RadioButton24, "config_mot_3stp0svr.bmp",
     "config_mot_3stp0svr_lathe.bmp", 90},
    {"TForm_ConfigPanel::STPXYSRVZOnClickEvent", &P::RadioButton43, "config_mot_xystp_zsvr.bmp",
     "config_mot_xystp_zsvr_lathe.bmp", 90},
    {"TForm_ConfigPanel::SRVXYSTPZOnClickEvent", &P::RadioButton25, "config_mot_zstp_xysvr.bmp",
     "config_mot_zstp_xysvr_lathe.bmp", 90},
    {"TForm_ConfigPanel::SRVXYZOnClickEvent", &P::RadioButton44, "config_mot_0stp3svr.bmp",
     "config_mot_0stp3svr_lathe.bmp", 240},
};

constexpr bool S = true; // short G words
constexpr bool L = false;

// name, button, picture, lathe picture, selects cm, rates in controller, invert X with Y, issue
// F, G61 and G64, short G words, line numbers, feed on the same line
const P::ControllerPreset Controllers[] = {
    {"TForm_ConfigPanel::EMC2OnClickEvent", &P::RadioButton12, "config_cnc_emc2.bmp", nullptr,
     false, false, true, true, true, S, false, false},
    {"TForm_ConfigPanel::MAXNCOnClickEvent", &P::RadioButton49, "config_cnc_maxnc.bmp", nullptr,
     false, false, true, true, false, S, true, true},
    {"TForm_ConfigPanel::ELU860OnClickEvent", &P::RadioButton47, "config_cnc_elu860.bmp", nullptr,
     true, true, true, false, true, L, false, false},
    {"TForm_ConfigPanel::Mach3OnClickEvent", &P::RadioButton11, "config_cnc_mach3.bmp", nullptr,
     false, false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::Mach4OnClickEvent", &P::RadioButton48, "config_cnc_mach4.bmp", nullptr,
     false, false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::FanucOnClickEvent", &P::RadioButton14, "config_cnc_fanuc.bmp", nullptr,
     false, false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::HaasOnClickEvent", &P::RadioButton45, "config_cnc_haas.bmp", nullptr,
     false, false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::MazakOnClickEvent", &P::RadioButton52, "config_cnc_mazak.bmp", nullptr,
     false, false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::TorchMateOnClickEvent", &P::RadioButton13, nullptr, nullptr, false, false,
     true, true, false, L, false, false},
    {"TForm_ConfigPanel::FlashCutCNCOnClickEvent", &P::RadioButton50, nullptr, nullptr, false,
     false, true, true, true, L, true, true},
    {"TForm_ConfigPanel::DeskCNCOnClickEvent", &P::RadioButton53, nullptr, nullptr, false, false,
     true, true, false, S, true, false},
    {"TForm_ConfigPanel::TurboCNCOnClickEvent", &P::RadioButton54, nullptr, nullptr, false, false,
     true, true, false, L, false, false},
    {"TForm_ConfigPanel::USBCNCOnClickEvent", &P::RadioButton51, nullptr, nullptr, false, false,
     true, true, true, S, true, false},
    {"TForm_ConfigPanel::FendrixOnClickEvent", &P::RadioButton46, "config_cnc_fendrix.bmp",
     "config_cnc_fendrix_lathe.bmp", false, true, false, false, true, L, true, true},
};

TMemo* placeMemo(TComponent* owner, TWinControl* parent, std::initializer_list<const char*> lines,
                 int left, int top, int width, int height) {
    TMemo* memo = PlaceControl<TMemo>(owner, parent, left, top, width, height);
    for (const char* line : lines) {
        memo->Lines->Add(line);
    }
    memo->ReadOnly = true;
    return memo;
}

// A group's radio buttons, filled column by column from (16, top), each also appended to `placed`.
struct RadioGrid {
    int top;
    size_t rows; // buttons per column
    int columnstep;
    int rowstep;
    int width;
};

void placeRadioGrid(TComponent* owner, TWinControl* parent, const RadioGrid& grid,
                    std::initializer_list<std::pair<TRadioButton**, const char*>> buttons,
                    std::vector<TRadioButton*>& placed) {
    size_t i = 0;
    for (const auto& [button, caption] : buttons) {
        *button = PlaceControl<TRadioButton>(
            owner, parent, caption, 16 + int(i / grid.rows) * grid.columnstep,
            grid.top + int(i % grid.rows) * grid.rowstep, grid.width, 20);
        placed.push_back(*button);
        ++i;
    }
}

} // namespace

// ======== layout

void TForm_ConfigPanel::createquicksettingpage() {
    TWinControl* page = TabSheet7;
    Memo2 = placeMemo(this, page,
                      {"The Quick Setting allows to rapidly customize the g-code for a specific : "
                       "work material, cnc motor type, and cnc controller type. To obtainned "
                       "optimized results, you may ",
                       "need to manually  fine tune the g-code settings after selecting the "
                       "desired Quick Settings. To make the Quick Settings current you must click "
                       "on [APPLY]."},
                      8, 8, 860, 48);
    Memo2->Enabled = false;

    // Material: two columns of three.
    Panel11 = PlaceControl<TPanel>(this, page, 8, 64, 430, 218);
    Label6 = PlaceLabel(this, Panel11, "1. Select the Material you want  to Machine", 10, 8);
    placeRadioGrid(this, Panel11, {34, 3, 200, 26, 190},
                   {{&RadioButton15, "Soft Plastic"},
                    {&RadioButton18, "Particle Board"},
                    {&RadioButton17, "Aluminum"},
                    {&RadioButton16, "Hard Plastic"},
                    {&RadioButton55, "Hard Wood"},
                    {&RadioButton23, "Steel"}},
                   quicksettingbuttons);
    Memo3 = placeMemo(this, Panel11,
                      {"G-Code cutting speed will be ", "adjusted based on this selection."}, 10,
                      122, 136, 81);
    Image1 = PlaceControl<TImage>(this, Panel11, 154, 122, 265, 81);

    // Motor type: one column.
    Panel29 = PlaceControl<TPanel>(this, page, 8, 290, 430, 250);
    Label25 = PlaceLabel(this, Panel29, "2. Select your CNC Machine Motor Type", 10, 8);
    placeRadioGrid(this, Panel29, {34, 4, 0, 24, 400},
                   {{&RadioButton24, "Stepper X-Y-Z"},
                    {&RadioButton43, "Stepper X, Y , X-Y, and Servo Z"},
                    {&RadioButton25, "Servo X, Y, X-Y, and Stepper Z"},
                    {&RadioButton44, "Servo X-Y-Z"}},
                   quicksettingbuttons);
    Memo4 = placeMemo(this, Panel29,
                      {"G-Code rapid move rate will be ", "adjusted based on this selection"}, 10,
                      140, 136, 97);
    Image2 = PlaceControl<TImage>(this, Panel29, 154, 140, 265, 97);

    // Controller: three columns of five, five and four (with the hidden "Other" below them).
    Panel30 = PlaceControl<TPanel>(this, page, 446, 64, 430, 476);
    Label58 = PlaceLabel(this, Panel30,
                         "3. Select your CNC Controller Type (some g-code options may be adjusted "
                         "based on this selection)",
                         10, 8);
    Label58->AutoSize = false;
    Label58->WordWrap = true;
    Label58->SetBounds(10, 8, 410, 36);
    placeRadioGrid(this, Panel30, {54, 5, 134, 24, 128},
                   {{&RadioButton46, "Fendrix CNC"},
                    {&RadioButton11, "Mach 3"},
                    {&RadioButton48, "Mach 4"},
                    {&RadioButton12, "EMC2 Linux"},
                    {&RadioButton47, "Elu 860"},
                    {&RadioButton49, "MAXNC"},
                    {&RadioButton14, "Fanuc"},
                    {&RadioButton45, "Haas"},
                    {&RadioButton52, "Mazak"},
                    {&RadioButton13, "Torch Mate"},
                    {&RadioButton50, "FlashCut CNC"},
                    {&RadioButton53, "Desk CNC"},
                    {&RadioButton54, "Turbo CNC"},
                    {&RadioButton51, "USB CNC"},
                    {&RadioButton56, "Other"}},
                   quicksettingbuttons);
    RadioButton56->Visible = false;
    Memo5 = placeMemo(this, Panel30,
                      {"Follow this order when", "making your selection:", " ",
                       "1:Select Material Type", "2:Select Motor Type ", "3:Select Controller Type",
                       "4:Click [APPLY]"},
                      10, 186, 136, 140);
    Image3 = PlaceControl<TImage>(this, Panel30, 154, 186, 265, 121);

    // What clearquicksetting clears, in its order: the buttons as the grids placed them, then
    // the pictures.
    quicksettingpictures = {Image1, Image2, Image3};
}

void TForm_ConfigPanel::bindpresets() {
    for (const MaterialPreset& m : Materials) {
        (this->*m.button)->OnClick = [this, &m](TObject*) {
            TraceScope trace(m.name);
            materialpreset(m);
        };
    }
    for (const MotorPreset& m : Motors) {
        (this->*m.button)->OnClick = [this, &m](TObject*) {
            TraceScope trace(m.name);
            motorpreset(m);
        };
    }
    for (const ControllerPreset& c : Controllers) {
        (this->*c.button)->OnClick = [this, &c](TObject*) {
            TraceScope trace(c.name);
            controllerpreset(c);
        };
    }
}

// ======== the presets' steps

// With lathemode the change handlers copy the lathe twin onto the milling control, so the twin
// takes the value first; otherwise the preset would be undone by the lathe page's old value.
void TForm_ConfigPanel::presetbox(TCheckBox* box, TCheckBox* twin, bool checked) {
    if (lathemode) {
        twin->Checked = checked;
    }
    box->Checked = checked;
}

void TForm_ConfigPanel::presetedit(TEdit* edit, TEdit* twin, const std::string& text) {
    if (lathemode) {
        twin->Text = text;
    }
    edit->Text = text;
}

void TForm_ConfigPanel::materialpreset(const MaterialPreset& m) {
    showpicture(Image1, lathemode ? m.lathepicture : m.picture);
    // An unchecked box first gives its edit back (white and enabled) for the preset's rate.
    presetbox(CheckBox14, CheckBox19, false);
    presetedit(Edit9, Edit25, ratetext(m.cuttingrate));
    presetbox(CheckBox15, CheckBox22, false);
    presetedit(Edit10, Edit26, ratetext(m.downrate));
    presetedit(Edit11, Edit20, IntToStr(m.spindlerpm));
    setcncmilltolathemillfunc();
    applysettingtext(false);
}

void TForm_ConfigPanel::motorpreset(const MotorPreset& m) {
    showpicture(Image2, lathemode ? m.lathepicture : m.picture);
    presetbox(CheckBox13, CheckBox18, false);
    presetedit(Edit8, Edit24, ratetext(m.rapidrate));
    setcncmilltolathemillfunc();
    // Pending only through the box's and the edit's handlers: a rate already shown changes
    // nothing.
}

void TForm_ConfigPanel::controllerpreset(const ControllerPreset& c) {
    showpicture(Image3, lathemode && c.lathepicture != nullptr ? c.lathepicture : c.picture);
    if (c.selectscm) {
        RadioButton5->Checked = true; // the unit switch, with its message, when inches showed
    }
    presetbox(CheckBox13, CheckBox18, c.ratesincontroller);
    presetbox(CheckBox14, CheckBox19, c.ratesincontroller);
    presetbox(CheckBox15, CheckBox22, c.ratesincontroller);
    CheckBox4->Checked = c.invertxy;
    CheckBox5->Checked = c.issuefeed;
    CheckBox12->Checked = c.g61g64;
    // The long form leaves RadioButton20 as it is: APPLY takes the long form whenever
    // RadioButton19 is not checked.
    RadioButton19->Checked = c.shortgwords;
    CheckBox9->Checked = c.linenumbers;
    CheckBox10->Checked = c.feedsameline;
    setcncmilltolathemillfunc();
    applysettingtext(false);
}
