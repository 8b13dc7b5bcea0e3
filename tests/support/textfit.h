// Whether texts fit where they are shown, measured in the control's own font: a check box or
// radio button with its mark, a button or group box with its frame, a fixed-size label within its
// width, an auto-size label short of the next control on its row and of its parent's edge. The
// language tests run it over every control the language switch writes, in each language.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace textfit {

// The text as shown: "&" marks an access key, "&&" is one "&".
inline std::string shown(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    return out;
}

// The width of the longest line of `text` in `metrics`.
inline int textWidth(const QFontMetrics& metrics, const std::string& text) {
    int widest = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
    }
    return widest;
}

// The room a control's text needs beside its text: the mark of a check box or radio button, the
// frame of a button or group box.
inline int decoration(const TControl* c, const QWidget* w) {
    QStyle* style = w->style();
    if (dynamic_cast<const TCheckBox*>(c) != nullptr) {
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    }
    if (dynamic_cast<const TRadioButton*>(c) != nullptr) {
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    }
    if (dynamic_cast<const TButton*>(c) != nullptr) {
        return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    }
    if (dynamic_cast<const TGroupBox*>(c) != nullptr) {
        return 16;
    }
    return 0;
}

// The nearest left edge of a visible sibling to the right of `c` on its row, or its parent's
// client width.
inline int roomTo(const TControl* c, std::string* by = nullptr) {
    const TWinControl* parent = c->Parent();
    if (parent == nullptr) {
        return c->Left() + c->Width();
    }
    int limit = parent->ClientWidth();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* s = parent->Controls(i);
        const bool sameRow = s->Top() < c->Top() + c->Height() && c->Top() < s->Top() + s->Height();
        if (s != c && s->Visible() && sameRow && s->Left() > c->Left()) {
            if (s->Left() < limit && by != nullptr) {
                *by = s->Name + " \"" + s->Caption() + "\"";
            }
            limit = std::min(limit, s->Left());
        }
    }
    return limit;
}

// What does not fit among `controls`, one line each naming the control and its text; empty
// when all fit.
inline std::vector<std::string> misfits(const std::vector<const TControl*>& controls) {
    std::vector<std::string> found;
    for (const TControl* c : controls) {
        if (c == nullptr) {
            continue;
        }
        const QWidget* w = c->widget();
        const std::string text = shown(c->Caption());
        const int need = textWidth(w->fontMetrics(), text) + decoration(c, w);
        const auto* label = dynamic_cast<const TLabel*>(c);
        const bool autosize = label != nullptr && label->AutoSize();
        std::string by = autosize ? "the edge" : "its width";
        const int room = autosize ? roomTo(c, &by) - c->Left() : c->Width();
        if (need > room) {
            found.push_back(w->window()->windowTitle().toStdString() + " / " + c->Name + " \"" +
                            text + "\" needs " + std::to_string(need) + " px, has " +
                            std::to_string(room) + " to " + by);
        }
    }
    return found;
}

} // namespace textfit
