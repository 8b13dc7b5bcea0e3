// Forms under a scale factor of 2 (QT_SCALE_FACTOR=2 in this program's environment, set by
// tests/vcl/CMakeLists.txt): client size, canvas and mouse positions stay in logical pixels and
// each canvas pixel shows as an unsmoothed 2 x 2 block.
#include "vcl/forms.h"
#include "vcl/qtbridge.h"
#include "tests/support/vcltest.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HighDpi, ClientSizeCanvasAndMouseStayInLogicalPixels) {
    TForm f(nullptr);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    std::string moves;
    std::string downs;
    f.OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        moves = std::to_string(x) + "," + std::to_string(y);
    };
    f.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        downs = std::to_string(x) + "," + std::to_string(y);
    };
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget(), 10000));
    ASSERT_EQ(f.widget()->windowHandle()->devicePixelRatio(), 2.0)
        << "QT_SCALE_FACTOR=2 is not in this test's environment";

    EXPECT_EQ(f.ClientWidth(), 300);
    EXPECT_EQ(f.ClientHeight(), 200);
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->size(), QSize(300, 200));

    // Through the window, as the system delivers input: Qt scales the positions on the way. (The
    // widget form of QTest's move goes through the offscreen cursor, which mixes device and
    // logical pixels.)
    QWindow* window = f.widget()->windowHandle();
    const QPoint inWindow = f.containerWidget()->mapTo(f.widget(), QPoint(100, 50));
    QTest::mouseMove(window, inWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !moves.empty(); }, 10000));
    EXPECT_EQ(moves, "100,50");
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      f.containerWidget()->mapTo(f.widget(), QPoint(33, 17)));
    EXPECT_EQ(downs, "33,17");

    f.Canvas->Pixels[10][10] = clRed;
    const QImage shown = f.containerWidget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(600, 400)) << "two device pixels per logical pixel";
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(shown.pixelColor(20 + dx, 20 + dy), QColor(Qt::red)) << dx << "," << dy;
        }
    }
    const QColor face = vcl::toQColor(clBtnFace);
    EXPECT_EQ(shown.pixelColor(19, 20), face) << "smoothed into its neighbour";
    EXPECT_EQ(shown.pixelColor(22, 21), face) << "smoothed into its neighbour";
}

} // namespace
