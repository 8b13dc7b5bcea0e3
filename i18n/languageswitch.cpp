// The language switch of the Language menu, of start-up and of the configuration panel's APPLY:
// the menu's tick, the tip that stood in the status line found again, the text table refilled,
// and every caption and control text of the main window, the typed-coordinate dialogs, the value
// input dialog and the page setup, material and colour windows rewritten. One routine does it
// for every language; a language is a column of texts. The French and Spanish columns are not
// written yet, so those two switches still only set the tick and languageindex.
#include "i18n/languageswitch.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Point_parameters.h"
#include "i18n/english.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "settings/Colourselection.h"
#include "settings/Manualpagesetup.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <initializer_list>
#include <string>
#include <utility>

int FindShownTip(const std::string& shown, const std::string* table) {
    int index = IdleTipSlot;
    for (int i = 0; i <= TipSearchLastSlot; ++i) {
        if (table[i] == shown) {
            index = i;
        }
    }
    return index;
}

namespace {

const std::string Inch = "\"";

// The slots the switch takes captions from after the refill.
constexpr int SnapOnSlot = 264;
constexpr int SnapOffSlot = 265;
constexpr int TwoPointsTangentSlot = 502;
constexpr int ThreePointsSlot = 503;
constexpr int LastComposedSlot = 501;
constexpr int LastTableSlot = 562;
constexpr int SnapStateWidth = 216;
const std::string SnapStatePadding(34, ' ');

using MenuMember = TMenuItem* TForm_Mivelta::*;
using MenuCaptions = std::initializer_list<std::pair<MenuMember, const char*>>;

// Every main-menu caption the switch writes, in the order it writes them. The Tap items and the
// lathe export are written apart (see writeMenus).
const MenuCaptions EnglishMenus = {
    {&TForm_Mivelta::File1, "&File"},
    {&TForm_Mivelta::Open1, "&Open"},
    {&TForm_Mivelta::New1, "&New"},
    {&TForm_Mivelta::Import1, "&Import .DXF"},
    {&TForm_Mivelta::Save2, "&Save"},
    {&TForm_Mivelta::Save1, "Save &As"},
    {&TForm_Mivelta::Merge1, "&Merge"},
    {&TForm_Mivelta::PrintSetup1, "Print &Setup"},
    {&TForm_Mivelta::Print1, "&Print"},
    {&TForm_Mivelta::Exit1, "&Exit"},
    {&TForm_Mivelta::Options1, "&Option"},
    {&TForm_Mivelta::Grid1, "Grid"},
    {&TForm_Mivelta::GridIncrease, "Grid Increase"},
    {&TForm_Mivelta::GrigSmaller, "Grid Decrease"},
    {&TForm_Mivelta::Snap1, "Snap"},
    {&TForm_Mivelta::Nearest1, "&Nearest*"},
    {&TForm_Mivelta::Center1, "Center"},
    {&TForm_Mivelta::Grid2, "Grid*"},
    {&TForm_Mivelta::MidPoint1, "MidPoint"},
    {&TForm_Mivelta::EndPoint1, "EndPoint"},
    {&TForm_Mivelta::Vertex1, "Vertex"},
    {&TForm_Mivelta::Tangent1, "Tangent"},
    {&TForm_Mivelta::Point2, "Point"},
    {&TForm_Mivelta::Intersection1, "Intersection*"},
    {&TForm_Mivelta::Duplicate1, "&Duplicate"},
    {&TForm_Mivelta::InputRotation1, "&Input Rotation"},
    {&TForm_Mivelta::InputTranslation1, "&Input Translation"},
    {&TForm_Mivelta::Tangent2pts1, "2 Points +&Tangent"},
    {&TForm_Mivelta::Draw1, "&Draw"},
    {&TForm_Mivelta::Line1, "&Line"},
    {&TForm_Mivelta::Arc1, "&Circle,Arc"},
    {&TForm_Mivelta::Spine1, "P&arabola"},
    {&TForm_Mivelta::Point1, "&Point"},
    {&TForm_Mivelta::Edit11, "&Edit"},
    {&TForm_Mivelta::Copy1, "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)"},
    {&TForm_Mivelta::Rotate1, "&Rotate"},
    {&TForm_Mivelta::Mirror1, "&Mirror"},
    {&TForm_Mivelta::Break1, "&Break"},
    {&TForm_Mivelta::Scale1, "&Scale"},
    {&TForm_Mivelta::Protrusion1, "&Protrusion"},
    {&TForm_Mivelta::Attributes1, "&Attributes"},
    {&TForm_Mivelta::Undo2, "&Undo"},
    {&TForm_Mivelta::Redo1, "R&edo : F9 [Rotation, Copy->Paste | Move, Protrusion]"},
    {&TForm_Mivelta::AutomaticContourOffseting1, "Automatic Contour &Offseting"},
    {&TForm_Mivelta::Select1, "&Select"},
    {&TForm_Mivelta::Segment1, "&Segment"},
    {&TForm_Mivelta::Window1, "&Window"},
    {&TForm_Mivelta::Zoom1, "&Zoom"},
    {&TForm_Mivelta::x151, "&x 2.0"},
    {&TForm_Mivelta::Window2, "&Window"},
    {&TForm_Mivelta::Unzoom1, "Zoom &Out"},
    {&TForm_Mivelta::Reset1, "&Reset"},
    {&TForm_Mivelta::Erase1, "&Erase"},
    {&TForm_Mivelta::Segment2, "&Object(s)"},
    {&TForm_Mivelta::Routs1, "&Rout(s)"},
    {&TForm_Mivelta::Units1, "&Units"},
    {&TForm_Mivelta::Metric1, "&Metric"},
    {&TForm_Mivelta::Imperial1, "&Imperial"},
    {&TForm_Mivelta::View1, "&View"},
    {&TForm_Mivelta::InfoF11, "&Info         : F1"},
    {&TForm_Mivelta::Tip1, "&Tip          : F5"},
    {&TForm_Mivelta::PropertiesF71, "&Options  : F7"},
    {&TForm_Mivelta::RoutElements1, "&Show Rout"},
    {&TForm_Mivelta::Refresh2, "&Refresh"},
    {&TForm_Mivelta::Machine1, "&Machine"},
    {&TForm_Mivelta::MaterialSelection1, "Material Selection"},
    {&TForm_Mivelta::ThreadHole1, "Thread &Hole"},
    {&TForm_Mivelta::none1, "none"},
};

// Written after the Tap items, with the lathe export between the two export items.
const MenuCaptions EnglishMenusBeforeExport = {
    {&TForm_Mivelta::SmoothEdges1, "&Smooth Rough Edges and Clean"},
    {&TForm_Mivelta::Rout1, "&Rout Automatically"},
    {&TForm_Mivelta::RoutSemiAutomatic1, "Rout Semi-Automa&tically"},
    {&TForm_Mivelta::Export1, "&Export '.rs' and G-Code '.nc' for CNC Milling"},
};

const MenuCaptions EnglishMenusAfterExport = {
    {&TForm_Mivelta::ExportDXF1, "Export .DXF"},
    {&TForm_Mivelta::Transmit1, "&Communicate"},
    {&TForm_Mivelta::ComputeCost1, "&Compute Cost"},
    {&TForm_Mivelta::Language1, "&Language"},
    {&TForm_Mivelta::English1, "&English"},
    {&TForm_Mivelta::French1, "&Fran\xC3\xA7" "ais"},
    {&TForm_Mivelta::Spanish1, "&Espa\xC3\xB1ol"},
    {&TForm_Mivelta::Help1, "&Help"},
    {&TForm_Mivelta::HelpTopics1, "&Help Topics"},
    {&TForm_Mivelta::About1, "&About Mivelta"},
};

constexpr MenuMember TapItems[] = {
    &TForm_Mivelta::Tap11,  &TForm_Mivelta::Tap21,  &TForm_Mivelta::Tap31,  &TForm_Mivelta::Tap41,
    &TForm_Mivelta::Tap51,  &TForm_Mivelta::Tap61,  &TForm_Mivelta::Tap71,  &TForm_Mivelta::Tap81,
    &TForm_Mivelta::Tap91,  &TForm_Mivelta::Tap101, &TForm_Mivelta::Tap111, &TForm_Mivelta::Tap121,
    &TForm_Mivelta::Tap131, &TForm_Mivelta::Tap141, &TForm_Mivelta::Tap151, &TForm_Mivelta::Tap161,
    &TForm_Mivelta::Tap171, &TForm_Mivelta::Tap181,
};

// One language's texts: the table refill and every fixed text the switch writes.
struct LanguageColumn {
    int32_t index;
    void (*fillTable)(int firstslot, int lastslot);
    MenuCaptions menus;
    MenuCaptions menusBeforeExport;
    const char* latheExport;
    MenuCaptions menusAfterExport;
    const char* tap; // followed by the tap's number
    const char* keyLegend;
};

const LanguageColumn English = {
    0,
    EnglishTextTable,
    EnglishMenus,
    EnglishMenusBeforeExport,
    "E&xport '.rs' and G-Code '.nc' for CNC Lathe",
    EnglishMenusAfterExport,
    "Tap #",
    "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL",
};

const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

template <class Control>
void put(Control* control, const std::string& text) {
    if (control != nullptr) {
        control->Caption = text;
    }
}

void writeMenus(TForm_Mivelta& f, const MenuCaptions& menus) {
    for (const auto& [member, text] : menus) {
        put(f.*member, text);
    }
}

// The Machine menu's unit-bearing items by the unit in force. A custom item shows its value only
// while it is the chosen one: the entry fields behind it may hold a refused or unapplied value.
void writeMachineCaptions(TForm_Mivelta& f, bool metric) {
    if (metric) {
        f.Work12x16->Caption = "Work : 40.0cmx24.1cm";
        f.Work24x32->Caption = "Work : 60.6cmx40.3cm";
        f.BiteDremel181->Caption = diameterlabel + " : 0.3175cm";
        f.DrillDiameter04763cm1->Caption = diameterlabel + " : 0.4763cm";
        f.DepthofCut500cm1->Caption = "&Depth of Cut : 0.40cm";
    } else {
        f.Work12x16->Caption = "Work : 15.750" + Inch + "x9.500" + Inch;
        f.Work24x32->Caption = "Work : 23.875" + Inch + "x15.875" + Inch;
        f.BiteDremel181->Caption = diameterlabel + " : 1/8" + Inch;
        f.DrillDiameter04763cm1->Caption = diameterlabel + " : 3/16" + Inch;
        f.DepthofCut500cm1->Caption = "&Depth of Cut : 0.157" + Inch;
    }

    const auto length = [metric](double cm) {
        return metric ? FloatToStr(cm) + "cm"
                      : FloatToStrF(CmToInches(cm), ffFixed, 4, 3) + Inch;
    };

    if (f.WorkCustom2->Checked) {
        f.WorkCustom2->Caption =
            metric ? "Custom : " + FloatToStrF(f.workwidth, ffFixed, 3, 1) + "cmx" +
                         FloatToStrF(f.workheight, ffFixed, 3, 1) + "cm"
                   : "Custom : " + FloatToStrF(f.workwidth, ffFixed, 5, 3) + Inch + "x" +
                         FloatToStrF(f.workheight, ffFixed, 5, 3) + Inch;
    } else {
        f.WorkCustom2->Caption = "Work : Custom";
    }
    if (f.DrillCustom1->Checked) {
        f.DrillCustom1->Caption = diameterlabel + " : Custom " + length(f.drilldiameter);
    } else {
        f.DrillCustom1->Caption = diameterlabel + " : Custom";
    }
    if (f.DepthofCut1->Checked) {
        f.DepthofCut1->Caption = "Depth of Cut : Custom " + length(f.depthofcut);
    } else {
        f.DepthofCut1->Caption = "Depth of &Cut : Custom ";
    }
}

void writeCoordinateDialogs(bool metric) {
    const std::string unit = metric ? "(cm)" : "(in)";
    if (TForm_LineParameters* d = Form_LineParameters) {
        d->Caption = "Line Parameters";
        put(d->RadioButton1, "2 Points");
        put(d->Lbl_Point1, "Point 1");
        put(d->Lbl_Point2, "Point 2");
        put(d->RadioButton2, "1st Point + Angle, Length");
        put(d->Label3, "Point 1");
        put(d->Lbl_Angle, "Angle(deg)");
        put(d->Label4, "Length" + unit);
        put(d->ChkBox_UseMouse, "Use Mouse");
        put(d->Butn_Continue, "Continue");
    }
    if (TForm_PointParameters* d = Form_PointParameters) {
        d->Caption = "Point Parameters";
        put(d->Lbl_Point1, "Point");
        put(d->ChkBox_UseMouse, "Use Mouse");
        put(d->Butn_Continue, "Continue");
    }
    if (TForm_CircleParameters* d = Form_CircleParameters) {
        d->Caption = "Circle Parameters";
        put(d->RadBut_3Points, "3 Points");
        put(d->Lbl_Point1, "Point 1");
        put(d->Lbl_Point2, "Point 2");
        put(d->Lbl_Point3, "Point 3");
        put(d->RadBut_CenterPointRadius, "Center Point + Radius");
        put(d->ChkBox_UseMouse, "Use Mouse");
        put(d->Butn_Continue, "Continue");
        put(d->Lbl_Center, "Center");
        put(d->Lbl_Radius, "Radius" + unit);
        put(d->Lbl_Angle, "Angle(deg)");
        put(d->Lbl_Begin, "Begin");
        put(d->Lbl_End, "End");
    }
    if (TForm_ParabolicParameters* d = Form_ParabolicParameters) {
        d->Caption = "Parabolic Parameters";
        put(d->Lbl_Point1, "Point 1");
        put(d->Lbl_Point2, "Point 2");
        put(d->Lbl_Point3, "Point 3");
        put(d->ChkBox_UseMouse, "Use Mouse");
        put(d->Butn_Continue, "Continue");
        put(d->CheckBox1HoriPara, "Horizontal Parabola");
    }
    if (TForm_InputParameter* d = Form_InputParameter) {
        d->Caption = "Input Parameters";
        put(d->Lbl_Point1, "Parameters");
        put(d->Butn_Continue, "Continue");
    }
}

// The material and colour windows take every text from the table just refilled.
void writeMaterialWindows() {
    if (TForm_DesignSelect* d = Form_DesignSelect) {
        put(d->Material, slot(326));
        put(d->Plastic, slot(327));
        put(d->Aluminium, slot(328));
        put(d->Wood, slot(329));
        put(d->Options, slot(330));
        put(d->Label3, slot(331));
        d->Type->Text = slot(332);
        put(d->Label1, slot(333));
        d->Thickness->Text = slot(334);
        put(d->Label2, slot(335));
        put(d->PickColour, slot(336));
        put(d->Button1, slot(337));
        put(d->Button2, slot(338));
    }
    if (TForm_ColourSelect* c = Form_ColourSelect) {
        TButton* const buttons[] = {c->DarkBlue, c->LightBlue, c->Red,     c->Button3,
                                    c->Button2,  c->Button4,   c->Button1, c->Button5,
                                    c->Button6,  c->Button7,   c->Button8, c->Button9};
        int s = 339;
        for (TButton* b : buttons) {
            put(b, slot(s++));
        }
    }
}

void writeSidePanel(TForm_Mivelta& f) {
    put(f.Label2, "INPUT");
    put(f.Rotation, "Rotation");
    put(f.Translation, "Translation");
    put(f.Label3, "SNAP");
    put(f.Nearest, "Nearest*");
    put(f.Center, "Center");
    put(f.Grid, "Grid*");
    put(f.MidPoint, "MidPoint");
    put(f.EndPoint, "EndPoint");
    put(f.Vertex, "Vertex");
    put(f.Tangent, "Tangent");
    put(f.Point, "Point");
    put(f.Intersection, "Intersection*");
    put(f.Label4, "SELECT");
    put(f.DUPLICATE, "DUPLICATE");
}

void switchLanguage(TForm_Mivelta& f, const LanguageColumn& lang) {
    f.English1->Checked = lang.index == 0;
    f.French1->Checked = lang.index == 1;
    f.Spanish1->Checked = lang.index == 2;

    // The table still holds the language being left: find the shown tip before refilling it.
    const int tip = FindShownTip(f.StaticText4->Caption(), miveltaattribute.UiTextTable);
    f.languageindex = lang.index;
    lang.fillTable(0, LastComposedSlot);

    f.StaticText3->Caption = slot(f.snapon ? SnapOnSlot : SnapOffSlot) + SnapStatePadding;
    f.StaticText3->Width = SnapStateWidth;

    writeMenus(f, lang.menus);
    int number = 1;
    for (MenuMember tap : TapItems) {
        put(f.*tap, lang.tap + IntToStr(number++));
    }
    writeMenus(f, lang.menusBeforeExport);
    if (lathemode) {
        put(f.Export2, lang.latheExport);
    }
    writeMenus(f, lang.menusAfterExport);
    // The unit-bearing items are first written in their metric form, then by the unit in force.
    writeMachineCaptions(f, true);
    writeCoordinateDialogs(unitconv.metric);
    writeMachineCaptions(f, unitconv.metric);

    f.StaticText5->Caption = lang.keyLegend;
    if (Form_ManualPageSetup != nullptr) {
        Form_ManualPageSetup->WriteTexts();
    }
    writeMaterialWindows();
    writeSidePanel(f);

    lang.fillTable(TwoPointsTangentSlot, ThreePointsSlot);
    f.Label5->Caption = slot(f.tangent2pts ? TwoPointsTangentSlot : ThreePointsSlot);
    lang.fillTable(ThreePointsSlot + 1, LastTableSlot);

    f.StaticText4->Caption = slot(tip);
}

// Until their columns exist the French and Spanish switches set only the tick and the index.
void markLanguage(TForm_Mivelta& f, int32_t index) {
    f.languageindex = index;
    f.English1->Checked = index == 0;
    f.French1->Checked = index == 1;
    f.Spanish1->Checked = index == 2;
}

} // namespace

void TForm_Mivelta::englishfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::englishfunc");
    switchLanguage(form != nullptr ? *form : *this, English);
}

void TForm_Mivelta::frenchfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::frenchfunc");
    markLanguage(form != nullptr ? *form : *this, 1);
}

void TForm_Mivelta::spanishfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::spanishfunc");
    markLanguage(form != nullptr ? *form : *this, 2);
}

// ---- Language menu

void TForm_Mivelta::English1Click(TObject*) {
    englishfunc(this);
}

void TForm_Mivelta::French1Click(TObject*) {
    frenchfunc(this);
}

void TForm_Mivelta::Spanish1Click(TObject*) {
    spanishfunc(this);
}
