// The unit switch (Units > Metric and Imperial, also run at start-up and by the configuration
// panel): the screen scale, the work size in the unit shown, a full repaint, and every
// unit-bearing caption of the main menu, the typed-coordinate dialogs, the page setup and the
// configuration panel. Tool sizes, depths and rates stay in cm.
#include "app/Mivelta1.h"

#include "commands/zoom.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Point_parameters.h"
#include "interaction/curves.h"
#include "model/compute.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/Configuration.h"
#include "settings/Manualpagesetup.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <string>

namespace {

constexpr double MetricPixelsPerCm = 20.0;
constexpr double ImperialPixelsPerCm = 19.68503937007874; // 50 pixels per inch
constexpr double MetricCmPerPixel = 0.05;
constexpr double ImperialCmPerPixel = 0.0508; // 0.02 inch
const std::string InchMark = "\"";

std::string fixed(double v, int precision, int digits) {
    return FloatToStrF(v, ffFixed, precision, digits);
}

// The Machine menu's unit-bearing captions in one language and unit. The custom items are a
// prefix; the values and unit marks are added from the fields.
struct MachineCaptions {
    std::string work12x16;
    std::string work24x32;
    std::string workcustom;
    std::string drillsmall;
    std::string drilllarge;
    std::string depthstandard;
    std::string drillcustom;
    std::string depthcustom;
};

// French: the imperial sheets in decimals, unlike the French language switch's fractions.
MachineCaptions frenchMachineCaptions(bool metric) {
    const std::string work = "Aire de Machinage : ";
    const std::string drill = "Diamètre Mèche : ";
    if (metric) {
        return {work + "40.0cmx24.1cm",
                work + "60.6cmx40.3cm",
                work,
                drill + "0.3175cm",
                drill + "0.4763cm",
                "&Profondeur de Coupe : 0.40cm",
                drill + "Utilisateur ",
                "Profondeur de Coupe : Utilisateur "};
    }
    return {work + "15.750" + InchMark + "x9.500" + InchMark,
            work + "23.875" + InchMark + "x15.875" + InchMark,
            work,
            drill + "0.125" + InchMark,
            drill + "0.1875" + InchMark,
            "Profondeur de Coupe : 0.157" + InchMark,
            drill + "Utilisateur ",
            "Profondeur de Coupe : Utilisateur "};
}

// Spanish: the imperial sheets in decimals, unlike the Spanish language switch's fractions; the
// imperial depths without their accelerator.
MachineCaptions spanishMachineCaptions(bool metric) {
    const std::string drill = "Diámetro de Taladro : ";
    if (metric) {
        return {"Plano : 40.0cmx24.1cm",
                "Plano : 60.6cmx40.3cm",
                "A medida : ",
                drill + "0.3175cm",
                drill + "0.4763cm",
                "&Profundidad de Corte : 0.40cm",
                "Diámetro de Taladro    : ",
                "&Profundidad de Corte : "};
    }
    return {"Plano : 15.750" + InchMark + "x9.500" + InchMark,
            "Plano : 23.875" + InchMark + "x15.875" + InchMark,
            "A medida : ",
            drill + "0.125" + InchMark,
            drill + "0.1875" + InchMark,
            "Profundidad de Corte : 0.157" + InchMark,
            drill,
            "Profundidad de Corte : "};
}

MachineCaptions machineCaptions(int32_t language, bool metric) {
    if (language == 1) {
        return frenchMachineCaptions(metric);
    }
    if (language == 2) {
        return spanishMachineCaptions(metric);
    }
    if (metric) {
        return {
            "Work : 40.0cmx24.1cm",        "Work : 60.6cmx40.3cm",        "Custom : ",
            diameterlabel + " : 0.3175cm", diameterlabel + " : 0.4763cm", "&Depth of Cut : 0.40cm",
            diameterlabel + " : Custom ",  "Depth of Cut : Custom "};
    }
    return {"Work : 15.750" + InchMark + "x9.500" + InchMark,
            "Work : 23.875" + InchMark + "x15.875" + InchMark,
            "Custom : ",
            diameterlabel + " : 0.125" + InchMark,
            diameterlabel + " : 0.1875" + InchMark,
            "Depth of Cut : 0.157" + InchMark,
            diameterlabel + " : Custom ",
            "Depth of Cut : Custom "};
}

bool knownLanguage(int32_t index) {
    return index >= 0 && index <= 2;
}

void setCaption(TLabel* label, const std::string& text) {
    if (label != nullptr) {
        label->Caption = text;
    }
}

// Steps shared by both directions once the unit flags are set.
void relabel(TForm_Mivelta& f, bool metric) {
    const std::string unit = metric ? "cm" : "in";

    f.Metric1->Checked = metric;
    f.Imperial1->Checked = !metric;

    if (knownLanguage(f.languageindex)) {
        const MachineCaptions c = machineCaptions(f.languageindex, metric);
        f.Work12x16->Caption = c.work12x16;
        f.Work24x32->Caption = c.work24x32;
        if (f.WorkCustom2->Checked) {
            f.WorkCustom2->Caption = metric ? c.workcustom + fixed(f.workwidth, 3, 1) + "cmx" +
                                                  fixed(f.workheight, 3, 1) + "cm"
                                            : c.workcustom + fixed(f.workwidth, 5, 3) + InchMark +
                                                  "x" + fixed(f.workheight, 5, 3) + InchMark;
        }
        f.BiteDremel181->Caption = c.drillsmall;
        f.DrillDiameter04763cm1->Caption = c.drilllarge;
        f.DepthofCut500cm1->Caption = c.depthstandard;
        if (f.DrillCustom1->Checked) {
            f.DrillCustom1->Caption =
                metric ? c.drillcustom + fixed(f.drilldiameter, 5, 4) + "cm"
                       : c.drillcustom + fixed(CmToInches(f.drilldiameter), 4, 3) + InchMark;
        }
        if (f.DepthofCut1->Checked) {
            f.DepthofCut1->Caption =
                metric ? c.depthcustom + fixed(f.depthofcut, 4, 2) + "cm"
                       : c.depthcustom + fixed(CmToInches(f.depthofcut), 4, 3) + InchMark;
        }
    }

    f.gridcaptionfunc();

    // Typed-coordinate dialogs: the same texts in every language.
    const std::string x = "X(" + unit + "):";
    const std::string y = "Y(" + unit + "):";
    if (Form_PointParameters != nullptr) {
        setCaption(Form_PointParameters->Lbl_X, x);
        setCaption(Form_PointParameters->Lbl_Y, y);
    }
    if (Form_LineParameters != nullptr) {
        setCaption(Form_LineParameters->Lbl_X, x);
        setCaption(Form_LineParameters->Lbl_Y, y);
        setCaption(Form_LineParameters->Label1, x);
        setCaption(Form_LineParameters->Label2, y);
    }
    if (Form_CircleParameters != nullptr) {
        setCaption(Form_CircleParameters->Lbl_X, x);
        setCaption(Form_CircleParameters->Lbl_Y, y);
        setCaption(Form_CircleParameters->Lbl2_X, x);
        setCaption(Form_CircleParameters->Lbl2_Y, y);
    }
    if (Form_ParabolicParameters != nullptr) {
        setCaption(Form_ParabolicParameters->Lbl_X, x);
        setCaption(Form_ParabolicParameters->Lbl_Y, y);
    }

    // Length and radius labels; the French imperial radius has no colon.
    if (knownLanguage(f.languageindex)) {
        const bool french = f.languageindex == 1;
        if (Form_LineParameters != nullptr) {
            setCaption(Form_LineParameters->Label4, (french ? "Longeur(" : "Length(") + unit + ")");
        }
        if (Form_CircleParameters != nullptr) {
            setCaption(Form_CircleParameters->Lbl_Radius,
                       french ? (metric ? "Rayon(cm):" : "Rayon(in)") : "Radius(" + unit + "):");
        }
    }

    if (Form_ManualPageSetup != nullptr && Form_ManualPageSetup->MetricSelect != nullptr) {
        Form_ManualPageSetup->MetricSelect->Text = unit;
    }

    // The configuration panel's milling captions; its parabola-step range becomes a unit word.
    TForm_ConfigPanel* panel = Form_ConfigPanel;
    if (panel != nullptr) {
        const bool known = knownLanguage(f.languageindex);
        panel->writeunitcaptions(metric, false, !known);
        if (known) {
            setCaption(panel->Label54, metric ? "cm   :" : "inch :");
        }
    }

    // The object information panel shows its values again in the new unit.
    f.propshown = false;
    if (f.Edit1->Visible) {
        f.MseDwnClkEventObjPropfunc(&f, f.mousepos.x, f.mousepos.y);
    }
}

// A work size as the last unit switch found it and as it left it.
struct SwitchedSize {
    double before = 0.0;
    double after = 0.0;
    bool tometric = false;
    bool held = false;
};
struct {
    SwitchedSize width;
    SwitchedSize height;
} lastswitch;

// × 2.54 and × 1/2.54 are no exact inverses: 15.875 in came back from cm as 15.874999999999998,
// and a point typed on the sheet's edge was then off the sheet. A size the last switch made and
// nothing changed since goes back to what it was.
void convertWorkSize(double& size, SwitchedSize& last, bool tometric) {
    const bool back = last.held && last.tometric != tometric && size == last.after;
    const double converted = back ? last.before : tometric ? size * 2.54 : CmToInches(size);
    last = {size, converted, tometric, true};
    size = converted;
}

// Steps 1 to 6 of either direction: scale, work size, flags, work area in pixels, repaint.
void rescale(TForm_Mivelta& f, bool metric) {
    const double oldmachtopix = unitconv.machtopix;
    const PlacedWindowCorner corner = TakeWindowCorner(f);
    f.pixelspercm = metric ? MetricPixelsPerCm : ImperialPixelsPerCm;
    f.cmperpixel = metric ? MetricCmPerPixel : ImperialCmPerPixel;
    unitconv.pixtomach = unitconv.unitspercm * f.cmperpixel;
    unitconv.machtopix = unitconv.cmperunit * f.pixelspercm;
    KeepPlacedPointsOnRescale(f, oldmachtopix);
    // A line being drawn goes on from its last point, which the new scale draws elsewhere.
    ReanchorLineBand(f);
    ReanchorWindowCorner(f, corner);
    ReanchorOffsetFocus(f);
    if ((metric && unitconv.imperial) || (!metric && unitconv.metric)) {
        convertWorkSize(f.workwidth, lastswitch.width, metric);
        convertWorkSize(f.workheight, lastswitch.height, metric);
    }
    unitconv.metric = metric;
    unitconv.imperial = !metric;
    UpdateWorkPixels();
    f.repainting = true;
    miveltaattribute.UpdateFillExtArea();
    f.repainting = false;
}

} // namespace

void TForm_Mivelta::metricfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::metricfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    rescale(f, true);
    relabel(f, true);
}

void TForm_Mivelta::imperialfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::imperialfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    rescale(f, false);
    relabel(f, false);
}

void TForm_Mivelta::UnitMetricClickEvent(TObject*) {
    metricfunc(this);
}

void TForm_Mivelta::UnitImperialClickEvent(TObject*) {
    imperialfunc(this);
}
