// Whole sessions played at random through the main window's click and menu entry points: every
// object kind drawn by the mouse and typed, ellipses, rectangles and leaders, the editing commands
// by object and by window, fillets, offsets, pockets, zig-zag zones, tabs and the contour of
// revolution, polygon areas, the Text and Electrical Symbol wizards, routing and its undoing,
// keep-out, Undo and Redo, unit switches, File > Save, Open and Merge, DXF export and import,
// Machine > Export for milling and lathe, and Import G-Code; now and then a command under way
// meets Esc, the right button, a unit or a language switch. After every step (ended with Esc,
// as the user ends what runs) the document is the one the undo ring holds and passes the
// store's own integrity check with its routing links whole, and every routed object's rout copy
// carries its tool and depth; an editing step undone gives back the drawing before it, the same
// G-code from Machine > Export and the same project file; a unit switch there and back gives back
// both, and the G-code in inches moves the tool where the one in millimetres does; at times a Save
// then an Open gives back the same objects, routing and G-code, a
// DXF export is read by ezdxf kind for kind and its import gives back the drawing (a parabola as
// lines on it), the exported G-code is accepted by rs274 with every cut on a routed object, no
// deeper than that object, and its import lies on the paths that were routed. The undo ring is
// replayed against the states recorded after each snapshot: runs of up to eleven undos, an undo
// in the middle of a command and Edit > Undo give back each recorded state with its G-code, a
// state changed without a snapshot is caught, and the save-changes test finds the project
// unchanged exactly when it is the one last saved or opened. The same is asked of sessions given
// by real events on the shown window: shortcut keys, wheel turns, clicks on and beside objects and
// on the dialogs' controls, with snaps, zoom, selection mode, units, Save and Open between them.
#include "interaction/clicksteps.h"

#include "commands/zoom.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Elecsymb.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Leader.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Pocket.h"
#include "dialogs/Point_parameters.h"
#include "dialogs/Text.h"
#include "files/cadwriter.h"
#include "files/projectcommands.h"
#include "interaction/routing.h"
#include "model/undo.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/Rendering3d.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/files/ezdxfcheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/realevents.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// The G-code Machine > Export writes now ("" when it writes none).
std::string exportedNow() {
    vcl::TestSeam& s = static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
    std::filesystem::remove("check.nc");
    s.QueueFile("check.rs");
    s.QueueFile("check.nc");
    Form_Mivelta->Export1Click(Form_Mivelta->Export1);
    return std::filesystem::exists("check.nc") ? gcodecheck::readAll("check.nc") : std::string();
}

// The project file a save writes now.
std::string savedNow() {
    EXPECT_TRUE(writecadprojectfunc(*Form_Mivelta, "check.cad").ok());
    return gcodecheck::readAll("check.cad");
}

// The first line where two texts differ, both shown.
std::string firstLineApart(const std::string& got, const std::string& expected) {
    const std::vector<std::string> a = gcodecheck::linesOf(got), b = gcodecheck::linesOf(expected);
    for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        if (k >= a.size() || k >= b.size() || a[k] != b[k]) {
            return "line " + std::to_string(k + 1) + ": \"" + (k < a.size() ? a[k] : "") +
                   "\", expected \"" + (k < b.size() ? b[k] : "") + "\"";
        }
    }
    return "nothing";
}

// The same cut in both units: the same motion lines, each leaving the tool, as its words add up,
// within a ten-thousandth of a millimetre.
void expectSameCut(const std::string& mm, const std::string& inches) {
    const std::vector<gcodecheck::WordPosition> a = gcodecheck::wordPositions(mm, "XYZ");
    const std::vector<gcodecheck::WordPosition> b = gcodecheck::wordPositions(inches, "XYZ");
    ASSERT_EQ(a.size(), b.size()) << "motion lines in mm and in inches";
    for (size_t k = 0; k < a.size(); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_NEAR(a[k].at[axis] * 1e-6, b[k].at[axis] * 1e-6 * 25.4, 1e-4)
                << "\"" << a[k].line << "\" against \"" << b[k].line << "\"";
        }
    }
}

// Two records alike as a project file keeps them: every whole word, and the doubles as far as
// their written decimals go (twenty for the coefficients, six for the tool and the depth).
bool sameAsStored(const ObjectRecord& a, const ObjectRecord& b) {
    auto near = [](double x, double y, double decimals) {
        return std::fabs(x - y) <= decimals + 1e-15 * std::fabs(x);
    };
    return a.objtype == b.objtype && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.x3 == b.x3 && a.y3 == b.y3 && a.radius == b.radius && a.angle1 == b.angle1 &&
           a.angle2 == b.angle2 && a.tapnumber == b.tapnumber && near(a.coefa, b.coefa, 1e-20) &&
           near(a.coefb, b.coefb, 1e-20) && near(a.coefc, b.coefc, 1e-20) &&
           near(a.diameter, b.diameter, 5e-7) && near(a.depth, b.depth, 5e-7);
}

bool sameRecords(const std::vector<ObjectRecord>& a, const std::vector<ObjectRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameAsStored);
}

// The drawing and its routing as a project file keeps them.
struct Project {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<int32_t> indexes;

    bool operator==(const Project& o) const {
        return sameRecords(objects, o.objects) && sameRecords(routs, o.routs) &&
               indexes == o.indexes;
    }
};

Project projectNow() {
    Project p;
    p.objects.assign(ObjectArray, ObjectArray + form().objnum);
    p.routs.assign(RoutObjectArray, RoutObjectArray + form().tracecnt);
    p.indexes.assign(RoutIndexArray, RoutIndexArray + form().objnum);
    return p;
}

// The drawing and routing the undo ring's current slot holds: what Undo and Esc read back.
Project ringProject() {
    const TForm_Mivelta& m = *Form_Mivelta;
    const int s = (m.undoslot >= 1 && m.undoslot <= UndoSnapshots ? m.undoslot : UndoSnapshots) - 1;
    const int32_t n = std::clamp(m.undoobjnum[s], 0, ObjectCapacity);
    Project p;
    p.objects.assign(UndoObjectArray[s], UndoObjectArray[s] + n);
    p.routs.assign(UndoRoutObjectArray[s],
                   UndoRoutObjectArray[s] + std::clamp(m.undotracecnt[s], 0, ObjectCapacity));
    p.indexes.assign(UndoRoutIndexArray[s], UndoRoutIndexArray[s] + n);
    return p;
}

std::string textOf(const ObjectRecord& r) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "kind %d (%d, %d) (%d, %d) (%d, %d) r %d a %d %d coef %.17g %.17g %.17g "
                  "diameter %.17g depth %.17g tap %d",
                  r.objtype, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.radius, r.angle1, r.angle2,
                  r.coefa, r.coefb, r.coefc, r.diameter, r.depth, r.tapnumber);
    return text;
}

std::string firstDifference(const Project& got, const Project& expected) {
    if (got.objects.size() != expected.objects.size() ||
        got.routs.size() != expected.routs.size()) {
        return "counts " + std::to_string(got.objects.size()) + "/" +
               std::to_string(got.routs.size()) + ", expected " +
               std::to_string(expected.objects.size()) + "/" +
               std::to_string(expected.routs.size());
    }
    for (size_t k = 0; k < got.objects.size(); ++k) {
        if (!sameAsStored(got.objects[k], expected.objects[k])) {
            return "object " + std::to_string(k) + ": " + textOf(got.objects[k]) + ", expected " +
                   textOf(expected.objects[k]);
        }
        if (got.indexes[k] != expected.indexes[k]) {
            return "rout index of object " + std::to_string(k);
        }
    }
    for (size_t r = 0; r < got.routs.size(); ++r) {
        if (!sameAsStored(got.routs[r], expected.routs[r])) {
            return "rout object " + std::to_string(r) + ": " + textOf(got.routs[r]) +
                   ", expected " + textOf(expected.routs[r]);
        }
    }
    return "nothing";
}

// One state of the document as the undo ring should give it back, with the G-code exported then
// ("known" clear: a state the replay has not seen).
struct RingState {
    bool known = false;
    Project project;
    std::vector<bool> routed;
    bool metric = true;
    bool hasgcode = false;
    std::string gcode;
};

RingState stateNow(bool withgcode) {
    RingState r;
    r.known = true;
    r.project = projectNow();
    r.routed.assign(RoutedFlagArray, RoutedFlagArray + form().objnum);
    r.metric = unitconv.metric;
    r.hasgcode = withgcode;
    if (withgcode) {
        r.gcode = exportedNow();
    }
    return r;
}

// What ring slot `slot` (1 to 10) holds.
RingState stateInSlot(int slot) {
    const TForm_Mivelta& m = form();
    const int s = slot - 1;
    const int32_t n = std::clamp(m.undoobjnum[s], 0, ObjectCapacity);
    RingState r;
    r.known = true;
    r.project.objects.assign(UndoObjectArray[s], UndoObjectArray[s] + n);
    r.project.routs.assign(UndoRoutObjectArray[s],
                           UndoRoutObjectArray[s] +
                               std::clamp(m.undotracecnt[s], 0, ObjectCapacity));
    r.project.indexes.assign(UndoRoutIndexArray[s], UndoRoutIndexArray[s] + n);
    r.routed.assign(UndoRoutedFlagArray[s], UndoRoutedFlagArray[s] + n);
    r.metric = unitconv.metric;
    return r;
}

std::string stateDifference(const RingState& got, const RingState& expected) {
    if (!(got.project == expected.project)) {
        return firstDifference(got.project, expected.project);
    }
    return got.routed == expected.routed ? "nothing" : "the routed flags";
}

// Every slot of the ring holds the live document: a project opened or a file imported.
bool everySlotLive() {
    const RingState live = stateNow(false);
    for (int slot = 1; slot <= UndoSnapshots; ++slot) {
        if (stateDifference(stateInSlot(slot), live) != "nothing") {
            return false;
        }
    }
    return true;
}

// The states the ring should hold, the current one last: one more after each snapshot, one fewer
// after each undo, at most ten; once nine steps are undone every further undo gives back the
// oldest again. Slots the replay did not see are filled in from the ring and trusted.
struct RingReplay {
    std::deque<RingState> states;
    int slot = 0; // the ring's slot when `states` was last brought up to date

    void restart(RingState now) {
        states.assign(1, std::move(now));
        slot = form().undoslot;
    }
    // The states before the current one unknown.
    void restartUnseen(RingState now) {
        states.assign(UndoSnapshots - 1, RingState{});
        states.push_back(std::move(now));
        slot = form().undoslot;
    }
    void push(RingState state) {
        states.push_back(std::move(state));
        while (states.size() > size_t(UndoSnapshots)) {
            states.pop_front();
        }
    }
    // Snapshots taken since: how many (the ring's slots run 1 to 10 and round).
    int taken() const {
        return ((form().undoslot - slot) % UndoSnapshots + UndoSnapshots) % UndoSnapshots;
    }
    // The snapshots taken since, as the ring holds them.
    void catchUp() {
        const int n = taken();
        for (int k = 1; k <= n; ++k) {
            push(stateInSlot((slot + k - 1) % UndoSnapshots + 1));
        }
        slot = form().undoslot;
    }
    // Edit > Undo now: the state before the current one, and its G-code when it was in force.
    // The G-code is compared only when `exporting` (no command under way for the export to end).
    void undo(const std::string& what, bool exporting) {
        f().UndoClkfunc();
        if (states.size() > 1) {
            states.pop_back();
        }
        slot = form().undoslot;
        const RingState now = stateNow(exporting && states.back().hasgcode);
        if (!states.back().known) {
            states.back() = now;
            return;
        }
        EXPECT_TRUE(stateDifference(now, states.back()) == "nothing")
            << what << ": " << stateDifference(now, states.back()) << " (" << states.size()
            << " states back)";
        if (now.hasgcode && now.metric == states.back().metric) {
            EXPECT_TRUE(now.gcode == states.back().gcode)
                << what << ", the G-code: " << firstLineApart(now.gcode, states.back().gcode);
        }
    }
    static TForm_Mivelta& f() { return *Form_Mivelta; }
};

// Answers every box as a user who goes on would: Yes to a question, No to saving the workspace
// first, OK to a message; every file dialog with what the step queued, or Cancel.
class GoingOnSeam : public vcl::TestSeam {
public:
    GoingOnSeam() { vcl::SetSeam(this); }
    ~GoingOnSeam() override { vcl::SetSeam(&vcltest::seam()); }
    // Answers a step wants for its next Yes/No questions, before the going-on ones.
    std::deque<int> answers;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        boxes.push_back(Box{text, caption, flags});
        const int type = flags & 0xF;
        if (type == MB_YESNO && !answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return type == MB_YESNOCANCEL ? IDNO : type == MB_YESNO ? IDYES : IDOK;
    }
};

class SessionModelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        Application->CreateForm(&Form_LineParameters);
        Application->CreateForm(&Form_PointParameters);
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_Leader = new TForm_Leader(nullptr);
        Form_3DRendering = new TForm_3DRendering(nullptr);
        Application->CreateForm(&Form_Text);
        Application->CreateForm(&Form_ElecSymb);
        vcltest::copyData("library/Verdana");
        vcltest::copyData("library/Outline");
        vcltest::copyData("library/electrical_symbol");
        sessionSettings();
    }
    // The session's machine and notice settings (also after a start-up has read its own).
    static void sessionSettings() {
        f().programdir = vcltest::tempDir();
        f().ellipsenoticeshown = true;
        f().nothingselectedshown = true;
        f().routautowarningshown = true;
        f().routwindowhintshown = true;
        f().routadviceshown = true;
        f().depthwarningshown = true;
        refocusmain = false;
        designattr.materialcode = 0; // none: the depth per pass is the one set
        designattr.thickness = 100.0;
        routingtest::feedWordsOn();
        f().rapidrate = 300.0;
        f().zoriginsurface = 1;
        f().clearance = 0.5;
        f().firstroutlocation = 3;
        f().invertxy = 0;
        f().holdzdistance = -1.0; // no gap bridged: every cut lies on an object
        f().filletradius = 0.3;
        f().drilldiameter = 0.3175;
    }
    void TearDown() override {
        interruptions = nullptr;
        undoWhileRunning = nullptr;
        delete Form_Pocket;
        Form_Pocket = nullptr;
        delete Form_Leader;
        Form_Leader = nullptr;
        delete Form_3DRendering;
        Form_3DRendering = nullptr;
        f().English1Click(nullptr);
        if (!unitconv.metric) {
            f().UnitMetricClickEvent(&f());
        }
        EngineTest::TearDown();
    }

    // Also no offset, merge or first point under way, and no offset mode armed.
    static void noCommand() {
        sessionsteps::noCommand();
        f().offsetauto = f().mergesel = f().firstpointplaced = false;
        Form_Pocket->offsetautomode = -1;
    }

    static void f9() {
        WORD key = VK_F9;
        f().EscKeyPressfunc(&f(), &key);
    }

    // While a step's clicks may be interrupted, the run's rng; and whether one was.
    static inline std::mt19937* interruptions = nullptr;
    static inline bool interrupted = false;
    // Edit > Undo in the middle of a command, when the run replays the ring.
    static inline std::function<void()> undoWhileRunning;

    // Now and then, before a click of a command under way: Esc, the right button, Edit > Undo,
    // the other unit or another language. After Esc or the right button the document is the one the
    // undo ring holds, unless a merged part or a zoom window's held command stays.
    static void tap(int x, int y) {
        if (interruptions != nullptr && (*interruptions)() % 16 == 0) {
            std::mt19937& rng = *interruptions;
            interrupted = true;
            switch (rng() % 5) {
            case 4:
                if (undoWhileRunning) {
                    undoWhileRunning();
                } else {
                    f().UndoClkfunc();
                }
                break;
            case 0:
            case 1: {
                const bool stepsback = !f().mergesel && !ZoomHoldsCommand(f());
                if (rng() % 2 == 1) {
                    WORD key = VK_ESCAPE;
                    f().EscKeyPressfunc(&f(), &key);
                } else {
                    f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), x, y);
                }
                if (stepsback) {
                    EXPECT_TRUE(projectNow() == ringProject())
                        << "after Esc or the right button: "
                        << firstDifference(projectNow(), ringProject());
                }
                break;
            }
            case 2:
                if (unitconv.metric) {
                    f().UnitImperialClickEvent(&f());
                } else {
                    f().UnitMetricClickEvent(&f());
                }
                break;
            default: {
                const uint32_t language = rng() % 3;
                (language == 0   ? f().English1Click(nullptr)
                 : language == 1 ? f().French1Click(nullptr)
                                 : f().Spanish1Click(nullptr));
                break;
            }
            }
        }
        click(x, y);
    }

    // Where the machine point (x, y) shows in the view, in the unit in force.
    static TPoint shownAt(double x, double y) {
        return TPoint{int(std::lround(x / unitconv.pixtomach * f().zoom - f().scrollx)),
                      int(std::lround(y / unitconv.pixtomach * f().zoom - f().scrolly))};
    }

    // A point on object k as drawn: a line's middle, a point, an arc's or a parabola's first end.
    static TPoint onObject(int32_t k) {
        const ObjectRecord& r = ObjectArray[k];
        if (r.objtype == ObjLine) {
            return shownAt((double(r.x1) + r.x2) / 2, (double(r.y1) + r.y2) / 2);
        }
        const auto e = sessionsteps::firstEnd(r);
        return shownAt(e.first, e.second);
    }

    // A closed square of lines, a circle, an arc, both parabola kinds, points and crossing lines;
    // some routed; as a project opened.
    static void startDrawing(std::mt19937& rng) {
        sessionsteps::emptyStore();
        addObject(lineAt(100, 100, 220, 100));
        addObject(lineAt(220, 100, 220, 220));
        addObject(lineAt(220, 220, 100, 220));
        addObject(lineAt(100, 220, 100, 100));
        addObject(lineAt(300, 120, 460, 140));
        addObject(lineAt(380, 80, 390, 200));
        addObject(arcAt(560, 160, 50, 0, 360));
        addObject(arcAt(480, 330, 40, 0, 90));
        addObject(pointAt(620, 60));
        addObject(pointAt(500, 420));
        addParabola(100, 420, 150, 380, 200, 420);
        addParabola(300, 400, 340, 440, 300, 480, true);
        for (int32_t k = 0; k < f().objnum; ++k) { // each its own tool and depth
            ObjectArray[k].depth = 0.05 + 0.01 * k;
            ObjectArray[k].diameter = 0.1 + 0.02 * k;
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (rng() % 2 == 1) {
                ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, rng() % 2 == 1));
                ++f().tracecnt;
            }
        }
        sessionsteps::openedAsProject();
    }

    static void expectStoreSound(const std::string& when) {
        SCOPED_TRACE(when);
        const TForm_Mivelta& m = f();
        ASSERT_GE(m.objnum, 0);
        ASSERT_LE(m.objnum, ObjectCapacity);
        ASSERT_GE(m.tracecnt, 0);
        ASSERT_LE(m.tracecnt, m.objnum);
        ASSERT_GE(m.undoslot, 0); // 0 after a reset, before the first snapshot
        ASSERT_LE(m.undoslot, UndoSnapshots);
        expectRoutingConsistent(when);
        sessionsteps::expectObjectsSound();
        for (int32_t k = 0; k < m.objnum; ++k) {
            if (RoutedFlagArray[k]) {
                const ObjectRecord& r = RoutObjectArray[RoutIndexArray[k]];
                EXPECT_TRUE(r.depth == ObjectArray[k].depth &&
                            r.diameter == ObjectArray[k].diameter)
                    << "object " << k << " has the tool and depth " << ObjectArray[k].diameter
                    << " / " << ObjectArray[k].depth << ", its rout copy " << r.diameter << " / "
                    << r.depth;
            }
        }
        EXPECT_FALSE(compute.integritycheck()) << "the integrity check corrected the document";
    }

    // The objects a DXF export and its import gave back, against the drawing exported: points,
    // lines, circles and arcs one for one within a unit; a parabola as a chain of lines whose
    // ends lie on it. The import's mirror sets a drawing that reaches above y = 0 down by one
    // distance throughout: the first point or line tells it.
    static void expectImportedAsDrawn(const std::vector<ObjectRecord>& drawn) {
        std::vector<ObjectRecord> back(ObjectArray, ObjectArray + f().objnum);
        for (size_t k = 0, j = 0; k < drawn.size() && j < back.size(); ++k, ++j) {
            if (drawn[k].objtype == ObjLine || drawn[k].objtype == ObjPoint) {
                const int32_t dy = back[j].y1 - drawn[k].y1;
                for (ObjectRecord& r : back) {
                    r.y1 -= dy;
                    r.y2 -= dy;
                    r.y3 -= dy;
                }
                break;
            }
            if (drawn[k].objtype == ObjSpline || drawn[k].objtype == ObjRotatedSpline) {
                // Its first line starts at its first end.
                const int32_t dy =
                    back[j].y1 - int32_t(std::lround(sessionsteps::firstEnd(drawn[k]).second));
                for (ObjectRecord& r : back) {
                    r.y1 -= dy;
                    r.y2 -= dy;
                    r.y3 -= dy;
                }
                break;
            }
        }
        auto close = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
        auto arcEnd = [](const ObjectRecord& o, int32_t angle) {
            const double t = angle / 3600.0 * M_PI / 180.0;
            return gcodecheck::Vec{o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t)};
        };
        // Within two units, or one step of the stored angle (1/3600 degree) on a large radius:
        // the file's angles are taken from the arc's whole-unit ends.
        auto sameEnd = [](const gcodecheck::Vec& a, const gcodecheck::Vec& b, double radius) {
            return std::hypot(a.x - b.x, a.y - b.y) <= 2.0 + radius * M_PI / 648000.0;
        };
        size_t j = 0;
        for (size_t k = 0; k < drawn.size(); ++k) {
            const ObjectRecord& o = drawn[k];
            const std::string what = "object " + std::to_string(k) + " (" + textOf(o) + ")";
            ASSERT_LT(j, back.size()) << what << " did not come back";
            const ObjectRecord& r = back[j];
            if (o.objtype == ObjSpline || o.objtype == ObjRotatedSpline) {
                const std::vector<profilecheck::Segment> curve =
                    profilecheck::profileOf({o}, 60, 4000);
                auto onCurve = [&](int32_t x, int32_t y) {
                    const gcodecheck::Vec p = profilecheck::mmOf(x, y);
                    return std::any_of(curve.begin(), curve.end(), [&](const auto& g) {
                        return profilecheck::distanceToSegment(p, g) <= 0.01;
                    });
                };
                ASSERT_EQ(r.objtype, ObjLine) << what << " came back as " << textOf(r);
                ASSERT_TRUE(onCurve(r.x1, r.y1) && onCurve(r.x2, r.y2))
                    << what << " came back as " << textOf(r);
                ++j;
                while (j < back.size() && back[j].objtype == ObjLine &&
                       back[j].x1 == back[j - 1].x2 && back[j].y1 == back[j - 1].y2 &&
                       onCurve(back[j].x2, back[j].y2)) {
                    ++j;
                }
                continue;
            }
            ++j;
            ASSERT_EQ(r.objtype, o.objtype) << what << " came back as " << textOf(r);
            if (o.objtype == ObjPoint) {
                ASSERT_TRUE(close(r.x1, o.x1) && close(r.y1, o.y1))
                    << what << " came back as " << textOf(r);
            } else if (o.objtype == ObjLine) {
                ASSERT_TRUE(close(r.x1, o.x1) && close(r.y1, o.y1) && close(r.x2, o.x2) &&
                            close(r.y2, o.y2))
                    << what << " came back as " << textOf(r);
            } else {
                const bool full = o.angle2 - o.angle1 == 1296000;
                ASSERT_TRUE(close(r.x3, o.x3) && close(r.y3, o.y3) && close(r.radius, o.radius) &&
                            (full
                                 ? r.angle2 - r.angle1 == 1296000
                                 : sameEnd(arcEnd(r, r.angle1), arcEnd(o, o.angle1), o.radius) &&
                                       sameEnd(arcEnd(r, r.angle2), arcEnd(o, o.angle2), o.radius)))
                    << what << " came back as " << textOf(r);
            }
        }
        EXPECT_EQ(j, back.size()) << "more objects came back than were drawn";
    }

    // ezdxf reads the DXF export with no audit error, and finds a POINT for every point, a
    // CIRCLE for every whole circle, an ARC for every arc, a LINE for every line and a
    // LWPOLYLINE for every parabola.
    static void expectEzdxfReads(const std::string& path, const std::vector<ObjectRecord>& drawn) {
        if (!ezdxfcheck::available()) {
            return;
        }
        const char* const script =
            "import sys, ezdxf\n"
            "doc = ezdxf.readfile(sys.argv[1])\n"
            "if doc.audit().has_errors: sys.exit(3)\n"
            "counts = {}\n"
            "for e in doc.modelspace(): counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1\n"
            "open(sys.argv[2], 'w').write(' '.join(str(counts.get(k, 0)) for k in "
            "('POINT', 'CIRCLE', 'ARC', 'LINE', 'LWPOLYLINE')))\n";
        ASSERT_EQ(ezdxfcheck::runPython({"-c", script, path, path + ".counts"}), 0)
            << "ezdxf refused " << path;
        int got[5] = {-1, -1, -1, -1, -1};
        std::ifstream counts(path + ".counts");
        for (int& n : got) {
            counts >> n;
        }
        int want[5] = {0, 0, 0, 0, 0};
        for (const ObjectRecord& o : drawn) {
            if (o.objtype == ObjPoint) {
                ++want[0];
            } else if (o.objtype == ObjCircle) {
                ++want[o.angle2 - o.angle1 == 1296000 ? 1 : 2];
            } else {
                ++want[o.objtype == ObjLine ? 3 : 4];
            }
        }
        const char* const kinds[5] = {"POINT", "CIRCLE", "ARC", "LINE", "LWPOLYLINE"};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(got[k], want[k]) << kinds[k] << " entities";
        }
    }

    // File > Save As, then File > Open of the same file: the same drawing and routing.
    static void expectSaveAndOpenKeepTheProject(const std::string& path) {
        const Project saved = projectNow();
        vcl::TestSeam& s = static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
        s.QueueFile(path);
        f().FileSaveAsClickEvent(&f());
        ASSERT_TRUE(std::filesystem::exists(path));
        s.QueueFile(path);
        f().Open1Click(&f());
        EXPECT_TRUE(projectNow() == saved)
            << "save and open: " << firstDifference(projectNow(), saved);
    }

    // The routed objects' paths in mm, filed by the 1 mm cells they come near.
    struct RoutedPaths {
        static constexpr double tolerance = 0.02; // mm: chords of curves, rounding of words
        struct Piece {
            profilecheck::Segment segment;
            double depth; // mm
        };
        std::vector<Piece> pieces;
        std::unordered_map<int64_t, std::vector<size_t>> cells;

        static int64_t cell(double mm) { return int64_t(std::floor(mm)); }
        static int64_t key(int64_t x, int64_t y) {
            return int64_t((uint64_t(x) << 32) ^ (uint64_t(y) & 0xffffffffu));
        }
        RoutedPaths() {
            for (int32_t r = 0; r < f().tracecnt; ++r) {
                const ObjectRecord& o = RoutObjectArray[r];
                if (o.objtype == ObjPoint) {
                    const gcodecheck::Vec at = profilecheck::mmOf(o.x1, o.y1);
                    pieces.push_back({{at, at}, o.depth * 10.0});
                    continue;
                }
                for (const profilecheck::Segment& seg : profilecheck::profileOf({o}, 60, 2000)) {
                    pieces.push_back({seg, o.depth * 10.0});
                }
            }
            for (size_t k = 0; k < pieces.size(); ++k) {
                const profilecheck::Segment& g = pieces[k].segment;
                for (int64_t x = cell(std::min(g.a.x, g.b.x) - tolerance);
                     x <= cell(std::max(g.a.x, g.b.x) + tolerance); ++x) {
                    for (int64_t y = cell(std::min(g.a.y, g.b.y) - tolerance);
                         y <= cell(std::max(g.a.y, g.b.y) + tolerance); ++y) {
                        cells[key(x, y)].push_back(k);
                    }
                }
            }
        }
        // Whether a cut `depth` mm deep at p (mm) lies on a routed object no shallower; the
        // nearest path's distance.
        bool cuts(const gcodecheck::Vec& p, double depth, double& nearest) const {
            bool deepenough = false;
            const auto near = cells.find(key(cell(p.x), cell(p.y)));
            if (near != cells.end()) {
                for (size_t k : near->second) {
                    const double d = profilecheck::distanceToSegment(p, pieces[k].segment);
                    nearest = std::min(nearest, d);
                    deepenough = deepenough || (d <= tolerance && depth <= pieces[k].depth + 0.002);
                }
            }
            return deepenough;
        }
    };

    // After File > Import G-Code of an export (moved by dx, dy in the unit in force): every
    // imported object lies on the paths that were routed when it was written.
    static void expectImportedOnTheCuts(const RoutedPaths& paths, int dx, int dy) {
        const double tomm = unitconv.metric ? 10.0 : 25.4;
        int faults = 0;
        for (int32_t k = 0; k < f().objnum && faults < 3; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            std::vector<gcodecheck::Vec> at;
            if (r.objtype == ObjCircle) {
                for (int32_t angle : {r.angle1, (r.angle1 + r.angle2) / 2, r.angle2}) {
                    const double t = angle / 3600.0 * M_PI / 180.0;
                    at.push_back(
                        profilecheck::mmOf(int32_t(std::lround(r.x3 + r.radius * std::cos(t))),
                                           int32_t(std::lround(r.y3 + r.radius * std::sin(t)))));
                }
            } else {
                at.push_back(profilecheck::mmOf(r.x1, r.y1));
                at.push_back(profilecheck::mmOf(r.x2, r.y2));
            }
            for (gcodecheck::Vec p : at) {
                p.x += dx * tomm; // an offset moves the drawing towards smaller x and y
                p.y += dy * tomm;
                double nearest = INFINITY;
                if (!paths.cuts(p, -1.0, nearest) && nearest > 0.02) {
                    ++faults;
                    ADD_FAILURE() << "imported object " << k << " (" << textOf(r) << ") at (" << p.x
                                  << ", " << p.y << ") mm is " << nearest
                                  << " mm from the nearest routed path";
                    break;
                }
            }
        }
    }

    // Machine > Export; the G-code run by rs274: accepted, and every cut below the surface on a
    // routed object and no deeper than it.
    static void expectExportCutsTheRoutedObjects(const std::string& name) {
        vcl::TestSeam& s = static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
        std::filesystem::remove(name + ".nc");
        s.QueueFile(name + ".rs");
        s.QueueFile(name + ".nc");
        const size_t boxes = s.boxes.size();
        f().Export1Click(f().Export1);
        if (f().tracecnt == 0) {
            return;
        }
        std::string shown;
        for (size_t k = boxes; k < s.boxes.size(); ++k) {
            shown += "\n" + s.boxes[k].caption + ": " + s.boxes[k].text;
        }
        ASSERT_TRUE(std::filesystem::exists(name + ".nc"))
            << "routed, yet no G-code written; shown:" << shown;
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(name + ".nc");

        const RoutedPaths paths;
        const double tomm = unitconv.metric ? 1.0 : 25.4;
        int faults = 0;
        auto feedAt = [&](const gcodecheck::Vec& p, double depth, const gcodecheck::Canon& c) {
            if (depth <= 0.002 || faults > 3) {
                return;
            }
            double nearest = INFINITY;
            if (!paths.cuts(p, depth, nearest)) {
                ++faults;
                ADD_FAILURE() << "a cut at (" << p.x << ", " << p.y << ") mm, " << depth
                              << " mm deep, " << nearest << " mm from the nearest routed object ["
                              << c.line << "]";
            }
        };
        gcodecheck::Vec at;
        double z = 0.0;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "STRAIGHT_TRAVERSE") {
                at = {c.num(0) * tomm, c.num(1) * tomm};
                z = c.num(2) * tomm;
            } else if (c.name == "STRAIGHT_FEED") {
                const gcodecheck::Vec to{c.num(0) * tomm, c.num(1) * tomm};
                const double nz = c.num(2) * tomm;
                const int steps =
                    std::max(1, int(std::ceil(std::hypot(to.x - at.x, to.y - at.y) / 0.2)));
                for (int i = 0; i <= steps; ++i) {
                    const double t = double(i) / steps;
                    feedAt({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t},
                           -(z + (nz - z) * t), c);
                }
                at = to, z = nz;
            } else if (c.name == "ARC_FEED") {
                const gcodecheck::Vec to{c.num(0) * tomm, c.num(1) * tomm};
                const gcodecheck::Vec centre{c.num(2) * tomm, c.num(3) * tomm};
                const int turn = int(c.num(4));
                const double nz = c.num(5) * tomm;
                const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
                const double from = std::atan2(at.y - centre.y, at.x - centre.x);
                double until = std::atan2(to.y - centre.y, to.x - centre.x);
                if (turn > 0 && until <= from + 1e-12) {
                    until += 2.0 * M_PI;
                } else if (turn < 0 && until >= from - 1e-12) {
                    until -= 2.0 * M_PI;
                }
                const int steps =
                    std::max(1, int(std::ceil(std::fabs(until - from) * radius / 0.2)));
                for (int i = 0; i <= steps; ++i) {
                    const double t = from + (until - from) * i / steps;
                    feedAt({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)},
                           -(z + (nz - z) * i / steps), c);
                }
                at = to, z = nz;
            }
        }
    }
};

TEST_F(SessionModelTest, RandomSessionsKeepTheStoreTheSavedProjectAndTheCutsOnTheRouting) {
    SKIP_WITHOUT_RS274();
    GoingOnSeam seam;
    const char* const angles[] = {"90", "-45", "30", "180", "12.5"};
    const double factors[] = {50.0, 150.0, 200.0, 80.0, 125.0};
    int exports = 0;
    int roundtrips = 0;
    bool saved = false;
    // MIVELTA_SESSION_RUNS, _STEPS and _SEED (the first run's) lengthen the hunt.
    const int runs = sessionsteps::huntSetting("MIVELTA_SESSION_RUNS", 3);
    const int steps = sessionsteps::huntSetting("MIVELTA_SESSION_STEPS", 40);
    const int seed = sessionsteps::huntSetting("MIVELTA_SESSION_SEED", 7000);
    for (int run = 0; run < runs; ++run) {
        std::mt19937 rng(uint32_t(seed + run));
        noCommand();
        setView(1.0, 0.0, 0.0, 0, 0);
        startDrawing(rng);
        ASSERT_FALSE(HasFatalFailure());
        RingReplay ring;
        ring.restart(stateNow(false));
        std::mt19937 undoruns(uint32_t(seed + run) * 7919u); // apart from the steps' own draws
        bool savedknown = false; // the project as last saved or opened, when the run knows it
        RingState lastsaved;
        auto expectModifiedUnlessSaved = [&](const std::string& when) {
            if (savedknown && lastsaved.metric == unitconv.metric) {
                const bool same = stateDifference(stateNow(false), lastsaved) == "nothing";
                EXPECT_EQ(projectmodifiedcheck(f()), !same)
                    << when << ": the project is " << (same ? "" : "not ")
                    << "the one last saved or opened";
            }
        };
        undoWhileRunning = [&] {
            if (f().mergesel || ZoomHoldsFlag(f(), &TForm_Mivelta::mergesel)) {
                const RingState placing = stateNow(false);
                const int slot = f().undoslot;
                f().UndoClkfunc(); // nothing at all while a part is placed
                EXPECT_EQ(f().undoslot, slot);
                EXPECT_TRUE(stateDifference(stateNow(false), placing) == "nothing")
                    << "Undo while a part is placed";
                return;
            }
            ring.catchUp();
            ring.undo("Undo in the middle of a command", false);
        };
        std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
        for (int step = 0; step < steps; ++step) {
            noCommand();
            seam.fileAnswers.clear();
            f().keepout = rng() % 5 == 0;
            f().duplicate = rng() % 2 == 1;
            const int op = int(rng() % 44);
            const std::string when = "seed " + std::to_string(seed + run) + ", step " +
                                     std::to_string(step) + ", op " + std::to_string(op);
            SCOPED_TRACE(when);
            const bool any = f().objnum > 0;
            const int32_t pick = any ? int32_t(rng() % uint32_t(f().objnum)) : -1;
            const int32_t other = any ? int32_t(rng() % uint32_t(f().objnum)) : -1;
            const TPoint on = any ? onObject(pick) : TPoint{300, 300};
            int wx, wy, wx2, wy2;
            sessionsteps::randomWindow(rng, {400, 300, 80, 300, 250}, wx, wy, wx2, wy2);
            const TPoint a = sessionsteps::randomPoint(rng);
            const TPoint b = sessionsteps::randomPoint(rng);
            const bool window = rng() % 2 == 1;
            // Steps that make one undo step of the drawing (not files, units, Undo or Redo).
            const bool undoable = op < 19 || op == 27 || (op >= 28 && op <= 32 && op != 30) ||
                                  op == 34 || op == 35 || op == 37;
            // The G-code and the project before the steps that check them again.
            const bool compared = undoable || (op >= 22 && op <= 24);
            const std::string gcodebefore = compared ? exportedNow() : std::string();
            const std::string filebefore = compared ? savedNow() : std::string();
            const bool metricbefore = unitconv.metric;
            const Project before = projectNow();
            // The G-code of the state the ring holds now, for the undos that come back to it.
            if (compared && ring.states.back().known && ring.states.back().project == before) {
                ring.states.back().gcode = gcodebefore;
                ring.states.back().hasgcode = true;
                ring.states.back().metric = metricbefore;
            }
            interrupted = false;
            interruptions = &rng;
            auto select = [&] {
                f().winchk = window;
                if (window) {
                    tap(wx, wy);
                    tap(wx2, wy2);
                } else {
                    tap(on.x, on.y);
                }
            };
            // A merged part, text or symbol waiting to be placed: placed by two clicks.
            auto placeMerged = [&] {
                if (f().mergesel) {
                    tap(a.x, a.y);
                    move(b.x, b.y);
                    tap(b.x, b.y);
                }
            };
            auto armFamily = [&](int32_t mode, bool win) {
                f().winchk = win;
                f().AutoContOffsetClick(f().AutomaticContourOffseting1);
                Form_Pocket->offsetautomode = mode;
            };
            switch (op) {
            case 0: // a line by the mouse
                sessionsteps::lineByMouse(a, b, tap);
                break;
            case 1: // a circle by centre and rim
                sessionsteps::circleByMouse(rng, a, tap);
                break;
            case 2: // an arc or a parabola through three clicks
                sessionsteps::curveThroughThree(rng, a, b, tap);
                break;
            case 3: { // a point by the mouse, or a line or a point typed
                const uint32_t kind = rng() % 3;
                if (kind == 0) {
                    f().drawpoint = true;
                    tap(a.x, a.y);
                } else if (kind == 1) {
                    sessionsteps::typedLine(a, b);
                } else {
                    sessionsteps::typedPoint(a);
                }
                break;
            }
            case 4: // erase
                f().eraseseg = true;
                select();
                break;
            case 5: // break where another object crosses
                if (!any) {
                    break;
                }
                f().breakseg = true;
                tap(on.x, on.y);
                if (f().breaksegsel) {
                    const TPoint at = onObject(other);
                    tap(at.x, at.y);
                }
                break;
            case 6: // copy or move by the mouse, one object or a window
                f().copyseg = true;
                select();
                tap(a.x, a.y);
                move(b.x, b.y);
                tap(b.x, b.y);
                break;
            case 7: // mirror about a line
                f().mirrorseg = true;
                select();
                if (any) {
                    const TPoint at = onObject(other);
                    tap(at.x, at.y);
                }
                break;
            case 8: // rotate by a typed angle
                f().rotateseg = f().inputrotation = true;
                select();
                sessionsteps::typedRotationAngle(rng, angles, a, tap);
                break;
            case 9: // scale
                f().scalesel = true;
                f().inputvalue = factors[rng() % 5];
                select();
                break;
            case 10: // protrude about a focus
                f().protrusion = f().copyseg = f().drawline = f().oriset = true;
                f().inputvalue = factors[rng() % 5];
                tap(a.x, a.y);
                select();
                break;
            case 11: // a fillet where two lines meet
                armFamily(4, false);
                f().filletradius = rng() % 2 == 1 ? 0.3 : 1.0;
                tap(on.x + int(rng() % 11) - 5, on.y + int(rng() % 11) - 5);
                break;
            case 12: // a contour offset of one object, or of a window about a focus
                armFamily(-1, window);
                if (window) {
                    tap(a.x, a.y);
                    tap(wx, wy);
                    tap(wx2, wy2);
                } else {
                    tap(on.x, on.y);
                }
                break;
            case 13: { // a circular pocket in a circle, or a contour pocket from a line
                const bool circular = rng() % 2 == 1;
                int32_t k = pick;
                for (int32_t i = 0; any && i < f().objnum; ++i) {
                    const int32_t j = (pick + i) % f().objnum;
                    if (ObjectArray[j].objtype == (circular ? ObjCircle : ObjLine)) {
                        k = j;
                        break;
                    }
                }
                armFamily(circular ? 0 : 1, false);
                const TPoint at = any ? onObject(k) : on;
                if (circular && any) {
                    // Just inside the rim.
                    const TPoint centre = shownAt(ObjectArray[k].x3, ObjectArray[k].y3);
                    tap(at.x + (centre.x > at.x   ? 2
                                : centre.x < at.x ? -2
                                                  : 0),
                        at.y + (centre.y > at.y   ? 2
                                : centre.y < at.y ? -2
                                                  : 0));
                } else {
                    tap(at.x + int(rng() % 7) - 3, at.y + int(rng() % 7) - 3);
                }
                break;
            }
            case 14: // a zone pocket between two corners
                armFamily(2, true);
                f().drawline = false;
                f().copyseg = false;
                f().copysegsel = true;
                tap(a.x, a.y);
                tap(a.x + 20 + int(rng() % 120), a.y + 20 + int(rng() % 120));
                break;
            case 15: { // a tab on the nearest line
                const bool snap = f().snapon;
                armFamily(9, false);
                Form_Pocket->tabwidth = rng() % 2 == 1 ? 0.3175 : 0.8;
                f().snapon = false; // the click's own point, not a snapped end
                tap(on.x, on.y);
                f().snapon = snap;
                break;
            }
            case 16: // routing by click, by window, or automatically
            case 17:
                if (rng() % 3 == 0) {
                    f().routprof = true;
                } else {
                    f().routprofsemiauto = true;
                }
                select();
                break;
            case 18: // modify or erase the rout
                (rng() % 2 == 1 ? f().modify : f().eraserout) = true;
                select();
                break;
            case 19: // Edit > Undo
            case 20:
                ring.catchUp();
                ring.undo("Edit > Undo", true);
                break;
            case 21: // Redo
                f9();
                break;
            case 22: { // the other unit; there and back first
                auto other = [] {
                    if (unitconv.metric) {
                        f().UnitImperialClickEvent(&f());
                    } else {
                        f().UnitMetricClickEvent(&f());
                    }
                };
                other();
                const std::string switched = exportedNow();
                ASSERT_NO_FATAL_FAILURE(metricbefore ? expectSameCut(gcodebefore, switched)
                                                     : expectSameCut(switched, gcodebefore));
                other();
                const std::string gcode = exportedNow(), file = savedNow();
                EXPECT_TRUE(gcode == gcodebefore) << "the G-code after the units there and back: "
                                                  << firstLineApart(gcode, gcodebefore);
                EXPECT_TRUE(file == filebefore) << "the project after the units there and back: "
                                                << firstLineApart(file, filebefore);
                other();
                break;
            }
            case 23: // Save, then Open the same file
            case 24:
                ASSERT_NO_FATAL_FAILURE(expectSaveAndOpenKeepTheProject("session.cad"));
                {
                    const std::string gcode = exportedNow();
                    EXPECT_TRUE(gcode == gcodebefore)
                        << "the G-code after Save and Open: " << firstLineApart(gcode, gcodebefore);
                }
                saved = true;
                ++roundtrips;
                break;
            case 25: // Merge the part saved last, placed by two clicks
                if (!saved) {
                    break;
                }
                seam.QueueFile("session.cad");
                f().Merge1->Click();
                placeMerged();
                break;
            case 26: { // DXF export, then its import
                const std::vector<ObjectRecord> drawn(ObjectArray, ObjectArray + f().objnum);
                seam.QueueFile("session.dxf");
                f().FileExportDXFClickEvent(f().ExportDXF1);
                expectStoreSound(when + ", DXF export");
                ASSERT_NO_FATAL_FAILURE(expectEzdxfReads("session.dxf", drawn));
                seam.QueueFile("session.dxf");
                f().ImportDXFClickEvent(f().Import1);
                for (int32_t k = 0; k < f().objnum; ++k) {
                    ASSERT_FALSE(RoutedFlagArray[k]) << "an imported object is routed";
                }
                expectImportedAsDrawn(drawn);
                break;
            }
            case 27: // Keep Out chosen from the menu for a line drawn by the mouse, and back
                f().KeepOut1Click(f().KeepOut1);
                f().drawline = true;
                tap(a.x, a.y);
                tap(b.x, b.y);
                f().KeepOut1Click(f().KeepOut1);
                break;
            case 28: // an ellipse or a rectangle by its box's corners (refused in window mode)
                f().winchk = rng() % 6 == 0;
                (rng() % 2 == 1 ? f().EllipseOnClickEvent(nullptr)
                                : f().SquareRectOnClickEvent(nullptr));
                tap(a.x, a.y);
                tap(b.x, b.y);
                break;
            case 29: { // a leader measurement or reference, by three clicks
                f().winchk = false;
                f().LeaderOnClickEvent(nullptr);
                Form_Leader->PageControl1->ActivePageIndex = int(rng() % 2);
                (rng() % 2 == 1 ? Form_Leader->RadioButton1 : Form_Leader->RadioButton2)->Checked =
                    true;
                Form_Leader->Button1->Click();
                const TPoint c = sessionsteps::randomPoint(rng);
                tap(a.x, a.y);
                tap(b.x, b.y);
                tap(c.x, c.y);
                break;
            }
            case 30: // the area of a polygon, its sides clicked one after another
                f().winchk = false;
                f().CalculateAreaOnClickEvent(nullptr);
                for (int32_t k = 0; any && k < 5; ++k) {
                    const TPoint at = onObject((pick + k) % f().objnum);
                    tap(at.x, at.y);
                }
                break;
            case 31: { // a zig-zag zone in one of the eight orders
                armFamily(2, true);
                TRadioButton* const orders[] = {
                    Form_Pocket->RadioButton1, Form_Pocket->RadioButton2, Form_Pocket->RadioButton3,
                    Form_Pocket->RadioButton4, Form_Pocket->RadioButton5, Form_Pocket->RadioButton6,
                    Form_Pocket->RadioButton7, Form_Pocket->RadioButton8};
                orders[rng() % 8]->Checked = true;
                f().drawline = false;
                f().copyseg = false;
                f().copysegsel = true;
                tap(wx, wy);
                tap(wx2, wy2);
                break;
            }
            case 32: // the contour of revolution from an end of a profile
                armFamily(3, false);
                Form_Pocket->roughdepthperpass = rng() % 2 == 1 ? 1.0 : 0.6;
                Form_Pocket->finishdepthperpass = rng() % 2 == 1 ? 0.0 : 0.2;
                Form_Pocket->outmatclearance = 0.5;
                tap(on.x + int(rng() % 5) - 2, on.y + int(rng() % 5) - 2);
                break;
            case 33: { // Machine > Export for the lathe: rs274 accepts it
                const std::string name = "lathe";
                std::filesystem::remove(name + ".nc");
                seam.QueueFile(name + ".rs");
                seam.QueueFile(name + ".nc");
                f().Export2Click(f().Export2);
                if (std::filesystem::exists(name + ".nc")) {
                    const gcodecheck::Rs274Run run = gcodecheck::runRs274(
                        gcodecheck::latheCopy(name + ".nc", f().issuefeedrate != 0));
                    ASSERT_TRUE(run.accepted) << run.errors << "\n"
                                              << gcodecheck::readAll(name + ".nc");
                }
                break;
            }
            case 34: { // the Text Wizard: a text in either font placed by two clicks
                static const char* const texts[] = {"AB", "Mivelta 2D", "P", "[A] B"};
                TForm_Text& t = *Form_Text;
                f().TextOnClickEvent(nullptr);
                if (rng() % 2 == 1) {
                    t.RadioButton1->Checked = true;
                    t.Font0OnClickEvent(nullptr);
                } else {
                    t.RadioButton2->Checked = true;
                    t.Font1OnClickEvent(nullptr);
                }
                t.Edit1->Text = texts[rng() % 4];
                t.Button1->Click();
                t.Hide();
                f().Enabled = true;
                placeMerged();
                break;
            }
            case 35: { // the Electrical Symbol Wizard: the resistor, routed or not, placed
                TForm_ElecSymb& e = *Form_ElecSymb;
                e.Show();
                f().Enabled = false;
                e.Image1->OnClick(e.Image1);
                e.Edit2->Text = rng() % 2 == 1 ? "100" : "250";
                (rng() % 2 == 1 ? e.RadioButton6 : e.RadioButton7)->Checked = true;
                e.CheckBox1->Checked = e.CheckBox1->Enabled() && rng() % 2 == 1;
                e.Button1->Click();
                e.Hide();
                f().Enabled = true;
                placeMerged();
                break;
            }
            case 36: { // Machine > Export, then File > Import G-Code of it, moved or not
                ASSERT_NO_FATAL_FAILURE(expectExportCutsTheRoutedObjects("imported"));
                if (!std::filesystem::exists("imported.nc")) {
                    break;
                }
                const RoutedPaths paths;
                const bool moved = rng() % 2 == 1;
                const int dx = int(rng() % 5) - 2, dy = int(rng() % 5) - 2;
                seam.answers = {IDNO, moved ? IDYES : IDNO};
                seam.QueueFile("imported.nc");
                lathemode = false; // read as a milling program
                f().ImportGCode1->Click();
                lathemode = true;
                seam.answers.clear();
                if (moved && f().gcodeoffset) {
                    Form_InputParameter->Edit_X1->Text = std::to_string(dx);
                    Form_InputParameter->Edit_X2->Text = std::to_string(dy);
                    Form_InputParameter->Butn_Continue->Click();
                }
                ASSERT_NO_FATAL_FAILURE(
                    expectImportedOnTheCuts(paths, moved ? dx : 0, moved ? dy : 0));
                break;
            }
            case 37: // a rotation or a mirror by the mouse, with copies or not
                if (!any) {
                    break;
                }
                if (rng() % 2 == 1) {
                    f().Rotate1Click(nullptr);
                    f().winchk = window;
                    select();
                    tap(a.x, a.y);
                    move(b.x, b.y);
                    tap(b.x, b.y);
                } else {
                    f().Mirror1Click(nullptr);
                    f().winchk = window;
                    select();
                    const TPoint at = onObject(other);
                    tap(at.x, at.y);
                }
                break;
            case 38: // a command begun from its launcher, then Esc or the right button
            case 39: {
                using Launcher = void (TForm_Mivelta::*)(TObject*);
                const Launcher launchers[] = {
                    &TForm_Mivelta::Copy1Click,   &TForm_Mivelta::Rotate1Click,
                    &TForm_Mivelta::Mirror1Click, &TForm_Mivelta::Break1Click,
                    &TForm_Mivelta::ScaleClick,   &TForm_Mivelta::RoutSemiAutoClick,
                    &TForm_Mivelta::Rout1Click,   &TForm_Mivelta::EraseSegmentClickEvent};
                (f().*launchers[rng() % 8])(nullptr);
                f().winchk = window;
                const int clicks = 1 + int(rng() % 3);
                for (int k = 0; k < clicks; ++k) {
                    const TPoint at = k == 0 ? on : sessionsteps::randomPoint(rng);
                    tap(at.x, at.y);
                    move(b.x, b.y);
                }
                const bool stepsback = !f().mergesel && !ZoomHoldsCommand(f());
                if (rng() % 2 == 1) {
                    WORD key = VK_ESCAPE;
                    f().EscKeyPressfunc(&f(), &key);
                } else {
                    f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), b.x, b.y);
                }
                interrupted = true;
                if (stepsback) {
                    EXPECT_TRUE(projectNow() == ringProject())
                        << "after Esc or the right button: "
                        << firstDifference(projectNow(), ringProject());
                }
                break;
            }
            case 40: // a polyline of lines by the mouse, ended by Esc
                f().Line1->Click();
                if (Form_LineParameters->Visible()) {
                    Form_LineParameters->ChkBox_UseMouse->Checked = true;
                    Form_LineParameters->Butn_Continue->Click();
                }
                tap(a.x, a.y);
                tap(b.x, b.y);
                tap(wx, wy);
                tap(wx2, wy2);
                {
                    WORD key = VK_ESCAPE;
                    f().EscKeyPressfunc(&f(), &key);
                }
                break;
            default: // Machine > Export
                ASSERT_NO_FATAL_FAILURE(expectExportCutsTheRoutedObjects("session"));
                ++exports;
                break;
            }
            interruptions = nullptr;
            // Every step ended with Esc, as the user ends what runs: the document is the one the
            // undo ring holds (but for a merged part left where it is).
            {
                const bool stepsback = !f().mergesel && !ZoomHoldsCommand(f());
                WORD key = VK_ESCAPE;
                f().EscKeyPressfunc(&f(), &key);
                if (stepsback) {
                    EXPECT_TRUE(projectNow() == ringProject())
                        << "after Esc: " << firstDifference(projectNow(), ringProject());
                }
            }
            // The ring holds one state more for each snapshot the step took.
            if (op == 23 || op == 24 || op == 26 || op == 36) {
                // A project opened or a file imported fills the whole ring (the origin offset of
                // an imported program is one step after it).
                if (everySlotLive()) {
                    ring.restart(stateNow(false));
                } else {
                    ring.restartUnseen(stateNow(false));
                }
                savedknown = !projectmodifiedcheck(f());
                lastsaved = stateNow(false);
            } else if (op != 19 && op != 20) {
                const int taken = ring.taken();
                if (taken == 0) {
                    EXPECT_TRUE(stateDifference(stateNow(false), ring.states.back()) == "nothing")
                        << "changed without a snapshot: "
                        << stateDifference(stateNow(false), ring.states.back());
                } else {
                    // Area sides, polylines, and commands that stay for the next object take one
                    // per click.
                    const bool perclick = op == 30 || op == 38 || op == 39 || op == 40;
                    EXPECT_TRUE(taken == 1 || perclick)
                        << "the step took " << taken << " snapshots";
                    ring.catchUp();
                    ring.states.back() = stateNow(false);
                }
            }
            expectModifiedUnlessSaved(when);
            // Now and then a run of undos, past the ring's depth at times.
            if (undoruns() % 5 == 0) {
                const int undos = 1 + int(undoruns() % 11);
                for (int k = 1; k <= undos; ++k) {
                    const std::string what =
                        when + ", undo " + std::to_string(k) + " of " + std::to_string(undos);
                    ring.undo(what, true);
                    expectModifiedUnlessSaved(what);
                }
                noCommand();
                expectStoreSound(when + ", after the undos");
                ASSERT_FALSE(HasFailure());
                continue;
            }
            // Now and then an editing step undone: the drawing and routing as before it.
            if (undoable && !interrupted && rng() % 4 == 0 && !(projectNow() == before)) {
                ring.undo("Undo after op " + std::to_string(op), true);
                EXPECT_TRUE(projectNow() == before)
                    << "Undo after op " << op << ": " << firstDifference(projectNow(), before);
                if (unitconv.metric == metricbefore) {
                    const std::string gcode = exportedNow();
                    EXPECT_TRUE(gcode == gcodebefore)
                        << "the G-code after Undo: " << firstLineApart(gcode, gcodebefore);
                    const std::string file = savedNow();
                    EXPECT_TRUE(file == filebefore)
                        << "the project after Undo: " << firstLineApart(file, filebefore);
                }
            }
            noCommand();
            expectStoreSound(when);
            ASSERT_FALSE(HasFailure());
        }
        ASSERT_NO_FATAL_FAILURE(expectSaveAndOpenKeepTheProject("final.cad"));
        ASSERT_NO_FATAL_FAILURE(expectExportCutsTheRoutedObjects("final"));
        expectStoreSound("run " + std::to_string(run) + ", at its end");
        ASSERT_FALSE(HasFailure());
    }
    if (runs == 3 && steps == 40 && seed == 7000) { // the suite's own runs reach both
        EXPECT_GT(exports, 0);
        EXPECT_GT(roundtrips, 0);
    }
}

// ---- sessions by the user's own hands: real keys, wheel turns and clicks on the shown window

class MouseSessionTest : public SessionModelTest {
protected:
    void SetUp() override {
        SessionModelTest::SetUp();
        Application->CreateForm(&Form_CircleParameters);
        Application->CreateForm(&Form_ParabolicParameters);
        ASSERT_NO_FATAL_FAILURE(realevents::showWithStartUp());
        sessionSettings();
        if (!unitconv.metric) {
            f().UnitMetricClickEvent(&f());
        }
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(f().containerWidget(), k, modifiers);
        Application->ProcessMessages();
    }

    // Whether the canvas shows at p: not under the information panel or another control.
    static bool canvasAt(TPoint p) {
        return f().containerWidget()->childAt(QPoint(p.x, p.y)) == nullptr;
    }

    // Kept on the canvas, clear of its edges; a point under a control drawn in towards the
    // middle, as the user clicks beside it.
    static TPoint onCanvas(TPoint p) {
        p = TPoint{std::clamp(p.x, 4, 770), std::clamp(p.y, 4, 540)};
        for (int k = 0; k < 12 && !canvasAt(p); ++k) {
            p = TPoint{(p.x + 300) / 2, (p.y + 250) / 2};
        }
        return p;
    }

    // A real move to p, where the canvas shows.
    static void realMoveTo(TPoint p) {
        p = onCanvas(p);
        QTest::mouseMove(f().widget()->windowHandle(), realevents::inWindow(p.x, p.y));
        if (QTest::qWaitFor([p] { return f().mousepos.x == p.x && f().mousepos.y == p.y; }, 100)) {
            return;
        }
        // The window system sends no move to where it last saw the mouse: a pixel aside first.
        ASSERT_TRUE(realevents::realMove(p.x - 1, p.y));
        ASSERT_TRUE(realevents::realMove(p.x, p.y))
            << "the window did not see the move to (" << p.x << ", " << p.y << "); enabled "
            << f().Enabled() << ", a menu open " << (QApplication::activePopupWidget() != nullptr);
    }

    // A real click at p, where the canvas shows (the user clicks beside a control).
    static void realClick(TPoint p) {
        p = onCanvas(p);
        ASSERT_NO_FATAL_FAILURE(realMoveTo(p));
        realevents::realClickHere(p.x, p.y);
        Application->ProcessMessages();
    }

    static void rightClick(TPoint p) {
        p = onCanvas(p);
        ASSERT_NO_FATAL_FAILURE(realMoveTo(p));
        QTest::mouseClick(f().widget()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          realevents::inWindow(p.x, p.y));
        Application->ProcessMessages();
    }

    // Notches of the wheel, up when positive, with the mouse at p.
    static void wheel(TPoint p, int notches) {
        p = onCanvas(p);
        ASSERT_NO_FATAL_FAILURE(realMoveTo(p));
        QWidget* w = f().containerWidget();
        const QPointF at(p.x, p.y);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        Application->ProcessMessages();
    }

    // A dialog's control clicked by the mouse.
    static void press(TControl* c) {
        QTest::mouseClick(c->widget(), Qt::LeftButton);
        Application->ProcessMessages();
    }

    // A drawing dialog told to take the mouse, and Continue.
    template <class D> static void useMouse(D* d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        if (!d->ChkBox_UseMouse->Checked) {
            press(d->ChkBox_UseMouse);
        }
        ASSERT_TRUE(d->ChkBox_UseMouse->Checked);
        press(d->Butn_Continue);
        ASSERT_FALSE(d->Visible());
    }

    // Typed into the value box the command opened, then Enter.
    static void typeValue(const char* value) {
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->Visible(); }, 10000))
            << "the value box did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
        QTest::keyClick(box->Edit_X1->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box->Edit_X1->widget(), value);
        QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([box] { return !box->Visible(); }, 10000));
        Application->ProcessMessages();
    }

    // Machine > Export cuts only the routed objects, no deeper than each, and its moves follow
    // the rout script with every rapid above the clearance level but the descent after a move.
    static void expectExportFollowsItsScript(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(expectExportCutsTheRoutedObjects(name));
        if (f().tracecnt > 0) {
            gcodecheck::Rs274Run run;
            ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(
                name + ".nc", name + ".rs", GCodeSettingsOf(f()), run));
        }
    }

    // No NaN or infinite value in any record.
    static void expectRecordsFinite(const std::string& when) {
        auto finite = [](const ObjectRecord& r) {
            return std::isfinite(r.coefa) && std::isfinite(r.coefb) && std::isfinite(r.coefc) &&
                   std::isfinite(r.diameter) && std::isfinite(r.depth);
        };
        for (int32_t k = 0; k < f().objnum; ++k) {
            EXPECT_TRUE(finite(ObjectArray[k]))
                << when << ": object " << k << " " << textOf(ObjectArray[k]);
        }
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            EXPECT_TRUE(finite(RoutObjectArray[k]))
                << when << ": rout object " << k << " " << textOf(RoutObjectArray[k]);
        }
    }
};

TEST_F(MouseSessionTest, SessionsByRealKeysAndClicksKeepTheStoreUndoTheProjectAndTheCut) {
    SKIP_WITHOUT_RS274();
    GoingOnSeam seam;
    const char* const angles[] = {"90", "-45", "30", "180", "12.5"};
    const char* const factors[] = {"50", "150", "200", "80", "125"};
    const char* const radii[] = {"0.3", "1", "0.05"};
    // MIVELTA_MOUSE_SESSION_RUNS, _STEPS and _SEED (the first run's) lengthen the hunt.
    const int runs = sessionsteps::huntSetting("MIVELTA_MOUSE_SESSION_RUNS", 3);
    const int steps = sessionsteps::huntSetting("MIVELTA_MOUSE_SESSION_STEPS", 40);
    const int seed = sessionsteps::huntSetting("MIVELTA_MOUSE_SESSION_SEED", 9100);
    TMenuItem* const snaps[] = {f().Nearest1,  f().Center1,   f().Grid2,
                                f().MidPoint1, f().EndPoint1, f().Vertex1,
                                f().Tangent1,  f().Point2,    f().Intersection1};
    for (int run = 0; run < runs; ++run) {
        std::mt19937 rng(uint32_t(seed + run));
        noCommand();
        f().Reset1->Click();
        startDrawing(rng);
        ASSERT_FALSE(HasFatalFailure());
        drawobject.Undo();
        if (f().snapon) { // free clicks draw; a snap takes only clicks on objects
            key(Qt::Key_F3);
        }
        for (int step = 0; step < steps; ++step) {
            const int op = int(rng() % 28);
            const std::string when = "seed " + std::to_string(seed + run) + ", step " +
                                     std::to_string(step) + ", op " + std::to_string(op);
            SCOPED_TRACE(when);
            const bool any = f().objnum > 0;
            // Near an object at times, as a user aims: on it or a few pixels off.
            auto aimed = [&]() -> TPoint {
                if (any && rng() % 3 != 0) {
                    const TPoint at = onObject(int32_t(rng() % uint32_t(f().objnum)));
                    const int off = rng() % 3 == 0 ? 0 : 6;
                    return TPoint{at.x + int(rng() % uint32_t(2 * off + 1)) - off,
                                  at.y + int(rng() % uint32_t(2 * off + 1)) - off};
                }
                return sessionsteps::randomPoint(rng);
            };
            // Between the clicks of a command, now and then: the wheel, a zoom key or F3.
            auto click = [&](TPoint p) {
                if (rng() % 8 == 0) {
                    switch (rng() % 4) {
                    case 0:
                        wheel(aimed(), rng() % 2 == 0 ? 1 : -1);
                        break;
                    case 1:
                        key(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
                        break;
                    case 2:
                        key(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
                        break;
                    default:
                        key(Qt::Key_F3);
                        break;
                    }
                }
                realClick(p);
            };
            auto select = [&] {
                if (f().winchk) {
                    const TPoint c = aimed();
                    click(c);
                    realMoveTo(TPoint{c.x + 60, c.y + 40});
                    click(TPoint{c.x + 20 + int(rng() % 200), c.y + 20 + int(rng() % 160)});
                } else {
                    click(aimed());
                }
            };
            const RingState statebefore = stateNow(false);
            const int slotbefore = f().undoslot;
            bool edit = true; // a step that makes at most one undo step of the drawing
            switch (op) {
            case 0: // a line, or a polyline
                key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
                ASSERT_NO_FATAL_FAILURE(useMouse(Form_LineParameters));
                click(aimed());
                click(aimed());
                if (rng() % 3 == 0) {
                    edit = false;
                    click(aimed());
                }
                break;
            case 1: // a circle or an arc
                key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
                press(rng() % 2 == 0 ? Form_CircleParameters->RadBut_3Points
                                     : Form_CircleParameters->RadBut_CenterPointRadius);
                ASSERT_NO_FATAL_FAILURE(useMouse(Form_CircleParameters));
                for (int k = 0; k < 3; ++k) {
                    click(aimed());
                }
                break;
            case 2: // a parabola
                key(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
                ASSERT_NO_FATAL_FAILURE(useMouse(Form_ParabolicParameters));
                for (int k = 0; k < 3; ++k) {
                    click(aimed());
                }
                break;
            case 3: // a point
                key(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
                ASSERT_NO_FATAL_FAILURE(useMouse(Form_PointParameters));
                click(aimed());
                break;
            case 4: // copy or move
                key(Qt::Key_C, Qt::ControlModifier);
                select();
                click(aimed());
                realMoveTo(aimed());
                click(aimed());
                break;
            case 5: // rotate, by a typed angle or by the mouse
                key(Qt::Key_R, Qt::ControlModifier);
                select();
                for (int k = 0; k < 2; ++k) { // the box opens once an object is taken
                    if (Form_InputParameter->Visible()) {
                        ASSERT_NO_FATAL_FAILURE(typeValue(angles[rng() % 5]));
                        click(aimed());
                        break;
                    }
                    click(aimed());
                    realMoveTo(aimed());
                }
                break;
            case 6: // mirror
                key(Qt::Key_M, Qt::ControlModifier);
                select();
                click(aimed());
                break;
            case 7: // break
                key(Qt::Key_B, Qt::ControlModifier);
                click(aimed());
                click(aimed());
                break;
            case 8: // scale
                key(Qt::Key_S, Qt::ControlModifier);
                ASSERT_NO_FATAL_FAILURE(typeValue(factors[rng() % 5]));
                select();
                break;
            case 9: // protrusion about a focus
                key(Qt::Key_P, Qt::ControlModifier);
                ASSERT_NO_FATAL_FAILURE(typeValue(factors[rng() % 5]));
                click(aimed());
                select();
                break;
            case 10: // erase
                key(Qt::Key_E, Qt::ControlModifier);
                select();
                break;
            case 11: // routing semi-automatically
                key(Qt::Key_T, Qt::ControlModifier);
                select();
                break;
            case 12: // routing automatically
                f().Rout1->Click();
                click(aimed());
                break;
            case 13: // a contour offset
                key(Qt::Key_O, Qt::ControlModifier);
                if (f().winchk) {
                    click(aimed());
                }
                select();
                break;
            case 14: // the attributes of an object or a window
                key(Qt::Key_A, Qt::ControlModifier);
                select();
                break;
            case 15: // erase routs
                f().Routs1->Click();
                select();
                break;
            case 16: // a fillet of a typed radius
                f().Fillet1->Click();
                if (Form_InputParameter->Visible()) { // not in window mode
                    ASSERT_NO_FATAL_FAILURE(typeValue(radii[rng() % 3]));
                }
                click(aimed());
                break;
            case 17: // an ellipse or a rectangle by its box
                (rng() % 2 == 0 ? f().Elipse1 : f().Rectangle1)->Click();
                click(aimed());
                click(aimed());
                break;
            case 18: // Undo
                edit = false;
                key(Qt::Key_Z, Qt::ControlModifier);
                break;
            case 19: // Redo
                edit = false;
                key(Qt::Key_F9);
                break;
            case 20: // a snap kind, and snaps on or off
                edit = false;
                snaps[rng() % 9]->Click();
                if (rng() % 2 == 0) {
                    key(Qt::Key_F3);
                }
                break;
            case 21: // the view: wheel, zoom keys, reset
                edit = false;
                for (int k = 0; k < 1 + int(rng() % 3); ++k) {
                    const uint32_t how = rng() % 4;
                    if (how == 0) {
                        key(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
                    } else if (how == 1) {
                        key(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
                    } else {
                        wheel(aimed(), how == 2 ? 1 : -1);
                    }
                }
                break;
            case 22: // the other unit
                edit = false;
                (unitconv.metric ? f().Imperial1 : f().Metric1)->Click();
                break;
            case 23: // Save, then Open
                edit = false;
                ASSERT_NO_FATAL_FAILURE(expectSaveAndOpenKeepTheProject("mouse.cad"));
                break;
            case 24: // the G-code
                edit = false;
                ASSERT_NO_FATAL_FAILURE(expectExportFollowsItsScript("mouse"));
                break;
            case 25: // segment or window selection, Duplicate, Keep Out
                edit = false;
                switch (rng() % 3) {
                case 0:
                    (f().winchk ? f().Segment1 : f().Window1)->Click();
                    break;
                case 1:
                    f().Duplicate1->Click();
                    break;
                default:
                    f().KeepOut1->Click();
                    break;
                }
                break;
            case 27: { // Wizard > Pocket | Tab: a page, its selection mode, create, the clicks
                const int page = int(rng() % 5);
                const bool zone = page == 2;
                (zone ? f().Window1 : f().Segment1)->Click();
                f().Pocket1->Click();
                TForm_Pocket& w = *Form_Pocket;
                ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget(), 10000));
                w.PocketPageControl->ActivePageIndex = page; // the page's tab
                w.PocketPageChangeClickEvent(w.PocketPageControl);
                press(w.Button1);
                ASSERT_FALSE(w.Visible());
                if (zone) {
                    select();
                } else {
                    click(aimed());
                }
                break;
            }
            default: // a command begun and left by the right button
                edit = false;
                key(rng() % 2 == 0 ? Qt::Key_C : Qt::Key_M, Qt::ControlModifier);
                click(aimed());
                rightClick(aimed());
                break;
            }
            ASSERT_FALSE(HasFatalFailure());
            if (Form_InputParameter->Visible()) { // a box a last click opened
                ASSERT_NO_FATAL_FAILURE(typeValue("90"));
            }
            // Ended as the user ends what runs.
            for (int k = 0; k < 3; ++k) {
                key(Qt::Key_Escape);
            }
            EXPECT_TRUE(f().Enabled()) << "the main window is left disabled";
            if (!f().mergesel && !ZoomHoldsCommand(f())) {
                EXPECT_TRUE(projectNow() == ringProject())
                    << "after Esc: " << firstDifference(projectNow(), ringProject());
            }
            expectStoreSound(when);
            expectRecordsFinite(when);
            ASSERT_FALSE(HasFailure());
            // One step of an edit undone by Ctrl+Z: the drawing and routing as before it.
            const int taken =
                ((f().undoslot - slotbefore) % UndoSnapshots + UndoSnapshots) % UndoSnapshots;
            if (edit && taken == 1 && rng() % 3 == 0) {
                key(Qt::Key_Z, Qt::ControlModifier);
                EXPECT_TRUE(stateDifference(stateNow(false), statebefore) == "nothing")
                    << "Ctrl+Z after op " << op << ": "
                    << stateDifference(stateNow(false), statebefore);
                expectStoreSound(when + ", undone");
            }
            ASSERT_FALSE(HasFailure());
        }
        ASSERT_NO_FATAL_FAILURE(expectSaveAndOpenKeepTheProject("mouse-final.cad"));
        ASSERT_NO_FATAL_FAILURE(expectExportFollowsItsScript("mouse-final"));
    }
}

} // namespace
