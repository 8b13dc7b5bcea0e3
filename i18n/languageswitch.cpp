// The language switch of the Language menu, of start-up and of the configuration panel's APPLY:
// the menu's tick, the tip that stood in the status line found again, the text table refilled,
// and every caption and control text of the main window, the typed-coordinate dialogs, the value
// input dialog and the page setup, material and colour windows rewritten. One routine does it
// for every language; a language is a column of texts (languagecolumn.h).
#include "i18n/languageswitch.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Point_parameters.h"
#include "i18n/languagecolumn.h"
#include "i18n/spanish.h"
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

#include <string>
#include <utility>

namespace {

// The highest of slots 0..TipSearchLastSlot that holds `text` exactly, or -1.
int highestSlotHolding(const std::string& text, const std::string* table) {
    int index = -1;
    for (int i = 0; i <= TipSearchLastSlot; ++i) {
        if (table[i] == text) {
            index = i;
        }
    }
    return index;
}

} // namespace

int FindShownTip(const std::string& shown, const std::string* table) {
    const int index = highestSlotHolding(shown, table);
    return index >= 0 ? index : IdleTipSlot;
}

namespace {

const std::string Inch = "\"";

// The slots the switch takes captions from after the refill.
constexpr int SnapOnSlot = 264;
constexpr int SnapOffSlot = 265;
constexpr int TwoPointsTangentSlot = 502;
constexpr int ThreePointsSlot = 503;
// The last slot a language writes.
constexpr int LastTableSlot = 562;

const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

template <class Control> void put(Control* control, const std::string& text) {
    if (control != nullptr) {
        control->Caption = text;
    }
}

void writeMenus(TForm_Mivelta& f, const MenuCaptions& menus) {
    for (const auto& [member, text] : menus) {
        put(f.*member, text);
    }
}

constexpr MenuMember TapItems[] = {
    &TForm_Mivelta::Tap11,  &TForm_Mivelta::Tap21,  &TForm_Mivelta::Tap31,  &TForm_Mivelta::Tap41,
    &TForm_Mivelta::Tap51,  &TForm_Mivelta::Tap61,  &TForm_Mivelta::Tap71,  &TForm_Mivelta::Tap81,
    &TForm_Mivelta::Tap91,  &TForm_Mivelta::Tap101, &TForm_Mivelta::Tap111, &TForm_Mivelta::Tap121,
    &TForm_Mivelta::Tap131, &TForm_Mivelta::Tap141, &TForm_Mivelta::Tap151, &TForm_Mivelta::Tap161,
    &TForm_Mivelta::Tap171, &TForm_Mivelta::Tap181,
};

// The Machine menu's unit-bearing items by the unit in force. A custom item shows its value only
// while it is the chosen one: the entry fields behind it may hold a refused or unapplied value.
void writeMachineCaptions(TForm_Mivelta& f, const MachineTexts& texts, bool metric) {
    const MachineUnitTexts& t = metric ? texts.metric : texts.imperial;
    put(f.Work12x16, t.workSmall);
    put(f.Work24x32, t.workLarge);
    put(f.BiteDremel181, t.drillSmall);
    put(f.DrillDiameter04763cm1, t.drillLarge);
    put(f.DepthofCut500cm1, t.depth);

    const std::string unit = metric ? "cm" : Inch;
    const auto length = [metric](double cm) {
        return metric ? FloatToStr(cm) : FloatToStrF(CmToInches(cm), ffFixed, 4, 3);
    };
    const auto size = [metric](double value) {
        return metric ? FloatToStrF(value, ffFixed, 3, 1) : FloatToStrF(value, ffFixed, 5, 3);
    };

    f.WorkCustom2->Caption = f.WorkCustom2->Checked() ? t.customWork + size(f.workwidth) + unit +
                                                            "x" + size(f.workheight) + unit
                                                      : texts.plainWork;
    f.DrillCustom1->Caption = f.DrillCustom1->Checked()
                                  ? t.customDrill + length(f.drilldiameter) + unit
                                  : texts.plainDrill;
    f.DepthofCut1->Caption =
        f.DepthofCut1->Checked() ? t.customDepth + length(f.depthofcut) + unit : texts.plainDepth;
}

void writeCoordinateDialogs(const DialogTexts& t, bool metric) {
    if (TForm_LineParameters* d = Form_LineParameters) {
        d->Caption = t.line.caption;
        put(d->RadioButton1, t.line.twoPoints);
        put(d->Lbl_Point1, t.line.point1);
        put(d->Lbl_Point2, t.line.point2);
        put(d->RadioButton2, t.line.pointAngleLength);
        put(d->Label3, t.line.anglePoint);
        put(d->Lbl_Angle, t.line.angle);
        put(d->Label4, metric ? t.line.length.metric : t.line.length.imperial);
        put(d->ChkBox_UseMouse, t.line.useMouse);
        put(d->Butn_Continue, t.line.next);
    }
    if (TForm_PointParameters* d = Form_PointParameters) {
        d->Caption = t.point.caption;
        put(d->Lbl_Point1, t.point.point);
        put(d->ChkBox_UseMouse, t.point.useMouse);
        put(d->Butn_Continue, t.point.next);
    }
    if (TForm_CircleParameters* d = Form_CircleParameters) {
        d->Caption = t.circle.caption;
        put(d->RadBut_3Points, t.circle.threePoints);
        put(d->Lbl_Point1, t.circle.point1);
        put(d->Lbl_Point2, t.circle.point2);
        put(d->Lbl_Point3, t.circle.point3);
        put(d->RadBut_CenterPointRadius, t.circle.centerRadius);
        put(d->ChkBox_UseMouse, t.circle.useMouse);
        put(d->Butn_Continue, t.circle.next);
        put(d->Lbl_Center, t.circle.center);
        put(d->Lbl_Radius, metric ? t.circle.radius.metric : t.circle.radius.imperial);
        put(d->Lbl_Angle, t.circle.angle);
        put(d->Lbl_Begin, t.circle.begin);
        put(d->Lbl_End, t.circle.end);
    }
    if (TForm_ParabolicParameters* d = Form_ParabolicParameters) {
        d->Caption = t.parabola.caption;
        put(d->Lbl_Point1, t.parabola.point1);
        put(d->Lbl_Point2, t.parabola.point2);
        put(d->Lbl_Point3, t.parabola.point3);
        put(d->ChkBox_UseMouse, t.parabola.useMouse);
        put(d->Butn_Continue, t.parabola.next);
        put(d->CheckBox1HoriPara, t.parabola.horizontal);
    }
    if (TForm_InputParameter* d = Form_InputParameter) {
        d->Caption = t.input.caption;
        put(d->Lbl_Point1, t.input.parameters);
        put(d->Butn_Continue, t.input.next);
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

void writeSidePanel(TForm_Mivelta& f, const SidePanelTexts& t) {
    put(f.Label2, t.input);
    put(f.Rotation, t.rotation);
    put(f.Translation, t.translation);
    put(f.Label3, t.snap);
    put(f.Nearest, t.nearest);
    put(f.Center, t.center);
    put(f.Grid, t.grid);
    put(f.MidPoint, t.midPoint);
    put(f.EndPoint, t.endPoint);
    put(f.Vertex, t.vertex);
    put(f.Tangent, t.tangent);
    put(f.Point, t.point);
    put(f.Intersection, t.intersection);
    put(f.Label4, t.select);
    put(f.DUPLICATE, t.duplicate);
}

} // namespace

void switchLanguage(TForm_Mivelta& f, const LanguageColumn& lang) {
    f.English1->Checked = lang.index == 0;
    f.French1->Checked = lang.index == 1;
    f.Spanish1->Checked = lang.index == 2;

    // The table still holds the language being left: find the shown tip before refilling it.
    const int tip = FindShownTip(f.StaticText4->Caption(), miveltaattribute.UiTextTable);
    // The tip a zoom window holds for the command it interrupted comes back in the new language
    // too; a text no slot holds is given back as it is.
    const int heldtip = highestSlotHolding(f.zoomsavedtip, miveltaattribute.UiTextTable);
    f.languageindex = lang.index;
    lang.fillTable(0, LastTableSlot);

    f.StaticText3->Caption = slot(f.snapon ? SnapOnSlot : SnapOffSlot) + lang.snapPadding;
    if (lang.snapWidth) {
        f.StaticText3->Width = *lang.snapWidth;
    }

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
    writeCoordinateDialogs(lang.dialogs, unitconv.metric);
    writeMachineCaptions(f, lang.machine, unitconv.metric);

    f.StaticText5->Caption = lang.keyLegend;
    if (Form_ManualPageSetup != nullptr) {
        Form_ManualPageSetup->WriteTexts();
    }
    writeMaterialWindows();
    writeSidePanel(f, lang.sidePanel);

    f.Label5->Caption = slot(f.tangent2pts ? TwoPointsTangentSlot : ThreePointsSlot);

    f.StaticText4->Caption = slot(tip);
    if (heldtip >= 0) {
        f.zoomsavedtip = slot(heldtip);
    }
}

void TForm_Mivelta::englishfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::englishfunc");
    switchLanguage(form != nullptr ? *form : *this, EnglishColumn());
}

void TForm_Mivelta::frenchfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::frenchfunc");
    switchLanguage(form != nullptr ? *form : *this, FrenchColumn());
}

// Its trace entry has always lacked the T the other two carry.
void TForm_Mivelta::spanishfunc(TForm_Mivelta* form) {
    TraceScope trace("Form_Mivelta::spanishfunc");
    switchLanguage(form != nullptr ? *form : *this, SpanishColumn());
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
