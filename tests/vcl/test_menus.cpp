// Main menus under real Qt events: OnChange only for real changes, shortcuts through the form's
// window (not for disabled or hidden items), the open event of a menu-bar entry, check marks that
// clicks leave alone, and the exception boundary around clicks.
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "tests/support/vcltest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Handling one event can post another, so a single pass might stop halfway through such a chain;
// ten rounds of delivering posted events and then pending ones give follow-up events their turn
// before a test reads its counters.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Runs the event loop until the condition holds, for at most 10 seconds, and returns false on a
// timeout, so callers must check the result.
bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 10000);
}

// Owner and parent are separate roles: the owner is the component the item is created with, while
// the parent is the item whose list it is appended to. The caption is set before Add, so the item
// joins its parent with its text in place.
TMenuItem* addItem(TComponent* owner, TMenuItem* parent, const std::string& caption) {
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    parent->Add(item);
    return item;
}

// A form with a "&File" menu holding "&Lock" (Ctrl+Alt+L), shown and active.
class MenuForm : public testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        menu = new TMainMenu(form);
        file = addItem(form, menu->Items, "&File");
        lock = addItem(form, file, "&Lock");
        lock->ShortCut = ShortCut('L', TShiftState(ssCtrl | ssAlt));
        // The handler reads lock and lockClicks through the fixture at click time. A test that
        // changes what a click does replaces this handler, and lockClicks then counts only if the
        // new one does so.
        lock->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, lock);
            ++lockClicks;
        };
    }
    // Only the form is deleted here, because the menu and its items were created with it as their
    // owner.
    void TearDown() override { delete form; }

    // Qt matches shortcuts against the active window, so being visible is not enough for the key
    // tests.
    void showActive() {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget(), 10000));
        settle();
    }
    QMenuBar* bar() const { return form->widget()->findChild<QMenuBar*>(); }
    // The key goes to the client area and not to the menu bar, so the item can only be reached
    // through its shortcut.
    void pressCtrlAltL() {
        QTest::keyClick(form->containerWidget(), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        settle();
    }

    TForm* form = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem* file = nullptr;
    TMenuItem* lock = nullptr;
    int lockClicks = 0;
};

// ---- OnChange

TEST(Menus, OnChangeFiresOnlyWhenAStateReallyChanges) {
    // "same" writes the value the item already has and "change" writes a different one; "rebuild"
    // is the flag OnChange must then pass, true for caption and visible, false for checked and
    // enabled.
    struct Case {
        const char* what;
        std::function<void(TMenuItem*)> same;
        std::function<void(TMenuItem*)> change;
        bool rebuild;
    };
    const Case cases[] = {
        {"caption", [](TMenuItem* i) { i->Caption = "&Open"; },
         [](TMenuItem* i) { i->Caption = "&Ouvrir"; }, true},
        {"checked", [](TMenuItem* i) { i->Checked = false; },
         [](TMenuItem* i) { i->Checked = true; }, false},
        {"visible", [](TMenuItem* i) { i->Visible = true; },
         [](TMenuItem* i) { i->Visible = false; }, true},
        {"enabled", [](TMenuItem* i) { i->Enabled = true; },
         [](TMenuItem* i) { i->Enabled = false; }, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh menu, so a state changed by one case cannot turn the next one's
        // "same" into a real change.
        TMainMenu menu(nullptr);
        TMenuItem* file = addItem(&menu, menu.Items, "&File");
        TMenuItem* open = addItem(&menu, file, "&Open"); // two levels below the root
        struct Change {
            TObject* sender;
            TMenuItem* source;
            bool rebuild;
        };
        std::vector<Change> changes;
        // Set only after the items are added, so building the menu is not recorded. The sender
        // must be the menu although the changed item sits two levels down.
        menu.OnChange = [&](TObject* s, TMenuItem* source, bool rebuild) {
            changes.push_back({s, source, rebuild});
        };
        c.same(open);
        EXPECT_TRUE(changes.empty()) << c.what << ": the same value fired OnChange";
        c.change(open);
        ASSERT_EQ(changes.size(), 1u) << c.what;
        EXPECT_EQ(changes[0].sender, &menu);
        EXPECT_EQ(changes[0].source, open);
        EXPECT_EQ(changes[0].rebuild, c.rebuild) << c.what;
        c.change(open);
        EXPECT_EQ(changes.size(), 1u) << c.what << ": setting the new value again";
    }
}

TEST(Menus, ItemsKeepTheirOrderAndShowInTheBar) {
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* second = new TMainMenu(&form);
    EXPECT_EQ(form.Menu(), menu) << "a later menu does not replace the form's";
    TMenuItem* file = addItem(&form, menu->Items, "&File");
    TMenuItem* help = addItem(&form, menu->Items, "&Help");
    auto* edit = new TMenuItem(&form);
    edit->Caption = "&Edit";
    // Index 1 lies between File at 0 and Help at 1, so Help moves on to 2 and the bar must show
    // the same order.
    menu->Items->Insert(1, edit);
    addItem(&form, file, "&Open");
    TMenuItem* separator = addItem(&form, file, "-");

    ASSERT_EQ(menu->Items->Count(), 3);
    EXPECT_EQ(menu->Items->Items(1), edit);
    EXPECT_EQ(menu->Items->IndexOf(help), 2);
    EXPECT_EQ(edit->Parent(), menu->Items);
    // Three items have the indices 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(menu->Items->Items(3), Exception);

    auto* bar = form.widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> entries = bar->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), QString("&File"));
    EXPECT_EQ(entries[1]->text(), QString("&Edit"));
    EXPECT_EQ(entries[2]->text(), QString("&Help"));
    ASSERT_NE(entries[0]->menu(), nullptr);
    EXPECT_TRUE(separator->action()->isSeparator());

    menu->Items->Remove(edit);
    EXPECT_EQ(bar->actions().size(), 2);
    delete help; // an item deleted leaves its parent
    EXPECT_EQ(menu->Items->Count(), 1);
    EXPECT_EQ(bar->actions().size(), 1);
    delete second;
    EXPECT_EQ(form.Menu(), menu);
}

// ---- shortcuts and clicks

TEST_F(MenuForm, ShortcutTriggersTheItemUnlessItIsDisabledOrHidden) {
    showActive();
    pressCtrlAltL();
    EXPECT_EQ(lockClicks, 1);

    lock->Enabled = false;
    pressCtrlAltL();
    EXPECT_EQ(lockClicks, 1) << "a disabled item's shortcut";

    // Enabled again before it is hidden, so that being hidden is the only thing that can stop the
    // shortcut.
    lock->Enabled = true;
    lock->Visible = false;
    pressCtrlAltL();
    EXPECT_EQ(lockClicks, 1) << "a hidden item's shortcut";

    lock->Visible = true;
    pressCtrlAltL();
    EXPECT_EQ(lockClicks, 2);
}

TEST_F(MenuForm, MenuBarEntryFiresItsOnClickWhenItsMenuOpens) {
    int opens = 0;
    file->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, file);
        ++opens;
    };
    showActive();
    QAction* entry = file->action();
    ASSERT_NE(entry->menu(), nullptr);
    // The entry's geometry is in the bar's own coordinates, which is what a click sent to the bar
    // needs.
    QTest::mouseClick(bar(), Qt::LeftButton, Qt::NoModifier, bar()->actionGeometry(entry).center());
    EXPECT_TRUE(waitFor([&] { return opens == 1; }));
    EXPECT_TRUE(entry->menu()->isVisible());
    EXPECT_EQ(lockClicks, 0);
    // Closes the popup so that it is not still open when TearDown deletes the form.
    entry->menu()->hide();
}

TEST_F(MenuForm, AClickLeavesTheCheckMarkToTheProgram) {
    lock->Checked = true;
    showActive();
    // A checkable QAction flips its own mark when triggered, so the item has to undo that. Both
    // starting states are tried, since a mark that is simply forced on would pass the first half.
    lock->action()->trigger();
    EXPECT_EQ(lockClicks, 1);
    EXPECT_TRUE(lock->Checked);
    EXPECT_TRUE(lock->action()->isChecked());

    lock->Checked = false;
    lock->action()->trigger();
    EXPECT_FALSE(lock->action()->isChecked());
}

TEST_F(MenuForm, ExceptionInAClickIsShownAndMenusGoOn) {
    // Queues the answer for the box that reports the exception; only the first of the two clicks
    // throws, so one answer is enough.
    vcltest::seam().QueueBox(IDOK);
    lock->OnClick = [this](TObject*) {
        ++lockClicks;
        if (lockClicks == 1) {
            throw Exception("menu failed");
        }
    };
    showActive();
    pressCtrlAltL();
    pressCtrlAltL();
    EXPECT_EQ(lockClicks, 2);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, "menu failed");
}

TEST_F(MenuForm, AnItemMayDeleteItselfFromItsOwnClick) {
    lock->OnClick = [this](TObject*) {
        // The fixture's pointer is cleared before the delete, because the captured "this" lives in
        // the item's OnClick and is gone afterwards.
        TMenuItem* self = lock;
        lock = nullptr;
        delete self; // last: the handler itself goes with the item
    };
    showActive();
    pressCtrlAltL();
    EXPECT_EQ(lock, nullptr);
    EXPECT_EQ(file->Count(), 0);
    pressCtrlAltL(); // nothing left to trigger
}

} // namespace
