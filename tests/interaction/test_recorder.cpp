// The click-state recorder: the record's exact text (34 mode lines, the separator, 63 step lines),
// files replaced at each write and skipped silently when they cannot be made, and the four files
// as the clicks and the keys write them while the recorder is on.
#include "interaction/executer.h"

#include "app/Mivelta1.h"
#include "model/trace.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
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
