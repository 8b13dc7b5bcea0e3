// Real events for the command engine tests (Qt's test input, kept out of the engine fixture so
// that Qt's keywords reach only the tests that need them): the main window shown with its
// start-up done, the mouse moved and clicked on the canvas through the window system.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/Mivelta1.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"

namespace realevents {

inline TForm_Mivelta& f() {
    return *Form_Mivelta;
}

inline void showWithStartUp() {
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    f().Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
    Application->ProcessMessages();
}

inline QPoint inWindow(int x, int y) {
    return f().containerWidget()->mapTo(f().widget(), QPoint(x, y));
}

// A real move to canvas pixel (x, y); true once the main window has seen it.
inline bool realMove(int x, int y) {
    QTest::mouseMove(f().widget()->windowHandle(), inWindow(x, y));
    return QTest::qWaitFor([x, y] { return f().mousepos.x == x && f().mousepos.y == y; }, 10000);
}

// A real left click at canvas pixel (x, y), where the mouse already is.
inline void realClickHere(int x, int y) {
    QTest::mouseClick(f().widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(x, y));
}

} // namespace realevents
