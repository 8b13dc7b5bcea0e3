// Forms on a real X server with no window manager, as `xvfb-run scripts/run` shows them (CTest
// runs this program under Xvfb with a 1600 x 1000 screen): a maximised form fills the screen at
// once and stays so, and the title the X server holds is the form's Caption exactly.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <string>

#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/qtbridge.h"

namespace {

class XWindow : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = vcltest::xServerMissing(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
};

// What the X server holds as the window's title (_NET_WM_NAME, read by xprop).
std::string titleOnTheServer(QWidget* window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) {
        return "<xprop failed: " + vcl::ss(QString::fromLocal8Bit(xprop.readAllStandardError())) +
               ">";
    }
    // _NET_WM_NAME(UTF8_STRING) = "the title"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype open = out.indexOf('"');
    return open < 0 ? vcl::ss(out) : vcl::ss(out.mid(open + 1, out.size() - open - 2));
}

TEST_F(XWindow, AMaximisedFormFillsTheScreenAtOnceAndStaysSo) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000)) << "the screen xvfb-run was given";
    TForm f(nullptr);
    f.ClientWidth = 784;
    f.ClientHeight = 583;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget(), 10000));

    f.WindowState = wsMaximized;
    // At once, as the start-up reads the sizes right after maximising.
    EXPECT_EQ(f.Width(), 1600);
    EXPECT_EQ(f.Height(), 1000);
    EXPECT_EQ(f.ClientWidth(), 1600);
    // Sizes set while maximised are those it restores to.
    f.Top = 0;
    f.Left = 0;
    f.ClientHeight = 583 - 35;
    f.ClientWidth = 784 - 10;
    QTest::qWait(300); // what the X server answers has arrived
    EXPECT_EQ(f.WindowState, wsMaximized);
    EXPECT_EQ(f.widget()->frameGeometry(), screen);
    EXPECT_EQ(f.ClientWidth(), 1600);

    f.WindowState = wsNormal;
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.ClientWidth == 774; }, 10000))
        << f.ClientWidth() << " x " << f.ClientHeight();
    EXPECT_EQ(f.ClientHeight(), 548);
}

TEST_F(XWindow, TheTitleIsTheCaptionExactly) {
    if (QStandardPaths::findExecutable("xprop").isEmpty()) {
        GTEST_SKIP() << "xprop (Debian x11-utils) is not installed: the title on the X server "
                        "cannot be read";
    }
    const std::string title = Application->Title();
    Application->Title = "Mivelta";
    TForm f(nullptr);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget(), 10000));
    for (const std::string caption : {"Mivelta", "Mivelta : /home/user/job.cad"}) {
        f.Caption = caption;
        EXPECT_TRUE(QTest::qWaitFor([&] { return titleOnTheServer(f.widget()) == caption; }, 5000))
            << "shown: " << titleOnTheServer(f.widget());
    }
    Application->Title = title;
}

} // namespace
