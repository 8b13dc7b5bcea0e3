// Page controls and their tab sheets: a sheet joins a page control by its PageControl (or
// Parent) and shows its Caption on its tab.
#pragma once

#include <memory>
#include <string>

#include "vcl/controls.h"

class TTabSheet;
struct TPageControlImpl;
struct TTabSheetImpl;

// Pages with tabs. Choosing a page by code (ActivePage, ActivePageIndex) fires nothing; a tab
// chosen by the user fires OnChange once the new page shows.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int GetPageCount() const;
    VCL_READ_PROPERTY(TPageControl, int, PageCount);
    TTabSheet* Pages(int i) const; // nullptr when out of range

    TTabSheet* GetActivePage() const;
    void SetActivePage(TTabSheet* v);
    int GetActivePageIndex() const; // -1 without pages
    void SetActivePageIndex(int v);
    VCL_PROPERTY(TPageControl, TTabSheet*, ActivePage);
    VCL_PROPERTY(TPageControl, int, ActivePageIndex);

    TNotifyEvent OnChange;

    // ---- layer use only (TTabSheet)
    void insertPage(TTabSheet* sheet);
    void removePage(TTabSheet* sheet);
    void pageCaptionChanged(TTabSheet* sheet);
    void pageTabVisibleChanged(TTabSheet* sheet);

private:
    std::unique_ptr<TPageControlImpl> p_;
};

// One page of a page control; a container for the page's controls. Its size is the page
// area's, given by the page control.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    // Setting a page control as the parent adds the sheet as its last page.
    void SetParent(TWinControl* p) override;
    void SetCaption(std::string v) override;
    int GetLeft() const override;
    int GetTop() const override;
    int GetWidth() const override;
    int GetHeight() const override;

    TPageControl* GetPageControl() const;
    void SetPageControl(TPageControl* v) { SetParent(v); }
    VCL_PROPERTY(TTabSheet, TPageControl*, PageControl);

    bool GetTabVisible() const;
    void SetTabVisible(bool v);
    VCL_PROPERTY(TTabSheet, bool, TabVisible);

    int GetPageIndex() const; // -1 outside a page control
    VCL_READ_PROPERTY(TTabSheet, int, PageIndex);

private:
    std::unique_ptr<TTabSheetImpl> p_;
};
