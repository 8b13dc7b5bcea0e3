// Answers the real Qt file dialogs and message boxes that code under test opens, as a person
// does: a file dialog gets the next name typed into its focused name line (after choosing a
// filter with the arrow keys, or waiting until a file shows in its listing, when asked) and
// Return; a message box is logged and answered with Return (its default button) when the test
// accepts its text, or declined. Runs from a timer, inside the dialogs' own event loops.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/qtbridge.h"

namespace vcltest {

class DialogTyper {
public:
    struct Answer {
        QString typed;
        QString filter = {};   // the name filter to choose first; empty keeps the selected one
        QString listed = {};   // a file name to wait for in the dialog's listing before typing
    };

    explicit DialogTyper(std::vector<Answer> answers,
                         std::function<bool(const std::string& text)> acceptBox = nullptr)
        : answers_(std::move(answers)), acceptBox_(std::move(acceptBox)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }

    // Every message box shown, by text, and the title of every file dialog answered.
    std::vector<std::string> boxes;
    std::vector<std::string> titles;
    // The file names a dialog listed when the awaited one showed.
    std::vector<std::string> listing;

    // True when every answer has been typed.
    bool done() const { return next_ == answers_.size(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box == box_ || !box->isVisible()) {
                return;
            }
            box_ = box;
            boxes.push_back(vcl::ss(box->text()));
            if (acceptBox_ && acceptBox_(boxes.back())) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                box->reject();
            }
            return;
        }
        auto* fd = qobject_cast<QFileDialog*>(modal);
        if (fd == nullptr || !fd->isVisible() || fd == dialog_) {
            return;
        }
        if (next_ >= answers_.size()) {
            ADD_FAILURE() << "a file dialog more than expected: " << vcl::ss(fd->windowTitle());
            dialog_ = fd;
            fd->reject();
            return;
        }
        auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // A person types into the focused name line; while it lacks the focus, the dialog may
        // still put the name it offers there as its listing loads.
        if (fd != opened_) {
            opened_ = fd;
            focusDeadline_ = QDeadlineTimer(10000);
            fd->activateWindow();
            name->setFocus(Qt::OtherFocusReason);
        }
        if (!name->hasFocus()) {
            if (!focusDeadline_.hasExpired()) {
                return;
            }
            ADD_FAILURE() << "the name line never had the focus in " << vcl::ss(fd->windowTitle());
        }
        const Answer& a = answers_[next_];
        if (!a.listed.isEmpty() && !listed(fd, a.listed)) {
            return; // the listing fills in the background: the next tick looks again
        }
        dialog_ = fd;
        ++next_;
        waiting_ = false;
        titles.push_back(vcl::ss(fd->windowTitle()));
        if (!a.filter.isEmpty()) {
            auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < types->count() && types->currentText() != a.filter; ++i) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            ASSERT_EQ(types->currentText(), a.filter);
        }
        name->selectAll();
        QTest::keyClicks(name, a.typed);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Whether the dialog's listing shows `file`; keeps the names listed. Gives up after ten
    // seconds, failing the test, and lets the typing go on.
    bool listed(QFileDialog* fd, const QString& file) {
        if (!waiting_) {
            waiting_ = true;
            deadline_ = QDeadlineTimer(10000);
        }
        auto* view = fd->findChild<QAbstractItemView*>("listView");
        std::vector<std::string> names;
        bool found = false;
        if (view != nullptr && view->model() != nullptr) {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QString shown = view->model()->index(row, 0, root).data().toString();
                names.push_back(vcl::ss(shown));
                found = found || shown == file;
            }
        }
        if (found || deadline_.hasExpired()) {
            listing = names;
            EXPECT_TRUE(found) << vcl::ss(file) << " never showed in " << vcl::ss(fd->windowTitle());
            return true;
        }
        return false;
    }

    std::vector<Answer> answers_;
    std::function<bool(const std::string&)> acceptBox_;
    size_t next_ = 0;
    bool waiting_ = false;
    QDeadlineTimer deadline_;
    QDeadlineTimer focusDeadline_;
    QPointer<QFileDialog> opened_;
    QPointer<QFileDialog> dialog_;
    QPointer<QMessageBox> box_;
    QTimer timer_;
};

} // namespace vcltest
