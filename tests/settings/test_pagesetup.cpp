// The Page Setup window under real events on the shown windows: File > Print Setup by its access
// keys, the style box and its description lines, typing, Done with its size table, the close box
// and a cancelled printer dialog, and a language switch that keeps the chosen style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "i18n/english.h"
#include "render/miveltaattribute.h"
#include "settings/Manualpagesetup.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/pdfcheck.h"
#include "vcl/printers.h"

namespace {

using allwindowstest::slot;

class PageSetup : public allwindowstest::AllWindowsTest {
protected:
    static TForm_ManualPageSetup& w() { return *Form_ManualPageSetup; }
    static std::vector<std::string> lines() { return w().StyleDescription->Items->Items(); }
    static std::vector<std::string> descriptionSlots(int first) {
        return {slot(first), slot(first + 1), slot(first + 2)};
    }

    // An item of the shown main window's File menu by its access keys: Alt+F, then `keys`.
    static void fileMenuByKeys(const std::vector<Qt::Key>& keys) {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
        f().widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
        QTest::keyClick(f().widget(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
            10000));
        for (Qt::Key key : keys) {
            QTest::keyClick(QApplication::activePopupWidget(), key);
        }
        QTest::qWait(50);
        Application->ProcessMessages();
        // The menu bar keeps its keyboard navigation after a choice by keys: Esc ends it.
        auto* bar = f().widget()->findChild<QMenuBar*>();
        if (bar != nullptr && bar->activeAction() != nullptr) {
            QTest::keyClick(bar, Qt::Key_Escape);
        }
    }

    // File > Print Setup ("Print &Setup" shares its key with "&Save": S twice, then Return).
    static void printSetupByKeys() { fileMenuByKeys({Qt::Key_S, Qt::Key_S, Qt::Key_Return}); }

    static QComboBox* styleBox() { return static_cast<QComboBox*>(w().Style->widget()); }
    // Down arrow in the style box: the next item, as a person chooses it.
    static void nextStyleByKey() {
        QTest::keyClick(styleBox(), Qt::Key_Down);
        Application->ProcessMessages();
    }
};

TEST_F(PageSetup, PrintSetupShowsTheWindowInFrontAndDoneGivesTheMainWindowBack) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    seam().QueuePrint(pdfcheck::letterWithSideMargins());
    ASSERT_NO_FATAL_FAILURE(printSetupByKeys());
    ASSERT_EQ(seam().printDialogs, 1) << "the printer setup dialog";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w().widget(), 10000));
    EXPECT_FALSE(f().Enabled()) << "the main window waits";
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == w().widget(); }, 5000))
        << "in front";
    EXPECT_EQ(Printer()->PageWidth(), 4800) << "the paper chosen in the dialog";
    EXPECT_EQ(w().Caption(), "Page Setup");

    // At first: the text "Real Dimensions", no style chosen, its three lines.
    EXPECT_EQ(w().Style->Text(), "Real Dimensions");
    EXPECT_EQ(w().Style->ItemIndex(), -1);
    EXPECT_EQ(lines(), descriptionSlots(365));
    EXPECT_EQ(w().Style->Items->Items(),
              (std::vector<std::string>{"Real Dimensions", "Fit to Page"}));

    // Chosen by keys: Real Dimensions, then Fit to Page, each with its own lines.
    styleBox()->setFocus();
    nextStyleByKey();
    EXPECT_EQ(w().Style->ItemIndex(), 0);
    EXPECT_EQ(lines(), descriptionSlots(365));
    nextStyleByKey();
    EXPECT_EQ(w().Style->ItemIndex(), 1);
    EXPECT_EQ(w().Style->Text(), "Fit to Page");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Fit to Page:", "Shrink the total workspace to the paper size",
                           "For small drawings, the Real Dimensions option "
                           "is recommended"}));

    // Typing empties the list and chooses no style: real size when printing.
    QLineEdit* edit = styleBox()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "Fit");
    Application->ProcessMessages();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(w().Style->ItemIndex(), -1);

    // Done by the mouse: the window hides, the main window comes back, the size table's letter.
    EXPECT_FALSE(pagesizeset);
    refocusmain = false;
    QTest::mouseClick(w().Button1->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !w().Visible(); }, 10000));
    EXPECT_TRUE(pagesizeset);
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(w().Width->Text(), "21.59");
    EXPECT_EQ(w().Height->Text(), "27.94");
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PageSetup, TheCloseBoxAndACancelledDialogLeaveThePageAsItWas) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    bool first = true;
    for (bool setBefore : {false, true}) {
        SCOPED_TRACE(setBefore ? "page set before" : "no page yet");
        pagesizeset = setBefore;

        seam().QueuePrintCancel();
        if (first) {
            ASSERT_NO_FATAL_FAILURE(printSetupByKeys());
            first = false;
        } else {
            f().PrintSetup1->Click();
        }
        EXPECT_EQ(seam().printDialogs, setBefore ? 3 : 1);
        EXPECT_FALSE(w().Visible()) << "a cancelled dialog shows nothing";
        EXPECT_TRUE(f().Enabled());

        seam().QueuePrint(pdfcheck::letterWithSideMargins());
        f().PrintSetup1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w().widget(), 10000));
        refocusmain = false;
        w().widget()->close(); // the close box
        ASSERT_TRUE(QTest::qWaitFor([] { return !w().Visible(); }, 10000));
        EXPECT_TRUE(f().Enabled());
        EXPECT_TRUE(refocusmain);
        EXPECT_EQ(pagesizeset, setBefore);
    }
}

TEST_F(PageSetup, PrintBeforeSetupByKeysShowsTheMessageOnce) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(fileMenuByKeys({Qt::Key_P}));
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Setup printer in File->Printer Setup first");
    EXPECT_EQ(seam().printDialogs, 0);
}

// A language switch rewrites the two items; the chosen style stays chosen (printing reads it),
// and with none chosen the box shows slot 177.
TEST_F(PageSetup, ALanguageSwitchThereAndBackKeepsTheChosenStyle) {
    struct Case {
        int chosen;
        std::string elsewhere; // the box's text in the other language
        std::string back;
    };
    const Case cases[] = {
        {1, "Ajuster a la page", "Fit to Page"},
        {0, "Dimensions reelles", "Real Dimensions"},
        {-1, "Dimensions reelles (aucune)", "Real Dimensions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        w().Style->ItemIndex = c.chosen;
        miveltaattribute.UiTextTable[365] = "Dimensions reelles:";
        miveltaattribute.UiTextTable[368] = "Ajuster a la page:";
        miveltaattribute.UiTextTable[177] = "Dimensions reelles (aucune)";
        miveltaattribute.UiTextTable[362] = "Mise en page";
        w().WriteTexts();
        EXPECT_EQ(w().Style->ItemIndex(), c.chosen);
        EXPECT_EQ(w().Style->Text(), c.elsewhere);
        EXPECT_EQ(w().Caption(), "Mise en page");
        EnglishTextTable();
        w().WriteTexts();
        EXPECT_EQ(w().Style->ItemIndex(), c.chosen);
        EXPECT_EQ(w().Style->Text(), c.back);
        EXPECT_EQ(w().Style->Items->Items(),
                  (std::vector<std::string>{"Real Dimensions", "Fit to Page"}));
        EXPECT_EQ(w().Caption(), "Page Setup");
    }
}

TEST(PaperSizes, TheSizeTableByWholeText) {
    struct Case {
        const char* text;
        double width, height;
    };
    const Case cases[] = {
        {"Letter 8.5\" X 11\"", 21.59, 27.94},    {"Letter 11\" X 8.5\"", 27.94, 21.59},
        {"Wide 4\" X 7.1\"", 10.16, 18.034},      {"L 89mm X 127mm", 8.9, 12.7},
        {"Card 2.16\" X 3/58\"", 5.4864, 9.0932}, {" ", 5.4864, 9.0932},
        {"Letter 8.5\"X 11\"", 5.4864, 9.0932}, // slot 455's text is not in the table
    };
    for (const Case& c : cases) {
        double w = 0.0;
        double h = 0.0;
        PaperSizeCm(c.text, w, h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
}

} // namespace
