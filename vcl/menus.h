// Main menus: TMenuItem (caption with "&" access keys, "-" for a separator, check mark, shortcut,
// OnClick) and TMainMenu, the tree a form shows in its menu bar, with its OnChange event.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/property.h"
#include "vcl/types.h"

class QAction;
class QMenuBar;
class TForm;
class TMainMenu;
class TMenuItem;
struct TMenuItemImpl;

using TMenuChangeEvent = std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;

// Items are owned by their owner component, not by their parent item: deleting an item only
// detaches its children.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    std::string GetCaption() const;
    void SetCaption(std::string v);
    // Never toggled by a click: the program sets it.
    bool GetChecked() const;
    void SetChecked(bool v);
    bool GetVisible() const;
    void SetVisible(bool v);
    bool GetEnabled() const;
    void SetEnabled(bool v);
    // Active while the form showing the menu is the active window; a disabled or hidden item's
    // shortcut does nothing.
    TShortCut GetShortCut() const;
    void SetShortCut(TShortCut v);
    std::string GetHint() const;
    void SetHint(std::string v);

    VCL_PROPERTY(TMenuItem, std::string, Caption);
    VCL_PROPERTY(TMenuItem, bool, Checked);
    VCL_PROPERTY(TMenuItem, bool, Visible);
    VCL_PROPERTY(TMenuItem, bool, Enabled);
    VCL_PROPERTY(TMenuItem, TShortCut, ShortCut);
    VCL_PROPERTY(TMenuItem, std::string, Hint);

    // A click, its shortcut, or (for an item with a submenu) the opening of its submenu.
    TNotifyEvent OnClick;

    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);
    int Count() const;
    TMenuItem* Items(int index) const; // throws Exception when out of range
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const;
    // Calls OnClick as the program would.
    void Click();

    // ---- layer use only
    // The Qt action standing for the item in its parent's menu (its submenu's action when it
    // has children); created on first use.
    QAction* action();
    TMenuItemImpl* impl() const { return d_.get(); }

private:
    friend class TMainMenu;
    friend struct TMenuItemImpl;
    std::unique_ptr<TMenuItemImpl> d_;
};

// Constructed with a form as owner, it becomes that form's Menu when the form has none.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    // The root: its children are the entries of the menu bar.
    TMenuItem* const Items;
    // An item's caption, check mark, visibility or enabled state changed (setting the value it
    // already has fires nothing). Rebuild is true for caption and visibility changes.
    TMenuChangeEvent OnChange;

    // ---- layer use only: the form and bar showing the menu (nullptr, nullptr: none)
    void attachForm(TForm* form, QMenuBar* bar);
    TForm* form() const { return form_; }

private:
    TForm* form_ = nullptr;
};
