// The object information panel (middle button, F1, View > Info, and the unit switch's refill):
// the lines of the drawing object the last mouse move picked, with its depth gauge on the options
// panel, or, with no object near, the material summary put up and taken down in turn.
#include "commands/objectinfo.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/miveltaattribute.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <cmath>

namespace {

// ---- texts (table slots; the coordinate labels and the lathe tool texts are fixed English)
constexpr int DrillSizeSlot = 434;
constexpr int DepthOfCutSlot = 435;
constexpr int ThreadTypeSlot = 436;
constexpr int RoutedTailSlot = 437;
constexpr int NotRoutedSlot = 438;
constexpr int LineSlopeSlot = 439;
constexpr int SlopeP1Slot = 440;
constexpr int SlopeP3Slot = 441;
constexpr int ObjectNumberSlot = 442;
constexpr int ThetaSlot = 443;
constexpr int ArcSlopeStartSlot = 444;
constexpr int ArcSlopeEndSlot = 445;
constexpr int MaterialTitleSlot = 446;
constexpr int MaterialTypeSlot = 447;
constexpr int MaterialThicknessSlot = 448;
constexpr int MaterialColourSlot = 449;
constexpr int RotatedParabolaTitleSlot = 450;
constexpr int ParabolaTitleSlot = 451;
constexpr int LineTitleSlot = 452;
constexpr int PointTitleSlot = 453;
constexpr int CircleTitleSlot = 456;
const char* const Dashes = "---------------";

// An object is picked within this many screen pixels of the cursor.
constexpr int32_t PickDistance = 10;
// The depth at or below which the lathe wording calls an object kept out.
constexpr double LatheKeepOutLimit = -999999.0;

const std::string& text(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

// Coordinates, lengths, radius, angles, tool size and depth.
std::string value(double v) {
    return FloatToStrF(v, ffFixed, 7, 5);
}

// The slopes of lines and parabolas.
std::string slope(double v) {
    return FloatToStrF(v, ffFixed, 8, 5);
}

// An angle above 360 lowered by a turn, one below -360 raised by one, once.
double withinTurn(double degrees) {
    if (degrees > 360.0) {
        return degrees - 360.0;
    }
    if (degrees < -360.0) {
        return degrees + 360.0;
    }
    return degrees;
}

const char* keepOutText(int32_t objtype) {
    switch (objtype) {
    case ObjPoint:
        return "Keep Out of Rout Point";
    case ObjLine:
        return "Keep Out of Rout Line";
    case ObjSpline:
        return "Keep Out of Rout Parabola";
    case ObjRotatedSpline:
        return "Keep Out of Rout Rotated Parabola";
    default:
        return "Keep Out of Rout Arc";
    }
}

// The unit shown: per machine unit, centimetres of tool per unit, and its mark.
struct DisplayUnit {
    double permachine;
    double cm;
    std::string mark;
};

DisplayUnit displayUnit(bool metric) {
    if (metric) {
        return DisplayUnit{unitconv.cmperunit, 1.0, "cm"};
    }
    return DisplayUnit{unitconv.inchperunit, 2.54, "\""};
}

// The two tool lines and the routing line, which every kind shows.
struct ToolLines {
    std::string size;
    std::string speed;
    std::string routing;
};

ToolLines toolLines(const ObjectInfoInput& in, const DisplayUnit& unit) {
    const ObjectRecord& o = in.object;
    ToolLines t;
    const std::string diameter = value(o.diameter / unit.cm);
    if (in.lathe) {
        t.size = "Round Tool Size   : " + diameter;
        if (o.depth > 0.000001) {
            t.speed = "Using Cutting Speed";
        } else if (o.depth > LatheKeepOutLimit) {
            t.speed = "Using Rapid Speed";
        } else {
            t.speed = keepOutText(o.objtype);
        }
    } else {
        t.size = text(DrillSizeSlot) + diameter;
        t.speed = o.depth > RoutingKeepOutLimit ? text(DepthOfCutSlot) + value(o.depth / unit.cm)
                                                : keepOutText(o.objtype);
    }
    t.routing = in.rout != nullptr
                    ? text(ObjectNumberSlot) + IntToStr(int64_t(in.routindex) + 1) +
                          text(RoutedTailSlot)
                    : text(NotRoutedSlot);
    return t;
}

// ---- the kinds

void pointLines(InfoLines& l, const ObjectInfoInput& in, const ObjectRecord& shown,
                const DisplayUnit& u, const ToolLines& t) {
    l[0] = text(PointTitleSlot) + u.mark;
    l[1] = "x1 = " + value(shown.x1 * u.permachine);
    l[2] = "y1 = " + value(shown.y1 * u.permachine);
    l[3] = t.size;
    l[4] = t.speed;
    l[5] = in.lathe ? Dashes : text(ThreadTypeSlot) + IntToStr(in.object.tapnumber);
    l[6] = t.routing;
}

void lineLines(InfoLines& l, const ObjectRecord& shown, const DisplayUnit& u, const ToolLines& t) {
    const double x1 = shown.x1 * u.permachine;
    const double y1 = shown.y1 * u.permachine;
    const double x2 = shown.x2 * u.permachine;
    const double y2 = shown.y2 * u.permachine;
    l[0] = text(LineTitleSlot) + u.mark;
    l[1] = "x1 = " + value(x1);
    l[2] = "y1 = " + value(y1);
    l[3] = "x2 = " + value(x2);
    l[4] = "y2 = " + value(y2);
    l[5] = "Lenght = " + value(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
    l[6] = text(LineSlopeSlot) + slope(LineDirectionDegrees(x1, y1, x2, y2));
    l[7] = t.size;
    l[8] = t.speed;
    l[9] = t.routing;
}

// The tangent's direction at the record's point 1 or point 2 (its end), from the middle point
// (x3, y3) outward; the record's own frame for a rotated parabola.
double parabolaSlope(const ObjectRecord& shown, const ObjectRecord& coefficients, bool atend,
                     const DisplayUnit& u) {
    const double x = atend ? shown.x2 : shown.x1;
    const double y = atend ? shown.y2 : shown.y1;
    const double tangent = 2.0 * coefficients.coefa * x + coefficients.coefb;
    return LineDirectionDegreesWithSlope(shown.x3 * u.permachine, shown.y3 * u.permachine,
                                         x * u.permachine, y * u.permachine, tangent);
}

void parabolaLines(InfoLines& l, const ObjectInfoInput& in, const ObjectRecord& shown,
                   const DisplayUnit& u, const ToolLines& t) {
    const ObjectRecord& o = in.object;
    const bool rotated = o.objtype == ObjRotatedSpline;
    const double theta = o.radius / 3600.0;
    const double xv = o.angle1 * u.permachine;
    const double yv = o.angle2 * u.permachine;
    const double c = std::cos(DegToRad(theta));
    const double s = std::sin(DegToRad(theta));
    // A point of the record in the drawing: turned by theta and moved for a rotated parabola.
    auto put = [&](int k, const char* xlabel, const char* ylabel, int32_t mx, int32_t my) {
        double x = mx * u.permachine;
        double y = my * u.permachine;
        if (rotated) {
            const double turnedx = x * c - y * s + xv;
            y = x * s + y * c + yv;
            x = turnedx;
        }
        l[size_t(k)] = xlabel + value(x);
        l[size_t(k) + 1] = ylabel + value(y);
    };
    l[0] = text(rotated ? RotatedParabolaTitleSlot : ParabolaTitleSlot) + u.mark;
    put(1, "x1 = ", "y1 = ", shown.x1, shown.y1);
    put(3, "x2 = ", "y2 = ", shown.x3, shown.y3);
    put(5, "x3 = ", "y3 = ", shown.x2, shown.y2);
    l[7] = "a = " + FloatToStr(o.coefa);
    l[8] = "b = " + FloatToStr(o.coefb);
    l[9] = "c = " + FloatToStr(o.coefc);

    // The slopes take the rout object's coefficients: its direction may be the reverse.
    const ObjectRecord& coefficients = in.rout != nullptr ? *in.rout : o;
    double start = parabolaSlope(shown, coefficients, false, u);
    double end = parabolaSlope(shown, coefficients, true, u);
    if (!rotated) {
        l[10] = text(SlopeP1Slot) + slope(start);
        l[11] = text(SlopeP3Slot) + slope(end);
        l[12] = t.size;
        l[13] = t.speed;
        l[14] = t.routing;
        return;
    }
    start = withinTurn(start + theta);
    end = withinTurn(end + theta);
    l[10] = "xv = " + FloatToStr(xv);
    l[11] = "yv = " + FloatToStr(yv);
    l[12] = text(ThetaSlot) + FloatToStr(theta);
    l[13] = text(SlopeP1Slot) + slope(start);
    l[14] = text(SlopeP3Slot) + slope(end);
    l[15] = t.size;
    l[16] = t.speed;
    l[17] = t.routing;
}

void circleLines(InfoLines& l, const ObjectInfoInput& in, const ObjectRecord& shown,
                 const DisplayUnit& u, const ToolLines& t) {
    const ObjectRecord& o = in.object;
    const double ti = shown.angle1 / 3600.0;
    const double tf = shown.angle2 / 3600.0;
    // An arc cut the other way round turns its tangents round too.
    const bool reversed = in.rout != nullptr && in.rout->angle1 > in.rout->angle2;
    l[0] = text(CircleTitleSlot) + u.mark;
    l[1] = "xi = " + value(shown.x1 * u.permachine);
    l[2] = "yi = " + value(shown.y1 * u.permachine);
    l[3] = "xc = " + value(o.x3 * u.permachine);
    l[4] = "yc = " + value(o.y3 * u.permachine);
    l[5] = "xf = " + value(shown.x2 * u.permachine);
    l[6] = "yf = " + value(shown.y2 * u.permachine);
    l[7] = "r  = " + value(o.radius * u.permachine);
    l[8] = "ti = " + value(ti);
    l[9] = "tf = " + value(tf);
    l[10] = text(ArcSlopeStartSlot) + value(withinTurn(reversed ? ti + 90.0 : ti - 90.0));
    l[11] = text(ArcSlopeEndSlot) + value(withinTurn(reversed ? tf - 90.0 : tf + 90.0));
    l[12] = t.size;
    l[13] = t.speed;
    l[14] = t.routing;
}

// The eighteen lines top to bottom.
std::array<TEdit*, InfoLineCount> infoEdits(TForm_Mivelta& f) {
    return {f.Edit1,  f.Edit2,  f.Edit3,  f.Edit4,  f.Edit5,  f.Edit6,
            f.Edit7,  f.Edit8,  f.Edit9,  f.Edit10, f.Edit12, f.Edit13,
            f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19};
}

void fill(TForm_Mivelta& f, const InfoLines& lines) {
    const std::array<TEdit*, InfoLineCount> edits = infoEdits(f);
    for (int k = 0; k < InfoLineCount; ++k) {
        edits[size_t(k)]->Text = lines[size_t(k)];
    }
}

void showGauge(TForm_Mivelta& f, bool visible) {
    f.Shape3->Visible = visible;
    f.Shape4->Visible = visible;
    f.Bevel7->Visible = visible;
    f.Bevel8->Visible = visible;
}

// The drawing object the last mouse move found within reach, -1 when none.
int32_t pickedObject(const TForm_Mivelta& f) {
    const int32_t i = f.nearestobjrout;
    if (f.nearestdistrout >= PickDistance || i < 0 || i >= f.objnum || i >= ObjectCapacity) {
        return -1;
    }
    switch (ObjectArray[i].objtype) {
    case ObjPoint:
    case ObjLine:
    case ObjSpline:
    case ObjRotatedSpline:
    case ObjCircle:
        return i;
    default:
        return -1;
    }
}

// The rout object of drawing object i, nullptr when it has none: a routed flag whose index names
// no rout object counts as not routed.
const ObjectRecord* routObjectOf(const TForm_Mivelta& f, int32_t i) {
    if (!RoutedFlagArray[i]) {
        return nullptr;
    }
    const int32_t k = RoutIndexArray[i];
    if (k < 0 || k >= std::min(f.tracecnt, ObjectCapacity)) {
        return nullptr;
    }
    return &RoutObjectArray[k];
}

} // namespace

// ---- the contents

InfoLines ObjectInfoLines(const ObjectInfoInput& in) {
    InfoLines lines;
    const DisplayUnit unit = displayUnit(in.metric);
    const ToolLines tool = toolLines(in, unit);
    // The points follow the cutting direction when the object is routed.
    const ObjectRecord& shown = in.rout != nullptr ? *in.rout : in.object;
    switch (in.object.objtype) {
    case ObjPoint:
        pointLines(lines, in, shown, unit, tool);
        break;
    case ObjLine:
        lineLines(lines, shown, unit, tool);
        break;
    case ObjSpline:
    case ObjRotatedSpline:
        parabolaLines(lines, in, shown, unit, tool);
        break;
    case ObjCircle:
        circleLines(lines, in, shown, unit, tool);
        break;
    default:
        break;
    }
    return lines;
}

InfoLines MaterialSummaryLines(const DesignAttributes& material, bool metric, bool lathe) {
    InfoLines lines;
    lines[0] = text(MaterialTitleSlot);
    lines[1] = text(MaterialTypeSlot) + material.typetext;
    lines[2] = lathe ? std::string(Dashes)
                     : text(MaterialThicknessSlot) +
                           (metric ? material.thicknesscm : material.thicknessinch);
    lines[3] = text(MaterialColourSlot) + material.colourname;
    return lines;
}

int GaugeHeight(double depth, double thickness) {
    const double h = depth * GaugeFullHeight / thickness;
    if (!(thickness > 0.0) || !(h < GaugeFullHeight)) {
        return GaugeFullHeight;
    }
    return std::clamp(RoundHalfAway(h), 0, GaugeFullHeight);
}

// ---- the panel

void TForm_Mivelta::MseDwnClkEventObjPropfunc(TForm_Mivelta* form, int, int) {
    TraceScope trace("TForm_Mivelta::MseDwnClkEventObjPropfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    f.Tag = 2;
    const int32_t i = pickedObject(f);
    if (i < 0) {
        // Nothing near: the summary this command put up comes down, else it goes up.
        showGauge(f, false);
        if (f.propshown) {
            f.showobjectinfopanel(false);
            f.propshown = false;
        } else {
            f.showobjectinfopanel(true);
            fill(f, MaterialSummaryLines(designattr, unitconv.metric, lathemode));
            f.propshown = true;
        }
        f.propobj = -1;
        return;
    }

    const ObjectRecord& object = ObjectArray[i];
    if (object.depth + 0.000001 >= 0.0) {
        showGauge(f, true);
        f.Shape4->Height = GaugeHeight(object.depth, designattr.thickness);
    } else {
        showGauge(f, false);
    }
    f.propobj = i;
    f.showobjectinfopanel(true);
    ObjectInfoInput in;
    in.object = object;
    in.rout = routObjectOf(f, i);
    in.routindex = RoutIndexArray[i];
    in.metric = unitconv.metric;
    in.lathe = lathemode;
    fill(f, ObjectInfoLines(in));
}
