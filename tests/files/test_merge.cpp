// File > Merge: a part merged before the first rout or after the last rout into a routed
// drawing (object and rout order, every old routed object on its own rout object, the front
// count), a part without rout objects, extra rout-index lines, the part's own tools and keep-out
// objects kept, the open project's header, name, saved copies and undo ring untouched, the
// refusals that change nothing (a missing or damaged file, cancel, routing the integrity check
// would reject, a part the store has no room for), and a merged project saved and opened again.
#include "files/cadwriter.h"
#include "files/partinsert.h"
#include "interaction/placement.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "tests/files/projectfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using projecttest::arcAt;
using projecttest::DocumentImage;
using projecttest::keptOut;
using projecttest::lineAt;
using projecttest::parabolaAt;
using projecttest::pointAt;
using projecttest::uiText;
using projecttest::writePart;

// The open drawing: line A and arc B routed (B cut first), point C not routed.
const ObjectRecord A = lineAt(0, 0, 14400, 0);
const ObjectRecord B = arcAt(28800, 0, 7200);
const ObjectRecord C = pointAt(100, 200, 0);

// The part: line P routed (cut second), point Q with its own drill and tap, arc R routed (cut
// first), keep-out line S with its own drill; each with its own tool.
ObjectRecord partRecord(char name) {
    ObjectRecord r = EmptyObjectRecord;
    switch (name) {
    case 'P':
        r = lineAt(57600, 0, 72000, 7200);
        r.diameter = 0.635;
        r.depth = 1.0;
        break;
    case 'Q':
        r = pointAt(60000, 3000, 5);
        break;
    case 'R':
        r = arcAt(86400, 0, 7200);
        r.depth = 0.25;
        break;
    case 'S':
        r = keptOut(lineAt(0, 14400, 14400, 14400));
        r.diameter = 0.47625;
        break;
    }
    return r;
}

std::string writeRoutedPart() {
    return writePart("part.cad",
                     {partRecord('P'), partRecord('Q'), partRecord('R'), partRecord('S')},
                     {partRecord('R'), partRecord('P')}, {1, -1, 0, -1});
}

class MergeTest : public projecttest::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        openDrawing();
    }

    // The open project, saved, every snapshot holding it, and a fresh seam.
    static void openDrawing() {
        freshDocument();
        ClearSlots(WindowSelectionArray);
        add(A);
        add(B);
        add(C);
        route(1);
        route(0);
        f().projectfilename = "/work/open.cad";
        f().Caption = "Mivelta : /work/open.cad";
        settle();
    }

    // The live project becomes the saved one and every snapshot.
    static void settle() {
        TakeSavedCopies(f());
        StoreDocumentInAllSnapshots();
        f().undoslot = 4;
    }

    static void merge(const std::string& path, int answer) {
        seam().QueueFile(path);
        seam().QueueBox(answer);
        f().Merge1->Click();
    }

    // Nothing changed: drawing, routing, saved copies, ring and its slot, no part waiting.
    void expectUnchanged(const DocumentImage& before) {
        EXPECT_TRUE(document() == before);
        EXPECT_TRUE(savedAndRingHoldTheDocument());
        EXPECT_EQ(f().undoslot, 4);
        EXPECT_TRUE(markedObjects().empty());
        EXPECT_FALSE(f().mergesel);
        EXPECT_EQ(f().mergeroutend, -1);
    }
};

// ---- placement of the part in the rout sequence

struct OrderCase {
    const char* name;
    int answer;
    std::string objects; // the drawing, by name
    std::string routs;   // the rout sequence, by the name of the object each is a copy of
    std::vector<int32_t> routing;
    int32_t mergeroutend;
    std::vector<int32_t> marks;
};

TEST_F(MergeTest, BeforeOrAfterTheFirstRoutIntoARoutedDrawing) {
    const std::vector<OrderCase> cases = {
        {"Yes: cut before everything", IDYES, "PQRSABC", "RPBA", {1, -1, 0, -1, 3, 2, -1}, 2,
         {0, 1, 2, 3}},
        {"No: cut after everything", IDNO, "ABCPQRS", "BARP", {1, 0, -1, 3, -1, 2, -1}, -1,
         {3, 4, 5, 6}},
    };
    const std::map<char, ObjectRecord> records = {
        {'A', A}, {'B', B}, {'C', C}, {'P', partRecord('P')}, {'Q', partRecord('Q')},
        {'R', partRecord('R')}, {'S', partRecord('S')}};
    const std::string path = writeRoutedPart();
    const std::string tip = uiText(151);
    const CadHeader own = {designattr.materialcode, designattr.thickness, designattr.colourindex,
                           f().workwidth, f().workheight, f().smoothedges};
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        openDrawing();
        merge(path, c.answer);

        DocumentImage expected;
        expected.objnum = 7;
        expected.tracecnt = 4;
        for (char name : c.objects) {
            expected.objects.push_back(records.at(name));
        }
        for (char name : c.routs) {
            expected.routs.push_back(records.at(name));
        }
        expected.routing = c.routing;
        EXPECT_TRUE(document() == expected);
        EXPECT_EQ(f().mergeroutend, c.mergeroutend);
        EXPECT_EQ(f().mergeobjbase, 3);
        EXPECT_EQ(f().mergeroutbase, 2);
        EXPECT_EQ(markedObjects(), c.marks) << "exactly the part is marked";

        // The question, then placement by mouse; no snapshot, no saved copy, no header.
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, uiText(495));
        EXPECT_EQ(seam().boxes[0].caption, "      Option !");
        EXPECT_EQ(seam().boxes[0].flags, MB_YESNOCANCEL);
        EXPECT_EQ(dialogTitles(), std::vector<std::string>{"Open cad Format File"});
        EXPECT_TRUE(f().mergesel && f().copyseg && f().oriset && f().drawline);
        EXPECT_FALSE(f().pasteseg);
        EXPECT_EQ(f().StaticText4->Caption(), tip);
        EXPECT_EQ(f().undoslot, 4);
        for (int s = 0; s < UndoSnapshots; ++s) {
            EXPECT_EQ(f().undoobjnum[s], 3);
            EXPECT_EQ(f().undotracecnt[s], 2);
        }
        EXPECT_EQ(f().savedobjnum, 3);
        EXPECT_TRUE(projectmodifiedcheck(f()));
        EXPECT_EQ(f().projectfilename, "/work/open.cad");
        EXPECT_EQ(f().Caption(), "Mivelta : /work/open.cad");
        EXPECT_EQ(designattr.materialcode, own.materialcode);
        EXPECT_EQ(designattr.thickness, own.thickness);
        EXPECT_EQ(designattr.colourindex, own.colourindex);
        EXPECT_EQ(f().workwidth, own.workwidth);
        EXPECT_EQ(f().workheight, own.workheight);
        EXPECT_EQ(f().smoothedges, own.smoothedges);
        EXPECT_FALSE(compute.integritycheck());
    }
}

// Without rout objects the rout sequence stays and the range the placement moves is empty; rout
// index lines beyond the part's objects route nothing of the drawing.
TEST_F(MergeTest, APartWithoutRoutObjectsAndExtraIndexLines) {
    struct Case {
        const char* name;
        std::string text;
        int32_t tracecnt;
        std::vector<int32_t> routing;
        int32_t mergeroutend;
        RoutRange range;
    };
    const std::vector<Case> cases = {
        {"no rout object", "1111111\n3 0 100 200 100 0.3175 0.4\n7777777\n8888888\n9999999\n", 2,
         {-1, 1, 0, -1}, -1, {2, 2}},
        {"three index lines for one object",
         "1111111\n3 0 100 200 100 0.3175 0.4\n7777777\n3 0 100 200 100 0.3175 0.4\n8888888\n"
         "0\n0\n0\n9999999\n",
         3, {0, 2, 1, -1}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDrawing();
        const std::string path = writeText("part.cad", sealed("1 0.635 3 10 10 0 0 -1\n" + c.text));
        merge(path, IDYES);
        ASSERT_EQ(f().objnum, 4);
        EXPECT_EQ(f().tracecnt, c.tracecnt);
        EXPECT_EQ(document().routing, c.routing);
        EXPECT_EQ(f().mergeroutend, c.mergeroutend);
        const RoutRange range = MergedRoutRange(f());
        EXPECT_EQ(range.first, c.range.first);
        EXPECT_EQ(range.end, c.range.end);
        EXPECT_EQ(RoutObjectArray[c.tracecnt - 2], B) << "the old rout objects follow the part's";
        EXPECT_FALSE(compute.integritycheck());
    }
}

// ---- refusals

TEST_F(MergeTest, RefusalsChangeNothing) {
    const std::string good = writeRoutedPart();
    std::string edited = readText(good);
    edited[edited.find("57600")] = '4';
    writeText("edited.cad", edited);
    const std::string head = "1 0.635 3 10 10 0 0 -1\n1111111\n";
    // Unrouted itself, the part's one object is followed by a second index line that names its
    // rout object: that line belongs to no object of the part.
    writeText("orphan.cad", sealed(head + "3 0 0 100 0 0.3175 0.4\n7777777\n"
                                          "3 0 0 100 0 0.3175 0.4\n8888888\n-1\n0\n9999999\n"));
    writeText("kinds.cad", sealed(head + "3 0 0 100 0 0.3175 0.4\n7777777\n"
                                         "4 0 0 100 0 0 100 100 0 324000 0.3175 0.4\n"
                                         "8888888\n0\n9999999\n"));
    writeText("keptout.cad", sealed(head + "3 0 0 100 0 0.3175 -1000000\n7777777\n"
                                           "3 0 0 100 0 0.3175 -1000000\n8888888\n0\n9999999\n"));
    // Routed as drawn, an arc of 330 turns: every repaint of the merged drawing a long wait.
    writeText("turns.cad", sealed(head + "4 0 0 100 0 100 0 100 -2147482800 2147482800 0.3175 0.4\n"
                                         "7777777\n"
                                         "4 0 0 100 0 100 0 100 -2147482800 2147482800 0.3175 0.4\n"
                                         "8888888\n0\n9999999\n"));
    // A drawn arc from 10 to 0 degrees, routed as drawn: drawn as its chord, exported as the arc
    // of 350 degrees, cut as the arc of 10.
    writeText("back.cad", sealed(head + "4 0 0 985 174 1000 0 1000 36000 0 0.3175 0.4\n7777777\n"
                                        "4 0 0 985 174 1000 0 1000 36000 0 0.3175 0.4\n"
                                        "8888888\n0\n9999999\n"));
    const std::string corrupted = uiText(92) + "  ";

    struct Case {
        const char* name;
        std::function<void()> answers;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"missing file", [] { seam().QueueFile("nosuch.cad"); }, {"File not open."}},
        {"edited checksum", [] { seam().QueueFile("edited.cad"); }, {corrupted + "edited.cad"}},
        {"dialog cancelled", [] { seam().QueueFileCancel(); }, {}},
        {"question cancelled",
         [&] {
             seam().QueueFile(good);
             seam().QueueBox(IDCANCEL);
         },
         {uiText(495)}},
        {"an index line beyond the part's objects", [] { seam().QueueFile("orphan.cad"); },
         {corrupted + "orphan.cad"}},
        {"an index naming a rout object of another kind", [] { seam().QueueFile("kinds.cad"); },
         {corrupted + "kinds.cad"}},
        {"a routed keep-out object", [] { seam().QueueFile("keptout.cad"); },
         {corrupted + "keptout.cad"}},
        {"an arc of 330 turns", [] { seam().QueueFile("turns.cad"); },
         {corrupted + "turns.cad"}},
        {"a drawn arc running back", [] { seam().QueueFile("back.cad"); },
         {corrupted + "back.cad"}},
    };
    const DocumentImage before = document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSeam();
        c.answers();
        for (const std::string& text : c.boxes) {
            if (text != uiText(495)) {
                seam().QueueBox(IDOK); // the refusal's OK
            }
        }
        f().Merge1->Click();
        EXPECT_EQ(boxTexts(), c.boxes);
        for (const auto& box : seam().boxes) {
            EXPECT_EQ(box.caption, box.text == uiText(495) ? "      Option !" : "      Warning !");
        }
        EXPECT_EQ(seam().beeps, 0);
        expectUnchanged(before);
    }
}

// A drawing 10 objects short of full takes a part of 10 lines, but not one that needs an 11th
// slot: an 11th object, or the slot a parabola is rebuilt in while it is placed.
TEST_F(MergeTest, APartPassingTheCapacityIsRefusedBeforeAnythingChanges) {
    freshDocument();
    for (int32_t i = 0; i < ObjectCapacity - 10; ++i) {
        add(lineAt(i, 0, i, 100));
    }
    settle();
    const DocumentImage before = document();
    std::vector<ObjectRecord> ten(10, lineAt(0, 0, 100, 100));
    std::vector<ObjectRecord> nineAndAParabola(9, lineAt(0, 0, 100, 100));
    nineAndAParabola.push_back(parabolaAt(0, 0));
    const std::vector<ObjectRecord> eleven(11, lineAt(0, 0, 100, 100));
    for (const auto& objects : {nineAndAParabola, eleven}) {
        SCOPED_TRACE(objects.size());
        freshSeam();
        seam().QueueFile(writePart("big.cad", objects, {}, {})); // no question is asked
        seam().QueueBox(IDOK);
        f().Merge1->Click();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(415)});
        EXPECT_EQ(seam().beeps, 1);
        expectUnchanged(before);
    }
    freshSeam();
    merge(writePart("big.cad", ten, {}, {}), IDNO);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(495)});
}

// ---- the merged project kept

TEST_F(MergeTest, AMergedProjectSavedAndOpenedAgainIsTheSameStore) {
    merge(writeRoutedPart(), IDYES);
    WORD key = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &key); // placed where it was read
    EXPECT_FALSE(compute.integritycheck());
    EXPECT_EQ(seam().beeps, 0);
    const DocumentImage merged = document();
    ASSERT_TRUE(writecadprojectfunc(f(), "merged.cad").ok());

    freshDocument();
    seam().QueueFile("merged.cad");
    f().Open1->Click();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(document() == merged);
    EXPECT_FALSE(compute.integritycheck());
}

} // namespace
