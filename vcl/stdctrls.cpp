// The standard controls over Qt widgets. Events that a setter fires are called directly, so an
// exception reaches the program's caller; events from the user pass through vcl::invoke. Qt's
// own change signals also fire for changes made by code, so each control marks its own changes
// and fires only what the library's rules ask for.
#include "vcl/stdctrls.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <vector>

#include "vcl/qtbridge.h"

namespace {

// A widget that keeps the mouse events it gets: a click on a label must not reach the form
// behind it as a drawing click.
template <class W> class Accepting : public W {
public:
    using W::W;

protected:
    // QLabel and QGroupBox may leave a mouse event ignored, and Qt then offers it to the parent
    // widget. The base handler therefore runs first, and accepting afterwards overrides whatever
    // it decided.
    void mousePressEvent(QMouseEvent* e) override {
        W::mousePressEvent(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        W::mouseReleaseEvent(e);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        W::mouseDoubleClickEvent(e);
        e->accept();
    }
};

// Runs a callback for chosen event types of one widget.
class EventHook : public QObject {
public:
    // The hook is a child of life, not of the widget, so it stops with the control's own data even
    // if the widget lives longer. The widget is used just once, to install the filter.
    EventHook(QWidget* w, QObject* life, std::vector<QEvent::Type> types, std::function<void()> f)
        : QObject(life), types_(std::move(types)), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    // The callback runs before the widget handles the event itself. For a resize or a font change
    // that is early enough, since Qt has stored the new size or font before it sends the event.
    // The base call returns false, so the event goes on to the widget.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (std::find(types_.begin(), types_.end(), ev->type()) != types_.end()) {
            f_();
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    std::vector<QEvent::Type> types_;
    std::function<void()> f_;
};

// Left alignment is also the answer for any value outside the enumeration. The text stays at the
// top in every case, so a label made taller than its text does not centre it vertically.
Qt::Alignment qtAlignment(TAlignment a) {
    switch (a) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A check box or radio button colours its background only; its box stays a white field.
void keepFieldColours(QWidget* w) {
    // The palette is copied, changed and set again as a whole. Only the two field roles go back to
    // the application's colours; the other roles, such as the window background, keep what the
    // widget had.
    QPalette pal = w->palette();
    const QPalette app = QApplication::palette();
    pal.setColor(QPalette::Base, app.color(QPalette::Base));
    pal.setColor(QPalette::Button, app.color(QPalette::Button));
    w->setPalette(pal);
}

// Draws a check box or radio button whose caption is a little wider than the room beside its
// mark with the letters set closer (by at most half a pixel each), so that it shows whole as on
// Windows, whose narrower font the layouts were made for; any other caption is drawn as Qt draws
// it.
template <class Button>
void paintFitted(Button* b, QStyle::ControlElement element, QStyle::SubElement contents) {
    QStylePainter p(b);
    QStyleOptionButton opt;
    b->initStyleOptionFor(&opt);
    const int room = b->style()->subElementRect(contents, &opt, b).width();
    const int need = opt.fontMetrics.horizontalAdvance(opt.text);
    const qsizetype gaps = opt.text.size() - 1;
    // The shortfall is shared by the gaps between letters, and at most half a pixel per gap is
    // allowed. With 21 letters there are 20 gaps: 10 missing pixels pass (2 * 10 <= 20) and give a
    // spacing of -0.5, while 11 do not. Requiring a gap keeps empty and one-letter captions away
    // from the division below.
    if (need > room && gaps > 0 && 2 * (need - room) <= gaps) {
        QFont tight = b->font();
        tight.setLetterSpacing(QFont::AbsoluteSpacing, -qreal(need - room) / qreal(gaps));
        p.setFont(tight);
        // The option carries its own metrics, taken from the normal font. They must match the
        // tightened font, or the style could measure the caption at its old width.
        opt.fontMetrics = QFontMetrics(tight);
    }
    p.drawControl(element, opt);
}

// The whole area of a check box or radio button takes the click, as on Windows (Qt's hit area
// is only the box and its text).
class CheckWidget : public QCheckBox {
public:
    // Asked at each click, before the state changes. An empty function counts as yes.
    std::function<bool()> autoToggle;
    // initStyleOption is protected in Qt; this opens it to paintFitted, which is no member.
    void initStyleOptionFor(QStyleOptionButton* opt) const { initStyleOption(opt); }

protected:
    void paintEvent(QPaintEvent*) override {
        paintFitted(this, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // When the owner refuses, the mark stays as it is, but Qt still emits clicked afterwards. The
    // control's OnClick therefore runs in both cases and can set the state itself.
    void nextCheckState() override {
        if (!autoToggle || autoToggle()) {
            QCheckBox::nextCheckState();
        }
    }
};

// A radio button that never checks itself: its owner does the grouping.
class RadioWidget : public QRadioButton {
public:
    void initStyleOptionFor(QStyleOptionButton* opt) const { initStyleOption(opt); }

protected:
    void paintEvent(QPaintEvent*) override {
        paintFitted(this, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // Qt still emits clicked after this empty step, so the owner's slot sees the state from before
    // the click. That lets it tell a new choice from a click on the button already chosen.
    void nextCheckState() override {}
};

class EditWidget : public QLineEdit {
public:
    bool autoSelect = true;

protected:
    // QLineEdit selects its whole text when the focus arrives by Tab, so the base handler must run
    // first and the selection is taken back afterwards. Focus gained by a mouse click is left to
    // Qt.
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        const bool tabbed =
            e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
        if (tabbed && !autoSelect) {
            deselect();
        }
    }
};

// Reports the end of each mouse or key action, after Qt's own handling (which may report
// the thumb's drop first).
class ScrollWidget : public QScrollBar {
public:
    std::function<void()> ended;

protected:
    // The base handler emits sliderReleased when a dragged thumb is let go. Calling ended after it
    // puts the final position before the end-of-scroll report.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QScrollBar::mouseReleaseEvent(e);
        if (ended) {
            ended();
        }
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        QScrollBar::keyReleaseEvent(e);
        // A key held down produces a release for each repeat; only the real release ends the
        // action.
        if (!e->isAutoRepeat() && ended) {
            ended();
        }
    }
};

// Focus-within watch of a container: an application filter sees the focus event before the
// control does, so the container's OnEnter comes before the control's, as on Windows.
class FocusWithin : public QObject {
public:
    // The filter sits on the application, so it sees the events of every object and has to sort
    // out those of its container itself. Being a child of life, it leaves with the container's
    // data.
    FocusWithin(QWidget* w, TWinControl* c, QObject* life) : QObject(life), w_(w), c_(c) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::FocusIn && ev->type() != QEvent::FocusOut) {
            return false;
        }
        auto* fe = static_cast<QFocusEvent*>(ev);
        // A destroyed widget leaves w_ null. Focus that moves because a window was activated or a
        // popup opened is no entering or leaving: switching to another program and back fires
        // neither event.
        if (!w_ || !obj->isWidgetType() || fe->reason() == Qt::ActiveWindowFocusReason ||
            fe->reason() == Qt::PopupFocusReason) {
            return false;
        }
        auto* target = static_cast<QWidget*>(obj);
        if (ev->type() == QEvent::FocusIn) {
            // Moving from one child to another inside the container fires nothing, because inside_
            // is already set. It changes before the handler runs, so a handler that moves the
            // focus finds the new state.
            if (!inside_ && within(target)) {
                inside_ = true;
                vcl::invoke([this] {
                    if (c_->OnEnter) {
                        c_->OnEnter(c_);
                    }
                });
            }
        } else if (inside_ && within(target)) {
            // The widget taking the focus is already the application's focus widget.
            QWidget* next = QApplication::focusWidget();
            // With no next widget, or one in another window, the container still counts as
            // entered. A dialog opened from inside it thus causes no OnExit, and coming back
            // causes no second OnEnter.
            if (next != nullptr && next->window() == w_->window() && !within(next)) {
                inside_ = false;
                vcl::invoke([this] {
                    if (c_->OnExit) {
                        c_->OnExit(c_);
                    }
                });
            }
        }
        return false;
    }

private:
    // isAncestorOf does not count a widget as its own ancestor, so the container itself is tested
    // separately.
    bool within(QWidget* x) const { return x == w_ || w_->isAncestorOf(x); }
    QPointer<QWidget> w_;
    TWinControl* c_;
    bool inside_ = false;
};

class ClickFilter : public QObject {
public:
    // Gives an OnClick to widgets that have no clicked signal of their own. A left press arms the
    // filter, and a left release inside the widget fires the event.
    ClickFilter(QWidget* w, TControl* target, QObject* life) : QObject(life), target_(target) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
            // A press of another button disarms a left press still waiting for its release.
            pressed_ = static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonDblClick:
            // Qt sends press, release, double click, release for two quick clicks. The first
            // release fires OnClick; clearing the flag here keeps the last one silent.
            pressed_ = false; // a double click is no second click
            break;
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (pressed_ && me->button() == Qt::LeftButton) {
                pressed_ = false;
                auto* w = static_cast<QWidget*>(obj);
                // The widget under the press receives the release wherever the mouse is by then.
                // Dragging off the widget before letting go therefore cancels the click.
                if (w->rect().contains(me->position().toPoint())) {
                    vcl::invoke([this] {
                        if (target_->OnClick) {
                            target_->OnClick(target_);
                        }
                    });
                }
            }
            break;
        }
        default:
            break;
        }
        // The event is never consumed: the widget's own handling follows, after OnClick has
        // returned.
        return false;
    }

private:
    TControl* target_;
    bool pressed_ = false;
};

} // namespace

namespace vcl {

// The filter keeps a plain pointer to the target and is deleted with life, so life must not
// outlast the target. The controls here pass the life member of their own data.
void installClickFilter(QWidget* w, TControl* target, QObject* life) {
    new ClickFilter(w, target, life);
}

void watchFocusWithin(QWidget* w, TWinControl* container, QObject* life) {
    new FocusWithin(w, container, life);
}

// The dispatcher emits aboutToBlock each time the event loop runs out of work and is about to
// wait, so f runs very often and should be cheap when there is nothing to do. The connection ends
// with life. Without an event dispatcher in this thread nothing is connected.
void onIdle(QObject* life, std::function<void()> f) {
    if (auto* d = QAbstractEventDispatcher::instance()) {
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, life, std::move(f));
    }
}

// Turns a caption with accelerator marks into the text a plain label shows. An ampersand is
// dropped and the character after it is copied unread: "&Name" gives "Name" and "A && B" gives "A
// & B". An ampersand at the very end has nothing to mark and stays.
QString shownCaption(const std::string& caption) {
    QString out;
    const QString s = qs(caption);
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
        }
        out += s[i];
    }
    return out;
}

} // namespace vcl

// ---- TLabel

struct TLabelImpl {
    // Parent of the filters and context of the connections. It is destroyed with this structure,
    // before the base part of the control, so no callback reaches a half-destroyed control. The
    // other controls use their life member in the same way.
    QObject life;
    QLabel* w = nullptr;
    bool autoSize = true;
    bool transparent = false;
    bool colorSet = false;
    TAlignment alignment = taLeftJustify;
    bool wordWrap = false;
};

TLabel::TLabel(TComponent* owner) : TControl(owner), p_(std::make_unique<TLabelImpl>()) {
    auto* w = new Accepting<QLabel>;
    // Without this QLabel would guess the format, and a caption that looks like markup would be
    // shown as rich text.
    w->setTextFormat(Qt::PlainText);
    w->setFocusPolicy(Qt::NoFocus);
    w->setAlignment(qtAlignment(p_->alignment));
    w->resize(65, 13);
    p_->w = w;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
    adjustSize();
}

TLabel::~TLabel() = default;

// The base class keeps the caption with its ampersands while the widget gets the cleaned text. The
// size is worked out last because it depends on the text just set.
void TLabel::SetCaption(std::string v) {
    p_->w->setText(vcl::shownCaption(v));
    TControl::SetCaption(std::move(v));
    adjustSize();
}

void TLabel::SetColor(TColor v) {
    TControl::SetColor(v);
    // Set for good: once a colour has been given, even the parent's own, the label fills its
    // background unless it is transparent.
    p_->colorSet = true;
    applyBackground();
}

bool TLabel::GetAutoSize() const {
    return p_->autoSize;
}

void TLabel::SetAutoSize(bool v) {
    // Switching this off keeps the current size; switching it on fits the label at once.
    p_->autoSize = v;
    adjustSize();
}

bool TLabel::GetTransparent() const {
    return p_->transparent;
}

void TLabel::SetTransparent(bool v) {
    p_->transparent = v;
    applyBackground();
}

TAlignment TLabel::GetAlignment() const {
    return p_->alignment;
}

void TLabel::SetAlignment(TAlignment v) {
    p_->alignment = v;
    p_->w->setAlignment(qtAlignment(v));
}

bool TLabel::GetWordWrap() const {
    return p_->wordWrap;
}

void TLabel::SetWordWrap(bool v) {
    p_->wordWrap = v;
    p_->w->setWordWrap(v);
    adjustSize();
}

void TLabel::fontChanged() {
    TControl::fontChanged();
    adjustSize();
}

// Until the program gives a label a colour it shows its parent through it.
void TLabel::applyBackground() {
    p_->w->setAutoFillBackground(p_->colorSet && !p_->transparent);
}

// Fits the label to its text with the top-left corner fixed. It is called after each change that
// can alter the size: caption, font, wrapping and the AutoSize switch itself.
void TLabel::adjustSize() {
    if (!p_->autoSize || p_->w == nullptr) {
        return;
    }
    // A wrapped label keeps its width and only its height follows the text. Taking the size hint
    // here would let the text choose a width of its own.
    if (p_->wordWrap) {
        SetBounds(GetLeft(), GetTop(), GetWidth(), p_->w->heightForWidth(GetWidth()));
        return;
    }
    const QSize s = p_->w->sizeHint();
    SetBounds(GetLeft(), GetTop(), s.width(), s.height());
}

// ---- TStaticText

struct TStaticTextImpl {
    QObject life;
    QLabel* w = nullptr;
    bool autoSize = true;
    TStaticBorderStyle border = sbsNone;
    TAlignment alignment = taLeftJustify;
};

TStaticText::TStaticText(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TStaticTextImpl>()) {
    auto* w = new Accepting<QLabel>;
    w->setTextFormat(Qt::PlainText);
    w->setFocusPolicy(Qt::NoFocus);
    w->setAlignment(qtAlignment(p_->alignment));
    w->resize(65, 17);
    p_->w = w;
    attachWidget(w);
    // This is a windowed control, unlike TLabel, so it has to be taken out of the Tab order
    // explicitly.
    SetTabStop(false);
    vcl::installClickFilter(w, this, &p_->life);
    adjustSize();
}

TStaticText::~TStaticText() = default;

void TStaticText::SetCaption(std::string v) {
    p_->w->setText(vcl::shownCaption(v));
    TWinControl::SetCaption(std::move(v));
    adjustSize();
}

bool TStaticText::GetAutoSize() const {
    return p_->autoSize;
}

void TStaticText::SetAutoSize(bool v) {
    p_->autoSize = v;
    adjustSize();
}

TStaticBorderStyle TStaticText::GetBorderStyle() const {
    return p_->border;
}

// The frame takes room around the text and so changes the size hint, which is why the control is
// fitted again at the end. A value outside the enumeration removes the frame, like sbsNone.
void TStaticText::SetBorderStyle(TStaticBorderStyle v) {
    p_->border = v;
    switch (v) {
    case sbsSingle:
        p_->w->setFrameStyle(QFrame::Box | QFrame::Plain);
        p_->w->setLineWidth(1);
        break;
    case sbsSunken:
        p_->w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p_->w->setLineWidth(1);
        break;
    default:
        p_->w->setFrameStyle(QFrame::NoFrame);
        break;
    }
    adjustSize();
}

TAlignment TStaticText::GetAlignment() const {
    return p_->alignment;
}

void TStaticText::SetAlignment(TAlignment v) {
    p_->alignment = v;
    p_->w->setAlignment(qtAlignment(v));
}

void TStaticText::fontChanged() {
    TWinControl::fontChanged();
    adjustSize();
}

void TStaticText::adjustSize() {
    if (!p_->autoSize || p_->w == nullptr) {
        return;
    }
    const QSize s = p_->w->sizeHint();
    SetBounds(GetLeft(), GetTop(), s.width(), s.height());
}

// ---- TEdit

struct TEditImpl {
    QObject life;
    EditWidget* w = nullptr;
    // Set while SetText writes to the widget, so that the textChanged slot leaves OnChange to
    // SetText.
    bool codeChange = false;
    bool readOnly = false;
    int maxLength = 0;
};

TEdit::TEdit(TComponent* owner) : TWinControl(owner), p_(std::make_unique<TEditImpl>()) {
    auto* w = new EditWidget;
    w->resize(121, 21);
    p_->w = w;
    attachWidget(w);
    QObject::connect(w, &QLineEdit::textChanged, &p_->life, [this](const QString&) {
        if (p_->codeChange) {
            return;
        }
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    });
}

TEdit::~TEdit() = default;

std::string TEdit::GetText() const {
    return vcl::ss(p_->w->text());
}

// Setting the text already shown does nothing: no event, and the cursor stays. Otherwise OnChange
// is called directly, after codeChange is cleared, so an exception from it cannot leave the flag
// set and a nested SetText works.
void TEdit::SetText(std::string v) {
    const QString old = p_->w->text();
    const QString text = vcl::qs(v);
    if (text == old) {
        return;
    }
    p_->codeChange = true;
    p_->w->setText(text);
    p_->w->setCursorPosition(0); // a long text shows its start, as on Windows
    p_->codeChange = false;
    // The widget is asked again because its maximum length may have cut the text. With a limit of
    // 3 and "abc" shown, setting "abcd" leaves "abc", so nothing changed and OnChange stays
    // silent.
    if (p_->w->text() != old && OnChange) {
        OnChange(this);
    }
}

void TEdit::SetFocus() {
    if (!p_->readOnly) {
        TWinControl::SetFocus();
    }
}

bool TEdit::GetReadOnly() const {
    return p_->readOnly;
}

// Leaving read-only mode restores the focus policy from the tab stop as it is at that moment:
// reachable by Tab and click, or by click alone.
void TEdit::SetReadOnly(bool v) {
    p_->readOnly = v;
    p_->w->setReadOnly(v);
    // A read-only edit is a display: clicks and Tab leave the focus where it is.
    p_->w->setFocusPolicy(v ? Qt::NoFocus : GetTabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

int TEdit::GetMaxLength() const {
    return p_->maxLength;
}

// Zero means no limit and is what GetMaxLength returns then; the widget gets Qt's own default of
// 32767 instead. Negative values are stored as zero.
void TEdit::SetMaxLength(int v) {
    p_->maxLength = std::max(v, 0);
    p_->w->setMaxLength(p_->maxLength > 0 ? p_->maxLength : 32767);
}

bool TEdit::GetAutoSelect() const {
    return p_->w->autoSelect;
}
void TEdit::SetAutoSelect(bool v) {
    p_->w->autoSelect = v;
}

// Qt reports a selection start of -1 when nothing is selected, so the cursor position stands in
// for it.
int TEdit::GetSelStart() const {
    return p_->w->hasSelectedText() ? p_->w->selectionStart() : p_->w->cursorPosition();
}

// Moving the cursor drops any selection, so the start has to be set before the length.
void TEdit::SetSelStart(int v) {
    p_->w->setCursorPosition(v);
}

int TEdit::GetSelLength() const {
    return int(p_->w->selectedText().size());
}

// Selects forward from the current start. In "abcdef", SelStart 2 followed by SelLength 3 selects
// "cde".
void TEdit::SetSelLength(int v) {
    p_->w->setSelection(GetSelStart(), v);
}

std::string TEdit::GetSelText() const {
    return vcl::ss(p_->w->selectedText());
}

void TEdit::SelectAll() {
    p_->w->selectAll();
}

// ---- TMemo

struct TMemoImpl {
    QObject life;
    QPlainTextEdit* w = nullptr;
    bool codeChange = false; // the widget is being set from Lines
    bool syncing = false;    // Lines is being set from the widget
    bool readOnly = false;
    TScrollStyle scrollBars = ssNone;
    bool wordWrap = true;
};

namespace {

// Puts line breaks between the lines and none after the last, to match what toPlainText returns:
// "a" and "b" give "a\nb". An empty list and a list of one empty line both give an empty text.
QString joinLines(const TStrings& lines) {
    QStringList parts;
    for (const auto& s : lines.Items()) {
        parts << vcl::qs(s);
    }
    return parts.join('\n');
}

} // namespace

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner), Lines(new TStrings), p_(std::make_unique<TMemoImpl>()) {
    auto* w = new QPlainTextEdit;
    w->resize(185, 89);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    p_->w = w;
    attachWidget(w);
    // Mouse input arrives on the viewport.
    vcl::installInputFilter(w->viewport(), this);

    // Carries changes from Lines to the widget. While syncing is set the change came from the
    // widget, and writing it back would reset the cursor and the undo history under the person's
    // hands.
    Lines->OnChange = [this](TObject*) {
        if (p_->syncing) {
            return;
        }
        const QString text = joinLines(*Lines);
        // A change of Lines that leaves the text the same, such as adding one empty line to an
        // empty list, neither touches the widget nor fires OnChange.
        if (text == p_->w->toPlainText()) {
            return;
        }
        p_->codeChange = true;
        p_->w->setPlainText(text);
        p_->codeChange = false;
        if (OnChange) {
            OnChange(this);
        }
    };
    // Carries typing from the widget to Lines. Lines is brought up to date before OnChange runs,
    // so the handler can read either.
    QObject::connect(w, &QPlainTextEdit::textChanged, &p_->life, [this] {
        if (p_->codeChange) {
            return;
        }
        p_->syncing = true;
        Lines->SetText(vcl::ss(p_->w->toPlainText()));
        p_->syncing = false;
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    });
}

TMemo::~TMemo() {
    p_.reset(); // no widget signal may reach Lines from here on
    delete Lines;
}

std::string TMemo::GetText() const {
    return vcl::ss(p_->w->toPlainText());
}

// Only Lines is set here. Its change handler, installed in the constructor, writes the text to the
// widget and fires OnChange.
void TMemo::SetText(std::string v) {
    Lines->SetText(std::move(v));
}

void TMemo::SetFocus() {
    if (!p_->readOnly) {
        TWinControl::SetFocus();
    }
}

bool TMemo::GetReadOnly() const {
    return p_->readOnly;
}

void TMemo::SetReadOnly(bool v) {
    p_->readOnly = v;
    p_->w->setReadOnly(v);
    p_->w->setFocusPolicy(v ? Qt::NoFocus : GetTabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

TScrollStyle TMemo::GetScrollBars() const {
    return p_->scrollBars;
}

// A chosen bar is shown all the time and the others not at all, even when the text does not fit;
// Qt's show-when-needed mode is not used.
void TMemo::SetScrollBars(TScrollStyle v) {
    p_->scrollBars = v;
    const bool h = v == ssHorizontal || v == ssBoth;
    const bool vert = v == ssVertical || v == ssBoth;
    p_->w->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    p_->w->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::GetWordWrap() const {
    return p_->wordWrap;
}

void TMemo::SetWordWrap(bool v) {
    p_->wordWrap = v;
    p_->w->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// ---- TButton, TBitBtn

struct TButtonImpl {
    QObject life;
    QPushButton* w = nullptr;
};

TButton::TButton(TComponent* owner) : TWinControl(owner), p_(std::make_unique<TButtonImpl>()) {
    auto* w = new QPushButton;
    // Otherwise a push button inside a dialog would take the Return key whenever it has the focus.
    w->setAutoDefault(false);
    w->resize(75, 25);
    p_->w = w;
    attachWidget(w);
    QObject::connect(w, &QPushButton::clicked, &p_->life, [this] {
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    });
}

TButton::~TButton() = default;

void TButton::SetCaption(std::string v) {
    // The ampersands stay in the text, because a push button reads them as mnemonic marks itself;
    // a label needs shownCaption for that.
    p_->w->setText(vcl::qs(v));
    TWinControl::SetCaption(std::move(v));
}

// A button keeps its face: the colour tints it but fills no background around it.
void TButton::SetColor(TColor v) {
    TWinControl::SetColor(v);
    // Comes after the base setter so that it has the last word on the background fill.
    p_->w->setAutoFillBackground(false);
}

// Calls the handler directly, without the widget: there is no pressed look, no test whether the
// button is enabled, and an exception goes to the caller.
void TButton::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

struct TBitBtnImpl {
    QObject life;
    // Cache key of the glyph image the icon was made from; 0 means that no icon is shown.
    qint64 shownKey = 0;
};

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), Glyph(new TBitmap), bb_(std::make_unique<TBitBtnImpl>()) {
    // The glyph is not watched for changes. It is compared with the shown one each time the
    // program goes idle, so a new picture appears a moment after it is set.
    vcl::onIdle(&bb_->life, [this] { showGlyph(); });
}

TBitBtn::~TBitBtn() {
    // The idle callback reads Glyph, so its connection must be gone before the bitmap is deleted.
    bb_.reset();
    delete Glyph;
}

// A QImage gets a new cache key when its contents change, so comparing keys is enough to skip the
// conversion on nearly every idle call. An empty image counts as key 0 and removes the icon.
void TBitBtn::showGlyph() {
    QImage* img = vcl::graphicImage(Glyph);
    const qint64 key = img->isNull() ? 0 : img->cacheKey();
    if (key == bb_->shownKey) {
        return;
    }
    bb_->shownKey = key;
    auto* button = static_cast<QPushButton*>(widget());
    if (key == 0) {
        button->setIcon(QIcon());
        return;
    }
    // The bottom-left pixel's colour is the glyph's transparent colour.
    QImage glyph = img->convertToFormat(QImage::Format_ARGB32);
    // Taken as a value before the loop, which clears this very pixel too. The work is done on a
    // converted image, so the program's bitmap keeps its colours.
    const QRgb clear = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            if (line[x] == clear) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    // Without this the icon would be drawn at the style's default size, and a larger glyph would
    // be shrunk.
    button->setIconSize(glyph.size());
}

// ---- TCheckBox

struct TCheckBoxImpl {
    QObject life;
    CheckWidget* w = nullptr;
};

TCheckBox::TCheckBox(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TCheckBoxImpl>()) {
    auto* w = new CheckWidget;
    // Reads AutoToggle at the moment of the click, so the program may change it at any time.
    w->autoToggle = [this] { return AutoToggle; };
    w->resize(97, 17);
    p_->w = w;
    attachWidget(w);
    // Qt emits clicked for the user's actions and not for setChecked, so a change made through
    // SetChecked does not fire OnClick a second time here.
    QObject::connect(w, &QCheckBox::clicked, &p_->life, [this] {
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    });
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(std::string v) {
    p_->w->setText(vcl::qs(v));
    TWinControl::SetCaption(std::move(v));
}

void TCheckBox::SetColor(TColor v) {
    TWinControl::SetColor(v);
    keepFieldColours(p_->w);
}

bool TCheckBox::GetChecked() const {
    return p_->w->isChecked();
}

// A change by code fires OnClick as a click would, but only if the state really differs.
void TCheckBox::SetChecked(bool v) {
    if (p_->w->isChecked() == v) {
        return;
    }
    p_->w->setChecked(v);
    if (OnClick) {
        OnClick(this);
    }
}

// ---- TRadioButton

struct TRadioButtonImpl {
    QObject life;
    RadioWidget* w = nullptr;
};

TRadioButton::TRadioButton(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TRadioButtonImpl>()) {
    auto* w = new RadioWidget;
    // Qt's own grouping would uncheck siblings by itself; check() does this instead, going through
    // the parent's controls.
    w->setAutoExclusive(false);
    w->resize(113, 17);
    p_->w = w;
    attachWidget(w);
    QObject::connect(w, &QRadioButton::clicked, &p_->life, [this] { userCheck(); });
}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetCaption(std::string v) {
    p_->w->setText(vcl::qs(v));
    TWinControl::SetCaption(std::move(v));
}

void TRadioButton::SetColor(TColor v) {
    TWinControl::SetColor(v);
    keepFieldColours(p_->w);
}

bool TRadioButton::GetChecked() const {
    return p_->w->isChecked();
}

// Checking goes through the grouping and fires OnClick. Unchecking only clears this button: no
// sibling takes over and no event fires, so a group may end up with none chosen.
void TRadioButton::SetChecked(bool v) {
    if (v) {
        check(false);
    } else {
        p_->w->setChecked(false);
    }
}

void TRadioButton::userCheck() {
    check(true);
}

// The shared path of a user's click and of SetChecked(true). A button already checked returns at
// once, so clicking it again fires nothing.
void TRadioButton::check(bool byUser) {
    if (p_->w->isChecked()) {
        return;
    }
    p_->w->setChecked(true);
    if (TWinControl* parent = GetParent()) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            // Only radio buttons directly on the same parent form the group; those inside a nested
            // container belong to another one. The siblings are cleared through their widgets, so
            // their OnClick stays silent.
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
            if (sibling != nullptr && sibling != this) {
                sibling->p_->w->setChecked(false);
            }
        }
    }
    // Both branches fire the same event. They differ in where an exception goes: through
    // vcl::invoke for a click, straight to the caller for a change by code.
    if (byUser) {
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    } else if (OnClick) {
        OnClick(this);
    }
}

// ---- TGroupBox

struct TGroupBoxImpl {
    QObject life;
    QGroupBox* w = nullptr;
};

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TGroupBoxImpl>()) {
    auto* w = new Accepting<QGroupBox>;
    w->setFocusPolicy(Qt::NoFocus);
    w->resize(185, 105);
    p_->w = w;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
    vcl::watchFocusWithin(w, this, &p_->life);
}

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(std::string v) {
    p_->w->setTitle(vcl::qs(v));
    TWinControl::SetCaption(std::move(v));
}

// ---- TRadioGroup

struct TRadioGroupImpl {
    QObject life;
    // Child widgets of the group box, in the order of Items; the position here is the item index.
    std::vector<RadioWidget*> buttons;
    int itemIndex = -1;
    int columns = 1;
};

TRadioGroup::TRadioGroup(TComponent* owner)
    : TGroupBox(owner), Items(new TStrings), rg_(std::make_unique<TRadioGroupImpl>()) {
    Items->OnChange = [this](TObject*) { rebuild(); };
    // The buttons are placed by hand, not by a Qt layout, so a new size or font has to trigger the
    // placing again.
    new EventHook(widget(), &rg_->life, {QEvent::Resize, QEvent::FontChange},
                  [this] { arrange(); });
}

TRadioGroup::~TRadioGroup() {
    // Ends the button connections and the resize hook before Items goes and before the base class
    // takes the widget down.
    rg_.reset();
    delete Items;
}

int TRadioGroup::GetItemIndex() const {
    return rg_->itemIndex;
}
void TRadioGroup::SetItemIndex(int v) {
    select(v, false);
}
int TRadioGroup::GetColumns() const {
    return rg_->columns;
}

void TRadioGroup::SetColumns(int v) {
    rg_->columns = std::clamp(v, 1, 16);
    arrange();
}

void TRadioGroup::userSelect(int i) {
    select(i, true);
}

// Shared by clicks and SetItemIndex. The index is limited to what exists: with three buttons 5
// becomes 2 and -7 becomes -1, and with no buttons every value becomes -1. Choosing the current
// item again does nothing.
void TRadioGroup::select(int i, bool byUser) {
    i = std::clamp(i, -1, int(rg_->buttons.size()) - 1);
    if (i == rg_->itemIndex) {
        return;
    }
    rg_->itemIndex = i;
    // Every button is set, since the radio widgets neither check themselves nor exclude each
    // other.
    for (size_t k = 0; k < rg_->buttons.size(); ++k) {
        rg_->buttons[k]->setChecked(int(k) == i);
    }
    if (i < 0) {
        return; // unchecking all is no click
    }
    if (byUser) {
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    } else if (OnClick) {
        OnClick(this);
    }
}

// Any change of Items throws all buttons away and makes new ones; no OnClick fires, even if the
// index has to move.
void TRadioGroup::rebuild() {
    for (RadioWidget* b : rg_->buttons) {
        delete b;
    }
    rg_->buttons.clear();
    const int n = Items->GetCount();
    // The choice is kept by position, not by text. If item 4 was chosen and three items remain,
    // the last one, 2, becomes chosen; an empty list gives -1, and -1 stays -1.
    rg_->itemIndex = std::min(rg_->itemIndex, n - 1);
    for (int i = 0; i < n; ++i) {
        auto* b = new RadioWidget;
        b->setParent(widget());
        b->setAutoExclusive(false);
        b->setText(vcl::qs(Items->Get(i)));
        b->setChecked(i == rg_->itemIndex);
        QObject::connect(b, &QRadioButton::clicked, &rg_->life, [this, i] { userSelect(i); });
        rg_->buttons.push_back(b);
        // A child widget created after its parent is on screen stays hidden until it is shown
        // explicitly.
        b->show();
    }
    arrange();
}

// Buttons fill the space under the caption in columns, top to bottom, then left to right.
void TRadioGroup::arrange() {
    const int n = int(rg_->buttons.size());
    if (n == 0) {
        return;
    }
    QWidget* g = widget();
    // Rounds up, so the last column may be short. Five buttons in two columns give three per
    // column: 0 to 2 on the left, 3 and 4 on the right. The early return above keeps this value at
    // 1 or more, so the divisions below are sound.
    const int perColumn = (n + rg_->columns - 1) / rg_->columns;
    const int buttonWidth = std::max((g->width() - 10) / rg_->columns, 0);
    const int textHeight = QFontMetrics(g->font()).height();
    const int free = std::max(g->height() - textHeight - 5, 0);
    const int buttonHeight = free / perColumn;
    // The pixels left over by the division are split, half of them going above the first row. In a
    // box of 185 by 105 with a text height of 13, five buttons in two columns get 87 by 29 each
    // and a top margin of 14; button 4 then sits at x 95, y 43.
    const int topMargin = textHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < n; ++i) {
        rg_->buttons[size_t(i)]->setGeometry((i / perColumn) * buttonWidth + 8,
                                             (i % perColumn) * buttonHeight + topMargin,
                                             buttonWidth, buttonHeight);
    }
}

// ---- TComboBox

struct TComboBoxImpl {
    QObject life;
    QComboBox* w = nullptr;
    TComboBoxStyle style = csDropDown;
    bool textOnly = false; // the edit part holds typed text, not a chosen item
};

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner), Items(new TStrings), p_(std::make_unique<TComboBoxImpl>()) {
    auto* w = new QComboBox;
    w->resize(145, 21);
    w->setMaxVisibleItems(8);
    p_->w = w;
    attachWidget(w);
    // The style field already has this value, but a new QComboBox is not editable; this call
    // creates the edit part and its connection.
    SetStyle(csDropDown);
    Items->OnChange = [this](TObject*) { rebuild(); };
    // Qt emits activated only for a choice by the user, also when the same item is picked again.
    // The flag is cleared first so that both handlers read the new item index.
    QObject::connect(w, &QComboBox::activated, &p_->life, [this](int) {
        p_->textOnly = false;
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    });
}

TComboBox::~TComboBox() {
    p_.reset();
    delete Items;
}

std::string TComboBox::GetText() const {
    return vcl::ss(p_->w->currentText());
}

// Fires no event. A plain drop-down list can only show its items, so a text that matches none,
// compared exactly and with case, leaves the choice as it was.
void TComboBox::SetText(std::string v) {
    const QString text = vcl::qs(v);
    const int found = p_->w->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (p_->w->isEditable()) {
        // The edit part takes the text and no item stays chosen, even one that reads the same.
        p_->w->setCurrentIndex(-1);
        p_->w->setEditText(text);
        p_->textOnly = !text.isEmpty();
    } else if (found >= 0) {
        p_->w->setCurrentIndex(found);
    }
}

int TComboBox::GetItemIndex() const {
    // While the user types, Qt's current index can still name the item chosen before; the flag
    // hides it.
    return p_->textOnly ? -1 : p_->w->currentIndex();
}

void TComboBox::SetItemIndex(int v) {
    p_->w->setCurrentIndex(v >= 0 && v < p_->w->count() ? v : -1);
    p_->textOnly = false;
}

TComboBoxStyle TComboBox::GetStyle() const {
    return p_->style;
}

void TComboBox::SetStyle(TComboBoxStyle v) {
    p_->style = v;
    const bool editable = v != csDropDownList;
    // Switching between two styles that both have an edit part needs no change to the widget, and
    // leaving here also avoids a second connection.
    if (editable == p_->w->isEditable()) {
        return;
    }
    p_->w->setEditable(editable);
    p_->textOnly = false;
    if (!editable) {
        return;
    }
    // No list growth on Return and no completion: the edit part is a plain edit.
    p_->w->setInsertPolicy(QComboBox::NoInsert);
    p_->w->setCompleter(nullptr);
    // setEditable makes a new line edit each time, so the connection is made here and not in the
    // constructor. textEdited reports typing only, which keeps SetText silent.
    QObject::connect(p_->w->lineEdit(), &QLineEdit::textEdited, &p_->life, [this] {
        p_->textOnly = true;
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    });
}

int TComboBox::GetDropDownCount() const {
    return p_->w->maxVisibleItems();
}
void TComboBox::SetDropDownCount(int v) {
    p_->w->setMaxVisibleItems(std::max(v, 1));
}

// Emptying the items alone is not enough: rebuild keeps the text of the edit part, so it is
// cleared afterwards.
void TComboBox::Clear() {
    Items->Clear();
    SetText("");
}

void TComboBox::rebuild() {
    QStringList list;
    for (const auto& s : Items->Items()) {
        list << vcl::qs(s);
    }
    // The choice and the text are read before clear() wipes both. Typed text counts as no choice,
    // so it comes back as text below.
    const int old = GetItemIndex();
    const QString text = p_->w->currentText();
    p_->w->clear();
    p_->w->addItems(list);
    // Qt chooses the first item of a filled list by itself; the library keeps the old choice.
    const int index = old < p_->w->count() ? old : -1;
    p_->w->setCurrentIndex(index);
    if (p_->w->isEditable() && index < 0) {
        p_->w->setEditText(text);
    }
}

// ---- TListBox

struct TListBoxImpl {
    QObject life;
    QListWidget* w = nullptr;
    bool codeChange = false;
};

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), Items(new TStrings), p_(std::make_unique<TListBoxImpl>()) {
    auto* w = new QListWidget;
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->resize(121, 97);
    p_->w = w;
    attachWidget(w);
    vcl::installInputFilter(w->viewport(), this);
    Items->OnChange = [this](TObject*) { rebuild(); };
    // OnClick follows the current row, whether it moves by mouse or by keyboard; clicking the row
    // that is already current fires nothing.
    QObject::connect(w, &QListWidget::currentRowChanged, &p_->life, [this](int) {
        if (p_->codeChange) {
            return;
        }
        vcl::invoke([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    });
}

TListBox::~TListBox() {
    p_.reset();
    delete Items;
}

// Qt can have a current row that is not selected, so the selection is asked and not the current
// row.
int TListBox::GetItemIndex() const {
    const QList<QListWidgetItem*> chosen = p_->w->selectedItems();
    return chosen.isEmpty() ? -1 : p_->w->row(chosen.first());
}

// Fires no OnClick, unlike the item index of a radio group. An index out of range removes the
// choice, which takes both calls below: one for the current row, one for the selection.
void TListBox::SetItemIndex(int v) {
    p_->codeChange = true;
    if (v >= 0 && v < p_->w->count()) {
        p_->w->setCurrentRow(v);
    } else {
        p_->w->setCurrentRow(-1);
        p_->w->clearSelection();
    }
    p_->codeChange = false;
}

void TListBox::rebuild() {
    QStringList list;
    for (const auto& s : Items->Items()) {
        list << vcl::qs(s);
    }
    const int old = GetItemIndex();
    // Clearing and filling the list moves Qt's current row, and none of that is the user's doing.
    // SetItemIndex uses the same flag, so it is called after this stretch has ended.
    p_->codeChange = true;
    p_->w->clear();
    p_->w->addItems(list);
    p_->codeChange = false;
    SetItemIndex(old < p_->w->count() ? old : -1);
}

// ---- TScrollBar

struct TScrollBarImpl {
    QObject life;
    ScrollWidget* w = nullptr;
    bool acting = false; // a mouse or key action is under way
    TScrollBarKind kind = sbHorizontal;
    int min = 0;
    int max = 100;
    int pageSize = 0;
    int smallChange = 1;
    int largeChange = 1;
};

TScrollBar::TScrollBar(TComponent* owner)
    : TWinControl(owner), p_(std::make_unique<TScrollBarImpl>()) {
    auto* w = new ScrollWidget;
    w->setOrientation(Qt::Horizontal);
    w->setFocusPolicy(Qt::NoFocus);
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    w->resize(121, 17);
    p_->w = w;
    attachWidget(w);
    applyRange();

    // Qt emits this before it takes over the new value, so value() is still the old position. The
    // target is worked out from the library's own steps, not Qt's: at position 10 with LargeChange
    // 5 a page down aims at 15, even if PageSize is 20.
    QObject::connect(w, &QAbstractSlider::actionTriggered, &p_->life, [this](int action) {
        const int now = p_->w->value();
        TScrollCode code;
        int pos;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = scLineDown, pos = now + p_->smallChange;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = scLineUp, pos = now - p_->smallChange;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = scPageDown, pos = now + p_->largeChange;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = scPageUp, pos = now - p_->largeChange;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = scTop, pos = p_->w->minimum();
            break;
        case QAbstractSlider::SliderToMaximum:
            code = scBottom, pos = p_->w->maximum();
            break;
        case QAbstractSlider::SliderMove:
            code = scTrack, pos = p_->w->sliderPosition();
            break;
        default:
            return;
        }
        userScroll(code, pos);
    });
    QObject::connect(w, &QAbstractSlider::sliderReleased, &p_->life,
                     [this] { userScroll(scPosition, p_->w->value()); });
    w->ended = [this] {
        // A press and release that moved nothing started no action and so reports no end.
        if (p_->acting) {
            userScroll(scEndScroll, p_->w->value());
            p_->acting = false;
        }
    };
}

TScrollBar::~TScrollBar() = default;

// Each user action passes here: the bar moves first, then OnScroll runs and may alter the
// position, then OnChange follows if the bar ended up somewhere else. Targets beyond the range are
// held at its ends.
void TScrollBar::userScroll(TScrollCode code, int pos) {
    if (code != scEndScroll) {
        // The end report must not mark a new action, or the next release would report an end
        // again.
        p_->acting = true;
    }
    const int before = p_->w->value();
    pos = std::clamp(pos, p_->w->minimum(), p_->w->maximum());
    setSilently(pos);
    int scrollPos = pos;
    vcl::invoke([&] {
        if (OnScroll) {
            OnScroll(this, code, scrollPos);
        }
    });
    // The handler's correction goes through setSilently too, and Qt limits it to the range.
    if (scrollPos != pos) {
        setSilently(scrollPos);
    }
    // Compares the final position with the one before the action, so there is at most one OnChange
    // from here. If OnScroll puts the bar back from 11 to 10, where it started, none fires.
    if (p_->w->value() != before) {
        vcl::invoke([this] {
            if (OnChange) {
                OnChange(this);
            }
        });
    }
}

// The bar's own change signals are not listened to, so this fires nothing.
void TScrollBar::setSilently(int pos) {
    p_->w->setValue(pos);
    // Once the slots of an action have returned, Qt makes the slider position the value. Keeping
    // the two equal stops it from undoing the position chosen here.
    p_->w->setSliderPosition(p_->w->value());
}

// With a page size the thumb covers PageSize positions, so the last position is
// Max - PageSize + 1.
void TScrollBar::applyRange() {
    // From Min 0, Max 100 and PageSize 11 the last position is 90, where the thumb covers 90 to
    // 100. PageSize 0 and 1 both leave 100. A page longer than the whole range leaves Min as the
    // only position.
    const int last = std::max(p_->min, p_->max - std::max(p_->pageSize - 1, 0));
    p_->w->setRange(p_->min, last);
    p_->w->setSingleStep(std::max(p_->smallChange, 1));
    // Qt sizes the thumb by the page step, so PageSize comes first and LargeChange is used only
    // without one. How far a page click moves is decided in the action slot.
    p_->w->setPageStep(std::max(p_->pageSize > 0 ? p_->pageSize : p_->largeChange, 1));
}

TScrollBarKind TScrollBar::GetKind() const {
    return p_->kind;
}

void TScrollBar::SetKind(TScrollBarKind v) {
    p_->kind = v;
    p_->w->setOrientation(v == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

int TScrollBar::GetMin() const {
    return p_->min;
}

// Narrowing the range can move the current position, since Qt keeps its value inside; no event
// tells the program. The same holds for Max and PageSize.
void TScrollBar::SetMin(int v) {
    p_->min = v;
    applyRange();
}

int TScrollBar::GetMax() const {
    return p_->max;
}

void TScrollBar::SetMax(int v) {
    p_->max = v;
    applyRange();
}

int TScrollBar::GetPosition() const {
    return p_->w->value();
}
// Fires no OnChange; a position outside the range is moved to its nearest end.
void TScrollBar::SetPosition(int v) {
    setSilently(v);
}
int TScrollBar::GetPageSize() const {
    return p_->pageSize;
}

void TScrollBar::SetPageSize(int v) {
    p_->pageSize = std::max(v, 0);
    applyRange();
}

int TScrollBar::GetSmallChange() const {
    return p_->smallChange;
}

void TScrollBar::SetSmallChange(int v) {
    p_->smallChange = v;
    applyRange();
}

int TScrollBar::GetLargeChange() const {
    return p_->largeChange;
}

void TScrollBar::SetLargeChange(int v) {
    p_->largeChange = v;
    applyRange();
}

// The range comes before the position, which would otherwise be limited by the old range: on a bar
// from 0 to 100, SetParams(150, 0, 200) would stop at 100.
void TScrollBar::SetParams(int position, int min, int max) {
    p_->min = min;
    p_->max = max;
    applyRange();
    setSilently(position);
}
