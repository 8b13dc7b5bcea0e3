// TTimer: ticks reach OnTimer through the exception boundary and go on during a modal Qt message
// box; a timer may delete itself from its own handler.
#include "vcl/forms.h"
#include "vcl/timers.h"
#include "tests/support/vcltest.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 20000);
}

TEST(Timer, TicksReachOnTimerAndAnExceptionDoesNotStopThem) {
    vcltest::seam().QueueBox(IDOK);
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled);
    EXPECT_EQ(timer.Interval, 1000);
    int ticks = 0;
    timer.Interval = 5;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 1) {
            throw Exception("tick failed");
        }
    };
    EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, "tick failed");

    timer.Enabled = false;
    const int stoppedAt = ticks;
    timer.Enabled = true;
    EXPECT_TRUE(waitFor([&] { return ticks >= stoppedAt + 2; })) << "enabled again";
}

TEST(Timer, TicksGoOnWhileAModalMessageBoxIsOpen) {
    vcl::SetSeam(nullptr); // the real Qt box with its nested event loop
    TTimer timer(nullptr);
    timer.Interval = 5;
    int ticksDuringBox = 0;
    timer.OnTimer = [&](TObject*) {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr && ++ticksDuringBox == 3) {
            QTimer::singleShot(0, box, [box] { static_cast<QDialog*>(box)->reject(); });
        }
    };
    // Should the ticks stop, the box still closes after a long while and the test fails.
    QTimer::singleShot(60000, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
        }
    });
    const int answer = Application->MessageBox("Ticking", "Box", MB_OK);
    vcl::SetSeam(&vcltest::seam());
    EXPECT_EQ(answer, IDOK);
    EXPECT_GE(ticksDuringBox, 3);
}

TEST(Timer, ATimerMayDeleteItselfFromItsOwnHandler) {
    auto* timer = new TTimer(nullptr);
    timer->Interval = 5;
    bool deleted = false;
    timer->OnTimer = [&](TObject*) {
        TTimer* self = timer;
        timer = nullptr;
        deleted = true;
        delete self; // last: the handler itself goes with the timer
    };
    EXPECT_TRUE(waitFor([&] { return deleted; }));
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    EXPECT_TRUE(waitFor([&] { return later; })) << "the event loop goes on";
}

} // namespace
