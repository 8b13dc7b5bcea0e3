// Undo (Ctrl+Z) while a copy, move or rotation holds the objects it is placing: those objects are
// in no snapshot, so the undo takes them away and the command must not go on with marks that now
// name other objects. The document steps back one state and the command waits for new objects.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::noneSet;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::lineAt;

class UndoWhilePlacingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        clearDrawing();
        f().nothingselectedshown = true; // the epilogue's hint box only once per run
    }
};

// One command brought to the point where its objects follow the mouse (or wait for it), the
// source being the line at pixel row 100.
struct Pending {
    const char* name;
    std::function<void()> arm;
    std::function<void()> take;
};

TEST_F(UndoWhilePlacingTest, TheCommandLetsGoOfObjectsTheUndoTookAway) {
    const std::vector<Pending> cases = {
        {"move of one object", [] { f().copyseg = true; }, [] { click(150, 100); }},
        {"move of one object, base point given", [] { f().copyseg = true; },
         [] {
             click(150, 100);
             click(300, 300);
             move(350, 350);
         }},
        {"move by window",
         [] {
             f().copyseg = true;
             f().winchk = true;
         },
         [] {
             click(90, 90);
             click(210, 110);
             click(300, 300);
             move(350, 350);
         }},
        {"rotation of one object", [] { f().rotateseg = true; },
         [] {
             click(150, 100);
             click(300, 300);
         }},
        {"rotation by window",
         [] {
             f().rotateseg = true;
             f().winchk = true;
         },
         [] {
             click(90, 90);
             click(210, 110);
         }},
    };
    for (const Pending& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        f().copyseg = f().rotateseg = f().winchk = f().inputrotation = false;
        f().duplicate = false;
        // The state an undo goes back to holds more objects than the current one, so that the
        // marks of the command name objects there.
        for (int row : {100, 150, 200, 250}) {
            addObject(lineAt(100, row, 200, row));
        }
        drawobject.Undo();
        const std::vector<ObjectRecord> older = drawing();
        f().objnum = 2;
        drawobject.Undo();

        c.arm();
        c.take();
        ASSERT_GT(f().objnum, 2) << "the command holds its copies";
        f().UndoClkfunc();
        ASSERT_EQ(drawing(), older);

        // Clicks that would have placed or turned the objects, away from every object.
        click(400, 400);
        click(450, 420);
        click(420, 480);
        EXPECT_EQ(drawing(), older);
        f().EscStepBack();
        EXPECT_EQ(drawing(), older);
        EXPECT_TRUE(noneSet(RotateSelectionArray));
    }
}

} // namespace

// Redo while a copy or move holds the copy it is placing: that copy is no result of the last
// transform, so the redo must neither take it as its source nor store it half placed.
TEST_F(UndoWhilePlacingTest, RedoLeavesACopyBeingPlacedAlone) {
    struct Case {
        const char* name;
        bool window;
        bool duplicate;
    };
    const Case cases[] = {
        {"copy of one object", false, true},
        {"move of one object", false, false},
        {"copy by window", true, true},
        {"move by window", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ObjectRecord> expected;
        std::vector<ObjectRecord> beforesecond;
        for (bool redo : {false, true}) {
            clearDrawing();
            f().copyseg = true;
            f().winchk = c.window;
            f().duplicate = c.duplicate;
            for (int row : {100, 200}) {
                addObject(lineAt(100, row, 200, row));
            }
            drawobject.Undo();
            // A first copy gives the redo something to repeat.
            if (c.window) {
                click(90, 90);
                click(210, 110);
            } else {
                click(150, 100);
            }
            click(300, 300);
            click(320, 300);
            beforesecond = drawing();
            // The second copy follows the mouse when the redo comes.
            if (c.window) {
                click(90, 190);
                click(210, 210);
            } else {
                click(150, 200);
            }
            click(300, 300);
            move(350, 350);
            if (redo) {
                f().RedoClkfunc();
            }
            click(350, 350);
            if (!redo) {
                expected = drawing();
                continue;
            }
            EXPECT_EQ(drawing(), expected);
            f().UndoClkfunc();
            EXPECT_EQ(drawing(), beforesecond);
        }
    }
}
