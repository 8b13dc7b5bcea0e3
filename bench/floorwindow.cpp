// The floor of bench_startup: an empty maximised Qt Widgets window, nothing else. It writes
// "painted" on its standard output at its first paint, then "rss <kB>", and ends at once.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <unistd.h>

#include <string>

#include "bench/residentkb.h"

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const std::string text = "painted\nrss " + std::to_string(ResidentKb()) + "\n";
            (void)!::write(1, text.data(), text.size());
            ::_exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    QWidget window;
    window.showMaximized();
    return app.exec();
}
