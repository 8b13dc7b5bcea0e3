// The 3D preview window under real input: opened by its hidden View item beside the enabled main
// window, painted by a click (also over its hidden panel), left alone by mouse moves, hidden by
// its close box with the scene buffer kept, and showing a line drawn and routed by real clicks.
#include <QTest>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/Rendering3d.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/render/canvasfixture.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using allwindowstest::AllWindowsTest;

class PreviewWindowTest : public AllWindowsTest {
protected:
    void TearDown() override {
        if (Form_3DRendering != nullptr) {
            FreeRenderPoints(Form_3DRendering->renderpoints);
            Form_3DRendering->renderpointsready = false;
        }
        AllWindowsTest::TearDown();
    }

    static TForm_3DRendering& p() { return *Form_3DRendering; }
    static QWidget* client() { return p().containerWidget(); }

    static void openPreview() {
        f().N3DRendering1->Click();
        ASSERT_TRUE(p().Visible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p().widget(), 10000));
        Application->ProcessMessages();
    }

    static void clickPreview(int x, int y) {
        QTest::mouseClick(client(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        Application->ProcessMessages();
    }

    static std::vector<TColor> pixels() {
        std::vector<TColor> out;
        for (int y = 0; y < p().ClientHeight(); y += 3) {
            for (int x = 0; x < p().ClientWidth(); x += 3) {
                out.push_back(p().Canvas->Pixels[x][y]);
            }
        }
        return out;
    }

    static int countOf(TColor c) {
        const std::vector<TColor> all = pixels();
        return int(std::count(all.begin(), all.end(), c));
    }
};

TEST_F(PreviewWindowTest, ClicksPaintMovesDoNotAndTheCloseBoxOnlyHides) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_FALSE(f().N3DRendering1->Visible);
    ASSERT_NO_FATAL_FAILURE(openPreview());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(rendering3dshown);
    const TColor red = rendertest::shown(clRed);
    EXPECT_EQ(countOf(red), 0) << "showing paints only the background";

    clickPreview(400, 200);
    EXPECT_EQ(countOf(red), int(pixels().size())) << "an empty rout sequence: all red";
    EXPECT_EQ(p().renderobjectcount, 2);

    // Moves are stored and paint nothing.
    p().Canvas->Brush->Color = clWhite;
    p().Canvas->FillRect(Rect(0, 0, 50, 50));
    const std::vector<TColor> before = pixels();
    for (const QPoint at : {QPoint(120, 80), QPoint(333, 222)}) {
        QTest::mouseMove(p().widget()->windowHandle(), client()->mapTo(p().widget(), at));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return p().curmousex == at.x() && p().curmousey == at.y(); }, 10000));
    }
    EXPECT_EQ(pixels(), before);

    // Over the hidden panel the click is the form's own.
    p().Canvas->FillRect(Rect(0, 0, 934, 486));
    clickPreview(800, 380);
    EXPECT_EQ(countOf(red), int(pixels().size()));
    for (TControl* c : {static_cast<TControl*>(p().Shape1), static_cast<TControl*>(p().Button1),
                        static_cast<TControl*>(p().Button3), static_cast<TControl*>(p().Label2)}) {
        EXPECT_FALSE(c->Visible());
    }

    // The close box hides; reopened, the buffer is the same.
    RenderPoint** buffer = p().renderpoints;
    p().widget()->close();
    Application->ProcessMessages();
    EXPECT_FALSE(p().Visible());
    EXPECT_FALSE(rendering3dshown);
    ASSERT_NO_FATAL_FAILURE(openPreview());
    EXPECT_EQ(p().renderpoints, buffer);
    EXPECT_TRUE(rendering3dshown);
}

TEST_F(PreviewWindowTest, ALineDrawnAndRoutedByRealClicksAppearsAtTheNextClick) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 400, 160));
    ASSERT_EQ(f().objnum, 1);
    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc);
    ASSERT_NO_FATAL_FAILURE(routByClick(250, 130));
    ASSERT_EQ(f().tracecnt, 1);
    RoutObjectArray[0].diameter = 1.0; // a tool wide enough to show a face of some pixels

    ASSERT_NO_FATAL_FAILURE(openPreview());
    EXPECT_EQ(countOf(rendertest::shown(clInfoBk)), 0);
    clickPreview(10, 10);
    EXPECT_EQ(p().objectcolourcount, 3);
    EXPECT_GT(countOf(rendertest::shown(clInfoBk)), 20) << "the slot's face is filled";
    // The main window's canvas point (250, 130) of the line, at zoom 1 without scrolling.
    const double x = 250, y = 130;
    const int wx = 150 + int(std::lround((2 * x - y) / std::sqrt(6.0)));
    const int wy = 100 + int(std::lround(y / std::sqrt(2.0)));
    EXPECT_EQ(p().Canvas->Pixels[wx][wy], rendertest::shown(clInfoBk));
}

} // namespace
