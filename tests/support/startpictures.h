// Tiny stand-ins for the pictures the windows load when they are built (the fifteen bitmaps of
// the options panel, the configuration panel and the leader wizard, the window icon, and the
// White swatch of the material window), written
// by a test into a folder of its own so that it does not depend on the generated data files.
#pragma once

#include <string>
#include <vector>

#include "vcl/graphics.h"

namespace testpictures {

// The bitmaps in picture-slot order (slots 0 to 14).
inline const std::vector<std::string>& bitmapNames() {
    static const std::vector<std::string> names = {"inp_num.bmp",
                                                   "inp_rot_line.bmp",
                                                   "inp_trans.bmp",
                                                   "sel_win.bmp",
                                                   "sel_seg.bmp",
                                                   "dupli_on.bmp",
                                                   "dupli_off.bmp",
                                                   "para_hori_3pts.bmp",
                                                   "para_verti_3pts.bmp",
                                                   "para_hori_2pts_tang.bmp",
                                                   "para_verti_2pts_tang.bmp",
                                                   "config_mat_hrdplast.bmp",
                                                   "config_mot_3stp0svr.bmp",
                                                   "config_cnc_mach3.bmp",
                                                   "leadrefpic1.bmp"};
    return names;
}

inline const char* const iconName = "mvlogo.ico";
constexpr int iconSide = 16;
inline const char* const whiteSwatchName = "White.JPG";
constexpr int swatchSide = 8;

// Writes the fifteen bitmaps, the icon and the White swatch into `folder` ("." for the current one). Bitmap i is
// (i + 1) pixels wide and `height` pixels high, so a test can tell which file reached which slot
// and which folder it came from.
inline void writeStartPictures(const std::string& folder = ".", int height = 3) {
    const std::vector<std::string>& names = bitmapNames();
    for (size_t i = 0; i < names.size(); ++i) {
        TBitmap bitmap;
        bitmap.Width = int(i) + 1;
        bitmap.Height = height;
        bitmap.Canvas->Brush->Color = clBlue;
        bitmap.Canvas->FillRect(Rect(0, 0, int(i) + 1, height));
        bitmap.SaveToFile(folder + "/" + names[i]);
    }
    TBitmap face;
    face.Width = iconSide;
    face.Height = iconSide;
    face.Canvas->Brush->Color = clRed;
    face.Canvas->FillRect(Rect(0, 0, iconSide, iconSide));
    TIcon icon;
    icon.Assign(&face);
    icon.SaveToFile(folder + "/" + iconName);
    TBitmap white;
    white.Width = swatchSide;
    white.Height = swatchSide;
    white.Canvas->Brush->Color = clWhite;
    white.Canvas->FillRect(Rect(0, 0, swatchSide, swatchSide));
    TJPEGImage swatch;
    swatch.Assign(&white);
    swatch.SaveToFile(folder + "/" + whiteSwatchName);
}

} // namespace testpictures
