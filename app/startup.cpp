// The main window's start-up on first show: export captions, "config.txt" (the user's own settings
// file, else the install folder's) applied line by line, the lathe depths, the work-size tick,
// the unit, the window filling the screen, the first repaint, "cost.txt" (read the same way),
// the project named on the command line and the focus.
#include "app/startup.h"

#include "app/Mivelta1.h"
#include "app/settingstext.h"
#include "cnc/millgcode.h"
#include "cnc/routwalk.h"
#include "commands/machine.h"
#include "dialogs/Pocket.h"
#include "files/cadfile.h"
#include "files/plainfile.h"
#include "files/projectcommands.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "vcl/menus.h"
#include "vcl/paths.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <istream>
#include <limits>
#include <string>

namespace {

constexpr int ConfigLines = 36;
constexpr const char* InchMark = "\"";

// UiTextTable slots.
constexpr int ConfigMissingSlot = 501;
constexpr int CostMissingSlot = 261;
constexpr int WarningTitleSlot = 213;
constexpr int CustomWorkSlot = 462;
constexpr int CustomDrillSlot = 432;
constexpr int StandardDrillCustomSlot = 464;

// The two standard drills, in cm.
constexpr double SmallDrill = 0.3175;
constexpr double LargeDrill = 0.47625;
// The tools and the least depth per pass the configuration panel takes, in cm.
constexpr double MinToolCm = 0.0025;
constexpr double MaxToolCm = 26.0;
constexpr double MinSingleCutCm = 0.001;
// Half a unit of the last of the six decimals a value is written with: what a value read back
// from an inch file may lie beyond the bound it was saved within, in cm.
constexpr double InchFileSlackCm = 0.0000005 * 2.54;

const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

// The missing-file warning of both settings files.
void warnMissing(int slot) {
    Beep();
    Application->MessageBox(uiText(slot), uiText(WarningTitleSlot), MB_OK);
    refocusmain = true;
}

// Only a plain file is opened: a folder holds no lines, a named pipe would hold the start-up until
// something wrote into it, and a device may never end; each is a missing file. A UTF-8 byte order
// mark that a text editor put before the first line is skipped: it is no part of the first value
// (the language, the cost table number).
void openSettingsFile(std::ifstream& in, const std::string& path) {
    if (!IsPlainFile(path)) {
        return;
    }
    in.open(path, std::ios::binary);
    char mark[3] = {};
    if (!in.read(mark, 3) || std::string(mark, 3) != "\xEF\xBB\xBF") {
        in.clear();
        in.seekg(0);
    }
}

// A length or rate of a settings line in cm: converted from inches when the unit is imperial.
// Nothing beyond the machine's coordinate range either way, which the configuration panel never
// takes either: such a depth, clearance or rate fails its test instead of reaching the G-code,
// and a gap far below it would no longer fit the machine units and refuse every rout output. A
// negative value within it is left to each line's own test.
std::optional<double> lengthInCm(const std::string& line) {
    std::optional<double> v = LeadingDecimal(line);
    if (v && unitconv.imperial) {
        *v *= 2.54;
    }
    if (v && !(std::isfinite(*v) && std::fabs(*v) <= MaxCadLengthCm)) {
        return std::nullopt;
    }
    return v;
}

// An integer switch: `value` when it is one of the accepted ones, else `otherwise`.
int32_t switchValue(int32_t value, std::initializer_list<int32_t> accepted, int32_t otherwise) {
    for (int32_t a : accepted) {
        if (value == a) {
            return value;
        }
    }
    return otherwise;
}

int32_t inRange(int32_t value, int32_t low, int32_t high, int32_t otherwise) {
    return value >= low && value <= high ? value : otherwise;
}

std::string fixed(double v, int precision, int digits) {
    return FloatToStrF(v, ffFixed, precision, digits);
}

} // namespace

// ---- shared helpers

TPoint WorkPixelsOfCm(double widthcm, double heightcm, double pixelspercm, double zoom) {
    auto trunc32 = [](double v) -> int32_t {
        if (!(v == v)) {
            return 0;
        }
        if (v >= 2147483647.0) {
            return std::numeric_limits<int32_t>::max();
        }
        if (v <= -2147483648.0) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(v);
    };
    return TPoint{trunc32(widthcm * pixelspercm * zoom), trunc32(heightcm * pixelspercm * zoom)};
}

// ---- the work-size tick

void TForm_Mivelta::worksizetickfunc(double widthcm, double heightcm) {
    auto near = [](double v, double target) {
        return v >= target - 0.000001 && v <= target + 0.000001;
    };
    const bool small = near(widthcm, 38.1) && near(heightcm, 22.2);
    const bool large = !small && near(widthcm, 58.7) && near(heightcm, 38.4);
    Work12x16->Checked = small;
    Work24x32->Checked = large;
    WorkCustom2->Checked = !small && !large;
    if (small || large) {
        WorkCustom2->Caption = uiText(CustomWorkSlot);
    }
}

// ---- "config.txt"

void TForm_Mivelta::readconfigfunc() {
    TraceScope trace("TForm_Mivelta::readconfigfunc");
    std::ifstream in;
    openSettingsFile(in, vcl::settingsReadPath(programdir, "config.txt"));
    if (!in.is_open()) {
        warnMissing(ConfigMissingSlot);
        return;
    }
    std::string line;
    for (int number = 0; number < ConfigLines && ReadSettingsLine(in, line); ++number) {
        switch (number) {
        case 0: {
            const int32_t n = LeadingInteger(line);
            if (n == 0) {
                englishfunc(this);
            } else if (n == 1) {
                frenchfunc(this);
            } else if (n == 2) {
                spanishfunc(this);
            }
            break;
        }
        case 1: {
            const int32_t n = LeadingInteger(line);
            if (n == 0 || n == 1) {
                unitconv.metric = n == 0;
                unitconv.imperial = n == 1;
            }
            break;
        }
        case 2: {
            const std::optional<double> v = LeadingDecimal(line);
            if (v && *v < 10.0) {
                continuoustolerance = *v;
            }
            break;
        }
        case 3: {
            const std::optional<double> v = lengthInCm(line);
            if (v && *v < 2.54) {
                holdzdistance = *v;
            }
            break;
        }
        case 4: {
            // Every tool the panel's APPLY takes is read back: 0.0025 to 26 cm, less half a
            // unit of the last decimal an inch file can hold.
            const std::optional<double> d = lengthInCm(line);
            const double slack = unitconv.imperial ? InchFileSlackCm : 0.0000005;
            if (!d || *d < MinToolCm - slack || *d > MaxToolCm + slack) {
                break;
            }
            const bool small = std::fabs(*d - SmallDrill) < 0.0001;
            const bool large = !small && std::fabs(*d - LargeDrill) < 0.0001;
            BiteDremel181->Checked = small;
            DrillDiameter04763cm1->Checked = large;
            DrillCustom1->Checked = !small && !large;
            if (small || large) {
                DrillCustom1->Caption = uiText(StandardDrillCustomSlot);
                drilldiameter = small ? SmallDrill : LargeDrill;
            } else {
                drilldiameter = *d;
                DrillCustom1->Caption =
                    unitconv.metric ? uiText(CustomDrillSlot) + fixed(*d, 4, 2) + "cm"
                                    : uiText(CustomDrillSlot) + fixed(*d / 2.54, 5, 3) + InchMark;
            }
            toolwidthpx = ToolPenWidth(drilldiameter);
            break;
        }
        case 5: {
            const std::optional<double> v = lengthInCm(line);
            if (v && *v >= 0.0 && *v < MinSingleCutCm) {
                break; // a pass of a few machine units: ignored
            }
            if (v && *v >= 0.0) {
                depthofsinglecut = *v;
                for (double& depth : materialsinglecut) {
                    depth = *v;
                }
                linkedtomaterial[0] = false;
            } else {
                linkedtomaterial[0] = true;
            }
            break;
        }
        case 6: {
            const std::optional<double> v = lengthInCm(line);
            // On the lathe this is the clearance to material every drawn object and pass carries:
            // at a travel depth the lathe export would cut nothing but rapids. Ignored.
            if (v && *v >= 0.0 && lathemode && LatheDepthClassOf(*v) != LatheDepthClass::Cutting) {
                break;
            }
            if (v && *v >= 0.0) {
                depthofcut = *v;
                DepthofCut1->Checked = true;
                DepthofCut500cm1->Checked = false;
                DepthofCut1->Caption = CustomDepthCaption(*v);
                linkedtomaterial[1] = false;
            } else {
                linkedtomaterial[1] = true;
            }
            break;
        }
        case 7: {
            const std::optional<double> v = lengthInCm(line);
            clearance = v && *v >= 0.0 ? *v : 0.0;
            break;
        }
        case 8:
            firstroutlocation = LeadingInteger(line) == 1 ? 1 : 3;
            break;
        case 9:
        case 10:
        case 11: {
            const std::optional<double> v = lengthInCm(line);
            // A rate whose feed word would print 0 in inches is none the panel takes either.
            const bool fits = v && *v >= 0.0 && !FeedRateTooSlowForAWord(*v, CoarsestFeedUnitPerCm);
            const double rate = fits ? *v : -1.0;
            (number == 9 ? rapidrate : number == 10 ? cuttingrate : downcutrate) = rate;
            break;
        }
        case 12:
            invertxy = switchValue(LeadingInteger(line), {0, 1}, 0);
            break;
        case 13:
            issuefeedrate = switchValue(LeadingInteger(line), {0, 1}, 0);
            break;
        case 14:
            issueg61g64 = switchValue(LeadingInteger(line), {0, 1}, 0);
            break;
        case 15:
            shortgwords = switchValue(LeadingInteger(line), {0, 1}, 0);
            break;
        case 16:
            zoriginsurface = switchValue(LeadingInteger(line), {1}, 0);
            break;
        case 17:
            issuelinenumbers = switchValue(LeadingInteger(line), {0, 1}, 1) == 1;
            break;
        case 18: {
            // Beyond what the panel takes the line is damage: the machine would be sent it.
            const int32_t rpm = LeadingInteger(line);
            if (rpm >= -MaxSpindleRpm && rpm <= MaxSpindleRpm) {
                spindlerpm = rpm;
            }
            break;
        }
        case 19:
            feedsameline = switchValue(LeadingInteger(line), {0, 1}, 0) == 1;
            break;
        case 20:
            break; // reserved
        case 21:
            peckdrilling = switchValue(LeadingInteger(line), {0, 1}, 0) == 1;
            break;
        case 22: {
            const std::optional<double> v = LeadingDecimal(line);
            ellipsedelta = v && *v >= 0.0 ? (*v < 0.1 ? 0.1 : *v) : 5.0;
            break;
        }
        case 23: {
            const int32_t n = LeadingInteger(line);
            wheelincrement = n > 100 ? 100 : n < 1 ? 10 : n;
            break;
        }
        case 24:
            printcolor = inRange(LeadingInteger(line), 0, 4, 0);
            break;
        case 25: {
            const int32_t n = LeadingInteger(line);
            parabolastep = n >= 10 ? n : n >= 1 ? 10 : 100;
            break;
        }
        case 26:
        case 27: {
            const std::optional<double> v = LeadingDecimal(line);
            const double coefficient = v && *v >= 0.5 && *v <= 1.5 ? *v : 1.0;
            (number == 26 ? tracewidthcanvas : tracewidthprint) = coefficient;
            break;
        }
        case 28:
            arrowlength = inRange(LeadingInteger(line), 2, 20, 8);
            break;
        case 29:
        case 30: {
            // In the unit shown, not converted; a size beyond the machine's coordinate range
            // counts as no size, and so does one a project would record as 0.000000 cm, which
            // no project reader takes.
            const std::optional<double> v = LeadingDecimal(line);
            const double cm = v ? (unitconv.imperial ? *v * 2.54 : *v) : 0.0;
            const int k = number - 29;
            if (v && cm > SmallestProjectWorkCm && cm <= MaxCadLengthCm) {
                (k == 0 ? workwidth : workheight) = *v;
                workdefault[k] = false;
            } else {
                workdefault[k] = true;
            }
            break;
        }
        case 31:
            printfilename = LeadingInteger(line) != 0;
            break;
        case 32:
            canvascolor = inRange(LeadingInteger(line), 0, 5, 0);
            break;
        case 33:
            backgroundcolor = inRange(LeadingInteger(line), 0, 3, 0);
            break;
        case 34:
        case 35: {
            const std::optional<double> v = lengthInCm(line);
            const int k = number == 34 ? 2 : 3;
            // A milling pass of a few machine units is ignored; on the lathe a finishing depth per
            // pass of 0 is no finish cycle, as the revolution page and APPLY take it.
            if (number == 34 && !lathemode && v && *v >= 0.0 && *v < MinSingleCutCm) {
                break;
            }
            if (v && *v >= 0.0) {
                double value = *v;
                // The lathe's pass count is written in an inch file like a length: the most
                // passes the revolution page takes come back a little above it.
                if (number == 35 && lathemode && unitconv.imperial && value > MostFinishPasses &&
                    value <= MostFinishPasses + InchFileSlackCm) {
                    value = MostFinishPasses;
                }
                (number == 34 ? depthofsinglecutfinish : depthofcutfinish) = value;
                linkedtomaterial[k] = false;
            } else {
                linkedtomaterial[k] = true;
            }
            break;
        }
        default:
            break;
        }
    }
    // The default work size is held in cm from the start; an inch file works in inches.
    if (unitconv.imperial) {
        for (int k = 0; k < 2; ++k) {
            if (workdefault[k]) {
                double& size = k == 0 ? workwidth : workheight;
                size = CmToInches(size);
            }
        }
    }
}

// ---- "cost.txt"

void TForm_Mivelta::readcostfunc() {
    TraceScope trace("TForm_Mivelta::readcostfunc");
    std::ifstream in;
    openSettingsFile(in, vcl::settingsReadPath(programdir, "cost.txt"));
    if (!in.is_open()) {
        warnMissing(CostMissingSlot);
        return;
    }
    std::string line;
    if (!ReadSettingsLine(in, line)) {
        return;
    }
    const CostLine cost = ReadCostLine(line);
    costtableid = cost.tableid;
    double* const coefficients[CostCoefficientCount] = {
        &costcoefficients.plasticprice,  &costcoefficients.aluminiumprice,
        &costcoefficients.woodprice,     &costcoefficients.timerate,
        &costcoefficients.holeprice1,    &costcoefficients.holeprice2,
        &costcoefficients.holeprice3,    &costcoefficients.colourfactor,
        &costcoefficients.colour4factor, &costcoefficients.cleaningcharge,
        &costcoefficients.fixedcharge,   &costcoefficients.costextra,
    };
    for (std::size_t k = 0; k < CostCoefficientCount; ++k) {
        if (cost.coefficients[k]) {
            *coefficients[k] = *cost.coefficients[k];
        }
    }
}

// ---- the show handler

void TForm_Mivelta::Initialize(TObject*) {
    TraceScope trace("TForm_Mivelta::Initialize");

    // Export and print items.
    PrintSetup1->Enabled = true;
    Print1->Enabled = true;
    ExportDXF1->Caption = "Export .DXF";
    ExportDXF1->Enabled = true;
    Export1->Caption = "&Export '.rs' and G-Code '.nc' for CNC Milling";
    if (lathemode) {
        Export2->Caption = "E&xport '.rs' and G-Code '.nc' for CNC Lathe";
        Lathe1->Visible = true;
    }

    readconfigfunc();

    if (lathemode && Form_Pocket != nullptr) {
        Form_Pocket->roughdepthperpass = depthofsinglecut;
        Form_Pocket->finishdepthperpass = depthofsinglecutfinish;
        Form_Pocket->outmatclearance = depthofcut;
        Form_Pocket->finishpasscount = depthofcutfinish;
    }

    const double widthcm = unitconv.imperial ? workwidth * 2.54 : workwidth;
    const double heightcm = unitconv.imperial ? workheight * 2.54 : workheight;
    worksizetickfunc(widthcm, heightcm);

    if (unitconv.metric) {
        metricfunc(this);
    } else {
        imperialfunc(this);
    }
    workpixels = WorkPixelsOfCm(widthcm, heightcm, pixelspercm, zoom);

    // The window fills the screen; the two client sizes are those it restores to.
    const int height = ClientHeight;
    const int width = ClientWidth;
    WindowState = wsMaximized;
    Top = 0;
    Left = 0;
    ClientHeight = height - 35;
    ClientWidth = width - 10;
    ScrollBar1->Max = ClientWidth - 48;
    ScrollBar2->Max = ClientHeight - 64;

    savedpencolor = pencolorfunc(this, clRed, false);
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;

    readcostfunc();
    // The settings just read make the empty project's header; a project opened below replaces it.
    TakeSavedHeader(*this);
    opencommandlinefunc();

    Panel1->Enabled = false;
    SetFocus();
    Panel1->Enabled = true;
    for (TCheckBox* box :
         {Nearest, Center, Grid, MidPoint, EndPoint, Vertex, Tangent, Point, Intersection}) {
        box->Enabled = false;
    }
}
