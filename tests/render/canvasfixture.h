// The fixture of the drawing tests: the main window built with its start pictures at its laid-out
// client size (794 x 600, so the visible canvas ends at x = 775 and y = 546), one machine unit
// per unzoomed pixel, a canvas cleared to the background, and helpers to add objects, route them
// and read pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "settings/C_select.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace rendertest {

// A colour as the canvas stores it (system colours resolved).
inline TColor shown(TColor c) {
    TBitmap probe;
    probe.Width = 1;
    probe.Height = 1;
    probe.Canvas->Pixels[0][0] = c;
    return probe.Canvas->Pixels[0][0];
}

inline ObjectRecord pointAt(int32_t x, int32_t y) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    return r;
}

inline ObjectRecord lineFrom(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

// Centre, radius and angles in degrees; the ends are written as the record keeps them.
inline ObjectRecord arcAbout(int32_t cx, int32_t cy, int32_t radius, int32_t from, int32_t to) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx;
    r.y3 = cy;
    r.radius = radius;
    r.angle1 = from * 3600;
    r.angle2 = to * 3600;
    r.x1 = RoundHalfAway(cx + radius * std::cos(from * Pi / 180.0));
    r.y1 = RoundHalfAway(cy + radius * std::sin(from * Pi / 180.0));
    r.x2 = RoundHalfAway(cx + radius * std::cos(to * Pi / 180.0));
    r.y2 = RoundHalfAway(cy + radius * std::sin(to * Pi / 180.0));
    return r;
}

// Through (x1, y1), middle (xm, ym), end (x2, y2).
inline ObjectRecord parabolaThrough(int32_t x1, int32_t y1, int32_t xm, int32_t ym, int32_t x2,
                                    int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = x1;
    r.y1 = y1;
    r.x3 = xm;
    r.y3 = ym;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

class CanvasTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"inp_num.bmp", "inp_rot_line.bmp", "inp_trans.bmp", "sel_win.bmp", "sel_seg.bmp",
              "dupli_on.bmp", "dupli_off.bmp", "para_hori_3pts.bmp", "para_verti_3pts.bmp",
              "para_hori_2pts_tang.bmp", "para_verti_2pts_tang.bmp", "config_mat_hrdplast.bmp",
              "config_mot_3stp0svr.bmp", "config_cnc_mach3.bmp", "leadrefpic1.bmp", "mvlogo.ico"}) {
            vcltest::copyData(name);
        }
        Application->CreateForm(&Form_Mivelta);
        ASSERT_NE(Form_Mivelta, nullptr);
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_EQ(canvas()->ImageWidth(), 794);
        ASSERT_EQ(canvas()->ImageHeight(), 600);
        ASSERT_EQ(f().ScrollBar2->Left, 777);
        ASSERT_EQ(f().StaticText2->Top, 548);
        ASSERT_EQ(f().ScrollBar1->Top, 584);
        unitconv.machtopix = 1.0;
        unitconv.pixtomach = 1.0;
        designattr.thickness = 1.0;
        lathemode = false;
        eraseatoldview = 1;
        drawatnewview = 1;
        background = shown(clBtnFace);
        clearCanvas();
    }

    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
        unitconv = convcl();
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }
    static TCanvas* canvas() { return Form_Mivelta->Canvas; }

    void clearCanvas() {
        canvas()->Brush->Color = clBtnFace;
        canvas()->FillRect(Rect(0, 0, 794, 600));
        canvas()->Pen->Color = clRed;
        canvas()->Pen->Width = 1;
    }

    TColor at(int x, int y) const { return canvas()->Pixels[x][y]; }
    bool painted(int x, int y) const { return at(x, y) != background; }

    // Every pixel of the canvas, row by row.
    std::vector<TColor> snapshot() const {
        std::vector<TColor> pixels;
        pixels.reserve(794 * 600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 794; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        return pixels;
    }

    int paintedCount() const {
        const std::vector<TColor> all = snapshot();
        return int(
            std::count_if(all.begin(), all.end(), [&](TColor c) { return c != background; }));
    }

    // Painted pixels in the rectangle [x0, x1] x [y0, y1].
    int paintedIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                n += painted(x, y) ? 1 : 0;
            }
        }
        return n;
    }

    // Appends a drawing object; returns its index.
    int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    // Gives drawing object i the rout object at index k (a copy of it).
    void route(int32_t i, int32_t k) {
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
        f().tracecnt = std::max(f().tracecnt, k + 1);
    }

    // The view both now and as last drawn.
    void setView(double zoom, double ox, double oy, int32_t sx, int32_t sy) {
        f().zoom = f().zoomprev = zoom;
        f().originx = f().originxprev = ox;
        f().originy = f().originyprev = oy;
        f().scrollx = f().scrollxprev = sx;
        f().scrolly = f().scrollyprev = sy;
    }

    TColor background = clNone;
};

} // namespace rendertest
