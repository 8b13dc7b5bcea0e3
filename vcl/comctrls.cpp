// Page controls over QTabWidget. The sheets keep their order in the page control and in the tab
// widget alike, so a page's index is its tab's index; hidden tabs keep their place.
#include "vcl/comctrls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include "vcl/qtbridge.h"

namespace {

// Marks the time the user's own input is being handled: Qt also reports pages chosen by code,
// added or removed (and tabs torn down with the window), but only the user's choice is a change.
class TabBar : public QTabBar {
public:
    explicit TabBar(bool* user) : user_(user) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        *user_ = true;
        QTabBar::mousePressEvent(e);
        *user_ = false;
    }
    void keyPressEvent(QKeyEvent* e) override {
        *user_ = true;
        QTabBar::keyPressEvent(e);
        *user_ = false;
    }
    void wheelEvent(QWheelEvent* e) override {
        *user_ = true;
        QTabBar::wheelEvent(e);
        *user_ = false;
    }

private:
    bool* user_;
};

class TabWidget : public QTabWidget {
public:
    explicit TabWidget(bool* user) : user_(user) { setTabBar(new TabBar(user)); }

protected:
    void keyPressEvent(QKeyEvent* e) override { // Ctrl+Tab and friends
        *user_ = true;
        QTabWidget::keyPressEvent(e);
        *user_ = false;
    }

private:
    bool* user_;
};

// A page keeps the mouse events it gets, so they never reach the form behind it.
class SheetWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

// ---- TPageControl

struct TPageControlImpl {
    QObject life;
    // Torn down with the form's window, possibly before the sheets are freed.
    QPointer<QTabWidget> w;
    bool user = false; // the user's input is being handled
    std::vector<TTabSheet*> pages;

    int indexOf(const TTabSheet* s) const {
        auto it = std::find(pages.begin(), pages.end(), s);
        return it == pages.end() ? -1 : int(it - pages.begin());
    }
};

TPageControl::TPageControl(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TPageControlImpl>()) {
    auto* w = new TabWidget(&p_->user);
    w->resize(289, 193);
    p_->w = w;
    attachWidget(w);
    QObject::connect(w, &QTabWidget::currentChanged, &p_->life, [this](int) {
        if (!p_->user) {
            return;
        }
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    });
}

TPageControl::~TPageControl() = default;

int TPageControl::GetPageCount() const {
    return int(p_->pages.size());
}

TTabSheet* TPageControl::Pages(int i) const {
    return i >= 0 && i < GetPageCount() ? p_->pages[size_t(i)] : nullptr;
}

TTabSheet* TPageControl::GetActivePage() const {
    return Pages(p_->w->currentIndex());
}

void TPageControl::SetActivePage(TTabSheet* v) {
    SetActivePageIndex(p_->indexOf(v));
}

int TPageControl::GetActivePageIndex() const {
    return GetPageCount() == 0 ? -1 : p_->w->currentIndex();
}

void TPageControl::SetActivePageIndex(int v) {
    if (v >= 0 && v < GetPageCount()) {
        p_->w->setCurrentIndex(v);
    }
}

void TPageControl::insertPage(TTabSheet* sheet) {
    const int i = p_->w->addTab(sheet->widget(), vcl::qs(sheet->GetCaption()));
    p_->pages.push_back(sheet);
    p_->w->setTabVisible(i, sheet->GetTabVisible());
}

void TPageControl::removePage(TTabSheet* sheet) {
    const int i = p_->indexOf(sheet);
    if (i < 0) {
        return;
    }
    if (p_->w) {
        p_->w->removeTab(i);
    }
    p_->pages.erase(p_->pages.begin() + i);
}

void TPageControl::pageCaptionChanged(TTabSheet* sheet) {
    const int i = p_->indexOf(sheet);
    if (i >= 0) {
        p_->w->setTabText(i, vcl::qs(sheet->GetCaption()));
    }
}

void TPageControl::pageTabVisibleChanged(TTabSheet* sheet) {
    const int i = p_->indexOf(sheet);
    if (i >= 0) {
        p_->w->setTabVisible(i, sheet->GetTabVisible());
    }
}

// ---- TTabSheet

struct TTabSheetImpl {
    QObject life;
    bool tabVisible = true;
};

TTabSheet::TTabSheet(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TTabSheetImpl>()) {
    auto* w = new SheetWidget;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
    vcl::watchFocusWithin(w, this, &p_->life);
}

TTabSheet::~TTabSheet() {
    if (TPageControl* pc = GetPageControl()) {
        pc->removePage(this);
    }
}

void TTabSheet::SetParent(TWinControl* p) {
    if (p == GetParent()) {
        return;
    }
    if (TPageControl* old = GetPageControl()) {
        old->removePage(this);
    }
    TWinControl::SetParent(p);
    if (auto* pc = dynamic_cast<TPageControl*>(p)) {
        pc->insertPage(this);
    }
}

void TTabSheet::SetCaption(std::string v) {
    TWinControl::SetCaption(std::move(v));
    if (TPageControl* pc = GetPageControl()) {
        pc->pageCaptionChanged(this);
    }
}

// Inside a page control the page area decides the sheet's bounds.
int TTabSheet::GetLeft() const {
    return GetPageControl() != nullptr && widget() != nullptr ? widget()->x()
                                                              : TWinControl::GetLeft();
}

int TTabSheet::GetTop() const {
    return GetPageControl() != nullptr && widget() != nullptr ? widget()->y()
                                                              : TWinControl::GetTop();
}

int TTabSheet::GetWidth() const {
    return GetPageControl() != nullptr && widget() != nullptr ? widget()->width()
                                                              : TWinControl::GetWidth();
}

int TTabSheet::GetHeight() const {
    return GetPageControl() != nullptr && widget() != nullptr ? widget()->height()
                                                              : TWinControl::GetHeight();
}

TPageControl* TTabSheet::GetPageControl() const {
    return dynamic_cast<TPageControl*>(GetParent());
}

bool TTabSheet::GetTabVisible() const {
    return p_->tabVisible;
}

void TTabSheet::SetTabVisible(bool v) {
    p_->tabVisible = v;
    if (TPageControl* pc = GetPageControl()) {
        pc->pageTabVisibleChanged(this);
    }
}

int TTabSheet::GetPageIndex() const {
    TPageControl* pc = GetPageControl();
    if (pc == nullptr) {
        return -1;
    }
    for (int i = 0; i < pc->GetPageCount(); ++i) {
        if (pc->Pages(i) == this) {
            return i;
        }
    }
    return -1;
}
