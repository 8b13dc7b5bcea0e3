// Printing the drawing on one page: the scale of a job (printer pixels per centimetre at real
// size or fitted to the page), where the caption line goes, and PrintingOptions, whose fitToPage
// the print command uses. File > Print Setup and File > Print are TForm_Mivelta's handlers.
#pragma once

#include <cstdint>

// What a page and the work area give a print job.
struct PrintScale {
    double pixelspercm = 0.0; // printer pixels per centimetre of the work area
    double fitfactor = 1.0;   // 1 at real size; the divisor that fits the work area otherwise
};

// The scale for a printable area of `width` x `height` printer pixels at `ppi`: real size, or,
// with `fit`, the work area (`workwidth` x `workheight` in the unit shown: cm when `metric`, else
// inches) scaled by the larger of its two ratios to the page, which may enlarge a small one. A
// page or work area that gives no finite, positive factor prints at real size.
PrintScale ComputePrintScale(double width, double height, double ppi, bool fit, double workwidth,
                             double workheight, bool metric);

// The corner of the caption line at the foot of a page `height` printer pixels high at `ppi`,
// for a font of `fontsize` points.
struct CaptionPosition {
    int32_t x = 0;
    int32_t y = 0;
};
CaptionPosition CaptionLinePosition(double height, int32_t ppi, int32_t fontsize);

class PrintingOptions {
public:
    // Fits the work area to a page of W x H printer pixels at ppi: writes printfitfactor and
    // divides the main window's pixelspercm by it.
    void fitToPage(double W, double H, double ppi);
};
