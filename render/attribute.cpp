// The small helpers of the main window's furniture: the mouse cursor shape, the cursor read-out in
// the status line, the frame around the work area, the options panel's check boxes and pictures,
// and the quote stripping of a quoted command-line path.
#include "render/miveltaattribute.h"

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "vcl/extctrls.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

// Picture slots of the options panel, as the constructor loads them.
enum PanelPicture {
    InputNumber = 0,
    InputRotateLine = 1,
    InputTranslate = 2,
    SelectWindow = 3,
    SelectSegment = 4,
    DuplicateOn = 5,
    DuplicateOff = 6,
    ParabolaHorizontal3Points = 7,
    ParabolaVertical3Points = 8,
    ParabolaHorizontal2PointsTangent = 9,
    ParabolaVertical2PointsTangent = 10,
};

// The read-out is as wide as the snap state below it.
constexpr int ReadOutWidth = 216;

// The work area's far corner at the current view, canvas pixels before scrolling.
int64_t CurrentFarCorner(int32_t workpixels, double size, double origin, double zoom) {
    return RoundWide((WorkAreaPixels(workpixels, size) - 1.0) - origin * zoom);
}

// The closed path (0, 0), (0, y), (x, y), (x, 0), (0, 0) in the pen as it is.
void FramePath(TCanvas* canvas, int64_t x, int64_t y) {
    MoveToWide(canvas, 0, 0);
    LineToWide(canvas, 0, y);
    LineToWide(canvas, x, y);
    LineToWide(canvas, x, 0);
    LineToWide(canvas, 0, 0);
}

void ShowPicture(TImage* image, int slot) {
    image->Picture->Assign(UiBitmaps[slot]);
}

} // namespace

// ---- cursor shapes

void MiveltaAttributeClass::CursorTurnToCross() {
    Form_Mivelta->Cursor = crCross;
}

void MiveltaAttributeClass::CursorTurnToDrag() {
    Form_Mivelta->Cursor = crDrag;
}

// ---- cursor read-out

void MiveltaAttributeClass::UpdateDisplayOfCursorPosition(int X, int Y) {
    TraceScope trace("MiveltaAttributeClass::UpdateDisplayOfCursorPosition");
    TForm_Mivelta* f = Form_Mivelta;
    const double px = UnzoomedPixel(X, f->scrollx, f->zoom, f->originx);
    const double py = UnzoomedPixel(Y, f->scrolly, f->zoom, f->originy);

    // With neither unit flag set (never after start-up) there is no label and no factor.
    double factor = 0.0;
    cursortext.clear();
    if (unitconv.metric) {
        factor = unitconv.cmperunit;
        cursortext = UiTextTable[267];
    } else if (unitconv.imperial) {
        factor = unitconv.inchperunit;
        cursortext = UiTextTable[268];
    }
    const double x = unitconv.pixtomach * factor * px;
    const double y = unitconv.pixtomach * factor * py;
    cursortext += "X: " + FloatToStrF(x, ffFixed, 5, 4) + "  Y: " + FloatToStrF(y, ffFixed, 5, 4) +
                  "           ";

    f->StaticText2->Caption = cursortext;
    f->StaticText2->Width = ReadOutWidth;
}

// ---- work-area frame

void MiveltaAttributeClass::UpdateBorder() {
    TraceScope trace("MiveltaAttributeClass::UpdateBorder");
    TForm_Mivelta* f = Form_Mivelta;
    TCanvas* canvas = MainCanvas();
    canvas->Pen->Style = psSolid;
    canvas->Pen->Width = 1;

    const int64_t x = CurrentFarCorner(f->workpixels.x, f->workwidth, f->originx, f->zoom);
    const int64_t y = CurrentFarCorner(f->workpixels.y, f->workheight, f->originy, f->zoom);
    canvas->Pen->Color = f->pencolorfunc(f, clBtnShadow, false);
    FramePath(canvas, x - f->scrollx, y - f->scrolly);
}

// ---- options panel

void MiveltaAttributeClass::UpdateProperties() {
    TraceScope trace("MiveltaAttributeClass::UpdateProperties");
    TForm_Mivelta* f = Form_Mivelta;

    f->Rotation->Checked = f->inputrotation;
    f->Translation->Checked = f->inputtranslation;

    if (f->rotateseg) {
        ShowPicture(f->Image1, f->inputrotation ? InputNumber : InputRotateLine);
    } else {
        ShowPicture(f->Image1, f->inputtranslation ? InputNumber : InputTranslate);
    }

    f->Nearest->Checked = f->snapnearest;
    f->Center->Checked = f->snapcenter;
    f->Grid->Checked = f->snapgrid;
    f->MidPoint->Checked = f->snapmidpoint;
    f->EndPoint->Checked = f->snapendpoint;
    f->Vertex->Checked = f->snapvertex;
    f->Tangent->Checked = f->snaptangent;
    f->Point->Checked = f->snappoint;
    f->Intersection->Checked = f->snapintersection;

    ShowPicture(f->Image3, f->winchk ? SelectWindow : SelectSegment);
    ShowPicture(f->Image4, f->duplicate ? DuplicateOn : DuplicateOff);

    if (!f->drawspline) {
        f->Image5->Picture->Clear();
    } else if (f->tangent2pts) {
        ShowPicture(f->Image5, f->horiparabola ? ParabolaHorizontal2PointsTangent
                                               : ParabolaVertical2PointsTangent);
    } else {
        ShowPicture(f->Image5,
                    f->horiparabola ? ParabolaHorizontal3Points : ParabolaVertical3Points);
    }
}

// ---- quoted paths

std::string MiveltaAttributeClass::removeQuote(std::string text) {
    if (text.size() < 3) {
        return std::string();
    }
    return text.substr(1, text.size() - 2);
}
