// TTimer over a QTimer made on first need once the application exists. A timer may be deleted
// from its own OnTimer handler: the tick holds only a shared state that outlives it.
#include "vcl/timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "vcl/qtbridge.h"

namespace {

// What a running tick needs to know after the handler returns.
struct TickState {
    bool alive = true;
    int depth = 0; // ticks running (a handler that opens a box may be entered again)
};

} // namespace

struct TTimerImpl {
    bool enabled = true;
    int interval = 1000;
    QPointer<QTimer> timer;
    std::shared_ptr<TickState> state = std::make_shared<TickState>();
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), d_(std::make_unique<TTimerImpl>()) {
    update();
}

TTimer::~TTimer() {
    d_->state->alive = false;
    if (QTimer* t = d_->timer.data()) {
        t->stop();
        QObject::disconnect(t, nullptr, nullptr, nullptr);
        if (d_->state->depth > 0) {
            t->deleteLater(); // its timeout signal is still being delivered
        } else {
            delete t;
        }
    }
}

bool TTimer::GetEnabled() const {
    return d_->enabled;
}

void TTimer::SetEnabled(bool v) {
    d_->enabled = v;
    update();
}

int TTimer::GetInterval() const {
    return d_->interval;
}

void TTimer::SetInterval(int v) {
    d_->interval = v < 0 ? 0 : v;
    update();
}

void TTimer::update() {
    if (QCoreApplication::instance() == nullptr) {
        return; // a timer made before the application starts at its next setting
    }
    if (!d_->timer) {
        auto* t = new QTimer;
        d_->timer = t;
        std::shared_ptr<TickState> state = d_->state;
        QObject::connect(t, &QTimer::timeout, t, [this, state] {
            ++state->depth;
            vcl::invoke([this] {
                if (OnTimer) {
                    OnTimer(this);
                }
            });
            --state->depth;
        });
    }
    if (d_->enabled && d_->interval > 0) {
        d_->timer->start(d_->interval);
    } else {
        d_->timer->stop();
    }
}
