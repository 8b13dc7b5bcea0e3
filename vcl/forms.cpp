// TApplication (the Qt application, the event loop, exceptions shown through the seam) and TForm:
// a parentless top-level QWidget holding a menu bar and the client area, laid out by hand so that
// sizes are known at once, even while the window is hidden.
#include "vcl/forms.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

#include "vcl/qtbridge.h"
#include "vcl/sysutils.h"

namespace {

// The command line Qt sees; QApplication keeps referring to both.
int appArgc = 1;
char appName[] = "mivelta";
char* defaultArgv[] = {appName, nullptr};
char** appArgv = defaultArgv;

// A form's size when nothing sets it.
constexpr int kDefaultClientWidth = 320;
constexpr int kDefaultClientHeight = 240;

std::string baseName(const char* path) {
    std::string s = path != nullptr ? path : "";
    const size_t slash = s.find_last_of('/');
    if (slash != std::string::npos) {
        s.erase(0, slash + 1);
    }
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        s.erase(dot);
    }
    return s;
}

} // namespace

// ---- Qt side of a form

namespace {

class FormWindow : public QWidget {
public:
    explicit FormWindow(TFormImpl* impl) : QWidget(nullptr, Qt::Window), d(impl) {}
    TFormImpl* d; // null once the form is being destroyed

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
};

// Shows the canvas image 1:1 in logical pixels, without smoothing.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, TFormImpl* impl) : QWidget(parent), d(impl) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    TFormImpl* d;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // Accepted, so that nothing travels on to the window (whose filter speaks for the form too).
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
};

} // namespace

struct TFormImpl {
    TForm* form = nullptr;
    FormWindow* window = nullptr;
    ClientArea* client = nullptr;
    QMenuBar* bar = nullptr;
    int barHeight = 0;
    TMainMenu* menu = nullptr;
    QImage image; // the canvas target: always the client area's size
    bool paintPosted = false;
    int wheelRest = 0;          // angle not yet worth a notch
    bool pressOnClient = false; // the held button went down on the client area itself
    bool leftOnClient = false;  // the left button went down there: its release may be a click
    bool active = false;
    std::optional<QSize> restoreSize; // set while maximised or minimised
    QPointer<QWindow> watchedWindow;
    QPointer<QObject> exposeWatcher;
    QPointer<QObject> clientGuard;

    bool oddState() const {
        return (window->windowState() &
                (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) != 0;
    }

    int menuHeight() const { return menu != nullptr && bar != nullptr ? barHeight : 0; }

    void layout() {
        const int w = window->width();
        const int mh = menuHeight();
        if (bar != nullptr) {
            bar->setGeometry(0, 0, w, mh);
        }
        client->setGeometry(0, mh, w, std::max(0, window->height() - mh));
        fitImage();
    }

    // Keeps the top-left content; the new area takes the form's colour.
    void fitImage() {
        const QSize s = client->size();
        if (image.size() == s) {
            return;
        }
        QImage next(s, QImage::Format_RGB32);
        if (!next.isNull()) {
            next.fill(vcl::toQColor(form->GetColor()));
            if (!image.isNull()) {
                QPainter p(&next);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, image);
            }
        }
        image = std::move(next);
    }

    // One OnPaint for any number of causes before it runs.
    void schedulePaint() {
        if (paintPosted) {
            return;
        }
        paintPosted = true;
        QMetaObject::invokeMethod(
            client,
            [this] {
                paintPosted = false;
                if (window->isVisible() && !window->isMinimized() && form->OnPaint) {
                    vcl::invoke([this] { form->OnPaint(form); });
                }
            },
            Qt::QueuedConnection);
    }

    void clientResized() {
        fitImage();
        schedulePaint();
        if (form->OnResize) {
            vcl::invoke([this] { form->OnResize(form); });
        }
    }

    // The size the window has, or will have once it leaves the maximised or minimised state.
    QSize normalSize() const {
        if (restoreSize) {
            return *restoreSize;
        }
        const QRect ng = window->normalGeometry();
        return oddState() && ng.isValid() ? ng.size() : window->size();
    }

    void resizeWindow(int w, int h) {
        const QSize s(std::max(w, 0), std::max(h, 0));
        if (oddState()) {
            // Resizing a maximised Qt window would drop its state: keep the size for later.
            restoreSize = s;
            return;
        }
        window->resize(s);
        layout();
    }

    // Maximising: the window takes the available area of its screen at once, so its size is
    // known to the caller, and a desktop without a window manager (Xvfb) shows it filled too. The
    // size it had is the size it restores to, unless code set another meanwhile.
    void fillScreen() {
        QScreen* screen = window->screen();
        if (screen == nullptr) {
            return;
        }
        if (!restoreSize) {
            restoreSize = window->size();
        }
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
                                  frame.right() - inner.right(), frame.bottom() - inner.bottom());
        window->setGeometry(screen->availableGeometry().marginsRemoved(decoration));
        layout();
    }

    void stateChanged() {
        if (!oddState() && restoreSize) {
            const QSize s = *restoreSize;
            restoreSize.reset();
            window->resize(s);
            layout();
        }
    }

    void activationChanged() {
        const bool now = window->isActiveWindow();
        if (now == active) {
            return;
        }
        active = now;
        const TNotifyEvent& h = now ? form->OnActivate : form->OnDeactivate;
        if (h) {
            vcl::invoke([&] { h(form); });
        }
    }

    void watchExpose();

    void wheel(QWheelEvent* e) {
        wheelRest += e->angleDelta().y();
        const TShiftState s = vcl::shiftState(e->modifiers(), e->buttons());
        const QPoint g = e->globalPosition().toPoint();
        QPointer<QWidget> alive(window);
        while (alive && (wheelRest >= 120 || wheelRest <= -120)) {
            const bool up = wheelRest > 0;
            wheelRest += up ? -120 : 120;
            const TMouseWheelUpDownEvent& h = up ? form->OnMouseWheelUp : form->OnMouseWheelDown;
            if (h) {
                bool handled = false;
                vcl::invoke([&] { h(form, s, TPoint{g.x(), g.y()}, handled); });
            }
        }
    }

    // Keys for the form first when KeyPreview is set; true when a handler consumed the key.
    bool previewKey(QKeyEvent* ke) {
        WORD vk = vcl::virtualKey(ke);
        const TShiftState s = vcl::shiftState(ke->modifiers(), Qt::NoButton);
        if (form->OnKeyDown && vk != 0) {
            vcl::invoke([&] { form->OnKeyDown(form, vk, s); });
            if (vk == 0) {
                return true;
            }
        }
        const QString text = ke->text();
        if (form->OnKeyPress && text.size() == 1 && text[0].unicode() < 128) {
            char c = char(text[0].unicode());
            vcl::invoke([&] { form->OnKeyPress(form, c); });
            if (c == 0) {
                return true;
            }
        }
        return false;
    }

    // A modal box of another window is open: focus and z-order requests wait.
    bool modalElsewhere() const {
        QWidget* m = QApplication::activeModalWidget();
        return m != nullptr && m->window() != window;
    }

    void ensureBar() {
        if (bar != nullptr) {
            return;
        }
        bar = new QMenuBar(window);
        bar->setNativeMenuBar(false); // client coordinates must not depend on the desktop
        // One fixed height, whatever the items: the client area keeps its size as they change.
        QMenuBar probe(window);
        probe.setNativeMenuBar(false);
        probe.addAction(QStringLiteral("X"));
        barHeight = probe.sizeHint().height();
        bar->hide();
    }

    // A form other than the main form stays above the main window without being its child.
    void keepAboveMainWindow() {
        TForm* main = Application->MainForm;
        if (main == nullptr || main == form) {
            return;
        }
        QWidget* mw = main->widget();
        if (mw == nullptr || mw->windowHandle() == nullptr) {
            return;
        }
        window->winId();
        if (QWindow* wh = window->windowHandle()) {
            wh->setTransientParent(mw->windowHandle());
        }
    }

    void applyIcon() {
        if (!form->Icon->Empty()) {
            window->setWindowIcon(QIcon(QPixmap::fromImage(*vcl::graphicImage(form->Icon))));
        }
    }

    void showWindow() {
        if (window->isVisible()) {
            return;
        }
        applyIcon();
        keepAboveMainWindow();
        window->setVisible(true);
        QMetaObject::invokeMethod(
            window,
            [this] {
                if (form->OnShow) {
                    vcl::invoke([this] { form->OnShow(form); });
                }
            },
            Qt::QueuedConnection);
    }

    TWinControl* controlOf(TWinControl* parent, QWidget* w) const {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(parent->Controls(i));
            if (c == nullptr) {
                continue;
            }
            if (c->widget() == w) {
                return c;
            }
            if (TWinControl* inner = controlOf(c, w)) {
                return inner;
            }
        }
        return nullptr;
    }
};

namespace {

// Posts OnPaint when the system exposes the window (first show, restore, uncovering).
class ExposeWatcher : public QObject {
public:
    ExposeWatcher(QWindow* w, FormWindow* fw) : QObject(w), window_(w), form_(fw) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Expose && window_->isExposed() && form_ && form_->d) {
            form_->d->schedulePaint();
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    QWindow* window_;
    QPointer<FormWindow> form_;
};

// Runs before the input filter of the client area: events that only pass through it on their
// way up from a child control stop here, as the form never saw them in the original library.
class ClientGuard : public QObject {
public:
    explicit ClientGuard(ClientArea* c) : QObject(c), client_(c) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        TFormImpl* d = client_->d;
        if (d == nullptr) {
            return QObject::eventFilter(obj, ev);
        }
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QWidget* f = QApplication::focusWidget();
            return f != nullptr && f != client_ && client_->isAncestorOf(f);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (client_->childAt(me->position().toPoint()) != nullptr) {
                return true;
            }
            d->pressOnClient = true;
            if (me->button() == Qt::LeftButton) {
                d->leftOnClient = true;
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->buttons() != Qt::NoButton && d->pressOnClient) {
                return false;
            }
            return client_->childAt(me->position().toPoint()) != nullptr;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            const bool ours = d->pressOnClient;
            if (me->buttons() == Qt::NoButton) {
                d->pressOnClient = false;
            }
            // The form's click: the left button pressed and released on the client area itself.
            if (me->button() == Qt::LeftButton && d->leftOnClient) {
                d->leftOnClient = false;
                const QPoint at = me->position().toPoint();
                if (client_->rect().contains(at) && client_->childAt(at) == nullptr &&
                    d->form->OnClick) {
                    TForm* form = d->form;
                    vcl::invoke([form] { form->OnClick(form); });
                }
            }
            return !ours;
        }
        default:
            return QObject::eventFilter(obj, ev);
        }
    }

private:
    ClientArea* client_;
};

// Installed on the application: KeyPreview hands the focused control's keys to its form first.
class KeyPreviewFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) {
            return false;
        }
        auto* w = static_cast<QWidget*>(obj);
        auto* fw = dynamic_cast<FormWindow*>(w->window());
        if (fw == nullptr || fw->d == nullptr || !fw->d->form->KeyPreview) {
            return false;
        }
        // The form's own areas already speak for the form.
        if (w == fw || w == fw->d->client) {
            return false;
        }
        // Only the first delivery, not the steps up from the focused control.
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && focus != w && w->isAncestorOf(focus)) {
            return false;
        }
        return fw->d->previewKey(static_cast<QKeyEvent*>(ev));
    }
};

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (d != nullptr) {
        d->layout();
    }
}

void FormWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (d != nullptr) {
        d->watchExpose();
    }
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The form decides (OnClose) and hides itself; Qt must not.
    e->ignore();
    if (d != nullptr) {
        d->form->Close();
    }
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (d == nullptr) {
        return;
    }
    if (e->type() == QEvent::ActivationChange) {
        d->activationChanged();
    } else if (e->type() == QEvent::WindowStateChange) {
        d->stateChanged();
    }
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (d == nullptr) {
        return;
    }
    // Image pixels are logical pixels: under a scale factor each one covers a block, unsmoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(QPoint(0, 0), d->image.size()), d->image);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    if (d != nullptr) {
        d->clientResized();
    }
}

void ClientArea::wheelEvent(QWheelEvent* e) {
    e->accept();
    if (d != nullptr) {
        d->wheel(e);
    }
}

} // namespace

void TFormImpl::watchExpose() {
    QWindow* wh = window->windowHandle();
    if (wh != nullptr && wh != watchedWindow) {
        delete exposeWatcher.data();
        exposeWatcher = new ExposeWatcher(wh, window);
        wh->installEventFilter(exposeWatcher);
        watchedWindow = wh;
    }
}

// ---- TApplication

struct TApplicationImpl {
    std::string title;
    bool terminated = false;
    QEventLoop* loop = nullptr;
};

namespace {
bool argsGiven = false;
}

TApplication* Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr), d_(std::make_unique<TApplicationImpl>()) {}

TApplication::~TApplication() = default;

void TApplication::SetArgs(int argc, char** argv) {
    if (argc > 0 && argv != nullptr) {
        appArgc = argc;
        appArgv = argv;
        argsGiven = true;
    }
}

namespace {

// The check and radio marks of the original library: a 13-pixel box and a narrow gap, so that
// captions laid out for it fit their stored widths.
class ClassicMetricsStyle : public QProxyStyle {
public:
    ClassicMetricsStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        switch (m) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 13;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(m, opt, w);
        }
    }
};

} // namespace

void TApplication::Initialize() {
    if (QCoreApplication::instance() == nullptr) {
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        // Never deleted: forms and timers may be torn down after main returns.
        new QApplication(appArgc, appArgv);
        QApplication::setStyle(new ClassicMetricsStyle);
        qApp->installEventFilter(new KeyPreviewFilter(qApp));
        if (d_->title.empty() && argsGiven) {
            d_->title = baseName(appArgv[0]);
        }
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The name, not Qt's display name: the desktop would append that to every window title,
    // and a form shows its Caption as the program sets it.
    QCoreApplication::setApplicationName(vcl::qs(d_->title));
    vcl::forceCNumericLocale();
}

std::string TApplication::GetTitle() const {
    return d_->title;
}

void TApplication::SetTitle(std::string v) {
    d_->title = std::move(v);
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::setApplicationName(vcl::qs(d_->title));
    }
}

void TApplication::Run() {
    Initialize();
    if (MainForm != nullptr) {
        MainForm->Show();
    }
    if (d_->terminated) {
        return;
    }
    QEventLoop loop;
    d_->loop = &loop;
    loop.exec();
    d_->loop = nullptr;
}

void TApplication::Terminate() {
    d_->terminated = true;
    if (d_->loop != nullptr) {
        d_->loop->quit();
    }
}

bool TApplication::GetTerminated() const {
    return d_->terminated;
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

int TApplication::GetModalLevel() const {
    if (QCoreApplication::instance() == nullptr) {
        return 0;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [](const QWidget* w) { return w->isVisible() && w->isModal(); }));
}

void TApplication::ShowException(const std::exception* e) {
    if (e != nullptr) {
        MessageBox(e->what(), d_->title, MB_OK | MB_ICONSTOP);
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    return vcl::CurrentSeam().MessageBox(text, caption, flags);
}

void TApplication::formCreated(TForm* f) {
    if (MainForm == nullptr) {
        MainForm = f;
    }
}

void TApplication::formDestroyed(TForm* f) {
    if (MainForm == f) {
        MainForm = nullptr;
    }
}

namespace vcl {

void showException(const std::exception& e) {
    Application->ShowException(&e);
}

} // namespace vcl

// ---- TForm

TForm::TForm(TComponent* owner)
    : TWinControl(owner), Canvas(new TCanvas), Icon(new TIcon), d_(std::make_unique<TFormImpl>()) {
    d_->form = this;
    auto* w = new FormWindow(d_.get());
    d_->window = w;
    d_->client = new ClientArea(w, d_.get());
    attachWidget(w);
    vcl::installInputFilter(d_->client, this);
    // Installed after the input filter, so it runs first.
    d_->clientGuard = new ClientGuard(d_->client);
    d_->client->installEventFilter(d_->clientGuard);
    w->resize(kDefaultClientWidth, kDefaultClientHeight);
    d_->layout();
    vcl::setCanvasTarget(Canvas, &d_->image);
    vcl::setCanvasChanged(Canvas, [c = d_->client] { c->update(); });
}

TForm::~TForm() {
    const vcl::DispatchBlock noHandlers;
    Application->formDestroyed(this);
    // The owned components first, last created first, while their widgets and the form's are
    // whole (TComponent would free them only after the window is gone).
    while (ComponentCount() > 0) {
        delete Components(ComponentCount() - 1);
    }
    vcl::setCanvasChanged(Canvas, nullptr);
    vcl::setCanvasTarget(Canvas, nullptr);
    if (d_->menu != nullptr) {
        d_->menu->attachForm(nullptr, nullptr);
        d_->menu = nullptr;
    }
    // The window's destruction still sends events (focus out, hide): nothing of ours may answer.
    delete d_->exposeWatcher.data();
    delete d_->clientGuard.data();
    d_->window->d = nullptr;
    d_->client->d = nullptr;
    delete d_->window; // with the client area and the bar; TControl sees it gone
    d_->window = nullptr;
    delete Canvas;
    delete Icon;
}

QWidget* TForm::containerWidget() const {
    return d_->client;
}

int TForm::GetLeft() const {
    return d_->window->x();
}
void TForm::SetLeft(int v) {
    d_->window->move(v, d_->window->y());
}
int TForm::GetTop() const {
    return d_->window->y();
}
void TForm::SetTop(int v) {
    d_->window->move(d_->window->x(), v);
}
int TForm::GetWidth() const {
    return d_->window->width();
}
void TForm::SetWidth(int v) {
    d_->resizeWindow(v, d_->normalSize().height());
}
int TForm::GetHeight() const {
    return d_->window->height();
}
void TForm::SetHeight(int v) {
    d_->resizeWindow(d_->normalSize().width(), v);
}
// Through the window's own sizing, so that the client area is laid out at once, shown or not.
void TForm::SetBounds(int left, int top, int width, int height) {
    d_->window->move(left, top);
    d_->resizeWindow(width, height);
}
int TForm::GetClientWidth() const {
    return d_->client->width();
}
void TForm::SetClientWidth(int v) {
    d_->resizeWindow(v, d_->normalSize().height());
}
int TForm::GetClientHeight() const {
    return d_->client->height();
}

void TForm::SetClientHeight(int v) {
    d_->resizeWindow(d_->normalSize().width(), v + d_->menuHeight());
}

bool TForm::GetVisible() const {
    return d_->window->isVisible();
}

void TForm::SetVisible(bool v) {
    if (v) {
        d_->showWindow();
    } else {
        Hide();
    }
}

void TForm::SetColor(TColor v) {
    TControl::SetColor(v);
    d_->image.fill(vcl::toQColor(v));
    d_->client->update();
    d_->schedulePaint();
}

void TForm::SetCaption(std::string v) {
    d_->window->setWindowTitle(vcl::qs(v));
    TControl::SetCaption(std::move(v));
}

TWindowState TForm::GetWindowState() const {
    const Qt::WindowStates s = d_->window->windowState();
    if (s & Qt::WindowMinimized) {
        return wsMinimized;
    }
    if (s & Qt::WindowMaximized) {
        return wsMaximized;
    }
    return wsNormal;
}

void TForm::SetWindowState(TWindowState v) {
    Qt::WindowStates s = d_->window->windowState() &
                         ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (v == wsMinimized) {
        s |= Qt::WindowMinimized;
    } else if (v == wsMaximized) {
        s |= Qt::WindowMaximized;
        if (!(d_->window->windowState() & Qt::WindowMaximized)) {
            d_->fillScreen();
        }
    }
    d_->window->setWindowState(s);
}

TMainMenu* TForm::GetMenu() const {
    return d_->menu;
}

void TForm::SetMenu(TMainMenu* v) {
    if (v == d_->menu) {
        return;
    }
    const int before = d_->menuHeight();
    if (d_->menu != nullptr) {
        d_->menu->attachForm(nullptr, nullptr);
    }
    d_->menu = nullptr;
    if (v != nullptr) {
        if (v->form() != nullptr) {
            v->form()->SetMenu(nullptr); // a menu shows in one form at a time
        }
        d_->ensureBar();
        d_->menu = v;
        v->attachForm(this, d_->bar);
    }
    if (d_->bar != nullptr) {
        d_->bar->setVisible(v != nullptr);
    }
    // The bar takes its height from the window, not from the client area.
    const int delta = d_->menuHeight() - before;
    if (delta != 0) {
        const QSize s = d_->normalSize();
        d_->resizeWindow(s.width(), s.height() + delta);
    }
    d_->layout();
}

TWinControl* TForm::GetActiveControl() const {
    for (QWidget* w = d_->window->focusWidget(); w != nullptr && w != d_->client;
         w = w->parentWidget()) {
        if (TWinControl* c = d_->controlOf(const_cast<TForm*>(this), w)) {
            return c;
        }
    }
    return nullptr;
}

void TForm::SetActiveControl(TWinControl* v) {
    if (v == nullptr) {
        d_->client->setFocus(Qt::OtherFocusReason);
    } else {
        v->SetFocus();
    }
}

void TForm::Show() {
    d_->showWindow();
    BringToFront();
}

void TForm::Hide() {
    if (!d_->window->isVisible()) {
        return;
    }
    d_->window->hide();
    if (OnHide) {
        vcl::invoke([this] { OnHide(this); });
    }
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) {
        vcl::invoke([&] { OnCloseQuery(this, canClose); });
    }
    if (!canClose) {
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) {
        vcl::invoke([&] { OnClose(this, action); });
    }
    if (action == caNone) {
        return;
    }
    if (Application->MainForm == this) {
        Hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Hide();
        Release();
        break;
    default:
        Hide();
        break;
    }
}

void TForm::Release() {
    QPointer<QWidget> alive(d_->window);
    QMetaObject::invokeMethod(
        qApp,
        [this, alive] {
            if (alive) {
                delete this;
            }
        },
        Qt::QueuedConnection);
}

void TForm::BringToFront() {
    if (d_->modalElsewhere() || !d_->window->isVisible()) {
        return;
    }
    d_->window->raise();
    d_->window->activateWindow();
}

void TForm::SetFocus() {
    if (d_->modalElsewhere() || !d_->window->isVisible() || !d_->window->isEnabled()) {
        return;
    }
    d_->window->raise();
    d_->window->activateWindow();
    d_->client->setFocus(Qt::OtherFocusReason);
}

bool TForm::Focused() const {
    QWidget* f = QApplication::focusWidget();
    return f != nullptr && (f == d_->client || f == d_->window);
}
