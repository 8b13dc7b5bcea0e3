// The standard controls: labels, static texts, edits, memos, buttons, check boxes, radio buttons
// and groups, combo and list boxes, scroll bars. Each keeps its Qt widget behind a private
// pointer and fires its events by the rules the program relies on (see each class).
#pragma once

#include <memory>
#include <string>

#include "vcl/controls.h"

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

struct TLabelImpl;
struct TStaticTextImpl;
struct TEditImpl;
struct TMemoImpl;
struct TButtonImpl;
struct TBitBtnImpl;
struct TCheckBoxImpl;
struct TRadioButtonImpl;
struct TGroupBoxImpl;
struct TRadioGroupImpl;
struct TComboBoxImpl;
struct TListBoxImpl;
struct TScrollBarImpl;

// A text on its parent; never takes the focus. "&" marks an access key and is not shown ("&&"
// shows one "&"). With AutoSize (the default) the label takes the size of its text.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    void SetCaption(std::string v) override;
    void SetColor(TColor v) override;

    bool GetAutoSize() const;
    void SetAutoSize(bool v);
    bool GetTransparent() const;
    void SetTransparent(bool v);
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment v);
    bool GetWordWrap() const;
    void SetWordWrap(bool v);

    VCL_PROPERTY(TLabel, bool, AutoSize);
    VCL_PROPERTY(TLabel, bool, Transparent);
    VCL_PROPERTY(TLabel, TAlignment, Alignment);
    VCL_PROPERTY(TLabel, bool, WordWrap);

protected:
    void fontChanged() override;

private:
    void applyBackground();
    void adjustSize();
    std::unique_ptr<TLabelImpl> p_;
};

// A text with an optional frame; AutoSize (the default) fits it to its text.
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* owner);
    ~TStaticText() override;

    void SetCaption(std::string v) override;

    bool GetAutoSize() const;
    void SetAutoSize(bool v);
    TStaticBorderStyle GetBorderStyle() const;
    void SetBorderStyle(TStaticBorderStyle v);
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment v);

    VCL_PROPERTY(TStaticText, bool, AutoSize);
    VCL_PROPERTY(TStaticText, TStaticBorderStyle, BorderStyle);
    VCL_PROPERTY(TStaticText, TAlignment, Alignment);

protected:
    void fontChanged() override;

private:
    void adjustSize();
    std::unique_ptr<TStaticTextImpl> p_;
};

// A one-line edit. OnChange fires once whenever the text really changes, typed or set by code
// (setting the same text fires nothing). A read-only edit takes no focus: neither Tab, nor a
// click (Qt gives it to the nearest ancestor that takes it), nor SetFocus.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    std::string GetText() const override;
    void SetText(std::string v) override;
    void SetFocus() override; // does nothing while read-only

    bool GetReadOnly() const;
    void SetReadOnly(bool v);
    int GetMaxLength() const; // 0: no limit; limits text set by code too
    void SetMaxLength(int v);
    bool GetAutoSelect() const; // select the whole text when tabbed into
    void SetAutoSelect(bool v);
    int GetSelStart() const;
    void SetSelStart(int v);
    int GetSelLength() const;
    void SetSelLength(int v);
    std::string GetSelText() const;

    VCL_PROPERTY(TEdit, bool, ReadOnly);
    VCL_PROPERTY(TEdit, int, MaxLength);
    VCL_PROPERTY(TEdit, bool, AutoSelect);
    VCL_PROPERTY(TEdit, int, SelStart);
    VCL_PROPERTY(TEdit, int, SelLength);
    VCL_READ_PROPERTY(TEdit, std::string, SelText);

    void SelectAll();
    void Clear() { SetText(""); }

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TEditImpl> p_;
};

// A multi-line edit whose Lines follow the widget both ways: typing updates Lines, changing
// Lines updates the widget. OnChange fires when the text changes, typed or set by code. Like a
// read-only edit, a read-only memo takes no focus.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    TStrings* const Lines;

    // The whole text, lines joined with "\n".
    std::string GetText() const override;
    void SetText(std::string v) override;
    void SetFocus() override; // does nothing while read-only

    bool GetReadOnly() const;
    void SetReadOnly(bool v);
    TScrollStyle GetScrollBars() const;
    void SetScrollBars(TScrollStyle v);
    bool GetWordWrap() const;
    void SetWordWrap(bool v);

    VCL_PROPERTY(TMemo, bool, ReadOnly);
    VCL_PROPERTY(TMemo, TScrollStyle, ScrollBars);
    VCL_PROPERTY(TMemo, bool, WordWrap);

    void Clear() { Lines->Clear(); }

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TMemoImpl> p_;
};

// A push button: OnClick on a mouse click, Space, or Click(). "&" in the caption marks an
// access key. Default, Cancel and ModalResult are kept for the program; the button itself
// does not act on them.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    void SetCaption(std::string v) override;
    void SetColor(TColor v) override;

    bool Default = false;
    bool Cancel = false;
    int ModalResult = 0;

    // Fires OnClick (a call from the program: an exception reaches the caller).
    void Click();

private:
    std::unique_ptr<TButtonImpl> p_;
};

// A button with a picture before its caption; the bottom-left pixel's colour of the glyph is
// transparent. Loading or drawing into Glyph shows on the button once the program is idle.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    TBitmap* const Glyph;

private:
    void showGlyph();
    std::unique_ptr<TBitBtnImpl> bb_;
};

// A check box. Setting Checked to a new value by code fires OnClick; setting the same value
// fires nothing. A user click toggles it and fires OnClick, unless AutoToggle is false: then the
// state stays as it was (the OnMouseDown and OnClick handlers still run) and the program sets
// Checked itself.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    void SetCaption(std::string v) override;
    void SetColor(TColor v) override;

    bool GetChecked() const;
    void SetChecked(bool v);
    VCL_PROPERTY(TCheckBox, bool, Checked);

    bool AutoToggle = true;

private:
    std::unique_ptr<TCheckBoxImpl> p_;
};

// A radio button grouped with the radio buttons of the same Parent. Checked = true on an
// unchecked button fires its OnClick and unchecks its siblings without firing theirs;
// Checked = false fires nothing and may leave the group with none checked. A user click on an
// unchecked button does the same as Checked = true; a click on a checked one does nothing.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    ~TRadioButton() override;

    void SetCaption(std::string v) override;
    void SetColor(TColor v) override;

    bool GetChecked() const;
    void SetChecked(bool v);
    VCL_PROPERTY(TRadioButton, bool, Checked);

    // Layer use: checks the button as a user click does (OnClick through the boundary).
    void userCheck();

private:
    void check(bool byUser);
    std::unique_ptr<TRadioButtonImpl> p_;
};

// A framed container with a caption. OnEnter/OnExit fire when the focus moves into or out of
// its children.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;

    void SetCaption(std::string v) override;

private:
    std::unique_ptr<TGroupBoxImpl> p_;
};

// A group box of radio buttons, one per line of Items, laid out in Columns. Setting ItemIndex
// to a different value checks that button and fires OnClick; a user click on an unchecked
// button changes ItemIndex and fires OnClick. -1: none checked.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    TStrings* const Items;

    int GetItemIndex() const;
    void SetItemIndex(int v);
    int GetColumns() const;
    void SetColumns(int v);
    VCL_PROPERTY(TRadioGroup, int, ItemIndex);
    VCL_PROPERTY(TRadioGroup, int, Columns);

    // Layer use: a user click on button i.
    void userSelect(int i);

private:
    void rebuild();
    void arrange();
    void select(int i, bool byUser);
    std::unique_ptr<TRadioGroupImpl> rg_;
};

// A combo box over Items. Setting ItemIndex or Text by code fires nothing; a user choice from the
// list fires OnClick then OnChange, typing in the edit part (csDropDown) fires OnChange.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStrings* const Items;

    // The edit text (csDropDown) or the chosen item's text (csDropDownList). Setting it on a
    // csDropDown box chooses no item (ItemIndex -1), even when the text is an item's; on a
    // csDropDownList box it chooses the item of that text, if any.
    std::string GetText() const override;
    void SetText(std::string v) override;

    int GetItemIndex() const;
    void SetItemIndex(int v);
    TComboBoxStyle GetStyle() const;
    void SetStyle(TComboBoxStyle v);
    int GetDropDownCount() const;
    void SetDropDownCount(int v);
    VCL_PROPERTY(TComboBox, int, ItemIndex);
    VCL_PROPERTY(TComboBox, TComboBoxStyle, Style);
    VCL_PROPERTY(TComboBox, int, DropDownCount);

    void Clear();

    TNotifyEvent OnChange;

private:
    void rebuild();
    std::unique_ptr<TComboBoxImpl> p_;
};

// A list of Items with one chosen line. Setting ItemIndex by code fires nothing; a user choice
// (mouse or keys) fires OnClick.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStrings* const Items;

    int GetItemIndex() const;
    void SetItemIndex(int v);
    VCL_PROPERTY(TListBox, int, ItemIndex);

    void Clear() { Items->Clear(); }

private:
    void rebuild();
    std::unique_ptr<TListBoxImpl> p_;
};

// A scroll bar over Min..Max. Setting Position (or the range) by code fires nothing. A user step,
// page or drag fires OnScroll with the code (scLineUp/Down, scPageUp/Down, scTrack while
// dragging, scPosition at the drop, scTop/scBottom) and the new position, already shown by
// Position; the handler may change ScrollPos, which the bar then takes. OnChange follows when the
// position changed. scEndScroll ends each mouse or key action. With a PageSize the last position
// is Max - PageSize + 1. Kind only turns the bar: Width and Height stay as set.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);
    ~TScrollBar() override;

    TScrollBarKind GetKind() const;
    void SetKind(TScrollBarKind v);
    int GetMin() const;
    void SetMin(int v);
    int GetMax() const;
    void SetMax(int v);
    int GetPosition() const;
    void SetPosition(int v);
    int GetPageSize() const;
    void SetPageSize(int v);
    int GetSmallChange() const;
    void SetSmallChange(int v);
    int GetLargeChange() const;
    void SetLargeChange(int v);

    VCL_PROPERTY(TScrollBar, TScrollBarKind, Kind);
    VCL_PROPERTY(TScrollBar, int, Min);
    VCL_PROPERTY(TScrollBar, int, Max);
    VCL_PROPERTY(TScrollBar, int, Position);
    VCL_PROPERTY(TScrollBar, int, PageSize);
    VCL_PROPERTY(TScrollBar, int, SmallChange);
    VCL_PROPERTY(TScrollBar, int, LargeChange);

    void SetParams(int position, int min, int max);

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

    // Layer use: the user moved the bar (code as given, pos the position proposed).
    void userScroll(TScrollCode code, int pos);

private:
    void applyRange();
    void setSilently(int pos);
    std::unique_ptr<TScrollBarImpl> p_;
};
