// Forms under real Qt events: when OnPaint and OnShow fire, the exception boundary, mouse, key and
// wheel mapping in client coordinates, closing, window state, focus under a modal box, and the
// application's form creation and Run.
#include "vcl/forms.h"
#include "vcl/qtbridge.h"
#include "vcl/stdctrls.h"
#include "tests/support/vcltest.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The whole top-level window, with the menu bar included.
QWidget* windowOf(TForm* f) {
    return f->widget();
}
// The area below the menu bar. Its top-left corner is the origin of the coordinates that the
// form's mouse handlers receive.
QWidget* clientOf(TForm* f) {
    return f->containerWidget();
}

// Lets every queued event, posted call and window-system event run.
void settle() {
    // Handling one event may post another, so several rounds are made. It does not wait for events
    // that have yet to arrive from the window system; waitFor() is for those.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool waitFor(const std::function<bool()>& done) {
    // Events keep running while this polls. It returns as soon as the condition holds and gives
    // false after ten seconds.
    return QTest::qWaitFor(done, 10000);
}

// Shows the form and waits until the system has shown and activated it.
void showActive(TForm* f) {
    f->Show();
    f->SetFocus();
    // A failed ASSERT in a helper returns from the helper and not from the test, so the calling
    // test goes on and reports its own failures as well.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(f), 10000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(windowOf(f), 10000));
    settle();
}

// Runs `during` once a modal box is open and active, then closes the box. A box that never gets
// there is closed after a long while so that the test fails instead of hanging.
void whileModalBoxOpen(const std::function<void(QWidget* box)>& during) {
    // Call this before the code that opens the box, since that code blocks. The timer lives on the
    // heap because this function returns long before it fires; it then runs inside the box's own
    // event loop and deletes itself when done.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, during] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || QApplication::activeWindow() != box) {
            return;
        }
        // Stopped before the callback, because the callback may process events itself, and the
        // timer would then fire again and start it a second time.
        poll->stop();
        during(box);
        static_cast<QDialog*>(box)->reject();
        poll->deleteLater();
    });
    poll->start();
    QTimer::singleShot(60000, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
        }
    });
}

class Forms : public testing::Test {
protected:
    // Some tests switch to the real Qt boxes with a null seam. Switching back here also covers a
    // test that ended at a failed ASSERT.
    void TearDown() override { vcl::SetSeam(&vcltest::seam()); }
};

// ---- painting

TEST_F(Forms, OnPaintFiresForExposeAndResizeButNotForCanvasDrawing) {
    TForm f(nullptr);
    int paints = 0;
    f.OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, &f);
        ++paints;
    };
    f.ClientWidth = 200;
    f.ClientHeight = 100;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(&f), 10000));
    ASSERT_TRUE(waitFor([&] { return paints >= 1; })) << "no OnPaint for the first expose";
    settle();

    // Counting starts again once the paints for showing the form have been delivered, so that what
    // follows is down to the drawing alone.
    paints = 0;
    f.Canvas->Brush->Color = clRed;
    f.Canvas->FillRect(Rect(10, 10, 20, 20));
    f.Canvas->Pixels[50][50] = clBlue;
    settle();
    // The grab sends the client widget a paint event of its own, and that must not reach OnPaint
    // either: the count checked below includes it.
    const QImage shown = clientOf(&f)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(Qt::red)) << "the drawing is shown";
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::blue));
    settle();
    EXPECT_EQ(paints, 0) << "the layer's own refresh called OnPaint";

    f.ClientWidth = 260;
    EXPECT_TRUE(waitFor([&] { return paints >= 1; })) << "no OnPaint after a resize";
}

TEST_F(Forms, CanvasFollowsTheClientAreaKeepingItsTopLeftContent) {
    TForm f(nullptr);
    f.Color = clYellow;
    f.ClientWidth = 100;
    f.ClientHeight = 80;
    QImage* img = vcl::canvasImage(f.Canvas);
    EXPECT_EQ(img->size(), QSize(100, 80));
    f.Canvas->Pixels[5][6] = clRed;
    // A pixel close to the old bottom-right corner, which shows that the old content survives
    // growing as a whole and not just near the origin.
    f.Canvas->Pixels[95][70] = clBlue;

    f.ClientWidth = 150;
    f.ClientHeight = 120;
    // The image is asked for again after each resize instead of keeping the earlier pointer, so
    // the test does not depend on the canvas keeping the same image object.
    img = vcl::canvasImage(f.Canvas);
    ASSERT_EQ(img->size(), QSize(150, 120));
    EXPECT_EQ(f.Canvas->Pixels[5][6], clRed);
    EXPECT_EQ(f.Canvas->Pixels[95][70], clBlue);
    // (140, 110) lies outside the old 100 x 80 area, so its colour can come only from the fill of
    // the newly added part.
    EXPECT_EQ(f.Canvas->Pixels[140][110], clYellow) << "new area takes the form's colour";

    f.ClientWidth = 50;
    f.ClientHeight = 40;
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->size(), QSize(50, 40));
    EXPECT_EQ(f.Canvas->Pixels[5][6], clRed);
}

TEST_F(Forms, MenuBarTakesItsHeightFromTheWindowNotTheClientArea) {
    TForm f(nullptr);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    const int heightBefore = f.Height;
    auto* menu = new TMainMenu(&f);
    auto* file = new TMenuItem(&f);
    file->Caption = "&File";
    menu->Items->Add(file);
    // Nobody assigned the menu: creating it with the form as owner was enough to attach it.
    EXPECT_EQ(f.Menu(), menu);
    EXPECT_EQ(f.ClientWidth(), 300);
    EXPECT_EQ(f.ClientHeight(), 200);
    EXPECT_GT(f.Height(), heightBefore);
    // The client area starts where the bar ends, so its y equals the bar's height, which is also
    // the amount by which Height exceeds the client height of 200.
    EXPECT_EQ(clientOf(&f)->y(), f.Height() - 200);

    f.ClientHeight = 150;
    EXPECT_EQ(f.ClientHeight(), 150);
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->height(), 150);
}

// ---- OnShow

// Dialogs place themselves with SetBounds before they are ever shown; code measures them then.
TEST_F(Forms, SetBoundsSizesTheClientAreaOfAFormNeverShown) {
    TForm f(nullptr);
    f.SetBounds(200, 150, 420, 250);
    EXPECT_EQ(f.Left(), 200);
    EXPECT_EQ(f.Top(), 150);
    EXPECT_EQ(f.Width(), 420);
    EXPECT_EQ(f.Height(), 250);
    EXPECT_EQ(f.ClientWidth(), 420);
    EXPECT_EQ(f.ClientHeight(), 250);
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->size(), QSize(420, 250));

    auto* menu = new TMainMenu(&f);
    auto* file = new TMenuItem(&f);
    file->Caption = "&File";
    menu->Items->Add(file);
    f.SetBounds(10, 20, 300, 200);
    // With a menu, SetBounds and the ClientHeight field differ: SetBounds gives the height of the
    // window, so the bar is taken out of the 200, while setting ClientHeight makes the window
    // taller by the bar.
    EXPECT_EQ(f.ClientWidth(), 300);
    EXPECT_EQ(f.Height(), 200) << "the height is the window's, menu bar included";
    EXPECT_EQ(f.ClientHeight(), 200 - clientOf(&f)->y());
    EXPECT_FALSE(windowOf(&f)->isVisible());
}

TEST_F(Forms, OnShowIsPostedOncePerShowByCodeAndNotForARestore) {
    TForm f(nullptr);
    std::vector<std::string> log;
    f.OnShow = [&](TObject*) { log.push_back("show"); };
    f.Show();
    // Marks the moment Show() came back. With the handler posted, this entry stands before "show";
    // a handler called directly would reverse the two.
    log.push_back("returned");
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"returned", "show"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(&f), 10000));

    f.Show(); // already visible
    settle();
    EXPECT_EQ(log.size(), 2u);

    // Minimised through the Qt window, as a user would do it, so WindowState has to follow a
    // change the form did not start.
    windowOf(&f)->showMinimized();
    settle();
    EXPECT_EQ(f.WindowState, wsMinimized);
    windowOf(&f)->showNormal();
    settle();
    EXPECT_EQ(f.WindowState, wsNormal);
    EXPECT_EQ(log.size(), 2u) << "a restore from minimised is no show";

    f.Hide();
    EXPECT_FALSE(f.Visible);
    // Setting Visible after a Hide() is a show by code just as Show() is, so it brings the third
    // log entry.
    f.Visible = true;
    settle();
    EXPECT_EQ(log.size(), 3u);
}

// ---- exception boundary

TEST_F(Forms, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    TForm f(nullptr);
    Application->Title = "Boxes";
    // One answer for each of the two exceptions expected below.
    vcltest::seam().QueueBox(IDOK);
    vcltest::seam().QueueBox(IDOK);
    std::vector<int> downs;
    f.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int) {
        downs.push_back(x);
        // The exception leaves a handler that was called from Qt's event dispatch, so it has to be
        // caught before it gets back into Qt, which does not support exceptions passing through
        // its event handling.
        throw Exception("boom");
    };
    showActive(&f);
    QTest::mouseClick(clientOf(&f), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    bool posted = false;
    // A zero timer needs a working event loop to fire, so it shows that the loop still runs after
    // the first exception. The second click then shows that the handler is still connected.
    QTimer::singleShot(0, [&] { posted = true; });
    EXPECT_TRUE(waitFor([&] { return posted; })) << "the event loop stopped";
    QTest::mouseClick(clientOf(&f), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));

    EXPECT_EQ(downs, (std::vector<int>{10, 20}));
    const auto& boxes = vcltest::seam().boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "boom");
    EXPECT_EQ(boxes[0].caption, "Boxes");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP);
}

// ---- mouse, keys and wheel

TEST_F(Forms, MouseReachesTheFormInClientCoordinates) {
    TForm f(nullptr);
    auto* menu = new TMainMenu(&f); // the client area starts below the bar
    auto* item = new TMenuItem(&f);
    item->Caption = "&File";
    menu->Items->Add(item);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    std::vector<std::string> log;
    f.OnMouseMove = [&](TObject*, TShiftState s, int x, int y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y) +
                      (s.Contains(ssLeft) ? " left" : ""));
    };
    f.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back(std::string(b == mbRight ? "right" : "other") + " down " + std::to_string(x) +
                      "," + std::to_string(y) + (s.Contains(ssShift) ? " shift" : ""));
    };
    // A child that does not take clicks: what falls on it is not the form's.
    auto* child = new QWidget(clientOf(&f));
    child->setGeometry(200, 100, 50, 50);
    showActive(&f);
    // Makes sure that the bar really shifts the client area. Without a shift, window and client
    // coordinates would be equal and the checks below could not tell them apart.
    ASSERT_GT(clientOf(&f)->y(), 0);

    QTest::mouseMove(clientOf(&f), QPoint(100, 50));
    ASSERT_TRUE(waitFor([&] { return !log.empty(); })) << "moves without a button are tracked";
    EXPECT_EQ(log.back(), "move 100,50");
    QTest::mouseClick(clientOf(&f), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_EQ(log.back(), "right down 30,40 shift");
    const size_t before = log.size();
    // The child is a plain QWidget that ignores the press, and Qt then offers an ignored press to
    // the parent. The form has to tell this apart from a press of its own, so the log may not
    // grow.
    QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(log.size(), before) << "a click on a child reached the form";
}

TEST_F(Forms, AClickIsALeftPressAndReleaseOnTheClientAreaItself) {
    TForm f(nullptr);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    int clicks = 0;
    f.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &f);
        ++clicks;
    };
    auto* child = new QWidget(clientOf(&f)); // a visible child takes its own clicks
    child->setGeometry(200, 100, 50, 50);
    showActive(&f);

    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint press, release;
        int clicks;
    };
    const Case cases[] = {
        {"left on the client area", Qt::LeftButton, {30, 40}, {30, 40}, 1},
        {"left moved while held, released inside", Qt::LeftButton, {30, 40}, {120, 80}, 1},
        {"right button", Qt::RightButton, {30, 40}, {30, 40}, 0},
        {"left on a visible child", Qt::LeftButton, {210, 110}, {210, 110}, 0},
        {"released outside the client area", Qt::LeftButton, {30, 40}, {30, 400}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // The table is written in client coordinates. A point over the child is sent to the child
        // in the child's coordinates: (210, 110) - (200, 100) = (10, 10).
        QWidget* pressOn = clientOf(&f)->childAt(c.press) != nullptr ? child : clientOf(&f);
        const QPoint at = pressOn == child ? c.press - child->pos() : c.press;
        QTest::mousePress(pressOn, c.button, Qt::NoModifier, at);
        // The release goes to the widget that got the press, as it does while a button is held. In
        // the last case y is 400 on a client area 200 high, so the press and release do not make a
        // click.
        QTest::mouseRelease(pressOn, c.button, Qt::NoModifier,
                            pressOn == child ? c.release - child->pos() : c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // The same spot that belonged to the child before now counts as the form's own, so the test
    // for a child under the mouse has to leave hidden ones out.
    child->hide(); // a hidden child is no obstacle
    clicks = 0;
    QTest::mouseClick(clientOf(&f), Qt::LeftButton, Qt::NoModifier, QPoint(210, 110));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Forms, APressWhoseHandlerDisablesTheFormReachesItOnce) {
    // A command that opens a dialog over its window disables the window inside the press.
    TForm f(nullptr);
    auto* menu = new TMainMenu(&f);
    auto* item = new TMenuItem(&f);
    item->Caption = "&File";
    menu->Items->Add(item);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    std::vector<int> downs;
    f.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int y) {
        downs.push_back(y);
        // Changes the widget's state while its press is still being delivered. If the press were
        // then handed on and came in again, downs would hold a second entry.
        f.Enabled = false;
    };
    showActive(&f);
    QTest::mouseClick(clientOf(&f), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // The 40 is the y of the click in client coordinates. After enabling the form again, the next
    // click must come through in the same way.
    EXPECT_EQ(downs, std::vector<int>{40});
    f.Enabled = true;
    QTest::mouseClick(clientOf(&f), Qt::LeftButton, Qt::NoModifier, QPoint(30, 60));
    EXPECT_EQ(downs, (std::vector<int>{40, 60}));
}

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    WORD vk;
    bool shift;
};

TEST_F(Forms, KeysReachTheFormAsVirtualKeyCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN, false},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, false},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, false},
        {Qt::Key_F1, Qt::NoModifier, VK_F1, false},
        {Qt::Key_F9, Qt::NoModifier, VK_F9, false},
        {Qt::Key_A, Qt::NoModifier, 'A', false},
        {Qt::Key_A, Qt::ShiftModifier, 'A', true},
    };
    TForm f(nullptr);
    WORD lastKey = 0;
    bool lastShift = false;
    std::string pressed;
    f.OnKeyDown = [&](TObject*, WORD& key, TShiftState s) {
        // For a click with Shift, QTest also sends the press of the Shift key itself. Modifier
        // keys are skipped so that lastKey holds the key under test.
        if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
            lastKey = key;
            lastShift = s.Contains(ssShift);
        }
    };
    f.OnKeyPress = [&](TObject*, char& c) { pressed += c; };
    showActive(&f);
    EXPECT_TRUE(f.Focused());
    for (const KeyCase& c : cases) {
        // Cleared before every case, so a key that does not arrive shows up as 0 and not as the
        // code left by the case before.
        lastKey = 0;
        QTest::keyClick(clientOf(&f), c.key, c.mods);
        EXPECT_EQ(lastKey, c.vk) << "Qt key " << c.key;
        EXPECT_EQ(lastShift, c.shift) << "Qt key " << c.key;
    }
    // OnKeyPress gets characters where OnKeyDown gets key codes: the A key without Shift is code
    // 'A' but character 'a'.
    EXPECT_NE(pressed.find('a'), std::string::npos) << pressed;
}

TEST_F(Forms, KeyPreviewGivesTheFocusedControlsKeysToTheFormFirst) {
    TForm f(nullptr);
    std::vector<WORD> formKeys;
    f.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        formKeys.push_back(key);
        if (key == 'X') {
            // The key is passed by reference, and setting it to 0 marks it as used up, which keeps
            // it from the focused control.
            key = 0; // consumed: the edit must not see it
        }
    };
    auto* edit = new QLineEdit(clientOf(&f));
    edit->setGeometry(10, 10, 100, 20);
    showActive(&f);
    edit->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == edit; }));

    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(formKeys.empty()) << "without KeyPreview the focused control's keys are its own";

    f.KeyPreview = true;
    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(formKeys, (std::vector<WORD>{VK_F9, 'X', 'C'}));
    // The b was typed before KeyPreview was on, the x was consumed by the form, and the c was seen
    // by the form and passed on. F9 puts no text into the edit.
    EXPECT_EQ(edit->text(), QString("bc"));
}

// Sends one wheel event with the given vertical angle.
void turnWheel(QWidget* w, int angle) {
    const QPointF pos(10, 10);
    // The angle is in eighths of a degree, and 120 is one notch of an ordinary wheel. sendEvent()
    // delivers at once, so the counts can be read directly afterwards and the form need not be
    // shown.
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST_F(Forms, WheelGivesOneEventPerNotchAndAddsUpHalfNotches) {
    struct Case {
        std::vector<int> angles;
        int ups;
        int downs;
    };
    const Case cases[] = {
        {{120}, 1, 0}, {{-120}, 0, 1},           {{60}, 0, 0},           {{60, 60}, 1, 0},
        {{240}, 2, 0}, {{-60, -60, -120}, 0, 2}, {{90, -90, 120}, 1, 0}, {{40, 40, 40}, 1, 0},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps a leftover angle, such as the single 60 of the third
        // case, out of the next one.
        TForm f(nullptr);
        int ups = 0;
        int downs = 0;
        f.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool&) { ++ups; };
        f.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++downs; };
        // Angles add up with their sign until a full notch is reached: 90, then -90, brings the
        // sum back to 0, and the 120 after it gives one up. In the same way -60 and -60 make one
        // down, and the -120 that follows makes the second.
        for (int a : c.angles) {
            turnWheel(clientOf(&f), a);
        }
        EXPECT_EQ(ups, c.ups) << "case starting " << c.angles.front();
        EXPECT_EQ(downs, c.downs) << "case starting " << c.angles.front();
    }
}

// ---- closing

TEST_F(Forms, CloseRunsOnCloseAndItsActionDecides) {
    struct Case {
        TCloseAction action;
        bool byWindow; // closed by hand (the window's close) rather than by Close()
        bool visibleAfter;
    };
    const Case cases[] = {
        {caNone, false, true}, {caNone, true, true},      {caHide, false, false},
        {caHide, true, false}, {caMinimize, false, true},
    };
    for (const Case& c : cases) {
        TForm f(nullptr);
        int closes = 0;
        // The action arrives preset to caHide, so a handler that leaves it alone hides the form.
        // It is passed by reference, and what the handler stores decides what happens.
        f.OnClose = [&](TObject*, TCloseAction& action) {
            EXPECT_EQ(action, caHide) << "the default action";
            action = c.action;
            ++closes;
        };
        f.Show();
        if (c.byWindow) {
            windowOf(&f)->close();
        } else {
            f.Close();
        }
        settle();
        // Both routes, Close() and closing the window itself, must run OnClose exactly once.
        EXPECT_EQ(closes, 1);
        // A minimised form still counts as visible, which is why caMinimize expects true here.
        EXPECT_EQ(f.Visible(), c.visibleAfter) << "action " << c.action;
        EXPECT_EQ(f.WindowState() == wsMinimized, c.action == caMinimize);
    }
}

TEST_F(Forms, CloseWithCaFreeDeletesTheFormLater) {
    // On the heap because caFree makes the form delete itself, which would be fatal for a local
    // variable.
    auto* f = new TForm(nullptr);
    f->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    f->Show();
    // A QPointer turns null when its widget is destroyed, so the end of the form can be observed
    // without touching the form's own pointer, which dangles by then.
    QPointer<QWidget> window = windowOf(f);
    f->Close();
    EXPECT_TRUE(window) << "deleted inside Close";
    settle();
    EXPECT_FALSE(window);
}

TEST_F(Forms, ClosingTheMainFormEndsRun) {
    TForm* main = nullptr;
    // CreateForm makes the new form the main form only while there is none, so one set earlier has
    // to be cleared first.
    Application->MainForm = nullptr;
    Application->CreateForm(&main);
    ASSERT_EQ(Application->MainForm, main);
    int shows = 0;
    main->OnShow = [&](TObject*) {
        ++shows;
        // Run() does not return until the main form closes, so the close has to come from inside
        // it. The zero timer lets the OnShow handler finish before the form is closed.
        QTimer::singleShot(0, [&] { main->Close(); });
    };
    Application->Run();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(main->Visible);
    EXPECT_TRUE(Application->Terminated);
}

// ---- the application

// Records whether the program's variable already pointed at the form while it was constructed.
class SeenForm : public TForm {
public:
    // The comparison runs in the initialiser list, inside the constructor, which is the moment
    // under test. ref has to be set before any SeenForm is created, since it is read without a
    // null check.
    explicit SeenForm(TComponent* owner) : TForm(owner), refWasSelf(*ref == this) {}
    bool refWasSelf;
    // Static because CreateForm passes the constructor nothing but the owner, so the address of
    // the variable has to come from elsewhere.
    static SeenForm** ref;
};
SeenForm** SeenForm::ref = nullptr;

class FailingForm : public TForm {
public:
    // Throws once the TForm part is complete, so the language runs the base destructor while the
    // exception passes through CreateForm.
    explicit FailingForm(TComponent* owner) : TForm(owner) { throw Exception("no form"); }
};

TEST_F(Forms, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
    Application->MainForm = nullptr;
    SeenForm* seen = nullptr;
    SeenForm::ref = &seen;
    Application->CreateForm(&seen);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->refWasSelf);
    EXPECT_EQ(seen->Owner(), Application);
    EXPECT_EQ(Application->MainForm, seen) << "the first form is the main form";

    SeenForm* second = nullptr;
    SeenForm::ref = &second;
    // Here the variable itself is passed and not its address; both forms of the call have to fill
    // it in.
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm, seen);

    FailingForm* failing = nullptr;
    EXPECT_THROW(Application->CreateForm(&failing), Exception);
    // The variable is set before the constructor runs, so after a failure it has to be cleared
    // again; otherwise the program would keep a pointer to a form that does not exist.
    EXPECT_EQ(failing, nullptr);

    delete second;
    delete seen;
    // Deleting the main form has to clear MainForm, otherwise the application would hold a
    // dangling pointer.
    EXPECT_EQ(Application->MainForm, nullptr);
}

// ---- windows and focus

TEST_F(Forms, MaximisedFormStaysMaximisedWhenCodeSetsItsClientSize) {
    TForm f(nullptr);
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    f.WindowState = wsMaximized;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(&f), 10000));
    // The window system maximises in its own time, so the sizes read below are meaningful only
    // after the client area has grown past the 300 it was given.
    ASSERT_TRUE(waitFor([&] { return f.ClientWidth > 300; })) << "never maximised";
    settle();
    const int maxWidth = f.ClientWidth;
    const int maxHeight = f.ClientHeight;

    // A size set while the form is maximised changes nothing on screen, but it is remembered:
    // going back to wsNormal yields 250 x 150 and not the earlier 300 x 200.
    f.ClientWidth = 250;
    f.ClientHeight = 150;
    settle();
    EXPECT_EQ(f.WindowState, wsMaximized);
    EXPECT_EQ(f.ClientWidth(), maxWidth);
    EXPECT_EQ(f.ClientHeight(), maxHeight);
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->width(), maxWidth);

    f.WindowState = wsNormal;
    EXPECT_TRUE(waitFor([&] { return f.ClientWidth == 250 && f.ClientHeight == 150; }))
        << f.ClientWidth() << " x " << f.ClientHeight();
    settle();
    EXPECT_EQ(f.ClientWidth(), 250);
    EXPECT_EQ(vcl::canvasImage(f.Canvas)->size(), QSize(250, 150));
}

TEST_F(Forms, SetFocusAndBringToFrontWaitWhileAModalBoxIsOpen) {
    TForm f(nullptr);
    TForm other(nullptr);
    showActive(&f);
    // Shown second, this form takes the activation away from f, so the SetFocus() below has
    // something to change.
    showActive(&other);
    EXPECT_FALSE(f.Focused());
    f.SetFocus();
    ASSERT_TRUE(waitFor([&] { return f.Focused(); })) << "SetFocus without a box";

    // The test seam answers without opening a window, and this test needs a box that is really
    // modal.
    vcl::SetSeam(nullptr); // the real Qt box
    bool ran = false;
    QWidget* activeAfter = nullptr;
    // Starts as true so that only a reading taken while the box was open can turn it false. The
    // ASSERT on ran catches the case where the callback was not called at all.
    bool focusedAfter = true;
    whileModalBoxOpen([&](QWidget*) {
        f.SetFocus();
        f.BringToFront();
        // Runs pending events while the box is still open, so that a focus change that was merely
        // delayed would show in the two readings that follow.
        settle();
        activeAfter = QApplication::activeWindow();
        focusedAfter = f.Focused();
        ran = true;
    });
    Application->MessageBox("Wait", "Box", MB_OK);
    ASSERT_TRUE(ran);
    EXPECT_NE(activeAfter, windowOf(&f));
    EXPECT_FALSE(focusedAfter);
}

TEST_F(Forms, ModalLevelCountsTheModalBoxesOpenNow) {
    EXPECT_EQ(Application->ModalLevel(), 0);
    vcl::SetSeam(nullptr); // the real Qt box
    // Neither 0 nor 1, so a callback that did not run cannot be mistaken for a count.
    int during = -1;
    whileModalBoxOpen([&](QWidget*) { during = Application->ModalLevel(); });
    Application->MessageBox("Wait", "Box", MB_OK);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST_F(Forms, DialogFormsStayAboveTheMainWindowWithoutBeingItsChildren) {
    auto* main = new TForm(nullptr);
    TForm* previousMain = Application->MainForm;
    Application->MainForm = main;
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(main), 10000));
    TForm dialog(nullptr);
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(&dialog), 10000));

    EXPECT_EQ(windowOf(&dialog)->parentWidget(), nullptr);
    // The native window handle exists once the window has been created, which is why both forms
    // are shown before their handles are compared.
    ASSERT_NE(windowOf(&dialog)->windowHandle(), nullptr);
    // The transient parent is a relation between native windows that keeps the dialog above the
    // main form. A QWidget parent would do that too, but Qt hands a disabled state down to child
    // widgets and deletes them with their parent.
    EXPECT_EQ(windowOf(&dialog)->windowHandle()->transientParent(), windowOf(main)->windowHandle());
    main->Enabled = false;
    EXPECT_TRUE(windowOf(&dialog)->isEnabled()) << "disabling the main window disabled a dialog";

    delete main;
    EXPECT_EQ(Application->MainForm, nullptr);
    // MainForm is global, so the earlier value is put back, unless it was the form just deleted,
    // whose pointer must not be stored again.
    Application->MainForm = previousMain == main ? nullptr : previousMain;
}

TEST_F(Forms, ActivationFiresOnActivateAndOnDeactivate) {
    TForm a(nullptr);
    TForm b(nullptr);
    std::string logA;
    std::string logB;
    a.OnActivate = [&](TObject*) { logA += "+"; };
    a.OnDeactivate = [&](TObject*) { logA += "-"; };
    b.OnActivate = [&](TObject*) { logB += "+"; };
    b.OnDeactivate = [&](TObject*) { logB += "-"; };
    showActive(&a);
    showActive(&b);
    a.SetFocus();
    ASSERT_TRUE(waitFor([&] { return a.Focused(); }));
    settle();
    // Showing a gives its first plus. Showing b gives a its minus and b its plus, and focusing a
    // again gives b its minus and a its second plus.
    EXPECT_EQ(logA, "+-+");
    EXPECT_EQ(logB, "+-");
}

TEST_F(Forms, ActiveControlIsTheFocusedChildControl) {
    TForm f(nullptr);
    auto* first = new TEdit(&f);
    first->Parent = &f;
    auto* second = new TEdit(&f);
    second->Parent = &f;
    second->Top = 30;
    // The second edit is chosen on purpose: a form that simply focused its first control would
    // fail the check below.
    f.ActiveControl = second; // before the form is shown: focused once it is
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(windowOf(&f), 10000));
    EXPECT_TRUE(waitFor([&] { return f.ActiveControl == second; }));
    f.ActiveControl = first;
    EXPECT_TRUE(waitFor([&] { return f.ActiveControl == first; }));
}

TEST_F(Forms, IconPictureBecomesTheWindowIcon) {
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Writing .ico files depends on the image plugins Qt finds, so the test is skipped, not
    // failed, where they cannot do it.
    if (!picture.save("form.ico", "ICO")) {
        GTEST_SKIP() << "Qt cannot write .ico files here";
    }
    TForm f(nullptr);
    f.Icon->LoadFromFile("form.ico");
    // Loading the picture does not touch the window yet; the icon is handed over when the form is
    // shown.
    EXPECT_TRUE(windowOf(&f)->windowIcon().isNull());
    f.Show();
    EXPECT_FALSE(windowOf(&f)->windowIcon().isNull());
}

TEST_F(Forms, CaptionIsTheWindowTitle) {
    TForm f(nullptr);
    f.Caption = "Mivelta – test";
    // Caption holds UTF-8 text. The dash takes more than one byte, so a conversion byte by byte
    // would show up here as a wrong title.
    EXPECT_EQ(windowOf(&f)->windowTitle(), QString::fromUtf8("Mivelta – test"));
    EXPECT_EQ(f.Caption(), "Mivelta – test");
}

} // namespace

// ---- tear-down

namespace {

// A form whose handlers reach members of the program's own class, as the main window's do.
class ProgramForm : public TForm {
public:
    // Static, so both can still be read and written after the form is gone. The flag is not set
    // back, so a second ProgramForm in the same process would count each of its calls as late.
    static inline bool gone = false;
    static inline int lateCalls = 0;

    ProgramForm() : TForm(nullptr) {
        // These handlers capture this and are stored in the base class, so they outlive the
        // ProgramForm part: a resize, paint or focus change during the base destructor could still
        // call them.
        OnResize = [this](TObject*) { touched(); };
        OnPaint = [this](TObject*) { touched(); };
        OnExit = [this](TObject*) { touched(); };
        auto* menu = new TMainMenu(this);
        auto* file = new TMenuItem(this);
        file->Caption = "&File";
        menu->Items->Add(file);
        edit = new TEdit(this);
        edit->Parent = this;
        edit->OnExit = [this](TObject*) { touched(); };
    }
    // Runs before the members and the TForm part are torn down, so each handler call from here on
    // is counted as late.
    ~ProgramForm() override { gone = true; }

    void touched() {
        if (gone) {
            ++lateCalls;
        }
    }
    TEdit* edit;
};

} // namespace

// Removing the menu bar of a maximised window grows its client area, and removing the controls
// and the window unfocuses: none of it may reach handlers of a program object that is already
// destroyed.
TEST_F(Forms, NoHandlerRunsWhileAShownFormIsDestroyed) {
    auto* f = new ProgramForm;
    f->ClientWidth = 300;
    f->ClientHeight = 200;
    showActive(f);
    f->WindowState = wsMaximized;
    settle();
    // Gives the edit the focus, so that destroying it has to take the focus away, which is what
    // would call the OnExit handlers.
    f->edit->SetFocus();
    settle();
    delete f;
    // Also runs whatever the destruction left in the event queue, so a posted handler call would
    // be counted and not just a direct one.
    settle();
    EXPECT_EQ(ProgramForm::lateCalls, 0);
}
