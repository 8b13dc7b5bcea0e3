// The seam: the test seam's queued answers, log and reports of unexpected boxes, the program's
// free functions going through the seam in force, and the Qt seam's real message boxes (nested
// event loop, focus, buttons, default and Escape answers).
#include "vcl/seam.h"

#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/qtbridge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- the test seam

TEST(TestSeam, AnswersFromQueuesAndKeepsALog) {
    // The two queued box answers are handed out oldest first: the first MessageBox gets IDYES, the
    // second IDCANCEL. ShowMessage takes none, which is why boxAnswers ends up empty.
    vcl::TestSeam s;
    s.QueueBox(IDYES);
    s.QueueBox(IDCANCEL);
    s.QueueFile("/tmp/a.cad");
    // At 72 points an inch, 8.5 by 11 inches gives 612 by 792. PrintDialog is passed default-built
    // settings below and must return these queued ones instead.
    vcl::PrinterSettings letter;
    letter.paperWidth = 612.0;
    letter.paperHeight = 792.0;
    s.QueuePrint(letter);
    EXPECT_EQ(s.MessageBox("Save changes?", "Mivelta", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(s.MessageBox("Really?", "Warning", MB_OKCANCEL), IDCANCEL);
    s.ShowMessage("Done"); // needs no answer
    EXPECT_EQ(s.FileDialog({}), std::optional<std::string>("/tmp/a.cad"));
    const std::optional<vcl::PrinterSettings> chosen = s.PrintDialog(vcl::PrinterSettings{});
    // Ends the test here if the optional is empty, because reading through it on the next line
    // would be undefined.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->paperWidth, 612.0);
    s.Beep();
    s.Beep();
    s.ShellOpen("/tmp/help.htm");

    // An assertion rather than an expectation, since the lines below index the log. The third
    // entry comes from ShowMessage, which shares the log with MessageBox and leaves the caption
    // empty.
    ASSERT_EQ(s.boxes.size(), 3u);
    EXPECT_EQ(s.boxes[0].text, "Save changes?");
    EXPECT_EQ(s.boxes[0].caption, "Mivelta");
    EXPECT_EQ(s.boxes[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(s.boxes[1].caption, "Warning");
    EXPECT_EQ(s.boxes[2].text, "Done");
    EXPECT_EQ(s.boxes[2].caption, "");
    EXPECT_EQ(s.fileDialogs.size(), 1u);
    EXPECT_EQ(s.printDialogs, 1);
    EXPECT_EQ(s.beeps, 2);
    EXPECT_EQ(s.opened, std::vector<std::string>{"/tmp/help.htm"});
    EXPECT_TRUE(s.boxAnswers.empty());
}

// With nothing queued and a handler set, a call is reported and then returns the declining answer:
// IDNO where there is no Cancel button, IDCANCEL where there is one, and an empty optional for the
// dialogs.
TEST(TestSeam, UnexpectedInteractionsAreReportedWithTheirText) {
    vcl::TestSeam s;
    std::vector<std::string> reports;
    s.OnUnexpected = [&](const std::string& what) { reports.push_back(what); };

    EXPECT_EQ(s.MessageBox("Overwrite drawing.cad?", "Confirm", MB_YESNO), IDNO);
    EXPECT_EQ(s.MessageBox("Retry?", "Printer", MB_RETRYCANCEL), IDCANCEL);
    vcl::FileDialogRequest open;
    open.title = "Open project";
    EXPECT_EQ(s.FileDialog(open), std::nullopt);
    EXPECT_EQ(s.PrintDialog(vcl::PrinterSettings{}), std::nullopt);
    EXPECT_EQ(s.PrinterSetupDialog(vcl::PrinterSettings{}), std::nullopt);
    // By default ShowMessage passes without a queued answer. This switch makes it count as
    // unexpected too, which adds the sixth report.
    s.showMessageNeedsAnswer = true;
    s.ShowMessage("Memory low");

    // Reports arrive in call order: two boxes at 0 and 1, the file dialog at 2, the two printer
    // dialogs at 3 and 4, ShowMessage at 5.
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_NE(reports[0].find("Overwrite drawing.cad?"), std::string::npos);
    EXPECT_NE(reports[0].find("Confirm"), std::string::npos);
    EXPECT_NE(reports[2].find("Open project"), std::string::npos);
    EXPECT_NE(reports[5].find("Memory low"), std::string::npos);
    // The three are the two MessageBox calls and ShowMessage; file and printer dialogs do not go
    // into this list.
    EXPECT_EQ(s.boxes.size(), 3u); // still logged
}

TEST(TestSeamDeathTest, UnexpectedBoxWithoutHandlerAborts) {
    // In this style the child process runs the test program again from its start up to the death
    // test, instead of going on from a bare fork, where locks held by other threads could stay
    // locked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child only, and the pattern is matched against the child's error
    // output, so the box text must be printed before the process dies.
    EXPECT_DEATH(
        {
            vcl::TestSeam s;
            s.MessageBox("Lost box", "Nobody", MB_OK);
        },
        "Lost box");
}

// ---- the program's calls through the seam in force

TEST(SeamCalls, FreeFunctionsReachTheInstalledSeam) {
    // The counts below hold only if this shared seam starts the test with empty logs.
    vcl::TestSeam& s = vcltest::seam();
    ShowMessage("Hello");
    Beep();
    EXPECT_EQ(ShellExecute(nullptr, "open", "/tmp/manual.pdf", "", "", SW_SHOWNORMAL), 42);
    // Only the "open" verb is recorded and gives 42; by the Win32 convention a result above 32
    // means success. "print" gives 0 and leaves the opened list as it was.
    EXPECT_EQ(ShellExecute(nullptr, "print", "/tmp/other.pdf"), 0);
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text, "Hello");
    EXPECT_EQ(s.beeps, 1);
    EXPECT_EQ(s.opened, std::vector<std::string>{"/tmp/manual.pdf"});

    // SetSeam keeps the address of this local object, so another seam has to be installed before
    // it goes out of scope. Passing nullptr selects a seam that is no TestSeam, and the last call
    // puts the shared one back for the tests that follow.
    vcl::TestSeam other;
    vcl::SetSeam(&other);
    EXPECT_EQ(&vcl::CurrentSeam(), &other);
    Beep();
    vcl::SetSeam(nullptr);
    EXPECT_EQ(dynamic_cast<vcl::TestSeam*>(&vcl::CurrentSeam()), nullptr);
    vcl::SetSeam(&s);
    // One beep on each side: the second went to the replacement and did not reach the shared seam.
    EXPECT_EQ(other.beeps, 1);
    EXPECT_EQ(s.beeps, 1);
}

// The desktop takes a relative name for a relative URL that names nothing: a bare or relative
// name is a file of the current folder, as the Windows shell took it; an absolute path is kept.
TEST(SeamCalls, ShellExecuteOpensRelativeNamesFromTheCurrentFolder) {
    vcl::TestSeam& s = vcltest::seam();
    // The expected paths are built on this folder, so the test relies on it being the current
    // folder while it runs.
    const std::string here = vcltest::tempDir();
    ShellExecute(nullptr, "open", "using_zoom.html", "", "", SW_SHOWDEFAULT);
    ShellExecute(nullptr, "open", "help/page one.html");
    // The verb is matched without regard to case, and an absolute path gets no folder put in
    // front.
    ShellExecute(nullptr, "OPEN", "/opt/mivelta/usermanual_english.pdf");
    EXPECT_EQ(s.opened, (std::vector<std::string>{here + "/using_zoom.html",
                                                  here + "/help/page one.html",
                                                  "/opt/mivelta/usermanual_english.pdf"}));
}

TEST(SeamCalls, ExitProcessThrowsTestExitThroughTheHandlerBoundary) {
    try {
        ExitProcess(3);
        // Reached only if ExitProcess comes back to its caller instead of throwing.
        FAIL() << "returned";
    } catch (const vcl::TestExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    // Exceptions thrown by handlers pass through invoke, which must let TestExit out rather than
    // treat it as an ordinary error; otherwise a test could not see the exit.
    EXPECT_THROW(vcl::invoke([] { ExitProcess(0); }), vcl::TestExit);
}

// ---- the Qt seam

// Installs the Qt seam for one test and puts the test seam back afterwards.
class QtSeam : public testing::Test {
protected:
    void SetUp() override { vcl::SetSeam(nullptr); }
    // TearDown also runs after a failed ASSERT in the test body, so the shared seam returns in
    // that case as well.
    void TearDown() override { vcl::SetSeam(&vcltest::seam()); }
};

// What the box looked like when the closer saw it.
struct SeenBox {
    // Stays false when the closer gives up. Tests check it first, since the other fields then hold
    // nothing but their defaults.
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool focusInBox = false;
    int ticksWhileOpen = 0;
};

// Runs `show` (which opens a box) while a ticker timer keeps counting; once the ticker has fired
// a few times inside the box's loop, records the box and presses `key` on its focus widget.
SeenBox runBox(const std::function<void()>& show, Qt::Key key) {
    SeenBox seen;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    int polls = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // At one poll each 10 ms this is about 20 seconds. The box, if there is one, is closed
        // without being recorded, so show() can return and the caller finds seen still false.
        if (++polls > 2000) { // a box that never shows: give up rather than hang
            closer.stop();
            if (box != nullptr) {
                box->done(0);
            }
            return;
        }
        // The ticker can fire only while an event loop runs, so three ticks show that the loop
        // inside show() is delivering other timers and not just the box's own events.
        if (box == nullptr || ticks < 3 || !box->isVisible()) {
            return;
        }
        // Stopped before the key press, so that this handler does not run again for a box that is
        // already closing. The state is read first for the same reason: the key closes the box.
        closer.stop();
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        QWidget* focus = QApplication::focusWidget();
        seen.focusInBox = focus != nullptr && box->isAncestorOf(focus);
        seen.ticksWhileOpen = ticks;
        QTest::keyClick(seen.focusInBox ? focus : box, key);
    });
    closer.start(10);
    // Blocks until the box is closed; the timers above do their work inside this call, so seen is
    // complete when it returns.
    show();
    return seen;
}

TEST_F(QtSeam, MessageBoxRunsANestedLoopWithFocusAndMapsAnswers) {
    struct Case {
        int flags;
        Qt::Key key;
        int answer;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    };
    // MB_DEFBUTTON2 on Yes/No/Cancel makes No the default, so Return gives IDNO. Escape gives
    // IDCANCEL where Cancel exists, IDNO for Yes/No, and IDOK when OK is the only button.
    const std::vector<Case> cases = {
        {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, Qt::Key_Return, IDNO,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
         QMessageBox::Question},
        {MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
         QMessageBox::NoIcon},
        {MB_YESNO | MB_ICONWARNING, Qt::Key_Escape, IDNO, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, QMessageBox::Warning},
        {MB_OK | MB_ICONSTOP, Qt::Key_Escape, IDOK, QMessageBox::Ok, QMessageBox::Ok,
         QMessageBox::Critical},
        {MB_OKCANCEL | MB_ICONINFORMATION, Qt::Key_Return, IDOK,
         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Information},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, Qt::Key_Return, IDIGNORE,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore,
         QMessageBox::NoIcon},
        {MB_RETRYCANCEL, Qt::Key_Escape, IDCANCEL, QMessageBox::Retry | QMessageBox::Cancel,
         QMessageBox::Retry, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        int answer = 0;
        SeenBox seen = runBox(
            [&] {
                answer =
                    vcl::CurrentSeam().MessageBox("<b>Save</b> the drawing?", "Mivelta", c.flags);
            },
            c.key);
        // Without a recorded box the comparisons below would only test default values.
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, "Mivelta");
        EXPECT_EQ(seen.text, "<b>Save</b> the drawing?");
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_TRUE(seen.focusInBox);
        EXPECT_GE(seen.ticksWhileOpen, 3);
    }
}

TEST_F(QtSeam, ShowMessageUsesTheApplicationTitle) {
    const std::string title = Application->Title();
    Application->Title = "Mivelta test";
    SeenBox seen = runBox([] { ShowMessage("File saved"); }, Qt::Key_Return);
    // Put back before the first assertion that can leave the test, so a failure does not carry the
    // changed title into later tests.
    Application->Title = title;
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, "Mivelta test");
    EXPECT_EQ(seen.text, "File saved");
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
