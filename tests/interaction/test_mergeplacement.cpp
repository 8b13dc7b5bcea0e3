// Merge placement: File > Merge through the menu and real mouse events on the shown window (the
// part and its rout objects carried by exactly the click displacement, nothing of the preview
// left, one Undo taking the part away), a typed displacement in centimetres and inches, the same
// part merged twice, and Undo and Esc before the placing click.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Text.h"
#include "interaction/routing.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/files/partfile.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/realevents.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using placementtest::expectMoved;
using realevents::realClickHere;
using realevents::realMove;
using realevents::showWithStartUp;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

const std::string& slot(int k) {
    return miveltaattribute.UiTextTable[k];
}

// The drawing, the rout sequence and each object's rout index.
struct Document {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<int32_t> routing;
    bool operator==(const Document& o) const {
        return objects == o.objects && routs == o.routs && routing == o.routing;
    }
};

Document documentNow() {
    const TForm_Mivelta& f = *Form_Mivelta;
    Document d;
    d.objects.assign(ObjectArray, ObjectArray + f.objnum);
    d.routs.assign(RoutObjectArray, RoutObjectArray + f.tracecnt);
    for (int32_t k = 0; k < f.objnum; ++k) {
        d.routing.push_back(RoutedFlagArray[k] ? RoutIndexArray[k] : -1);
    }
    return d;
}

// A parabola through three pixel positions (first end, middle, second end).
ObjectRecord parabolaThrough(double x1, double y1, double xm, double ym, double x2, double y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = mu(x1), r.y1 = mu(y1);
    r.x3 = mu(xm), r.y3 = mu(ym);
    r.x2 = mu(x2), r.y2 = mu(y2);
    EXPECT_TRUE(FitParabolaThroughPoints(r));
    return r;
}

bool anyMarked() {
    return std::any_of(WindowSelectionArray, WindowSelectionArray + ObjectCapacity,
                       [](bool b) { return b; });
}

class MergePlacementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        openDrawing();
        partpath = writePart();
    }

    // Two lines, the second cut first, as the last completed edit.
    static void openDrawing() {
        clearDrawing();
        addObject(lineAt(100, 400, 200, 400));
        addObject(lineAt(300, 400, 400, 400));
        ASSERT_TRUE(RoutDrawingObject(f(), 1, 0, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, false));
        f().tracecnt = 2;
        drawobject.Undo();
    }

    // A routed line, a parabola cut from its second end, a point not routed; thick tools.
    static std::string writePart() {
        ObjectRecord line = lineAt(150, 100, 250, 100);
        line.diameter = 0.635;
        ObjectRecord parabola = parabolaThrough(150, 150, 200, 190, 250, 150);
        parabola.depth = 0.2;
        const ObjectRecord point = pointAt(300, 120);
        return projecttest::writePart("part.cad", {line, parabola, point},
                                      {routingtest::routCopy(parabola, true), line}, {1, 0, -1});
    }

    static void mergeFile(int answer) {
        seam().QueueFile("part.cad");
        seam().QueueBox(answer);
        f().Merge1->Click();
    }

    static void esc() {
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }

    // Objects [first, first + count) moved by (dx, dy) from `from`, and likewise the rout objects.
    static void expectPartMoved(const Document& from, int32_t objfirst, int32_t routfirst,
                                int32_t dx, int32_t dy) {
        for (int32_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("object " + std::to_string(objfirst + k));
            expectMoved(ObjectArray[objfirst + k], from.objects[size_t(objfirst + k)], dx, dy);
        }
        for (int32_t r = 0; r < 2; ++r) {
            SCOPED_TRACE("rout object " + std::to_string(routfirst + r));
            expectMoved(RoutObjectArray[routfirst + r], from.routs[size_t(routfirst + r)], dx, dy);
        }
    }

    std::string partpath;
};

// File > Merge from the menu, Yes, then real clicks and moves on the shown window.
TEST_F(MergePlacementTest, APartMergedFromTheMenuIsPlacedWithRealMouseEvents) {
    ASSERT_NO_FATAL_FAILURE(showWithStartUp());
    ASSERT_TRUE(unitconv.metric);
    openDrawing();
    const Document before = documentNow();
    const int32_t undoslot = f().undoslot;

    mergeFile(IDYES);
    ASSERT_TRUE(f().mergesel);
    ASSERT_EQ(f().objnum, 5);
    ASSERT_EQ(f().tracecnt, 4);
    ASSERT_EQ(f().mergeroutend, 2);
    const Document read = documentNow();

    ASSERT_TRUE(realMove(200, 200));
    realClickHere(200, 200);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().pasteseg; }, 10000));
    EXPECT_EQ(f().StaticText4->Caption(), slot(43));
    ASSERT_TRUE(realMove(240, 230));
    ASSERT_TRUE(realMove(260, 250));
    realClickHere(260, 250);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().mergesel; }, 10000));

    expectPartMoved(read, 0, 0, mu(260) - mu(200), mu(250) - mu(200));
    EXPECT_EQ(ObjectArray[3], before.objects[0]);
    EXPECT_EQ(ObjectArray[4], before.objects[1]);
    EXPECT_EQ(RoutObjectArray[2], before.routs[0]);
    EXPECT_EQ(RoutObjectArray[3], before.routs[1]);
    expectRoutingConsistent("after the placement");
    EXPECT_FALSE(anyMarked());
    EXPECT_FALSE(f().copyseg || f().pasteseg || f().oriset || f().drawline);
    EXPECT_EQ(f().StaticText4->Caption(), slot(78));
    EXPECT_EQ(f().undoslot, undoslot % 10 + 1);
    EXPECT_FALSE(f().lastoperation[0] || f().lastoperation[1]) << "nothing for Redo";
    ASSERT_TRUE(realMove(600, 100));
    expectNothingLeftBehind("after the placement");

    f().Undo2->Click();
    EXPECT_TRUE(documentNow() == before);
}

// With Input Translation on the box asks for the displacement in the unit shown; the part and its
// rout objects (appended after the last rout) move by exactly the typed values.
TEST_F(MergePlacementTest, ATypedDisplacementInEitherUnit) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    struct Case {
        bool imperial;
        const char* xlabel;
        const char* ylabel;
        int32_t dx, dy;
    };
    const Case cases[] = {{false, "X(cm):", "Y(cm):", 5669, -11339},
                          {true, "X(in):", "Y(in):", 14400, -28800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xlabel);
        if (c.imperial) {
            f().imperialfunc(&f());
        }
        openDrawing();
        f().inputtranslation = true;
        mergeFile(IDNO);
        EXPECT_EQ(f().StaticText4->Caption(), slot(150));
        EXPECT_TRUE(f().mergesel && f().copyseg && f().pasteseg);
        EXPECT_FALSE(f().oriset || f().drawline);
        EXPECT_TRUE(box->Visible());
        EXPECT_FALSE(f().Enabled());
        EXPECT_EQ(box->Label1->Caption(), c.xlabel);
        EXPECT_EQ(box->Label2->Caption(), c.ylabel);
        EXPECT_EQ(box->Edit_X1->Text(), "");
        EXPECT_EQ(box->Edit_X2->Text(), "");
        EXPECT_TRUE(box->Edit_X2->Enabled());
        const Document read = documentNow();

        box->Edit_X1->Text = "1";
        box->Edit_X2->Text = "-2";
        box->Butn_Continue->Click();
        EXPECT_FALSE(f().mergesel);
        expectPartMoved(read, 2, 2, c.dx, c.dy);
        EXPECT_EQ(ObjectArray[0], read.objects[0]);
        EXPECT_EQ(RoutObjectArray[0], read.routs[0]);
        expectRoutingConsistent("after the typed placement");
        EXPECT_FALSE(box->Visible());
        EXPECT_TRUE(f().Enabled());
    }
}

// A typed displacement that would carry the part past the machine range is refused and the part
// stays whole where it was read: also when only a rout object of it lies near the range's end (a
// damaged part, whose rout object does not stand on its drawing object), which the placing click
// would otherwise cut short at the end of the range.
TEST_F(MergePlacementTest, ATypedDisplacementPastTheMachineRangeLeavesThePartWhole) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    const int32_t edge = std::numeric_limits<int32_t>::max() - 1000;
    ObjectRecord far = lineAt(150, 100, 250, 100);
    far.x2 = edge;
    const ObjectRecord near = lineAt(150, 100, 250, 100);
    ObjectRecord farrout = near;
    farrout.x1 = edge - 14400, farrout.x2 = edge;
    struct Case {
        const char* name;
        ObjectRecord object, rout;
        int answer;
    };
    const Case cases[] = {
        {"the drawing object at the edge, after the last rout", far, far, IDNO},
        {"a rout object alone at the edge, before the first rout", near, farrout, IDYES},
        {"a rout object alone at the edge, after the last rout", near, farrout, IDNO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDrawing();
        projecttest::writePart("edge.cad", {c.object}, {c.rout}, {0});
        f().inputtranslation = true;
        seam().QueueFile("edge.cad");
        seam().QueueBox(c.answer);
        f().Merge1->Click();
        ASSERT_TRUE(f().mergesel);
        const Document read = documentNow();
        box->Edit_X1->Text = "1";
        box->Edit_X2->Text = "0";
        const size_t boxes = seam().boxes.size();
        seam().QueueBox(IDOK);
        box->Butn_Continue->Click();
        seam().boxAnswers.clear(); // the answer of a refusal not shown, kept from the next case
        EXPECT_TRUE(documentNow() == read) << "the part moved or cut short";
        EXPECT_EQ(seam().boxes.size(), boxes + 1);
        EXPECT_EQ(seam().boxes.back().text, slot(232));
        EXPECT_FALSE(f().mergesel);
        EXPECT_FALSE(anyMarked());
        EXPECT_FALSE(box->Visible());
        EXPECT_TRUE(f().Enabled());
    }
}

// Input Translation turned on after the base point, while the part follows the mouse: the typed
// displacement still counts from where the part was inserted, rout objects included.
TEST_F(MergePlacementTest, ATypedDisplacementAskedWhileThePartFollowsTheMouse) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    f().inputtranslation = false;
    mergeFile(IDNO);
    const Document read = documentNow();
    click(100, 300); // the base point
    move(220, 350);  // the part follows the mouse
    ASSERT_FALSE(documentNow() == read);

    f().InputTranslation1Click(nullptr);
    ASSERT_TRUE(box->Visible());
    box->Edit_X1->Text = "1";
    box->Edit_X2->Text = "-2";
    box->Butn_Continue->Click();
    EXPECT_FALSE(f().mergesel);
    expectPartMoved(read, 2, 2, 5669, -11339);
    EXPECT_EQ(ObjectArray[0], read.objects[0]);
    EXPECT_EQ(RoutObjectArray[0], read.routs[0]);
    expectRoutingConsistent("after the typed placement");
}

// Merged twice, each copy with its own rout objects: placing the second moves only the second.
// A text waiting to be placed is placed with it.
TEST_F(MergePlacementTest, TheSamePartMergedTwice) {
    Application->CreateForm(&Form_Text);
    mergeFile(IDNO);
    click(200, 200);
    click(260, 250);
    ASSERT_FALSE(f().mergesel);
    const Document first = documentNow();

    mergeFile(IDNO);
    ASSERT_EQ(f().objnum, 8);
    ASSERT_EQ(f().tracecnt, 6);
    const Document read = documentNow();
    Form_Text->textpastepending = true;
    click(100, 100);
    click(100, 150);

    EXPECT_TRUE(std::equal(first.objects.begin(), first.objects.end(), ObjectArray));
    EXPECT_TRUE(std::equal(first.routs.begin(), first.routs.end(), RoutObjectArray));
    expectPartMoved(read, 5, 4, 0, mu(150) - mu(100));
    expectRoutingConsistent("after the second placement");
    EXPECT_FALSE(Form_Text->textpastepending);
}

// Undo does nothing while the part waits to be placed; Esc leaves it where it stands (where it
// was read, or where the preview carried it), unmarked, as one undo step.
TEST_F(MergePlacementTest, UndoWhilePlacingAndEscBeforeThePlacingClick) {
    struct Case {
        const char* name;
        bool baseclick;
        int32_t dx, dy;
    };
    const Case cases[] = {{"before any click", false, 0, 0},
                          {"after the base click and a move", true, mu(230) - mu(200),
                           mu(260) - mu(200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDrawing();
        const Document before = documentNow();
        const int32_t undoslot = f().undoslot;
        mergeFile(IDYES);
        const Document read = documentNow();
        if (c.baseclick) {
            click(200, 200);
            move(230, 260);
        }
        const Document placing = documentNow();
        f().Undo2->Click();
        EXPECT_TRUE(documentNow() == placing);
        EXPECT_TRUE(f().mergesel);
        EXPECT_EQ(f().undoslot, undoslot);

        esc();
        EXPECT_FALSE(f().mergesel);
        EXPECT_FALSE(anyMarked());
        expectPartMoved(read, 0, 0, c.dx, c.dy);
        EXPECT_EQ(f().undoslot, undoslot % 10 + 1);
        f().Undo2->Click();
        EXPECT_TRUE(documentNow() == before);
    }
}

} // namespace
