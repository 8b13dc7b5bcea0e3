// The Leader Wizard: its two pages, the arrow size kept in step by scale or by width and height,
// the kept dimensions, and Insert Leader, which checks the dimensions and arms the leader command.
#include "dialogs/Leader.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <iterator>

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "cam/leaders.h"
#include "commands/zoom.h"
#include "dialogs/Pocket.h"
#include "dialogs/coordinateentry.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"
#include "vcl/paths.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

TForm_Leader* Form_Leader = nullptr;

namespace {

enum Page { ReferencePage = 0, MeasurementPage = 1 };

constexpr double CmPerInch = 2.54;
constexpr int LeaderPictureSlot = 14;

const char* const SelectionModeRefusal =
    "Before creating a leader, you must have:\n|Select| -> |Segment| checked in the main menu.";
const char* const InvalidDimensionRefusal =
    "One of the value entered for the \"Leader Dimensions\" is Invalid or Out of Range.\nPlease "
    "enter a valid numerical value for the \"Learder Dimensions\".";
const char* const MeasurementTip = "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'";
const char* const ReferenceTip = "TIP : 'click to locate the point of LEADER REFERENCE'";

// The caption with the unit shown: `metric` as written, else with "(in)" for "(cm)".
std::string withUnit(std::string caption) {
    if (!unitconv.metric) {
        caption.replace(caption.find("(cm)"), 4, "(in)");
    }
    return caption;
}

double shownLength(double cm) {
    return unitconv.metric ? cm : cm / CmPerInch;
}

double storedLength(double typed) {
    return unitconv.metric ? typed : typed * CmPerInch;
}

} // namespace

TForm_Leader::TForm_Leader(TComponent* owner) : TForm(owner) {
    Caption = "Leader Wizard";
    SetBounds(150, 120, 560, 330);
    Label2 = PlaceLabel(this, this, "Leader Arrow Scaling (%) ", 16, 20);
    Edit2 = PlaceControl<TEdit>(this, this, 216, 16, 73, 21);
    Label4 = PlaceLabel(this, this, "A:Leader Arrow Width (cm) ", 16, 52);
    Edit4 = PlaceControl<TEdit>(this, this, 216, 48, 73, 21);
    Label3 = PlaceLabel(this, this, "B:Leader Arrow Height (cm) ", 16, 84);
    Edit3 = PlaceControl<TEdit>(this, this, 216, 80, 73, 21);
    Label1 = PlaceLabel(this, this, "C:Leader Spacing (cm) ", 16, 116);
    Edit1 = PlaceControl<TEdit>(this, this, 216, 112, 73, 21);
    Label5 = PlaceLabel(this, this, "D:Leader Vertical Height (cm)", 16, 148);
    Edit5 = PlaceControl<TEdit>(this, this, 216, 144, 73, 21);
    Label6 = PlaceLabel(this, this, "E:Leader Clearance (cm)", 16, 180);
    Edit6 = PlaceControl<TEdit>(this, this, 216, 176, 73, 21);
    Edit2->Text = "100";
    Edit4->Text = "1.0";
    Edit3->Text = "1.0";
    Edit1->Text = "2.0";
    Edit5->Text = "1.0";
    Edit6->Text = "1.0";
    Button1 = PlaceControl<TButton>(this, this, "Insert Leader", 16, 256, 129, 25);
    Button2 = PlaceControl<TButton>(this, this, "Exit", 160, 256, 129, 25);

    PageControl1 = PlaceControl<TPageControl>(this, this, 304, 8, 240, 280);
    TabSheet1 = PlaceControl<TTabSheet>(this, PageControl1, "Reference", 0, 0, 0, 0);
    RadioButton1 =
        PlaceControl<TRadioButton>(this, TabSheet1, "Rectangular Identifier", 8, 8, 200, 17);
    RadioButton2 =
        PlaceControl<TRadioButton>(this, TabSheet1, "Circular Identifier", 8, 28, 200, 17);
    Image1 = PlaceControl<TImage>(this, TabSheet1, 8, 56, 216, 180);
    R = PlaceControl<TTabSheet>(this, PageControl1, "Measurement", 0, 0, 0, 0);
    Image2 = PlaceControl<TImage>(this, R, 8, 8, 216, 228);
    for (TImage* image : {Image1, Image2}) {
        image->Center = true;
        image->Proportional = true;
    }
    RadioButton1->Checked = true;
    PageControl1->ActivePageIndex = MeasurementPage;

    Edit2->OnClick = [this](TObject* s) { ScaleFactOnClickEvent(s); };
    Edit2->OnEnter = [this](TObject* s) { ScaleFactOnEnterEvent(s); };
    Edit4->OnClick = [this](TObject* s) { WidthOnClickEvent(s); };
    Edit4->OnEnter = [this](TObject* s) { WidthOnEnterEvent(s); };
    Edit3->OnClick = [this](TObject* s) { HeightOnClickEvent(s); };
    Edit3->OnEnter = [this](TObject* s) { HeightOnEnterEvent(s); };
    Edit2->OnChange = [this](TObject* s) { ScaleFactOnChangeEvent(s); };
    Edit4->OnChange = [this](TObject* s) { WidthOnChangeEvent(s); };
    Edit3->OnChange = [this](TObject* s) { HeightOnChangeEvent(s); };
    Edit1->OnChange = [this](TObject* s) { CdimOnChangeEvent(s); };
    Edit5->OnChange = [this](TObject* s) { DdimOnChangeEvent(s); };
    Edit6->OnChange = [this](TObject* s) { EdimOnChangeEvent(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1OnClickEvent(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2OnClickEvent(s); };
    // The Reference page shown or left by the user's choice of tab.
    PageControl1->OnChange = [this](TObject* s) {
        const int page = PageControl1->ActivePageIndex();
        if (page == ReferencePage && shownpage != ReferencePage) {
            TabSheet1OnShowEvent(s);
        } else if (page != ReferencePage && shownpage == ReferencePage) {
            TabSheet1OnHideEvent(s);
        }
        shownpage = page;
    };
    Button1->OnClick = [this](TObject* s) { InsertLeaderOnClickEvent(s); };
    Button2->OnClick = [this](TObject* s) { OnClickEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { LeaderOnCloseEvent(s, a); };

    // The measurement picture; the identifier picture is the shared leader picture.
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    try {
        Image2->Picture->LoadFromFile(vcl::dataPath(folder, "leadmeaspic.bmp"));
    } catch (const std::exception&) {
        Image2->Picture->Clear(); // it only illustrates the page
    }
    if (UiBitmaps[LeaderPictureSlot] != nullptr) {
        Image1->Picture->Assign(UiBitmaps[LeaderPictureSlot]);
    }
}

std::string TForm_Leader::boxtext(double value) {
    return FloatToStrF(value, ffFixed, 4, 3);
}

// ======== the arrow size: the marked edit drives the others

void TForm_Leader::markedit(TEdit* edit) {
    for (TEdit* e : {Edit2, Edit4, Edit3}) {
        e->Tag = e == edit ? 1 : 0;
    }
}

void TForm_Leader::ScaleFactOnClickEvent(TObject*) {
    markedit(Edit2);
}
void TForm_Leader::ScaleFactOnEnterEvent(TObject*) {
    markedit(Edit2);
}
void TForm_Leader::WidthOnClickEvent(TObject*) {
    markedit(Edit4);
}
void TForm_Leader::WidthOnEnterEvent(TObject*) {
    markedit(Edit4);
}
void TForm_Leader::HeightOnClickEvent(TObject*) {
    markedit(Edit3);
}
void TForm_Leader::HeightOnEnterEvent(TObject*) {
    markedit(Edit3);
}

// Only a scale in range is kept, so that the next opening never shows sizes from a refused one;
// text that is not a number (yet: "-", ".", "1e" while typing) changes nothing.
void TForm_Leader::ScaleFactOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Leader::ScaleFactOnChangeEvent");
    double scale = 0.0;
    if (Edit2->Tag == 0 || !coordinateentry::ReadNumber(Edit2, scratch, scale) || scale < 1.0 ||
        scale > 10000.0) {
        return;
    }
    leaderscale = scale;
    arrowwidth = leaderscale * arrowbasewidth * 0.01;
    arrowheight = leaderscale * arrowbaseheight * 0.01;
    Edit4->Text = boxtext(shownLength(arrowwidth));
    Edit3->Text = boxtext(shownLength(arrowheight));
}

// A width or height typed within 1 % to 10000 % of its base becomes the new base; the scale
// stays as it is.
void TForm_Leader::arrowsizechanged(TEdit* edit, double& size, double& base) {
    double value = 0.0;
    if (edit->Tag == 0 || !coordinateentry::ReadNumber(edit, scratch, value)) {
        return;
    }
    size = storedLength(value);
    if (size >= base * 0.01 && size <= base * 100.0) {
        base = size;
    }
}

void TForm_Leader::WidthOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Leader::WidthOnChangeEvent");
    arrowsizechanged(Edit4, arrowwidth, arrowbasewidth);
}

void TForm_Leader::HeightOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Leader::HeightOnChangeEvent");
    arrowsizechanged(Edit3, arrowheight, arrowbaseheight);
}

// C, D or E typed: kept for the next opening when in range and more than 0.005 cm from the kept
// value.
void TForm_Leader::dimchanged(TEdit* edit, double& typed, double& kept) {
    double value = 0.0;
    if (!coordinateentry::ReadNumber(edit, scratch, value)) {
        return;
    }
    typed = storedLength(value);
    if (typed >= 0.0 && typed <= 10000.0 && std::fabs(typed - kept) > 0.005) {
        kept = typed;
    }
}

void TForm_Leader::CdimOnChangeEvent(TObject*) {
    dimchanged(Edit1, cdimtyped, cdim);
}
void TForm_Leader::DdimOnChangeEvent(TObject*) {
    dimchanged(Edit5, ddimtyped, ddim);
}
void TForm_Leader::EdimOnChangeEvent(TObject*) {
    dimchanged(Edit6, edimtyped, edim);
}

// ======== pages and identifier

void TForm_Leader::identifier(bool rectangular) {
    Label5->Visible = rectangular;
    Edit5->Visible = rectangular;
    Label6->Visible = false;
    Edit6->Visible = false;
    if (rectangular) {
        Label1->Caption = withUnit("C:Reference Lenght (cm) ");
        Label5->Caption = withUnit("D:Reference Height (cm)");
    } else {
        Label1->Caption = withUnit("C:Reference Diam. (cm) ");
    }
}

void TForm_Leader::measurementlabels() {
    for (TControl* c : std::initializer_list<TControl*>{Label5, Edit5, Label6, Edit6}) {
        c->Visible = true;
    }
    Label1->Caption = withUnit("C:Leader Spacing (cm) ");
    Label5->Caption = withUnit("D:Leader Vertical Height (cm)");
    Label6->Caption = withUnit("E:Leader Clearance (cm)");
}

void TForm_Leader::TabSheet1OnShowEvent(TObject*) {
    identifier(RadioButton1->Checked());
}

void TForm_Leader::TabSheet1OnHideEvent(TObject*) {
    measurementlabels();
}

void TForm_Leader::RadioButton1OnClickEvent(TObject*) {
    identifier(true);
    loadidentifierpicture("leadrefpic1.bmp");
}

void TForm_Leader::RadioButton2OnClickEvent(TObject*) {
    identifier(false);
    loadidentifierpicture("leadrefpic2.bmp");
}

// The identifier's picture into the shared leader picture, from the program folder or the
// current one; a picture that cannot be read leaves the last one shown.
void TForm_Leader::loadidentifierpicture(const char* name) {
    TBitmap* shared = UiBitmaps[LeaderPictureSlot];
    if (shared == nullptr) {
        return;
    }
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    try {
        shared->LoadFromFile(vcl::dataPath(folder.empty() ? "." : folder, name));
    } catch (const std::exception&) {
        return;
    }
    Image1->Picture->Assign(shared);
}

// ======== Insert Leader, Exit, close box

// The page's dimensions in order into leaderdims (cm); the first invalid one stops the reading,
// those before it stay stored.
bool TForm_Leader::readdims() {
    const bool reference = PageControl1->ActivePageIndex() == ReferencePage;
    TEdit* const edits[] = {Edit4, Edit3, Edit1, Edit5, Edit6};
    const int count = !reference ? 5 : RadioButton1->Checked() ? 4 : 3;
    const bool circle = reference && count == 3;
    for (int k = 0; k < count; ++k) {
        double value = 0.0;
        if (!coordinateentry::ReadNumber(edits[k], scratch, value) || value < 0.0 ||
            value > 10000.0) {
            return false;
        }
        // The circle's diameter must give it a radius: a circle of none cannot be cut.
        if (circle && k == 2 &&
            !ReferenceCircleHasRadius(storedLength(value), unitconv.unitspercm)) {
            return false;
        }
        leaderdims[k] = storedLength(value);
    }
    return true;
}

void TForm_Leader::InsertLeaderOnClickEvent(TObject*) {
    TraceScope trace("TForm_Leader::InsertLeaderOnClickEvent");
    TForm_Mivelta& f = *Form_Mivelta;
    if (!f.Segment1->Checked()) {
        Beep();
        ShowMessage(SelectionModeRefusal);
        coordinateentry::GiveMainWindowBack(this, true);
        return;
    }
    if (!readdims()) {
        Beep();
        ShowMessage(InvalidDimensionRefusal);
        refocusmain = true;
        return;
    }
    // A command held by a zoom window too: the zoom window is cleared below, and its working
    // copies and placed points would stay.
    StepBackWhatRuns(f);
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    f.offsetauto = true;
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    leaderstep = false;
    drawobject.NotInDrawingMode();
    for (bool TForm_Mivelta::*flag :
         {&TForm_Mivelta::drawline,     &TForm_Mivelta::eraserout,   &TForm_Mivelta::modify,
          &TForm_Mivelta::eraseseg,     &TForm_Mivelta::copysegsel,  &TForm_Mivelta::pasteseg,
          &TForm_Mivelta::breakseg,     &TForm_Mivelta::breaksegsel, &TForm_Mivelta::mirrorseg,
          &TForm_Mivelta::mirrorsegsel, &TForm_Mivelta::drawpoint,   &TForm_Mivelta::drawcircle,
          &TForm_Mivelta::drawarc,      &TForm_Mivelta::drawspline,  &TForm_Mivelta::rotateseg,
          &TForm_Mivelta::routprof,     &TForm_Mivelta::routprofsemiauto,
          &TForm_Mivelta::mergesel,     &TForm_Mivelta::scalesel,    &TForm_Mivelta::winoriset,
          &TForm_Mivelta::zoomwin,      &TForm_Mivelta::protrusion}) {
        f.*flag = false;
    }
    const bool reference = PageControl1->ActivePageIndex() == ReferencePage;
    if (Form_Pocket != nullptr) {
        Form_Pocket->offsetautomode = reference ? 8 : 7;
    }
    f.StaticText4->Caption = reference ? ReferenceTip : MeasurementTip;
    coordinateentry::GiveMainWindowBack(this, true);
}

void TForm_Leader::OnClickEvent(TObject*) {
    coordinateentry::GiveMainWindowBack(this, true);
}

void TForm_Leader::LeaderOnCloseEvent(TObject*, TCloseAction& Action) {
    Form_Mivelta->Enabled = true;
    refocusmain = true;
    Action = caHide;
}
