// Menu items as Qt actions: a plain item is a QAction, an item with children a QMenu whose menu
// action stands for it in its parent (so shortcuts of nested items stay bound to the form's
// window). Actions and menus have no Qt parent: the items own them, and free them with
// deleteLater because an item may be deleted from its own OnClick.
#include "vcl/menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "vcl/forms.h"
#include "vcl/qtbridge.h"

namespace {

// The Qt key for a Windows virtual-key code; Qt::Key_unknown for codes without one.
int qtKey(WORD vk, bool& keypad) {
    keypad = false;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        return vk; // Qt uses the same codes
    }
    // F1 to F24 are consecutive in both numberings, so the distance from F1 carries over: VK_F1 +
    // 4 becomes Qt::Key_F1 + 4, which is F5.
    if (vk >= VK_F1 && vk <= VK_F1 + 23) {
        return Qt::Key_F1 + (vk - VK_F1);
    }
    // Qt has no separate key codes for the keypad digits; they are the ordinary digits plus a
    // modifier. 101 gives Qt::Key_5 with keypad set, while '5' gives the same key with keypad
    // false.
    if (vk >= 96 && vk <= 105) {
        keypad = true;
        return Qt::Key_0 + (vk - 96);
    }
    switch (vk) {
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    case 106:
        keypad = true;
        return Qt::Key_Asterisk;
    case 107:
        keypad = true;
        return Qt::Key_Plus;
    case 109:
        keypad = true;
        return Qt::Key_Minus;
    case 110:
        keypad = true;
        return Qt::Key_Period;
    case 111:
        keypad = true;
        return Qt::Key_Slash;
    case 186:
        return Qt::Key_Semicolon;
    case 187:
        return Qt::Key_Equal;
    case 188:
        return Qt::Key_Comma;
    case 189:
        return Qt::Key_Minus;
    case 190:
        return Qt::Key_Period;
    case 191:
        return Qt::Key_Slash;
    default:
        return Qt::Key_unknown;
    }
}

// The low byte holds the key and the modifier flags are tested on the whole value, so scCtrl
// combined with 'S' becomes Ctrl+S. Zero or a key without a Qt counterpart gives an empty
// sequence, which clears the action's shortcut when applied.
QKeySequence keySequence(TShortCut sc) {
    bool keypad = false;
    const int key = qtKey(WORD(sc & 0xFF), keypad);
    if (sc == 0 || key == Qt::Key_unknown) {
        return QKeySequence();
    }
    Qt::KeyboardModifiers mods;
    if (sc & scShift) {
        mods |= Qt::ShiftModifier;
    }
    if (sc & scCtrl) {
        mods |= Qt::ControlModifier;
    }
    if (sc & scAlt) {
        mods |= Qt::AltModifier;
    }
    if (keypad) {
        mods |= Qt::KeypadModifier;
    }
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

} // namespace

// The state behind a TMenuItem. The plain fields are the truth and the Qt objects only mirror
// them: setters store a value here and apply() copies it to whichever objects exist. The QPointers
// turn null by themselves if Qt deletes an object first.
struct TMenuItemImpl {
    TMenuItem* self = nullptr;
    std::string caption;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
    TShortCut shortCut = 0;
    std::string hint;
    TMenuItem* parent = nullptr;
    std::vector<TMenuItem*> items;
    TMainMenu* rootOf = nullptr; // set on the root item of a main menu
    QPointer<QAction> action;    // the item as a plain entry
    QPointer<QMenu> menu;        // its submenu, once it has had children
    QPointer<QMenuBar> bar;      // the root: the bar showing its children

    // Menus may be built before the application object exists. Until then no action or menu is
    // created, and callers of plainAction() and subMenu() have to accept nullptr.
    bool qtReady() const { return QCoreApplication::instance() != nullptr; }

    QAction* plainAction() {
        if (!action && qtReady()) {
            action = new QAction;
            TMenuItem* item = self;
            QObject::connect(action, &QAction::triggered, action, [this, item] {
                // Qt toggles a checkable action before telling: the check mark is the program's.
                action->setChecked(checked);
                // OnClick may delete the item, so nothing after this call may touch the item or
                // this struct.
                vcl::invoke([item] {
                    if (item->OnClick) {
                        item->OnClick(item);
                    }
                });
            });
            // Setters called before the action existed only stored their values; this brings the
            // new action up to date.
            apply();
        }
        return action;
    }

    // Creates the submenu on first use and fills it. The menu pointer must be set before
    // rebuild(), because rebuild() comes back here through container() and has to find the menu
    // already there.
    QMenu* subMenu() {
        if (!menu && qtReady()) {
            menu = new QMenu;
            TMenuItem* item = self;
            // The open event: the item's OnClick runs as its menu opens.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [item] {
                vcl::invoke([item] {
                    if (item->OnClick) {
                        item->OnClick(item);
                    }
                });
            });
            apply();
            rebuild();
        }
        return menu;
    }

    // The action standing for the item in its parent's container.
    QAction* current() {
        // The choice follows the present children: an item that loses its last child goes back to
        // its plain action, and its emptied menu is kept for reuse.
        if (items.empty()) {
            return plainAction();
        }
        QMenu* m = subMenu();
        return m != nullptr ? m->menuAction() : nullptr;
    }

    void applyTo(QAction* a, bool withShortcut) {
        const bool separator = caption == "-";
        a->setSeparator(separator);
        a->setText(separator ? QString() : vcl::qs(caption));
        a->setVisible(visible);
        a->setEnabled(enabled);
        // Checkable only while checked, so an unchecked item is an ordinary entry that Qt does not
        // toggle when it is clicked.
        a->setCheckable(checked);
        a->setChecked(checked);
        a->setShortcut(withShortcut ? keySequence(shortCut) : QKeySequence());
        a->setStatusTip(vcl::qs(hint));
    }

    // Updates both objects when both exist, so the one not shown at the moment is already right
    // when current() switches to it. Only the plain action carries the shortcut.
    void apply() {
        if (action) {
            applyTo(action, true);
        }
        if (menu) {
            applyTo(menu->menuAction(), false);
            menu->setTitle(vcl::qs(caption));
        }
    }

    // The widget showing the children: the bar for a root, else the submenu.
    QWidget* container() {
        if (rootOf != nullptr) {
            return bar.data();
        }
        // An item without children that still has a menu returns that menu, so rebuild() can take
        // out the last entry. A leaf that never had one returns nullptr and no menu is created for
        // it.
        return items.empty() && !menu ? nullptr : subMenu();
    }

    // Puts the children's actions into the container in order.
    void rebuild() {
        QWidget* c = container();
        if (c == nullptr) {
            return;
        }
        // Emptying and refilling keeps the order right and also drops the outdated action of a
        // child that switched between plain entry and submenu. removeAction deletes nothing, and
        // the loop runs over a copy of the list.
        for (QAction* a : c->actions()) {
            c->removeAction(a);
        }
        for (TMenuItem* child : items) {
            // Asking for a child's action may create its submenu, which fills itself in the same
            // way, so rebuilding the root builds the whole tree below it. A null action means
            // there is no application object yet.
            if (QAction* a = child->d_->current()) {
                c->addAction(a);
            }
        }
    }

    // Climbs to the top item and reports to the main menu it belongs to. Items in a tree that is
    // not under a main menu change silently.
    void changed(bool rebuildFlag) {
        TMenuItem* root = self;
        while (root->d_->parent != nullptr) {
            root = root->d_->parent;
        }
        TMainMenu* m = root->d_->rootOf;
        if (m != nullptr && m->OnChange) {
            m->OnChange(m, self, rebuildFlag);
        }
    }

    // The children changed: this item may have become (or stopped being) a submenu.
    void childrenChanged(bool hadChildren) {
        // The parent is rebuilt only when the item switches kind. With a first child added,
        // hadChildren is false and items is not empty, so the parent swaps the plain action for
        // the menu's; a second child leaves the parent alone.
        rebuild();
        if (hadChildren != !items.empty() && parent != nullptr) {
            parent->d_->rebuild();
        }
    }
};

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), d_(std::make_unique<TMenuItemImpl>()) {
    d_->self = this;
}

TMenuItem::~TMenuItem() {
    // Leaving the parent comes first, while this item's actions still exist, so the parent's
    // rebuild can take them out of its container.
    if (d_->parent != nullptr) {
        d_->parent->Remove(this);
    }
    // The children live on. Clearing their parent keeps their own destructors from calling Remove
    // on an item that is gone.
    for (TMenuItem* child : d_->items) {
        child->d_->parent = nullptr;
    }
    d_->items.clear();
    if (d_->bar) {
        for (QAction* a : d_->bar->actions()) {
            d_->bar->removeAction(a);
        }
    }
    if (QAction* a = d_->action.data()) {
        // The action lives on until the event loop deletes it, but its handler uses this item's
        // state, so the connection has to be cut now.
        QObject::disconnect(a, nullptr, nullptr, nullptr);
        a->deleteLater();
    }
    if (QMenu* m = d_->menu.data()) {
        QObject::disconnect(m, nullptr, nullptr, nullptr);
        // An open menu would otherwise stay on screen until the deferred deletion.
        m->hide();
        m->deleteLater();
    }
}

std::string TMenuItem::GetCaption() const {
    return d_->caption;
}

void TMenuItem::SetCaption(std::string v) {
    if (v == d_->caption) {
        return;
    }
    d_->caption = std::move(v);
    d_->apply();
    // Reported last, so an OnChange handler finds both the property and the Qt objects already
    // updated.
    d_->changed(true);
}

bool TMenuItem::GetChecked() const {
    return d_->checked;
}

void TMenuItem::SetChecked(bool v) {
    if (v == d_->checked) {
        return;
    }
    d_->checked = v;
    d_->apply();
    d_->changed(false);
}

bool TMenuItem::GetVisible() const {
    return d_->visible;
}

void TMenuItem::SetVisible(bool v) {
    if (v == d_->visible) {
        return;
    }
    d_->visible = v;
    d_->apply();
    d_->changed(true);
}

bool TMenuItem::GetEnabled() const {
    return d_->enabled;
}

void TMenuItem::SetEnabled(bool v) {
    if (v == d_->enabled) {
        return;
    }
    d_->enabled = v;
    d_->apply();
    d_->changed(false);
}

TShortCut TMenuItem::GetShortCut() const {
    return d_->shortCut;
}

// Unlike the caption or check mark, a new shortcut or hint fires no OnChange, and setting the same
// value simply applies it again.
void TMenuItem::SetShortCut(TShortCut v) {
    d_->shortCut = v;
    d_->apply();
}

std::string TMenuItem::GetHint() const {
    return d_->hint;
}

void TMenuItem::SetHint(std::string v) {
    d_->hint = std::move(v);
    d_->apply();
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// All checks come before the first change, so a throw leaves both items as they were. An index
// equal to Count() appends; an item that has a parent must be removed from it first.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item == nullptr || item == this) {
        throw Exception("Menu item cannot be inserted here");
    }
    if (index < 0 || index > Count()) {
        throw Exception("Menu index out of range (" + std::to_string(index) + ")");
    }
    if (item->d_->parent != nullptr) {
        throw Exception("Menu item '" + item->d_->caption + "' already has a parent");
    }
    // Taken before the insertion, because childrenChanged() compares the state before with the
    // state after.
    const bool had = !d_->items.empty();
    d_->items.insert(d_->items.begin() + index, item);
    item->d_->parent = this;
    d_->childrenChanged(had);
}

// Only detaches the item; its owner still has to free it. An item that is not a child, or nullptr,
// is ignored, since the search compares pointers without following them.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(d_->items.begin(), d_->items.end(), item);
    if (it == d_->items.end()) {
        return;
    }
    const bool had = !d_->items.empty();
    d_->items.erase(it);
    item->d_->parent = nullptr;
    d_->childrenChanged(had);
}

// Detaches the child without deleting it; a bad index throws from Items().
void TMenuItem::Delete(int index) {
    Remove(Items(index));
}

int TMenuItem::Count() const {
    return int(d_->items.size());
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) {
        throw Exception("Menu index out of range (" + std::to_string(index) + ")");
    }
    return d_->items[size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(d_->items.begin(), d_->items.end(), item);
    return it == d_->items.end() ? -1 : int(it - d_->items.begin());
}

TMenuItem* TMenuItem::Parent() const {
    return d_->parent;
}

// Calls the handler directly and not through the Qt action, so it also runs for a disabled or
// hidden item.
void TMenuItem::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

QAction* TMenuItem::action() {
    return d_->current();
}

// ---- the main menu

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), Items(new TMenuItem(this)) {
    // Marks the root, which makes container() use the menu bar and lets changed() find this menu.
    Items->d_->rootOf = this;
    if (auto* f = dynamic_cast<TForm*>(owner)) {
        if (f->GetMenu() == nullptr) {
            f->SetMenu(this);
        }
    }
}

TMainMenu::~TMainMenu() {
    if (form_ != nullptr) {
        form_->SetMenu(nullptr);
    }
    // From here on changed() finds no main menu, so later changes to the items cannot call
    // OnChange on a menu being destroyed.
    Items->d_->rootOf = nullptr;
}

void TMainMenu::attachForm(TForm* form, QMenuBar* bar) {
    TMenuItemImpl* root = Items->d_.get();
    // rebuild() works only on the new bar, so the entries must leave the old one here. With a null
    // bar this is the whole effect, as rebuild() then has no container.
    if (root->bar && root->bar != bar) {
        for (QAction* a : root->bar->actions()) {
            root->bar->removeAction(a);
        }
    }
    form_ = form;
    root->bar = bar;
    root->rebuild();
}
