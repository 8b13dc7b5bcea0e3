// Panels, shapes, bevels, images and page controls: what they paint (grabbed from their widgets),
// repainting after a change of a plain pen, brush or picture, the panel's focus-within events,
// and which page-control changes fire OnChange.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/qtbridge.h"
#include "vcl/stdctrls.h"

namespace {

// A shown, active form to put controls on; the form frees them.
class ExtControls : public testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, so the form is
    // freed either way. The window has to be active because the focus tests depend on controls
    // really receiving the focus.
    void SetUp() override {
        form = new TForm(nullptr);
        form->ClientWidth = 400;
        form->ClientHeight = 300;
        form->Show();
        QWidget* window = form->containerWidget()->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Counts presses that get through to the form, so a test can show that a click on a child
        // control stayed with that child.
        form->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            ++formMouseDowns;
        };
    }
    void TearDown() override { delete form; }

    // The form is the owner in every case, while the parent may be another control, and left and
    // top are then relative to that parent. Tests may also delete a control early, as the shape
    // and bevel loops do, before the form goes.
    template <class C> C* add(int left, int top, int width, int height, TWinControl* parent) {
        auto* c = new C(form);
        c->Parent = parent != nullptr ? parent : form;
        c->SetBounds(left, top, width, height);
        return c;
    }
    template <class C> C* add(int left, int top, int width, int height) {
        return add<C>(left, top, width, height, nullptr);
    }

    TForm* form = nullptr;
    int formMouseDowns = 0;
};

// grab() renders the widget on the spot, so it shows the current field values without waiting for
// idle work. It also sends the widget a paint event, so a PaintCounter has to be read before the
// grab.
QImage grab(TControl* c) {
    return c->widget()->grab().toImage();
}
// QColor::rgb() returns an opaque value, here and in at(), so comparisons look at the colour
// channels and ignore alpha.
QRgb rgb(TColor c) {
    return vcl::toQColor(c).rgb();
}
// The coordinates are image pixels. They match widget coordinates as long as the device pixel
// ratio is 1.
QRgb at(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).rgb();
}

// Runs the event loop until it has waited once (so idle work runs) and a little longer.
void runIdle() {
    QEventLoop loop;
    // This timer is what ends the loop. Until it fires, the loop delivers pending paints and then
    // blocks, and that blocking is the moment idle work gets its turn.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++n;
        }
        // Returning false passes the event on to the widget. Returning true would swallow the
        // paint, and the widget would not draw.
        return false;
    }
};

// ---- panels

TEST_F(ExtControls, PanelPaintsColourBevelsAndCaption) {
    auto* p = add<TPanel>(10, 10, 80, 40);
    p->Color = clWhite;
    p->Font->Height = 20;
    p->Font->Color = clRed;
    QImage img = grab(p);
    // No bevel has been set yet, so these checks pin the defaults of a new panel. At 80 x 40 the
    // far corner is pixel (79, 39).
    EXPECT_EQ(at(img, 0, 0), rgb(clBtnHighlight)) << "raised outer bevel: light above";
    EXPECT_EQ(at(img, 79, 39), rgb(clBtnShadow));
    EXPECT_EQ(at(img, 40, 20), rgb(clWhite));

    // The two bevels nest, each one pixel wide: the outer one takes pixel 0 and the last row and
    // column, the inner one pixel 1 and column 78 or row 38. Lowered outside and raised inside
    // gives shadow at (0, 0) but highlight at (1, 1).
    p->BevelOuter = bvLowered;
    p->BevelInner = bvRaised;
    img = grab(p);
    EXPECT_EQ(at(img, 0, 0), rgb(clBtnShadow));
    EXPECT_EQ(at(img, 1, 1), rgb(clBtnHighlight));
    EXPECT_EQ(at(img, 78, 38), rgb(clBtnShadow));

    p->BevelOuter = bvNone;
    p->BevelInner = bvNone;
    p->Caption = "WWW";
    img = grab(p);
    EXPECT_EQ(at(img, 0, 0), rgb(clWhite));
    bool red = false;
    // Where the glyphs fall depends on the font, and their edges may be blended with the
    // background, so the loop searches row 20, the middle of 40, for one pixel of pure red instead
    // of naming a position.
    for (int x = 0; x < 80 && !red; ++x) {
        red = at(img, x, 20) == rgb(clRed);
    }
    EXPECT_TRUE(red) << "the caption crosses the middle line in the font colour";
}

TEST_F(ExtControls, PanelFiresEnterAndExitWhenTheFocusCrossesItsEdge) {
    auto* outside = add<TEdit>(250, 10, 100, 21);
    auto* panel = add<TPanel>(10, 10, 200, 100);
    auto* a = add<TCheckBox>(5, 5, 90, 17, panel);
    auto* b = add<TCheckBox>(5, 30, 90, 17, panel);
    std::vector<std::string> log;
    panel->OnEnter = [&](TObject*) { log.push_back("panel enter"); };
    panel->OnExit = [&](TObject*) { log.push_back("panel exit"); };
    a->OnEnter = [&](TObject*) { log.push_back("a enter"); };
    // The focus has to start outside the panel, otherwise the click below would not cross the
    // panel's edge and there would be no enter event to record.
    outside->SetFocus();
    ASSERT_TRUE(outside->Focused());

    QTest::mouseClick(a->widget(), Qt::LeftButton);
    b->SetFocus(); // inside to inside: the panel is not left
    outside->SetFocus();
    // The order matters too: the container reports its enter before the control inside it does.
    // The move from one check box to the other adds no entry for the panel.
    EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "a enter", "panel exit"}));
}

TEST_F(ExtControls, PanelAndImageKeepTheirClicks) {
    auto* panel = add<TPanel>(10, 10, 200, 100);
    auto* image = add<TImage>(10, 10, 40, 40, panel);
    int panelClicks = 0;
    int imageDowns = 0;
    int imageClicks = 0;
    panel->OnClick = [&](TObject*) { ++panelClicks; };
    // The image sits at (10, 10) in the panel, so a press at (5, 6) on it is (15, 16) for the
    // panel. Expecting 5 and 6 shows that the handler gets coordinates relative to its own
    // control.
    image->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
        EXPECT_EQ(s, image);
        EXPECT_EQ(b, mbLeft);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        ++imageDowns;
    };
    image->OnClick = [&](TObject*) { ++imageClicks; };
    QTest::mouseClick(image->widget(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(imageDowns, 1);
    EXPECT_EQ(imageClicks, 1);
    EXPECT_EQ(panelClicks, 0);
    // The image covers 10 to 49 in both directions, so (150, 50) is bare panel. The form's counter
    // must still be zero after both clicks.
    QTest::mouseClick(panel->widget(), Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(formMouseDowns, 0);
}

// ---- shapes

TEST_F(ExtControls, ShapeFillAndOutlineFollowThePenAndBrush) {
    struct Probe {
        int x, y;
        bool brush; // true: the brush colour, false: not it
    };
    struct Case {
        const char* name;
        TShapeType shape;
        TPenStyle pen;
        std::vector<Probe> probes;
    };
    // 30 x 12 shapes, red brush, black pen.
    const Case cases[] = {
        {"rectangle", stRectangle, psSolid, {{15, 6, true}, {0, 0, false}, {29, 11, false}}},
        // No pen: the fill stops one pixel short of the right and bottom edges.
        {"rectangle, no pen",
         stRectangle,
         psClear,
         {{0, 0, true}, {28, 10, true}, {29, 5, false}, {15, 11, false}}},
        {"ellipse, no pen", stEllipse, psClear, {{15, 6, true}, {0, 0, false}, {28, 0, false}}},
        // A circle is as wide as the shape is high, centred.
        {"circle, no pen", stCircle, psClear, {{15, 6, true}, {3, 6, false}, {26, 6, false}}},
        {"square, no pen", stSquare, psClear, {{10, 1, true}, {8, 6, false}, {21, 6, false}}},
    };
    for (const Case& c : cases) {
        auto* s = add<TShape>(10, 10, 30, 12);
        s->Shape = c.shape;
        s->Brush->Color = clRed;
        s->Pen->Color = clBlack;
        s->Pen->Style = c.pen;
        const QImage img = grab(s);
        // Traced for the square: the side is the height, 12, and the left edge is (30 - 12) / 2 =
        // 9, so it spans columns 9 to 20. Column 10 is therefore red, while 8 and 21 are not. The
        // circle has the same span, which leaves 3 and 26 outside.
        for (const Probe& p : c.probes) {
            EXPECT_EQ(at(img, p.x, p.y) == rgb(clRed), p.brush)
                << c.name << " at " << p.x << "," << p.y;
        }
        // With a solid pen the outline reaches the last row and column, (29, 11), which the fill
        // without a pen leaves free.
        if (c.pen == psSolid) {
            EXPECT_EQ(at(img, 0, 0), rgb(clBlack)) << c.name;
            EXPECT_EQ(at(img, 29, 11), rgb(clBlack)) << c.name;
        }
        delete s;
    }
}

TEST_F(ExtControls, ShapeRepaintsAfterABrushChange) {
    auto* s = add<TShape>(10, 10, 40, 20);
    s->Pen->Style = psClear;
    s->Brush->Color = clYellow;
    EXPECT_EQ(at(grab(s), 20, 10), rgb(clYellow));
    // Lets the repaints caused by showing the shape and setting its fields finish, so that the
    // counter installed next starts from a quiet widget.
    runIdle();

    PaintCounter paints(s->widget());
    runIdle();
    // Guards the idle check itself: if it took an unchanged shape for a changed one, the widget
    // would repaint at every idle moment.
    EXPECT_EQ(paints.n, 0) << "nothing changed, nothing painted";
    s->Brush->Color = clBlue; // a plain field: noticed once the program is idle
    runIdle();
    EXPECT_GE(paints.n, 1);
    EXPECT_EQ(at(grab(s), 20, 10), rgb(clBlue));

    paints.n = 0;
    // No field differs at this point, so a repaint can come from the explicit Changed() call and
    // not from a comparison of values.
    s->Changed();
    runIdle();
    EXPECT_GE(paints.n, 1);
}

// ---- bevels

TEST_F(ExtControls, BevelLowersOrRaisesItsEdges) {
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        int x1, y1;
        TColor c1;
        int x2, y2;
        TColor c2;
    };
    const Case cases[] = {
        {bsBox, bsLowered, 0, 0, clBtnShadow, 49, 19, clBtnHighlight},
        {bsBox, bsRaised, 0, 0, clBtnHighlight, 49, 19, clBtnShadow},
        {bsTopLine, bsLowered, 25, 0, clBtnShadow, 25, 1, clBtnHighlight},
        {bsBottomLine, bsRaised, 25, 18, clBtnHighlight, 25, 19, clBtnShadow},
        {bsLeftLine, bsLowered, 0, 10, clBtnShadow, 1, 10, clBtnHighlight},
    };
    // Each bevel is 50 x 20, so its last pixel is (49, 19). The line shapes are two pixels thick,
    // one dark and one light: the bottom line uses rows 18 and 19, and raised swaps the two
    // colours compared with lowered.
    for (const Case& c : cases) {
        auto* b = add<TBevel>(10, 10, 50, 20);
        b->Shape = c.shape;
        b->Style = c.style;
        const QImage img = grab(b);
        EXPECT_EQ(at(img, c.x1, c.y1), rgb(c.c1)) << int(c.shape) << "/" << int(c.style);
        EXPECT_EQ(at(img, c.x2, c.y2), rgb(c.c2)) << int(c.shape) << "/" << int(c.style);
        delete b;
    }
}

// ---- images

// A 10 x 8 bitmap, red with a white bottom row (the bottom-left pixel marks transparency).
void fillPicture(TImage* image) {
    TBitmap bmp;
    bmp.Width = 10;
    bmp.Height = 8;
    bmp.Canvas->Brush->Color = clRed;
    // FillRect leaves out the right and bottom edges of its rectangle, so rows 0 to 6 turn red and
    // row 7 keeps the white a new bitmap starts with.
    bmp.Canvas->FillRect(Rect(0, 0, 10, 7));
    // bmp is destroyed when this function returns, so whatever the image paints later cannot
    // depend on bmp itself.
    image->Picture->Assign(&bmp);
}

TEST_F(ExtControls, ImageShowsItsPictureByItsLayoutRules) {
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        const char* name;
        bool stretch, center, proportional;
        std::vector<Probe> probes;
    };
    // The image is 40 x 40; the picture 10 x 8 (red above a white bottom row).
    const Case cases[] = {
        {"natural size at the top-left", false, false, false, {{1, 1, true}, {12, 1, false}}},
        {"stretched", true, false, false, {{38, 30, true}, {1, 36, false}}},
        {"centred", false, true, false, {{1, 1, false}, {20, 18, true}}},
        // Stretch with Proportional keeps the shape: 40 x 32, the white row at 28 to 31.
        {"proportional", true, false, true, {{38, 20, true}, {38, 30, false}, {38, 36, false}}},
    };
    for (const Case& c : cases) {
        auto* image = add<TImage>(10, 10, 40, 40);
        image->Stretch = c.stretch;
        image->Center = c.center;
        image->Proportional = c.proportional;
        fillPicture(image);
        const QImage img = grab(image);
        // Stretched, each source row becomes 40 / 8 = 5 rows, so white starts at 35 and (1, 36) is
        // not red. Centred, the picture starts at ((40 - 10) / 2, (40 - 8) / 2) = (15, 16), so
        // (20, 18) is its pixel (5, 2), which is red. Proportional uses the smaller factor, 4, so
        // row 36 lies below the picture.
        for (const Probe& p : c.probes) {
            EXPECT_EQ(at(img, p.x, p.y) == rgb(clRed), p.red) << c.name << " " << p.x << "," << p.y;
        }
        delete image;
    }
}

TEST_F(ExtControls, ImageTransparentLeavesOutTheBottomLeftColour) {
    auto* back = add<TPanel>(10, 10, 60, 60);
    back->Color = clYellow;
    back->BevelOuter = bvNone;
    auto* image = add<TImage>(0, 0, 40, 40, back);
    fillPicture(image);
    // The panel is grabbed, not the image, because a transparent pixel takes its colour from what
    // lies behind it. The image starts at (0, 0) without a bevel, so both share coordinates, and
    // (2, 7) is in the white bottom row.
    EXPECT_EQ(at(back->widget()->grab().toImage(), 2, 7), rgb(clWhite));
    image->Transparent = true;
    const QImage img = back->widget()->grab().toImage();
    EXPECT_EQ(at(img, 2, 7), rgb(clYellow));
    EXPECT_EQ(at(img, 2, 2), rgb(clRed));
}

TEST_F(ExtControls, ImageCanvasDrawsIntoAPictureOfItsSize) {
    auto* image = add<TImage>(10, 10, 30, 20);
    EXPECT_EQ(image->Picture->Graphic(), nullptr);
    // The picture is still empty here. Using the canvas gives it a graphic of the control's size,
    // 30 x 20, and what is not drawn on stays white.
    image->Canvas->Brush->Color = clBlue;
    image->Canvas->FillRect(Rect(0, 0, 5, 5));
    ASSERT_NE(image->Picture->Graphic(), nullptr);
    EXPECT_EQ(image->Picture->Graphic()->GetWidth(), 30);
    EXPECT_EQ(image->Picture->Graphic()->GetHeight(), 20);
    QImage img = grab(image);
    EXPECT_EQ(at(img, 2, 2), rgb(clBlue));
    EXPECT_EQ(at(img, 10, 10), rgb(clWhite));

    PaintCounter paints(image->widget());
    runIdle();
    // Drops the paints still owed for the drawing above, so that what is counted next comes from
    // the single pixel written below.
    paints.n = 0;
    TCanvas* canvas = image->Canvas;
    canvas->Pixels[10][10] = clGreen;
    runIdle();
    EXPECT_GE(paints.n, 1) << "drawing repaints the image";
}

TEST_F(ExtControls, ImageShowsAPictureLoadedFromAFile) {
    QImage file(6, 6, QImage::Format_RGB32);
    file.fill(Qt::green);
    ASSERT_TRUE(file.save("swatch.bmp"));
    auto* image = add<TImage>(10, 10, 20, 20);
    PaintCounter paints(image->widget());
    runIdle();
    paints.n = 0;
    // The load goes through the picture and not through the image control, so the control has to
    // notice the change by itself before it repaints.
    image->Picture->LoadFromFile("swatch.bmp");
    runIdle();
    EXPECT_GE(paints.n, 1);
    EXPECT_EQ(at(grab(image), 3, 3), QColor(Qt::green).rgb());
    EXPECT_EQ(image->Width(), 20);
    // Loading left the width at 20. Switching AutoSize on fits the control to the 6 x 6 picture at
    // once, with no idle time in between.
    image->AutoSize = true;
    EXPECT_EQ(image->Width(), 6);
    EXPECT_EQ(image->Height(), 6);
}

// ---- page controls

TEST_F(ExtControls, PageControlChangesPagesAndFiresOnlyForTheUser) {
    auto* pc = add<TPageControl>(10, 10, 300, 200);
    int changes = 0;
    pc->OnChange = [&](TObject*) { ++changes; };
    TTabSheet* sheets[3];
    const char* captions[] = {"Machine", "G-code", "Display"};
    for (int i = 0; i < 3; ++i) {
        sheets[i] = new TTabSheet(form);
        // Assigning PageControl adds the sheet as the last page, so the loop order gives the
        // indexes 0 to 2. The first sheet becomes the active page without an OnChange.
        sheets[i]->PageControl = pc;
        sheets[i]->Caption = captions[i];
    }
    auto* tabs = static_cast<QTabWidget*>(pc->widget());
    ASSERT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(tabs->tabText(1), "G-code");
    EXPECT_EQ(pc->Pages(2), sheets[2]);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);
    EXPECT_EQ(pc->ActivePageIndex(), 0);

    pc->ActivePage = sheets[2];
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    pc->ActivePageIndex = 1;
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    EXPECT_EQ(changes, 0);

    QTabBar* bar = tabs->tabBar();
    // Clicks the real tab, the way a user does. This is the one page change in the test that may
    // raise the counter.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(changes, 1);

    // A control on a sheet shows with its page only.
    auto* e = add<TEdit>(8, 8, 100, 21, sheets[1]);
    EXPECT_FALSE(e->widget()->isVisible());
    pc->ActivePage = sheets[1];
    EXPECT_TRUE(e->widget()->isVisible());
    EXPECT_GT(sheets[1]->Width, 0);
    EXPECT_LE(sheets[1]->Width, 300);

    // A hidden tab keeps its page and its index.
    sheets[0]->TabVisible = false;
    EXPECT_FALSE(bar->isTabVisible(0));
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->Pages(0), sheets[0]);

    // Deleting a sheet takes its tab out of the Qt widget as well. The counter still stands at 1
    // from the click, so neither the hiding nor the deletion fired OnChange.
    delete sheets[2];
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(changes, 1);
}

} // namespace
