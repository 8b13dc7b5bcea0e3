// TTimer: calls OnTimer every Interval milliseconds while Enabled, also during the nested event
// loops of modal boxes. Its Qt timer is made once the application exists.
#pragma once

#include <memory>

#include "vcl/classes.h"
#include "vcl/property.h"
#include "vcl/types.h"

struct TTimerImpl;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    // Setting either restarts the count; an interval of 0 stops the timer.
    bool GetEnabled() const;
    void SetEnabled(bool v);
    int GetInterval() const;
    void SetInterval(int v);
    VCL_PROPERTY(TTimer, bool, Enabled); // default true
    VCL_PROPERTY(TTimer, int, Interval); // milliseconds, default 1000

    // Each tick passes the exception boundary.
    TNotifyEvent OnTimer;

private:
    void update();
    std::unique_ptr<TTimerImpl> d_;
};
