// The standard controls under real Qt input: which events fire for changes made by code and by
// the user (check boxes, radio buttons and groups, buttons, edits, memos, combo and list boxes,
// scroll bars), focus of read-only edits, labels' text colour, and scroll bars kept on their
// edges.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "vcl/forms.h"
#include "vcl/qtbridge.h"
#include "vcl/stdctrls.h"
#include "tests/support/scrollbarpart.h"
#include "tests/support/vcltest.h"

namespace {

// A shown, active form to put controls on; the form frees them.
class Controls : public testing::Test {
protected:
    // The form is created before the assertion, so if the window never becomes active the test
    // body is skipped and TearDown still has a form to delete. A fixture that derives from this
    // one must call this first, because add() needs the form.
    void SetUp() override {
        form = new TForm(nullptr);
        form->ClientWidth = 400;
        form->ClientHeight = 300;
        form->Show();
        QWidget* window = form->containerWidget()->window();
        window->activateWindow();
        // Qt gives keyboard focus only to widgets of the active window, so the tests that check
        // focus can run only after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A press that a control fails to keep for itself ends up here. Tests that click on a
        // control then expect formMouseDowns to be 0.
        form->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            ++formMouseDowns;
        };
    }
    void TearDown() override { delete form; }

    // Creates a control owned by the form and places it; a null parent means the form itself.
    // Parent and owner can differ: a radio button put in a group box is still owned by the form.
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

// Counts the calls of a notify event.
struct Counter {
    int n = 0;
    // The returned handler holds a pointer to this counter, so the counter must stay at the same
    // address for as long as the control can fire.
    TNotifyEvent event() {
        return [this](TObject*) { ++n; };
    }
};

QWidget* w(TControl* c) {
    return c->widget();
}

// ---- check boxes

TEST_F(Controls, CheckBoxFiresClickWhenCodeSetsANewValue) {
    struct Case {
        bool start;
        bool set;
        int clicks;
    };
    const Case cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}, {true, false, 1}};
    for (const Case& c : cases) {
        auto* box = add<TCheckBox>(10, 10, 97, 17);
        // Set before OnClick is attached, so reaching the start state is not counted.
        box->Checked = c.start;
        int clicks = 0;
        // Starts as the opposite of the expected state, so the check below fails if the handler
        // never ran or ran before the state changed. For false -> true it starts false and must
        // have become true.
        bool seen = !c.set;
        box->OnClick = [&](TObject* sender) {
            ++clicks;
            EXPECT_EQ(sender, box);
            seen = box->Checked; // the handler sees the new state
        };
        box->Checked = c.set;
        EXPECT_EQ(clicks, c.clicks) << c.start << " -> " << c.set;
        EXPECT_EQ(box->Checked(), c.set);
        if (c.clicks > 0) {
            EXPECT_EQ(seen, c.set);
        }
        // The handler refers to locals of this loop pass, so the box has to go before they do.
        delete box;
    }
}

// The box is 150 wide and is clicked near each end. The first click checks it and the second
// unchecks it, so both the state and the counts show that each click arrived exactly once.
TEST_F(Controls, CheckBoxUserClickTogglesOverItsWholeArea) {
    auto* box = add<TCheckBox>(10, 10, 150, 17);
    box->Caption = "Grid";
    Counter clicks;
    int downs = 0;
    box->OnClick = clicks.event();
    box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        EXPECT_EQ(b, mbLeft);
        ++downs;
    };
    QTest::mouseClick(w(box), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(box->Checked());
    // Far right of the short caption: still the check box, never the form behind it.
    QTest::mouseClick(w(box), Qt::LeftButton, {}, QPoint(145, 8));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks.n, 2);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(formMouseDowns, 0);
}

// Separate runs of dark pixels along row y from x0 on: the bars of a caption of "|"s.
int inkRuns(const QImage& image, int y, int x0) {
    int runs = 0;
    bool inRun = false;
    for (int x = x0; x < image.width(); ++x) {
        // The limit lies above mid grey, so the smoothed edge of a thin bar still counts as ink.
        const bool ink = qGray(image.pixel(x, y)) < 160;
        // A run is counted only where light turns to dark, so a bar two pixels wide counts once.
        // Dark pixels at x = 3, 4 and 7 give 2. Bars that touch merge into one run, so a caption
        // squeezed too far counts short.
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

// A caption a little wider than the room beside the mark shows whole, its letters set closer by
// at most half a pixel each; one far too wide is cut as before.
TEST_F(Controls, CaptionsSlightlyTooWideShowWholeBesideTheirMark) {
    const QString stems(20, QLatin1Char('|'));
    struct Case {
        bool radio;
        // With 20 letters giving up at most half a pixel each, about 10 pixels can be gained. So 9
        // too wide still fits, while 30 would need 1.5 pixels a letter and is cut.
        int tooWideBy; // pixels the caption needs beyond the room beside the mark
        // -1 stands for a cut caption, where the exact number of bars depends on the font and is
        // not checked.
        int stemsShown;
    };
    const Case cases[] = {
        {false, 0, 20}, {false, 9, 20}, {false, 30, -1},
        {true, 0, 20},  {true, 9, 20},  {true, 30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio ? "radio" : "check") + " short by " +
                     std::to_string(c.tooWideBy));
        // The width of 100 is only a start for measuring; the real width is set below. The casts
        // give both branches of the choice one common type.
        TWinControl* box = c.radio ? static_cast<TWinControl*>(add<TRadioButton>(10, 10, 100, 17))
                                   : static_cast<TWinControl*>(add<TCheckBox>(10, 10, 100, 17));
        box->Caption = vcl::ss(stems);
        QWidget* widget = w(box);
        QStyleOptionButton opt;
        // Takes over the widget's rectangle and state, so the style measures this very box and not
        // a default one.
        opt.initFrom(widget);
        opt.text = stems;
        const QStyle::SubElement contents =
            c.radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        const int room = widget->style()->subElementRect(contents, &opt, widget).width();
        const int besideRoom = widget->width() - room; // the mark and its gap
        const int need = widget->fontMetrics().horizontalAdvance(stems);
        // Turns the wanted shortage into a width. If the mark and gap take 20 and the text needs
        // 60, a shortage of 9 gives 20 + 60 - 9 = 71, which leaves 51 pixels for 60 pixels of
        // text.
        box->Width = besideRoom + need - c.tooWideBy;
        const QImage image = widget->grab().toImage();
        // Scanning the middle row crosses every upright bar, and starting at besideRoom keeps the
        // outline of the mark out of the count.
        const int shown = inkRuns(image, image.height() / 2, besideRoom);
        if (c.stemsShown >= 0) {
            EXPECT_EQ(shown, c.stemsShown);
        } else {
            EXPECT_LT(shown, 20);
        }
        delete box;
    }
}

// With AutoToggle off a user click still fires OnMouseDown and OnClick but leaves Checked alone;
// the state then belongs to the handler.
TEST_F(Controls, CheckBoxWithoutAutoToggleIsSetByItsMouseDownHandler) {
    auto* box = add<TCheckBox>(10, 10, 97, 17);
    box->AutoToggle = false;
    Counter clicks;
    int downs = 0;
    box->OnClick = clicks.event();
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    QTest::mouseClick(w(box), Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_FALSE(box->Checked()) << "the click itself must not toggle";

    // The options panel: the handler switches the option and sets the box.
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        // The state set during the press must survive the rest of the click. If the release
        // toggled as well, the two changes would cancel out and the box would look unchanged.
        box->Checked = !box->Checked;
    };
    QTest::mouseClick(w(box), Qt::LeftButton);
    EXPECT_TRUE(box->Checked());
    QTest::mouseClick(w(box), Qt::LeftButton);
    EXPECT_FALSE(box->Checked());
}

// ---- radio buttons

struct RadioRow {
    // Button i reports to clicks[i], so a test can tell which button of the row fired.
    TRadioButton* b[3];
    Counter clicks[3];
};

// Checking a button by code fires its own OnClick, while the sibling that loses its check stays
// silent. After the first two buttons have been checked in turn, each count is 1 and not 2 for the
// first.
TEST_F(Controls, RadioCheckedByCodeFiresOnlyItsOwnClick) {
    RadioRow r;
    for (int i = 0; i < 3; ++i) {
        r.b[i] = add<TRadioButton>(10, 10 + 20 * i, 100, 17);
        r.b[i]->OnClick = r.clicks[i].event();
    }
    // A button of another parent is another group.
    auto* box = add<TGroupBox>(200, 10, 150, 100);
    // Checked before the row is touched, so it would lose its check if grouping went by owner or
    // form instead of by parent.
    auto* other = add<TRadioButton>(8, 20, 100, 17, box);
    other->Checked = true;

    r.b[0]->Checked = true;
    r.b[1]->Checked = true;
    EXPECT_FALSE(r.b[0]->Checked());
    EXPECT_TRUE(r.b[1]->Checked());
    EXPECT_EQ(r.clicks[0].n, 1);
    EXPECT_EQ(r.clicks[1].n, 1);
    EXPECT_TRUE(other->Checked());

    r.b[1]->Checked = true; // already checked: nothing
    EXPECT_EQ(r.clicks[1].n, 1);

    r.b[1]->Checked = false; // leaves the group with none checked, silently
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(r.b[i]->Checked()) << i;
    }
    // Still the two clicks from the first two assignments: neither the repeated true nor the false
    // added one.
    EXPECT_EQ(r.clicks[0].n + r.clicks[1].n + r.clicks[2].n, 2);
}

TEST_F(Controls, RadioUserClickChecksItAndUnchecksSiblings) {
    RadioRow r;
    for (int i = 0; i < 3; ++i) {
        r.b[i] = add<TRadioButton>(10, 10 + 20 * i, 100, 17);
        r.b[i]->OnClick = r.clicks[i].event();
    }
    r.b[0]->Checked = true;
    // The point is 90 pixels into a 100 pixel wide button without a caption, far from the mark, so
    // the whole area has to respond.
    QTest::mouseClick(w(r.b[2]), Qt::LeftButton, {}, QPoint(90, 8));
    EXPECT_FALSE(r.b[0]->Checked());
    EXPECT_TRUE(r.b[2]->Checked());
    EXPECT_EQ(r.clicks[2].n, 1);
    EXPECT_EQ(r.clicks[0].n, 1); // only its own Checked = true above

    QTest::mouseClick(w(r.b[2]), Qt::LeftButton); // a checked button stays, no event
    EXPECT_TRUE(r.b[2]->Checked());
    EXPECT_EQ(r.clicks[2].n, 1);
    EXPECT_EQ(formMouseDowns, 0);
}

// ---- radio groups

TEST_F(Controls, RadioGroupItemIndexFiresClickWhenItChecksAnotherButton) {
    auto* g = add<TRadioGroup>(10, 10, 200, 120);
    g->Caption = "Units";
    for (const char* s : {"cm", "inch", "mm"}) {
        g->Items->Add(s);
    }
    Counter clicks;
    g->OnClick = clicks.event();
    // Looked up after the items are added, since the group has one Qt button for each item. The
    // list is not refreshed, so it is used only while the items stay the same.
    const QList<QRadioButton*> buttons = w(g)->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(g->ItemIndex(), -1);

    g->ItemIndex = 1;
    EXPECT_EQ(clicks.n, 1);
    EXPECT_TRUE(buttons[1]->isChecked());
    g->ItemIndex = 1;
    // Setting the index it already has is no change and fires nothing.
    EXPECT_EQ(clicks.n, 1);

    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(clicks.n, 2);
    EXPECT_FALSE(buttons[1]->isChecked());

    g->ItemIndex = -1; // unchecking all is no click
    EXPECT_EQ(clicks.n, 2);
    for (QRadioButton* b : buttons) {
        EXPECT_FALSE(b->isChecked());
    }

    // New items keep the choice while it still exists.
    g->ItemIndex = 2;
    // The choice follows the item and not the number: "mm" was at index 2, and with "cm" gone it
    // is at index 1.
    g->Items->Delete(0);
    EXPECT_EQ(g->ItemIndex(), 1);
}

// Items fill a column from top to bottom before the next one starts: with four items in two
// columns, "a" and "b" stand on the left, "c" and "d" on the right.
TEST_F(Controls, RadioGroupLaysButtonsOutInColumns) {
    auto* g = add<TRadioGroup>(10, 10, 210, 100);
    for (const char* s : {"a", "b", "c", "d"}) {
        g->Items->Add(s);
    }
    g->Columns = 2;
    const QList<QRadioButton*> b = w(g)->findChildren<QRadioButton*>();
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0]->x(), b[1]->x());
    EXPECT_EQ(b[0]->y(), b[2]->y());
    EXPECT_GT(b[1]->y(), b[0]->y());
    EXPECT_GE(b[2]->x(), b[0]->x() + b[0]->width());
    EXPECT_LE(b[3]->geometry().bottom(), 100);
    g->Width = 410; // a resize lays them out again
    // Half of the new width is 205, so the second column has to start near there; in the old width
    // of 210 it started near the middle of that.
    EXPECT_GE(b[2]->x(), 200);
}

// ---- buttons

TEST_F(Controls, ButtonFiresClickOnMouseSpaceAndClick) {
    auto* b = add<TButton>(10, 10, 75, 25);
    b->Caption = "&Continue";
    Counter clicks;
    b->OnClick = clicks.event();
    QTest::mouseClick(w(b), Qt::LeftButton);
    EXPECT_EQ(clicks.n, 1);
    b->SetFocus();
    QTest::keyClick(w(b), Qt::Key_Space);
    EXPECT_EQ(clicks.n, 2);
    b->Click();
    EXPECT_EQ(clicks.n, 3);
    b->Enabled = false;
    // A disabled button swallows the click: it fires nothing itself, and the press must not fall
    // through to the form either, as the last check shows.
    QTest::mouseClick(w(b), Qt::LeftButton);
    EXPECT_EQ(clicks.n, 3);
    EXPECT_EQ(formMouseDowns, 0);
}

// Qt does not support exceptions passing through its event delivery, so one thrown by a handler
// has to be caught on the way out and turned into a message box.
TEST_F(Controls, HandlerExceptionFromAUserClickIsShownAndTheProgramGoesOn) {
    auto* b = add<TButton>(10, 10, 75, 25);
    b->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid floating point value"); };
    // Queued before the click because the box comes up while the click is still being handled.
    vcltest::seam().QueueBox(IDOK);
    QTest::mouseClick(w(b), Qt::LeftButton);
    const auto& boxes = vcltest::seam().boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("not a valid floating point value"), std::string::npos);
}

// ---- edits

TEST_F(Controls, EditTextByCodeFiresChangeOnlyWhenItDiffers) {
    struct Case {
        const char* set;
        int changes;
    };
    // Text is compared as text, not as a number: "1.50" has the same value as "1.5" but still
    // counts as a change, and so does clearing the edit.
    const Case cases[] = {{"1.5", 0}, {"1.50", 1}, {"", 1}, {"x y", 1}};
    for (const Case& c : cases) {
        auto* e = add<TEdit>(10, 10, 121, 21);
        // Set before OnChange is attached, so the start text is not counted.
        e->Text = "1.5";
        int changes = 0;
        std::string seen;
        e->OnChange = [&](TObject*) {
            ++changes;
            seen = e->Text();
        };
        e->Text = c.set;
        EXPECT_EQ(changes, c.changes) << c.set;
        EXPECT_EQ(e->Text(), c.set);
        if (c.changes > 0) {
            EXPECT_EQ(seen, c.set);
        }
        delete e;
    }
}

TEST_F(Controls, EditTypingFiresChangeForEachEdit) {
    auto* e = add<TEdit>(10, 10, 121, 21);
    Counter changes;
    e->OnChange = changes.event();
    e->SetFocus();
    QTest::keyClicks(w(e), "12");
    QTest::keyClick(w(e), Qt::Key_Backspace);
    // Two characters and one Backspace make three changes, and "12" is left as "1".
    EXPECT_EQ(changes.n, 3);
    EXPECT_EQ(e->Text(), "1");
    QTest::keyClick(w(e), Qt::Key_Left); // moving the cursor changes nothing
    EXPECT_EQ(changes.n, 3);
}

TEST_F(Controls, EditKeysReachHandlersAsWindowsCodes) {
    auto* e = add<TEdit>(10, 10, 121, 21);
    std::vector<int> downs;
    std::vector<int> presses;
    e->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { downs.push_back(key); };
    e->OnKeyPress = [&](TObject*, char& key) { presses.push_back(key); };
    e->SetFocus();
    QTest::keyClick(w(e), Qt::Key_Return);
    QTest::keyClick(w(e), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w(e), Qt::Key_A);
    // Return and the keypad's Enter both arrive as VK_RETURN, and a letter arrives as its capital
    // even when typed without Shift.
    EXPECT_EQ(downs, (std::vector<int>{VK_RETURN, VK_RETURN, 'A'}));
    ASSERT_GE(presses.size(), 1u);
    // OnKeyPress gets characters and not key codes; Return is the carriage return, 13.
    EXPECT_EQ(presses[0], 13);
}

// A held Shift keeps coming down, as Windows repeats it, until it is released or the focus goes
// to another control; other keys held are the desktop's to repeat.
TEST_F(Controls, AHeldShiftRepeatsItsKeyDownUntilReleased) {
    auto* first = add<TEdit>(10, 10, 121, 21);
    auto* second = add<TEdit>(10, 40, 121, 21);
    std::vector<int> downs;
    bool repeatsShifted = true;
    first->OnKeyDown = [&](TObject*, WORD& key, TShiftState s) {
        downs.push_back(key);
        // The first press is exempt from the check, as Shift may not yet be in the state it brings
        // along; from the second on, ssShift must be set.
        repeatsShifted = repeatsShifted && (downs.size() == 1 || s.Contains(ssShift));
    };
    first->SetFocus();
    // QTest sends a single press, so any further key-down has to come from the control's own
    // repeat.
    QTest::keyPress(w(first), Qt::Key_Shift);
    EXPECT_TRUE(QTest::qWaitFor([&] { return downs.size() >= 3; }, 3000))
        << "a held Shift came down once only";
    const size_t held = downs.size();
    EXPECT_EQ(std::count(downs.begin(), downs.end(), VK_SHIFT), long(held));
    EXPECT_TRUE(repeatsShifted);
    QTest::keyRelease(w(first), Qt::Key_Shift);
    // Events are processed during the wait, so a repeat that was still running would add to downs.
    QTest::qWait(300);
    EXPECT_EQ(downs.size(), held) << "the repeat went on after the release";

    QTest::keyPress(w(first), Qt::Key_Shift);
    second->SetFocus();
    // Read after the focus has moved, so only repeats that come later than that can fail the test.
    const size_t left = downs.size();
    QTest::qWait(300);
    EXPECT_EQ(downs.size(), left) << "the repeat went on after the focus left";
    QTest::keyRelease(w(second), Qt::Key_Shift);
}

// A click on a control that takes no focus gives it to the nearest ancestor that does (the
// form's client area), never to the control.
TEST_F(Controls, ReadOnlyEditTakesNoFocus) {
    auto* first = add<TEdit>(10, 10, 121, 21);
    auto* info = add<TEdit>(10, 40, 121, 21);
    auto* last = add<TEdit>(10, 70, 121, 21);
    info->ReadOnly = true;
    info->Text = "Type : Plastic";
    first->SetFocus();
    ASSERT_TRUE(first->Focused());

    QTest::keyClick(w(first), Qt::Key_Tab);
    EXPECT_TRUE(last->Focused()) << "Tab skips the read-only edit";
    QTest::mouseClick(w(info), Qt::LeftButton);
    EXPECT_FALSE(info->Focused());
    // Asking for the focus by code is refused in the same way as Tab and the mouse.
    info->SetFocus();
    EXPECT_FALSE(info->Focused());

    // Neither TabStop nor the order of the settings changes the outcome.
    info->TabStop = true;
    EXPECT_EQ(w(info)->focusPolicy(), Qt::NoFocus);
    info->TabStop = false;
    info->ReadOnly = false;
    // With ReadOnly off, TabStop counts again: false leaves the edit out of the Tab order but lets
    // a click focus it.
    EXPECT_EQ(w(info)->focusPolicy(), Qt::ClickFocus);
    QTest::mouseClick(w(info), Qt::LeftButton);
    EXPECT_TRUE(info->Focused());
}

TEST_F(Controls, EditMaxLengthAndSelection) {
    auto* e = add<TEdit>(10, 10, 121, 21);
    e->MaxLength = 3;
    e->SetFocus();
    QTest::keyClicks(w(e), "abcd");
    EXPECT_EQ(e->Text(), "abc");
    e->SelStart = 1;
    // SelStart counts from 0, so start 1 and length 2 in "abc" select "bc".
    e->SelLength = 2;
    EXPECT_EQ(e->SelText(), "bc");
    e->SelectAll();
    EXPECT_EQ(e->SelLength(), 3);
}

// ---- memos

TEST_F(Controls, MemoLinesFollowTheWidgetBothWays) {
    auto* m = add<TMemo>(10, 10, 185, 89);
    auto* qt = static_cast<QPlainTextEdit*>(w(m));
    Counter changes;
    m->OnChange = changes.event();

    m->Lines->Add("first");
    m->Lines->Add("second");
    EXPECT_EQ(qt->toPlainText(), "first\nsecond");
    // One change for each added line; the line break that joins the second to the first is not
    // reported separately.
    EXPECT_EQ(changes.n, 2);
    m->Lines->Put(0, "one");
    EXPECT_EQ(qt->toPlainText(), "one\nsecond");

    m->SetFocus();
    // The new line has to be the third one, so the cursor is moved behind "second" before Return
    // is pressed.
    qt->moveCursor(QTextCursor::End);
    QTest::keyClick(qt, Qt::Key_Return);
    QTest::keyClicks(qt, "x");
    ASSERT_EQ(m->Lines->Count(), 3);
    EXPECT_EQ(m->Lines->Get(2), "x");
    EXPECT_EQ(m->Text(), "one\nsecond\nx");
    // Two from Add, one from Put, one from Return and one from the typed "x".
    EXPECT_EQ(changes.n, 5);

    m->Clear();
    EXPECT_EQ(qt->toPlainText(), "");
    // An empty Qt document still holds one empty block, yet the memo must report no lines.
    EXPECT_EQ(m->Lines->Count(), 0);
}

// ---- combo boxes

TEST_F(Controls, ComboItemIndexByCodeFiresNothing) {
    auto* c = add<TComboBox>(10, 10, 145, 21);
    c->Style = csDropDownList;
    Counter changes;
    Counter clicks;
    c->OnChange = changes.event();
    c->OnClick = clicks.event();
    for (const char* s : {"Plastic", "Wood", "Aluminium"}) {
        c->Items->Add(s);
    }
    EXPECT_EQ(c->ItemIndex(), -1) << "a filled list chooses nothing by itself";
    c->ItemIndex = 2;
    EXPECT_EQ(c->Text(), "Aluminium");
    c->Text = "Wood";
    // Assigning the text of an existing item selects that item, here "Wood" at index 1.
    EXPECT_EQ(c->ItemIndex(), 1);
    c->Items->Add("Steel");
    EXPECT_EQ(c->ItemIndex(), 1);
    c->Items->Clear();
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(changes.n, 0);
    EXPECT_EQ(clicks.n, 0);
}

TEST_F(Controls, ComboUserChoiceFiresClickThenChange) {
    auto* c = add<TComboBox>(10, 10, 145, 21);
    c->Style = csDropDownList;
    for (const char* s : {"Plastic", "Wood", "Aluminium"}) {
        c->Items->Add(s);
    }
    // Chosen before the handlers are attached, and needed so that the Down key has an item to move
    // on from.
    c->ItemIndex = 0;
    std::vector<std::string> log;
    c->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(c->ItemIndex)); };
    c->OnChange = [&](TObject*) { log.push_back("change " + c->Text()); };
    c->SetFocus();
    QTest::keyClick(w(c), Qt::Key_Down);
    // Both handlers already see the new choice, and OnClick comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"click 1", "change Wood"}));
}

TEST_F(Controls, ComboTypingFiresChangeAndLeavesTheList) {
    auto* c = add<TComboBox>(10, 10, 145, 21);
    for (const char* s : {"10", "20"}) {
        c->Items->Add(s);
    }
    c->ItemIndex = 1;
    Counter changes;
    c->OnChange = changes.event();
    // The style is left at its default here, which gives a combo box that can be typed in; the
    // test needs its inner line edit to send keys to.
    QLineEdit* edit = static_cast<QComboBox*>(w(c))->lineEdit();
    ASSERT_NE(edit, nullptr);
    c->SetFocus();
    // With all of "20" selected, the first typed character replaces it, so the text goes "3", "35"
    // with one change for each key.
    edit->selectAll();
    QTest::keyClicks(edit, "35");
    EXPECT_EQ(changes.n, 2);
    EXPECT_EQ(c->Text(), "35");
    // "35" matches no item, so typing also drops the earlier choice of index 1.
    EXPECT_EQ(c->ItemIndex(), -1);
    QTest::keyClick(edit, Qt::Key_Return);
    // An editable QComboBox adds the typed text to its list on Return unless told otherwise.
    EXPECT_EQ(static_cast<QComboBox*>(w(c))->count(), 2) << "Return adds nothing to the list";
    c->Text = "7"; // by code: nothing
    EXPECT_EQ(changes.n, 2);
    EXPECT_EQ(c->Text(), "7");
}

// ---- list boxes

TEST_F(Controls, ListBoxFiresClickOnUserChoiceOnly) {
    auto* l = add<TListBox>(10, 10, 121, 97);
    for (const char* s : {"one", "two", "three"}) {
        l->Items->Add(s);
    }
    Counter clicks;
    l->OnClick = clicks.event();
    l->ItemIndex = 1;
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(clicks.n, 0);

    auto* view = static_cast<QListWidget*>(w(l));
    const QRect row = view->visualItemRect(view->item(2));
    // Item rectangles are in viewport coordinates, and the viewport is what receives the mouse in
    // a Qt item view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(formMouseDowns, 0);

    l->ItemIndex = -1;
    EXPECT_EQ(l->ItemIndex(), -1);
    EXPECT_EQ(clicks.n, 1);
}

// ---- scroll bars

struct ScrollCall {
    TScrollCode code;
    // The proposed position as it was passed in, before the handler had a chance to rewrite it.
    int scrollPos;
    int position; // the bar's Position inside the handler
    bool operator==(const ScrollCall& o) const {
        return std::tie(code, scrollPos, position) == std::tie(o.code, o.scrollPos, o.position);
    }
};

// Lets a failed comparison print the calls as {code, scrollPos, position}. It has to be in the
// namespace of ScrollCall for the test library to find it.
std::ostream& operator<<(std::ostream& os, const ScrollCall& c) {
    return os << "{" << int(c.code) << ", " << c.scrollPos << ", " << c.position << "}";
}

class ScrollBars : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        bar = add<TScrollBar>(10, 10, 300, 17);
        bar->Max = 100;
        bar->OnScroll = [this](TObject*, TScrollCode code, int& pos) {
            // Recorded before rewrite runs, so calls shows what the bar proposed and not what the
            // test made of it.
            calls.push_back({code, pos, bar->Position});
            if (rewrite) {
                rewrite(code, pos);
            }
        };
        bar->OnChange = changes.event();
    }
    QScrollBar* qt() { return static_cast<QScrollBar*>(w(bar)); }

    TScrollBar* bar = nullptr;
    std::vector<ScrollCall> calls;
    // Empty unless a test sets it; it then plays the part of a handler that changes the scroll
    // position.
    std::function<void(TScrollCode, int&)> rewrite;
    Counter changes;
};

TEST_F(ScrollBars, PositionAndRangeByCodeFireNothing) {
    bar->Position = 40;
    EXPECT_EQ(bar->Position(), 40);
    bar->Max = 30; // the position follows the range silently
    EXPECT_EQ(bar->Position(), 30);
    bar->SetParams(5, 0, 200);
    EXPECT_EQ(bar->Position(), 5);
    bar->Position = 500;
    // A position beyond the range is cut to its end, 200.
    EXPECT_EQ(bar->Position(), 200);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(changes.n, 0);
}

TEST_F(ScrollBars, PageSizeEndsTheRangeEarly) {
    bar->PageSize = 10;
    bar->Position = 100;
    // The last page starts at Max - PageSize + 1 = 100 - 10 + 1 = 91, where it covers 91 to 100,
    // so 100 is pulled back to that.
    EXPECT_EQ(bar->Position(), 91);
}

// Each click gives two scroll calls, the step and its end, but only one OnChange. The positions
// build on each other: 0 + 2 = 2, then 2 + 25 = 27, then 27 - 2 = 25.
TEST_F(ScrollBars, UserStepsReportCodeAndNewPosition) {
    bar->SmallChange = 2;
    bar->LargeChange = 25;
    QTest::mouseClick(qt(), Qt::LeftButton, {}, partOf(qt(), QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(calls, (std::vector<ScrollCall>{{scLineDown, 2, 2}, {scEndScroll, 2, 2}}));
    EXPECT_EQ(changes.n, 1);

    calls.clear();
    QTest::mouseClick(qt(), Qt::LeftButton, {}, partOf(qt(), QStyle::SC_ScrollBarAddPage));
    EXPECT_EQ(calls, (std::vector<ScrollCall>{{scPageDown, 27, 27}, {scEndScroll, 27, 27}}));

    calls.clear();
    QTest::mouseClick(qt(), Qt::LeftButton, {}, partOf(qt(), QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(calls, (std::vector<ScrollCall>{{scLineUp, 25, 25}, {scEndScroll, 25, 25}}));
    EXPECT_EQ(changes.n, 3);
    EXPECT_EQ(formMouseDowns, 0);
}

TEST_F(ScrollBars, AStepAtTheEndLeavesThePositionAndFiresNoChange) {
    bar->Position = 100;
    QTest::mouseClick(qt(), Qt::LeftButton, {}, partOf(qt(), QStyle::SC_ScrollBarAddLine));
    ASSERT_FALSE(calls.empty());
    // The step is still reported although there is nowhere to go; only OnChange depends on the
    // position really moving.
    EXPECT_EQ(calls[0], (ScrollCall{scLineDown, 100, 100}));
    EXPECT_EQ(changes.n, 0);
}

TEST_F(ScrollBars, HandlerMayChangeTheScrollPosition) {
    rewrite = [](TScrollCode code, int& pos) {
        if (code == scLineDown) {
            pos = 50;
        }
    };
    QTest::mouseClick(qt(), Qt::LeftButton, {}, partOf(qt(), QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(bar->Position(), 50);
    ASSERT_EQ(calls.size(), 2u);
    // The closing call carries the rewritten value, which shows that the bar took over 50 and did
    // not just report it.
    EXPECT_EQ(calls[1], (ScrollCall{scEndScroll, 50, 50}));
}

TEST_F(ScrollBars, DraggingTracksThenDropsThenEnds) {
    const QPoint grip = partOf(qt(), QStyle::SC_ScrollBarSlider);
    QTest::mousePress(qt(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(qt(), grip + QPoint(60, 0));
    QTest::mouseRelease(qt(), Qt::LeftButton, {}, grip + QPoint(60, 0));
    // Guards the index below, and also stands for the least a drag can give: a track, a drop and
    // an end.
    ASSERT_GE(calls.size(), 3u);
    const int end = bar->Position();
    EXPECT_GT(end, 0);
    EXPECT_EQ(calls.front().code, scTrack);
    EXPECT_EQ(calls[calls.size() - 2], (ScrollCall{scPosition, end, end}));
    EXPECT_EQ(calls.back(), (ScrollCall{scEndScroll, end, end}));
    // Only a lower bound, since the number of tracking steps depends on how the mouse moves
    // arrive.
    EXPECT_GE(changes.n, 1);
}

TEST_F(Controls, AlignedScrollBarsKeepToTheBottomAndRightEdges) {
    // As the main window lays them out: the bottom bar spans the width, the right bar stops
    // above it.
    auto* right = add<TScrollBar>(377, 0, 17, 284);
    right->Kind = sbVertical;
    right->Align = alRight;
    auto* bottom = add<TScrollBar>(0, 284, 394, 16);
    bottom->Align = alBottom;

    struct Size {
        int cw, ch;
    };
    for (const Size s : {Size{400, 300}, Size{640, 480}, Size{300, 200}}) {
        form->ClientWidth = s.cw;
        form->ClientHeight = s.ch;
        // Lets pending resize events arrive before the bounds are read.
        QApplication::processEvents();
        EXPECT_EQ(bottom->Top + bottom->Height, s.ch) << s.cw << "x" << s.ch;
        EXPECT_EQ(bottom->Left(), 0);
        EXPECT_EQ(bottom->Width(), s.cw);
        EXPECT_EQ(bottom->Height(), 16);
        EXPECT_EQ(right->Left + right->Width, s.cw);
        EXPECT_EQ(right->Width(), 17);
        EXPECT_EQ(right->Top(), 0);
        // The bottom bar's 16 pixels are taken off first: 300 gives 284, 480 gives 464 and 200
        // gives 184.
        EXPECT_EQ(right->Height(), s.ch - 16);
        // The Qt widget must really be there, and not only the control's own properties.
        EXPECT_EQ(w(right)->geometry(), QRect(s.cw - 17, 0, 17, s.ch - 16));
    }
}

// ---- labels and static texts

// Whether any pixel of the image has this colour, give or take `slack` on each channel (text is
// drawn smoothed).
bool hasColour(const QImage& img, QColor c, int slack = 0) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Each channel is compared separately, so with a slack of 60 a blue of (50, 50, 205)
            // still counts as (0, 0, 255), while a slack of 0 asks for the exact colour.
            if (std::abs(p.red() - c.red()) <= slack && std::abs(p.green() - c.green()) <= slack &&
                std::abs(p.blue() - c.blue()) <= slack) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(Controls, LabelShowsItsFontColourAndFitsItsText) {
    auto* l = add<TLabel>(10, 10, 10, 10);
    l->Font->Height = 20;
    l->Font->Style = TFontStyles() << fsBold;
    l->Caption = "&SNAP";
    const int shortWidth = l->Width;
    // The ampersand marks the shortcut letter and is not shown.
    EXPECT_EQ(static_cast<QLabel*>(w(l))->text(), "SNAP");
    l->Caption = "SNAP SNAP SNAP";
    EXPECT_GT(l->Width, shortWidth) << "AutoSize follows the caption";
    EXPECT_GE(l->Height, 20);

    // Checked before the colour is set, so the red found afterwards can only come from the font
    // colour.
    EXPECT_FALSE(hasColour(w(l)->grab().toImage(), Qt::red));
    l->Font->Color = clRed;
    // No slack is allowed, so some pixel must be fully covered by a stroke; the large bold letters
    // provide that.
    EXPECT_TRUE(hasColour(w(l)->grab().toImage(), Qt::red));
}

TEST_F(Controls, LabelTakesClicksAndNeverTheFocus) {
    auto* l = add<TLabel>(10, 10, 50, 13);
    l->Caption = "X (cm) :";
    Counter clicks;
    int downs = 0;
    l->OnClick = clicks.event();
    l->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    QTest::mouseClick(w(l), Qt::LeftButton);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(formMouseDowns, 0);
    EXPECT_FALSE(w(l)->hasFocus());
}

TEST_F(Controls, StaticTextFillsWithItsColour) {
    auto* t = add<TStaticText>(10, 10, 92, 17);
    t->AutoSize = false;
    // Placed again because the size may have been fitted to the text while AutoSize was still on.
    t->SetBounds(10, 10, 92, 17);
    t->Color = clYellow;
    t->Font->Color = clBlue;
    t->Caption = "TIP";
    const QImage img = w(t)->grab().toImage();
    // The point lies close to the right end, clear of the short caption, so it shows the
    // background.
    EXPECT_EQ(img.pixelColor(88, 8).rgb(), QColor(Qt::yellow).rgb());
    EXPECT_TRUE(hasColour(img, Qt::blue, 60));
    // A plain mix of yellow and blue has as much green as red, so smoothed edges cannot pass for
    // red here.
    EXPECT_FALSE(hasColour(img, Qt::red, 60));
    EXPECT_EQ(t->Width(), 92);
}

} // namespace
