// The click-state recorder: the record's exact text (34 mode lines, the separator, 63 step lines),
// files replaced at each write and skipped silently when they cannot be made, and the four files
// as the clicks and the keys write them while the recorder is on; and seeded random runs of the
// commands with the recorder on.
#include "interaction/executer.h"

#include "app/Mivelta1.h"
#include "commands/zoom.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::EngineTest;

// The record of a copy waiting for its base point with a semi-automatic rout flag left on, 12
// rout objects, 123,456 drawing objects, object snap with intersections, and five steps held.
const std::string Golden = "breakseg         0\n"
                           "breaksegsel      0\n"
                           "copyseg          1\n"
                           "copysegsel       1\n"
                           "pasteseg         0\n"
                           "mirrorseg        0\n"
                           "mirrorsegsel     0\n"
                           "drawpoint        0\n"
                           "drawline         1\n"
                           "drawcircle       0\n"
                           "drawarc          0\n"
                           "drawspline       0\n"
                           "rotateseg        0\n"
                           "routprof         0\n"
                           "routprofsemiauto 1\n"
                           "tracecnt         12\n"
                           "objnum           123456\n"
                           "mergesel         0\n"
                           "scalesel         0\n"
                           "eraseseg         0\n"
                           "oriset           1\n"
                           "snapon           1\n"
                           "snapgrid         0\n"
                           "pt2set           0\n"
                           "snapintersection 1\n"
                           "inputtransenter  0\n"
                           "winchk           0\n"
                           "winoriset        0\n"
                           "inputrotenter    0\n"
                           "zoomwin          0\n"
                           "modify           0\n"
                           "eraserout        0\n"
                           "protrusion       0\n"
                           "offsetauto       1\n"
                           "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
                           "FirstLinePoint            0\n"
                           "SecondLinePoint           1\n"
                           "FirstSegmentPointArc      0\n"
                           "SecondSegmentPointArc     0\n"
                           "ThirdSegmentPointArc      0\n"
                           "FirstSegmentPointCircle   0\n"
                           "SecondSegmentPointCircle  0\n"
                           "FirstSegmentSpline        0\n"
                           "SecondSegmentSpline       0\n"
                           "ThirdSegmentSpline        0\n"
                           "SnapLineFirstLinePoint    0\n"
                           "SnapLineSecondLinePoint   0\n"
                           "SnapCircleFirstLinePoint  0\n"
                           "SnapCircleSecondLinePoint 1\n"
                           "SnapSplineFirstLinePoint  0\n"
                           "SnapSplineSecondLinePoint 1\n"
                           "SnapPointFirstLinePoint   0\n"
                           "SnapPointSecondLinePoint  0\n"
                           "SnapPointCirclePoint      0\n"
                           "SnapPointSplinePoint      0\n"
                           "SnapLineCirclePoint       0\n"
                           "SnapCircleCirclePoint     0\n"
                           "SnapSplineCirclePoint     0\n"
                           "SnapLineSplinePoint       0\n"
                           "SnapCircleSplinePoint     0\n"
                           "SnapSplineSplinePoint     0\n"
                           "EraseSegment              0\n"
                           "CopySegment               0\n"
                           "SetBasePoint              1\n"
                           "PasteSegment              0\n"
                           "BreakSegment              0\n"
                           "BreakSupport              0\n"
                           "RotateSegment             0\n"
                           "MirrorSegment             0\n"
                           "MirrorSupport             0\n"
                           "WindowOrigin              0\n"
                           "EraseWindow               0\n"
                           "CopyWindow                0\n"
                           "MirrorWindow              0\n"
                           "PasteWindow               0\n"
                           "PasteMerge                0\n"
                           "RoutSemiAutoWindow        0\n"
                           "ScaleSegment              0\n"
                           "ScaleWindow               0\n"
                           "ZoomOrigin                0\n"
                           "ZoomWindow                0\n"
                           "RoutProfil                0\n"
                           "RoutProfilSemiAuto        0\n"
                           "Point                     0\n"
                           "SnapLinePoint             0\n"
                           "SnapCirclePoint           0\n"
                           "SnapSplinePoint           0\n"
                           "BreakSegModifyWinchk      0\n"
                           "ModifyObject              0\n"
                           "EraseRoutObject           0\n"
                           "ModifyWindow              0\n"
                           "EraseRoutWindow           0\n"
                           "ProtrudeFocusPoint        0\n"
                           "ProtrudeSegment           0\n"
                           "ProtrudeWindow            0\n"
                           "OffsetAutoFocusPoint      0\n"
                           "OffsetAutoSegment         0\n"
                           "OffsetAutoWindow          1\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A record read back: its names in file order, and the value of each.
struct Record {
    std::vector<std::string> names;
    std::map<std::string, long> values;
    std::string separator;
};

Record parse(const std::string& text) {
    Record r;
    for (const std::string& line : linesOf(text)) {
        std::istringstream in(line);
        std::string name;
        long value = -1;
        if (!(in >> name >> value)) {
            r.separator = line;
            continue;
        }
        r.names.push_back(name);
        r.values[name] = value;
    }
    return r;
}

// Checks a written record against the golden's layout: the same names in the same order, the
// separator, no line more; `set` lists the mode values and step flags that are not 0.
void expectRecord(const std::string& path, const std::map<std::string, long>& set) {
    SCOPED_TRACE(path);
    const std::string text = readFile(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(linesOf(text).size(), 98u);
    const Record golden = parse(Golden);
    const Record r = parse(text);
    EXPECT_EQ(r.names, golden.names);
    EXPECT_EQ(r.separator, golden.separator);
    for (const std::string& name : r.names) {
        const auto it = set.find(name);
        EXPECT_EQ(r.values.at(name), it != set.end() ? it->second : 0) << name;
    }
    for (const auto& [name, value] : set) {
        EXPECT_EQ(r.values.count(name), 1u) << "no line " << name;
    }
}

std::string inTemp(const std::string& name) {
    return vcltest::tempDir() + "/" + name;
}

TEST_F(EngineTest, ARecordIsTheModeLinesTheSeparatorAndTheStepLinesExactly) {
    TForm_Mivelta& m = f();
    m.copyseg = m.copysegsel = m.drawline = m.oriset = true;
    m.routprofsemiauto = m.snapon = m.snapintersection = m.offsetauto = true;
    m.tracecnt = 12;
    m.objnum = 123456;
    std::fill(std::begin(executer.stepflags), std::end(executer.stepflags), 0);
    for (int step : {1, 13, 15, 28, 62}) {
        executer.stepflags[step] = 1;
    }
    executer.dumpfilename = "state.txt";
    executer.Assign();
    EXPECT_EQ(readFile("state.txt"), Golden);
    EXPECT_EQ(linesOf(Golden).size(), 98u);
}

TEST_F(EngineTest, EachWriteReplacesItsFileAndAFileThatCannotBeMadeIsSkipped) {
    executer.dumpfilename = "state.txt";
    f().objnum = 987654;
    executer.Assign();
    f().objnum = 3;
    executer.Assign();
    expectRecord("state.txt", {{"objnum", 3}});

    mainwindowtest::writeFile("notafolder", "a file where a folder should be");
    // A named pipe that nothing reads is skipped too, instead of holding the click.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    for (const std::string& name :
         {std::string(), std::string("notafolder/state.txt"), std::string("pipe")}) {
        executer.dumpfilename = name;
        executer.Assign(); // nothing written, nothing reported
    }
    EXPECT_FALSE(exists("notafolder/state.txt"));
    EXPECT_TRUE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// The first click asks the four names and writes both key files (step flags 0) before its own;
// each click records the state before and after its steps.
TEST_F(EngineTest, WithTheRecorderOnEveryClickWritesItsStartAndEndRecords) {
    statedumpmode = 1;
    for (const char* name : {"kb.txt", "ke.txt", "cb.txt", "ce.txt"}) {
        vcltest::seam().QueueFile(inTemp(name));
    }
    f().drawline = true;
    click(100, 100);

    ASSERT_EQ(vcltest::seam().fileDialogs.size(), 4u);
    expectRecord("kb.txt", {{"drawline", 1}});
    expectRecord("ke.txt", {{"drawline", 1}});
    expectRecord("cb.txt", {{"drawline", 1}, {"FirstLinePoint", 1}});
    expectRecord("ce.txt", {{"drawline", 1}, {"oriset", 1}, {"FirstLinePoint", 1}});

    click(200, 100);
    expectRecord("cb.txt", {{"drawline", 1}, {"oriset", 1}, {"SecondLinePoint", 1}});
    expectRecord("ce.txt", {{"drawline", 1}, {"oriset", 1}, {"objnum", 1}, {"SecondLinePoint", 1}});
    expectRecord("kb.txt", {{"drawline", 1}}); // the key files only at the first click
}

TEST_F(EngineTest, AClickThatMatchesNoStepStillWritesBothClickFiles) {
    statedumpmode = 1;
    statedumpfilesset = 1;
    executer.trackbeginname = inTemp("cb.txt");
    executer.trackendname = inTemp("ce.txt");
    f().eraseseg = true; // nothing near the cursor
    vcltest::seam().QueueBox(IDOK);
    click(300, 300);
    EXPECT_EQ(vcltest::seam().beeps, 3);
    expectRecord("cb.txt", {{"eraseseg", 1}});
    expectRecord("ce.txt", {{"eraseseg", 1}});
}

// Every key writes the key-start record before its work and the key-end record after it, with
// the step flags of no click.
TEST_F(EngineTest, EveryKeyIsRecordedBeforeAndAfterItsWork) {
    statedumpmode = 1;
    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc); // names not chosen yet: nothing written
    EXPECT_FALSE(exists("kb.txt"));
    EXPECT_FALSE(exists("ke.txt"));

    executer.escbeginname = inTemp("kb.txt");
    executer.escendname = inTemp("ke.txt");
    std::fill(std::begin(executer.stepflags), std::end(executer.stepflags), 1);
    f().drawline = f().oriset = true;
    f().EscKeyPressfunc(&f(), &esc);
    expectRecord("kb.txt", {{"drawline", 1}, {"oriset", 1}});
    expectRecord("ke.txt", {{"drawline", 1}});

    WORD f3 = VK_F3;
    f().EscKeyPressfunc(&f(), &f3);
    expectRecord("kb.txt", {{"drawline", 1}});
    expectRecord("ke.txt", {{"drawline", 1}, {"snapon", 1}});
}

// T comes before the key-start write, so the press that switches the recorder on (the names
// kept from an earlier switch-on) is itself recorded and the one that switches it off is not.
TEST_F(EngineTest, TheKeyThatSwitchesTheRecorderOnIsRecorded) {
    TraceBuffer.tracedisabled = false;
    statedumpfilesset = 1;
    executer.escbeginname = inTemp("kb.txt");
    executer.escendname = inTemp("ke.txt");
    WORD t = 'T';
    f().EscKeyPressfunc(&f(), &t);
    ASSERT_EQ(statedumpmode, 1);
    expectRecord("kb.txt", {});
    expectRecord("ke.txt", {});

    std::remove("kb.txt");
    std::remove("ke.txt");
    f().EscKeyPressfunc(&f(), &t);
    ASSERT_EQ(statedumpmode, 0);
    EXPECT_FALSE(exists("kb.txt"));
    EXPECT_FALSE(exists("ke.txt"));
}

} // namespace

// ---- seeded random runs with the recorder on

// Answers as a user who goes on would: No to saving changes, Yes to a question, OK to a message;
// every file dialog names the one project file of the run.
class RunSeam : public vcl::TestSeam {
public:
    RunSeam() { vcl::SetSeam(this); }
    ~RunSeam() override { vcl::SetSeam(&vcltest::seam()); }
    std::string project;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        boxes.push_back(Box{text, caption, flags});
        const int type = flags & 0xF;
        return type == MB_YESNOCANCEL ? IDNO : (type == MB_YESNO ? IDYES : IDOK);
    }
    std::optional<std::string> FileDialog(const vcl::FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        return project;
    }
};

// The drawing, the rout sequence and the routing of object and rout slots up to the counts.
struct Store {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> indexes;
    bool operator==(const Store& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && indexes == o.indexes;
    }
};

Store storeOf(const ObjectRecord* objects, const ObjectRecord* routs, const bool* routed,
              const int32_t* indexes, int32_t objnum, int32_t tracecnt) {
    Store s;
    s.objnum = objnum;
    s.tracecnt = tracecnt;
    const int32_t n = std::clamp(objnum, 0, ObjectCapacity);
    const int32_t t = std::clamp(tracecnt, 0, ObjectCapacity);
    s.objects.assign(objects, objects + n);
    s.routs.assign(routs, routs + t);
    s.routed.assign(routed, routed + n);
    s.indexes.assign(indexes, indexes + n);
    return s;
}

Store liveStore() {
    const TForm_Mivelta& m = *Form_Mivelta;
    return storeOf(ObjectArray, RoutObjectArray, RoutedFlagArray, RoutIndexArray, m.objnum,
                   m.tracecnt);
}

// The state an undo or a rollback reads back now: the ring's current slot (the last one before
// the first snapshot).
Store ringStore() {
    const TForm_Mivelta& m = *Form_Mivelta;
    const int s = (m.undoslot >= 1 && m.undoslot <= UndoSnapshots ? m.undoslot : UndoSnapshots) - 1;
    return storeOf(UndoObjectArray[s], UndoRoutObjectArray[s], UndoRoutedFlagArray[s],
                   UndoRoutIndexArray[s], m.undoobjnum[s], m.undotracecnt[s]);
}

class RecordedRunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        Application->CreateForm(&Form_LineParameters);
        Application->CreateForm(&Form_PointParameters);
        f().nothingselectedshown = true;
        f().routautowarningshown = true;
        f().routwindowhintshown = true;
        f().routadviceshown = true;
        f().smoothedges = true;
        statedumpmode = 1;
        statedumpfilesset = 1;
        executer.escbeginname = inTemp("kb.txt");
        executer.escendname = inTemp("ke.txt");
        executer.trackbeginname = inTemp("cb.txt");
        executer.trackendname = inTemp("ce.txt");
    }

    std::mt19937 rng{20261216};
    int uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    // Lines, points and an arc in the view, and now and then far points filling the store up to
    // a few slots below its capacity; opened as a project is, in all ten snapshots.
    void startDrawing(bool full) {
        ClearDocumentArrays();
        for (bool* marks : {WindowSelectionArray, RotateSelectionArray, RedoMarkArray}) {
            ClearSlots(marks);
        }
        f().objnum = f().tracecnt = 0;
        for (int k = 0; k < 8; ++k) {
            const int x = uniform(40, 600);
            const int y = uniform(40, 450);
            add(k % 4 == 3
                    ? routingtest::pointAt(x, y)
                    : routingtest::lineAt(x, y, x + uniform(-150, 150), y + uniform(-90, 90)));
        }
        add(routingtest::arcAt(uniform(100, 600), uniform(100, 400), 40, 0, 90));
        if (full) {
            ObjectRecord far = routingtest::pointAt(0, 0);
            far.x1 = far.x2 = far.y1 = far.y2 = 900000000;
            while (f().objnum < ObjectCapacity - 3) {
                add(far);
            }
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            RoutIndexArray[k] = -1;
        }
        f().undoslot = 1;
        RaiseDocumentExtent(f().objnum, f().tracecnt);
        StoreDocumentInAllSnapshots();
    }

    // A pixel on an end of some object in the view, or anywhere.
    TPoint somewhere() {
        if (f().objnum > 0 && uniform(0, 2) != 0) {
            const ObjectRecord& r = ObjectArray[uniform(0, std::min(f().objnum, 9) - 1)];
            const double x = (r.x1 * unitconv.machtopix - f().originx) * f().zoom - f().scrollx;
            const double y = (r.y1 * unitconv.machtopix - f().originy) * f().zoom - f().scrolly;
            if (x > 4 && x < Right - 4 && y > 4 && y < Bottom - 4) {
                return TPoint{int(std::lround(x)), int(std::lround(y))};
            }
        }
        return TPoint{uniform(5, Right - 5), uniform(5, Bottom - 5)};
    }

    static long recorded(const std::string& file, const std::string& name) {
        const Record r = parse(readFile(inTemp(file)));
        const auto it = r.values.find(name);
        return it == r.values.end() ? -1 : it->second;
    }

    static void key(WORD k) { f().EscKeyPressfunc(&f(), &k); }
};

// Commands started from their menus, clicks and moves, Esc and the right button, Undo and Redo,
// and between them the view, unit and language commands, File > New and reopening the project,
// some runs with the store a few slots below its capacity. After every step the store is whole;
// each record shows the counts of its moment; a view, unit or language command leaves the
// document and the undo ring alone; and after Esc the document is the one the ring holds.
TEST_F(RecordedRunTest, RandomRunsRecordEachMomentAndStepBackToTheRingsState) {
    RunSeam seam;
    seam.project = inTemp("run.cad");
    using Launcher = void (TForm_Mivelta::*)(TObject*);
    const Launcher launchers[] = {&TForm_Mivelta::Copy1Click,
                                  &TForm_Mivelta::Rotate1Click,
                                  &TForm_Mivelta::Mirror1Click,
                                  &TForm_Mivelta::Break1Click,
                                  &TForm_Mivelta::EraseSegmentClickEvent,
                                  &TForm_Mivelta::Attributes1Click,
                                  &TForm_Mivelta::Rout1Click,
                                  &TForm_Mivelta::RoutSemiAutoClick,
                                  &TForm_Mivelta::ScaleClick};
    // MIVELTA_RECORDER_RUNS, _STEPS and _SEED lengthen the hunt.
    const int runs = sessionsteps::huntSetting("MIVELTA_RECORDER_RUNS", 12);
    const int steps = sessionsteps::huntSetting("MIVELTA_RECORDER_STEPS", 40);
    rng.seed(uint32_t(sessionsteps::huntSetting("MIVELTA_RECORDER_SEED", 20261216)));
    for (int run = 0; run < runs; ++run) {
        // Every twelfth run a few slots below the capacity, shorter: every snapshot copies it
        // whole.
        const bool full = run % 12 == 11;
        startDrawing(full);
        for (int step = 0; step < (full ? 6 : steps); ++step) {
            // Clicks and moves weigh most, so that commands get to their later steps.
            const int drawn = uniform(0, 29);
            const int action = drawn >= 22 ? (drawn % 2 == 0 ? 3 : 7) : std::min(drawn, 19);
            const std::string where = "run " + std::to_string(run) + " step " +
                                      std::to_string(step) + " action " + std::to_string(action);
            SCOPED_TRACE(where);
            const Store before = liveStore();
            const Store ring = ringStore();
            const int32_t slot = f().undoslot;
            bool viewOnly = false;
            bool stepBack = false;
            switch (action) {
            case 0:
            case 1:
                (f().*launchers[uniform(0, int(std::size(launchers)) - 1)])(nullptr);
                f().winchk = uniform(0, 2) == 0;
                break;
            case 2: // a line or a point, started as its launcher starts it
                key(VK_ESCAPE);
                f().drawline = f().drawpoint = false;
                (uniform(0, 1) ? f().drawline : f().drawpoint) = true;
                break;
            case 3:
            case 4:
            case 5:
            case 6: {
                const int32_t count = f().objnum;
                const TPoint p = somewhere();
                click(p.x, p.y);
                if (!statedumpmode) {
                    break;
                }
                EXPECT_EQ(recorded("cb.txt", "objnum"), count);
                EXPECT_EQ(recorded("ce.txt", "objnum"), f().objnum);
                EXPECT_EQ(recorded("ce.txt", "tracecnt"), f().tracecnt);
                EXPECT_EQ(recorded("ce.txt", "copyseg"), f().copyseg ? 1 : 0);
                EXPECT_EQ(recorded("ce.txt", "oriset"), f().oriset ? 1 : 0);
                break;
            }
            case 7: {
                const TPoint p = somewhere();
                move(p.x, p.y);
                break;
            }
            case 8:
                // A zoom window holds the command it interrupted, copy and all, until its
                // second click; a merged part stays where it is.
                stepBack = !f().mergesel && !ZoomHoldsCommand(f());
                if (uniform(0, 1)) {
                    key(VK_ESCAPE);
                } else {
                    f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), 300, 300);
                }
                break;
            case 9:
                f().UndoClkfunc();
                break;
            case 10:
                key(VK_F9);
                break;
            case 11:
                viewOnly = true;
                switch (uniform(0, 4)) {
                case 0:
                    f().Factor1Click(nullptr);
                    break;
                case 1:
                    f().Unzoom1Click(nullptr);
                    break;
                case 2:
                    f().ZoomExtentClick(nullptr);
                    break;
                case 3:
                    f().Reset1Click(nullptr);
                    break;
                default:
                    scrollTo(uniform(0, 300), uniform(0, 200));
                    break;
                }
                break;
            case 12:
                viewOnly = true;
                if (unitconv.metric) {
                    f().UnitImperialClickEvent(nullptr);
                } else {
                    f().UnitMetricClickEvent(nullptr);
                }
                break;
            case 13:
                viewOnly = true;
                switch (uniform(0, 2)) {
                case 0:
                    f().English1Click(nullptr);
                    break;
                case 1:
                    f().French1Click(nullptr);
                    break;
                default:
                    f().Spanish1Click(nullptr);
                    break;
                }
                break;
            case 14:
                viewOnly = true;
                key(uniform(0, 1) ? VK_F3 : VK_F1);
                break;
            case 15:
                if (uniform(0, 3) == 0) {
                    f().FileNewClickEvent(nullptr);
                    EXPECT_EQ(f().objnum, 0);
                }
                break;
            case 16:
                if (f().objnum < 1000 && uniform(0, 1) == 0) {
                    f().FileSaveAsClickEvent(nullptr);
                    f().Open1Click(nullptr);
                }
                break;
            case 17: { // a window dragged over part of the view
                const TPoint a = somewhere();
                click(a.x, a.y);
                const TPoint b = somewhere();
                click(b.x, b.y);
                break;
            }
            case 18:
                TraceBuffer.tracedisabled = false;
                key('T');
                TraceBuffer.tracedisabled = true;
                break;
            default: {
                if (uniform(0, 2) == 0) {
                    f().Window2Click(nullptr);
                    break;
                }
                // A copy, move or rotation of one object taken to where it follows the mouse.
                const bool copy = uniform(0, 1) == 1;
                (copy ? f().Copy1Click(nullptr) : f().Rotate1Click(nullptr));
                const int clicks = uniform(1, copy ? 2 : 3);
                for (int k = 0; k < clicks; ++k) {
                    const TPoint p = somewhere();
                    click(p.x, p.y);
                }
                move(uniform(5, Right - 5), uniform(5, Bottom - 5));
                break;
            }
            }
            ASSERT_GE(f().objnum, 0);
            ASSERT_LE(f().objnum, ObjectCapacity);
            ASSERT_GE(f().tracecnt, 0);
            ASSERT_LE(f().tracecnt, f().objnum);
            routingtest::expectRoutingConsistent(where);
            for (int32_t k = 0; k < std::min(f().objnum, 40); ++k) {
                EXPECT_GE(ObjectArray[k].objtype, ObjSpline) << "object " << k;
                EXPECT_LE(ObjectArray[k].objtype, ObjPoint) << "object " << k;
            }
            // A key's end record shows the counts its work left.
            if (statedumpmode && (action == 8 || action == 10 || action == 14)) {
                EXPECT_EQ(recorded("ke.txt", "objnum"), f().objnum);
                EXPECT_EQ(recorded("ke.txt", "tracecnt"), f().tracecnt);
            }
            if (viewOnly) {
                EXPECT_TRUE(ringStore() == ring) << "the undo ring changed";
                EXPECT_EQ(f().undoslot, slot);
                if (!f().copyseg && !f().rotateseg) {
                    EXPECT_TRUE(liveStore() == before) << "the document changed";
                }
            }
            if (stepBack) {
                EXPECT_TRUE(liveStore() == ringStore())
                    << "after Esc the document is not the ring's";
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}
