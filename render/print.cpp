// File > Print Setup and File > Print. A job points the screen's drawing scale at the printer
// (printer pixels per centimetre, the whole work area at zoom 1 from its corner), draws every
// object, the rout arrows when shown and the caption line with the printer twins, and puts the
// screen's scale and view back on every path, a failed job included.
#include "render/printing.h"

#include <cmath>
#include <exception>
#include <string>

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "settings/Manualpagesetup.h"
#include "vcl/forms.h"
#include "vcl/printers.h"
#include "vcl/seam.h"

namespace {

constexpr double InchPerCm = 0.3937007874015748;
constexpr double InchPerMm = 0.03937007874015748;
constexpr double CmPerInch = 2.54;
constexpr int SetupFirstSlot = 179;
constexpr int FitToPageItem = 1;
constexpr int32_t CaptionFontSize = 8; // points

// The main window's scale and view fields that a job points at the printer.
struct ScreenScale {
    double zoom, zoomprev;
    double originx, originy, originxprev, originyprev;
    int32_t scrollx, scrolly, scrollxprev, scrollyprev;
    double pixelspercm, cmperpixel;
    double pixtomach, machtopix;
    int32_t routpenwidth;

    static ScreenScale Of(const TForm_Mivelta& f) {
        return ScreenScale{
            f.zoom,        f.zoomprev,   f.originx,          f.originy,          f.originxprev,
            f.originyprev, f.scrollx,    f.scrolly,          f.scrollxprev,      f.scrollyprev,
            f.pixelspercm, f.cmperpixel, unitconv.pixtomach, unitconv.machtopix, f.routpenwidth};
    }
    void RestoreTo(TForm_Mivelta& f) const {
        f.zoom = zoom;
        f.zoomprev = zoomprev;
        f.originx = originx;
        f.originy = originy;
        f.originxprev = originxprev;
        f.originyprev = originyprev;
        f.scrollx = scrollx;
        f.scrolly = scrolly;
        f.scrollxprev = scrollxprev;
        f.scrollyprev = scrollyprev;
        f.pixelspercm = pixelspercm;
        f.cmperpixel = cmperpixel;
        unitconv.pixtomach = pixtomach;
        unitconv.machtopix = machtopix;
        f.routpenwidth = routpenwidth;
    }
};

// Puts the screen's scale and view back when the job ends, however it ends; a document still
// open is dropped.
class PrintJobScope {
public:
    explicit PrintJobScope(TForm_Mivelta& f) : f_(f), kept_(ScreenScale::Of(f)) {}
    ~PrintJobScope() {
        if (Printer()->Printing) {
            Printer()->Abort();
        }
        kept_.RestoreTo(f_);
    }
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

private:
    TForm_Mivelta& f_;
    ScreenScale kept_;
};

// The printer's scale: the given pixels per centimetre, and the whole work area at zoom 1 with
// its corner at the corner of the printable area (whatever the screen shows).
void PointScaleAtPrinter(TForm_Mivelta& f, double pixelspercm) {
    f.pixelspercm = pixelspercm;
    f.cmperpixel = 1.0 / pixelspercm;
    unitconv.pixtomach = f.cmperpixel * unitconv.unitspercm;
    unitconv.machtopix = unitconv.cmperunit * f.pixelspercm;
    f.zoom = f.zoomprev = 1.0;
    f.originx = f.originy = f.originxprev = f.originyprev = 0.0;
    f.scrollx = f.scrolly = f.scrollxprev = f.scrollyprev = 0;
}

void PrintCaptionLine(const TForm_Mivelta& f, int32_t height, int32_t ppi) {
    TCanvas* canvas = PrinterCanvas();
    TFont* font = canvas->Font;
    font->Name = "MS Sans Serif";
    font->Size = CaptionFontSize;
    font->Pitch = fpVariable;
    font->Style = TFontStyles();
    static constexpr TColor printColours[5] = {clNone, clBlack, clRed, clGreen, clBlue};
    if (f.printcolor >= 1 && f.printcolor <= 4) {
        font->Color = printColours[f.printcolor];
    }
    // The text alone: a brush left coloured by a wide point must not box it in.
    const TBrushStyle keptstyle = canvas->Brush->Style;
    canvas->Brush->Style = bsClear;
    const CaptionPosition at = CaptionLinePosition(height, ppi, CaptionFontSize);
    canvas->TextOut(at.x, at.y, f.Caption);
    canvas->Brush->Style = keptstyle;
}

// A job starts from the printer canvas's defaults: a pen or caption colour that an earlier job
// left (its print colour, since set back to 0) must not carry over to this one.
void ResetPrinterCanvas(TCanvas* canvas) {
    const TPen pen;
    canvas->Pen->Color = pen.Color;
    canvas->Pen->Width = pen.Width;
    canvas->Pen->Style = pen.Style;
    canvas->Pen->Mode = pen.Mode;
    const TBrush brush;
    canvas->Brush->Color = brush.Color;
    canvas->Brush->Style = brush.Style;
    canvas->Font->Color = TFont().Color;
}

// One page: every drawing object, the arrows when they are shown, the caption line.
void RunPrintJob(TForm_Mivelta& f) {
    PrintJobScope scope(f);
    TPrinter* printer = Printer();
    printer->Title = f.Caption;
    printer->BeginDoc();
    ResetPrinterCanvas(printer->Canvas);

    const int32_t height = printer->PageHeight;
    const int32_t width = printer->PageWidth;
    const int32_t ppi = printer->Canvas->Font->PixelsPerInch;
    printppiratio = RoundHalfAway(double(ppi) / f.Canvas->Font->PixelsPerInch);

    f.pixelspercm = ppi * InchPerCm;
    printfitfactor = 1.0;
    if (Form_ManualPageSetup != nullptr &&
        Form_ManualPageSetup->Style->ItemIndex == FitToPageItem) {
        PrintingOptions().fitToPage(width, height, ppi);
    }
    PointScaleAtPrinter(f, f.pixelspercm);

    drawobject.AllObjectsToPrinter();
    if (f.showroutarrows) {
        drawobject.DrawRoutingArrow();
    }
    if (f.printfilename) {
        PrintCaptionLine(f, height, ppi);
    }
    printer->EndDoc();
}

} // namespace

// ======== scale and caption

PrintScale ComputePrintScale(double width, double height, double ppi, bool fit, double workwidth,
                             double workheight, bool metric) {
    PrintScale scale;
    scale.pixelspercm = ppi * InchPerCm;
    if (!fit) {
        return scale;
    }
    const double unitsperinch = metric ? CmPerInch : 1.0;
    const double pagewidth = width / ppi * unitsperinch;
    const double pageheight = height / ppi * unitsperinch;
    const double wr = workwidth / pagewidth;
    const double hr = workheight / pageheight;
    const double factor = hr >= wr ? hr : wr;
    if (std::isfinite(factor) && factor > 0.0) {
        scale.fitfactor = factor;
        scale.pixelspercm /= factor;
    }
    return scale;
}

CaptionPosition CaptionLinePosition(double height, int32_t ppi, int32_t fontsize) {
    const double ppmm = ppi * InchPerMm;
    CaptionPosition at;
    at.x = 2 * TruncClamped<int32_t>(2.5 * ppmm);
    // 7.5 mm above the foot of the page, less four lines of the font.
    at.y = TruncClamped<int32_t>((height / ppi * CmPerInch * 10.0 - 7.5) * ppmm) -
           4 * (fontsize * ppi / 72);
    return at;
}

void PrintingOptions::fitToPage(double W, double H, double ppi) {
    TForm_Mivelta& f = *Form_Mivelta;
    const PrintScale scale =
        ComputePrintScale(W, H, ppi, true, f.workwidth, f.workheight, unitconv.metric);
    printfitfactor = scale.fitfactor;
    f.pixelspercm /= printfitfactor;
}

// ======== the File menu's two commands

void TForm_Mivelta::PrintSetup1Click(TObject*) {
    // A page the printer refuses (no printable area) changes nothing and is shown, not thrown.
    try {
        if (!PrinterSetupDialog1->Execute()) {
            return;
        }
    } catch (const std::exception& e) {
        const Exception shown(e.what());
        Application->ShowException(&shown);
        return;
    }
    refocusmain = true;
    Form_ManualPageSetup->Show();
    Form_ManualPageSetup->BringToFront();
    Enabled = false;
}

void TForm_Mivelta::Print1Click(TObject*) {
    bool failed = false;
    std::string failure;
    if (!pagesizeset) {
        ShowMessage(miveltaattribute.UiTextTable[SetupFirstSlot]);
    } else {
        // The dialog's page may be refused by the printer: reported like a failed job.
        try {
            if (PrintDialog1->Execute()) {
                refocusmain = true;
                RunPrintJob(*this);
            }
        } catch (const std::exception& e) {
            failed = true;
            failure = e.what();
        }
    }
    refocusmain = true;
    FullRepaintOfWorkArea(*this);
    if (failed) {
        const Exception shown(failure);
        Application->ShowException(&shown);
    }
}
