// What the libFuzzer targets of File > Merge and the library insertion share: the program's
// windows made once under an answering seam, an open drawing with a routing (small, or filled to
// a few objects short of the store's capacity), the part's bytes as a ".cad" file, placing the
// part by a typed displacement or leaving it with Esc, and the store's soundness after each step.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Mivelta1.h"
#include "app/winmain.h"
#include "dialogs/Input_parameter.h"
#include "files/checksum.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"

// Each fuzzer includes this header once: the sanitizer runtime takes only a strong definition.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options() {
    return MIVELTA_LSAN_OPTIONS;
}

namespace fuzzdocument {

inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

inline vcl::TestSeam& seam() {
    static vcl::TestSeam* s = new vcl::TestSeam;
    return *s;
}

inline TForm_Mivelta& f() {
    return *Form_Mivelta;
}

// The fuzzer's own folder, where the part is written.
inline std::string& folder() {
    static std::string path;
    return path;
}

// The windows, made once in the fuzzer's own folder with the start pictures they load; then
// back in the folder the fuzzer was started in, where libFuzzer finds its corpus.
inline void startProgram(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char made[] = "/tmp/mivelta-fuzz-XXXXXX";
    require(mkdtemp(made) != nullptr, "a folder of its own");
    folder() = made;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    });
    char* started = getcwd(nullptr, 0);
    require(started != nullptr && chdir(made) == 0, "a folder of its own");
    setenv("XDG_CONFIG_HOME", made, 1);
    TApplication::SetArgs(*argc, *argv);
    Application->Initialize();
    vcl::SetSeam(&seam());
    testpictures::writeStartPictures();
    CreateAllForms();
    require(Form_Mivelta != nullptr && Form_InputParameter != nullptr, "the windows");
    Form_Mivelta->Timer1->Enabled = false;
    ClearDocumentArrays();
    require(chdir(started) == 0, "back in the starting folder");
    std::free(started);
}

// An empty log and empty queues; what nobody queued is answered Cancel, No or nothing.
inline void freshSeam() {
    seam() = vcl::TestSeam();
    seam().OnUnexpected = [](const std::string&) {};
}

inline ObjectRecord lineAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    return r;
}

// Drawing object i of the open drawing: lines, an arc, a point, a parabola and a keep-out line in
// turn, on a grid.
inline const std::vector<ObjectRecord>& drawingPattern() {
    static const std::vector<ObjectRecord> pattern = [] {
        std::vector<ObjectRecord> records;
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            const int32_t x = (i % 500) * 1440;
            const int32_t y = (i / 500) * 1440;
            ObjectRecord r = lineAt(x, y, x + 1000, y + 700);
            switch (i % 6) {
            case 1:
                r.objtype = ObjCircle;
                r.x3 = x, r.y3 = y;
                r.x1 = x + 500, r.y1 = y;
                r.x2 = x, r.y2 = y + 500;
                r.radius = 500;
                r.angle1 = 0, r.angle2 = 324000;
                break;
            case 2:
                r.objtype = ObjPoint;
                r.x2 = r.x1, r.y2 = r.y1;
                r.tapnumber = 3;
                break;
            case 3:
                r.objtype = ObjSpline;
                r.x3 = x + 500, r.y3 = y - 300;
                r.x2 = x + 1000, r.y2 = y;
                require(FitParabolaThroughPoints(r), "a parabola of the drawing");
                break;
            case 4:
                r.depth = KeepOutDepth;
                break;
            default:
                break;
            }
            records.push_back(r);
        }
        return records;
    }();
    return pattern;
}

// The open drawing: `count` objects of the pattern, every one but the keep-out lines routed, each
// whole group of six cut from its last routed object back to its first, a last part group in
// drawing order. Only the live arrays are set; the undo ring keeps what it holds.
inline void openDrawing(int32_t count) {
    TForm_Mivelta& form = f();
    if (form.mergesel) {
        WORD key = VK_ESCAPE;
        form.EscKeyPressfunc(&form, &key);
    }
    if (Form_InputParameter->Visible()) {
        Form_InputParameter->Hide();
    }
    form.Enabled = true;
    // Slots the last input used take their clear state again, written rather than released:
    // the release costs more than the few slots a small drawing needs.
    const int32_t used =
        std::min(std::max({form.objnum, form.tracecnt, count}) + 2, ObjectCapacity);
    const std::vector<ObjectRecord>& pattern = drawingPattern();
    const int32_t whole = count / 6;
    const int32_t routs = whole * 5 + std::min(count % 6, 4);
    std::copy(pattern.begin(), pattern.begin() + count, ObjectArray);
    std::fill(ObjectArray + count, ObjectArray + used, EmptyObjectRecord);
    std::fill(RoutObjectArray + routs, RoutObjectArray + used, EmptyObjectRecord);
    std::fill(RoutedFlagArray, RoutedFlagArray + used, false);
    std::fill(RoutIndexArray, RoutIndexArray + used, -1);
    for (bool* marks : {WindowSelectionArray, RotateSelectionArray, EditMarkArray, RedoMarkArray}) {
        std::fill(marks, marks + used, false);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t group = i / 6;
        const int32_t place = i % 6;
        const bool routed = place != 4;
        RoutedFlagArray[i] = routed;
        if (!routed) {
            RoutIndexArray[i] = -1;
            continue;
        }
        const int32_t rank = place < 4 ? place : place - 1;
        const int32_t k = group < whole ? group * 5 + 4 - rank : group * 5 + rank;
        RoutIndexArray[i] = k;
        RoutObjectArray[k] = ObjectArray[i];
    }
    form.objnum = count;
    form.tracecnt = routs;
    form.mergesel = false;
    form.mergeroutend = -1;
    form.mergeobjbase = 0;
    form.mergeroutbase = 0;
    form.inputtranslation = false;
    form.keepout = false;
    RaiseDocumentExtent(form.objnum, form.tracecnt);
    freshSeam();
}

inline void requireFinite(const ObjectRecord& r, const char* what) {
    require(std::isfinite(r.coefa) && std::isfinite(r.coefb) && std::isfinite(r.coefc) &&
                std::isfinite(r.diameter) && std::isfinite(r.depth),
            what);
}

// The store after a step: counts within the capacity, the integrity check's routing rules over
// every entry, each routed object's rout index within the rout sequence, no value that is not a
// number, and no drawing object marked beyond the drawing.
inline void requireSoundStore() {
    const TForm_Mivelta& form = f();
    require(form.objnum >= 0 && form.objnum <= ObjectCapacity, "drawing count");
    require(form.tracecnt >= 0 && form.tracecnt <= ObjectCapacity, "rout count");
    require(!RoutingRulesBroken({ObjectArray, form.objnum, RoutObjectArray, form.tracecnt,
                                 RoutedFlagArray, RoutIndexArray, ObjectCapacity}),
            "routing rules");
    for (int32_t i = 0; i < form.objnum; ++i) {
        requireFinite(ObjectArray[i], "drawing object values");
        require(ObjectArray[i].objtype >= ObjSpline && ObjectArray[i].objtype <= ObjPoint,
                "drawing object kind");
        require(!RoutedFlagArray[i] ||
                    (RoutIndexArray[i] >= 0 && RoutIndexArray[i] < form.tracecnt),
                "rout index");
    }
    for (int32_t i = 0; i < form.tracecnt; ++i) {
        requireFinite(RoutObjectArray[i], "rout object values");
        require(RoutObjectArray[i].depth >= 0.0, "rout object depth");
    }
    for (int32_t i = form.objnum; i < ObjectCapacity; ++i) {
        require(!WindowSelectionArray[i] && !RoutedFlagArray[i], "marks beyond the drawing");
    }
}

// The open drawing of `count` objects, now at [first, first + count): each object as it was, its
// routing kept and every routed one still on its own rout object (a copy of it), unmarked.
inline void requireDrawingKept(int32_t count, int32_t first) {
    const std::vector<ObjectRecord>& pattern = drawingPattern();
    require(first >= 0 && first + count <= f().objnum, "the drawing kept");
    for (int32_t j = 0; j < count; ++j) {
        const int32_t i = first + j;
        require(ObjectArray[i] == pattern[std::size_t(j)], "the drawing's objects kept");
        require(!WindowSelectionArray[i], "the drawing's objects unmarked");
        require(RoutedFlagArray[i] == (j % 6 != 4), "the drawing's routing kept");
        require(!RoutedFlagArray[i] || RoutObjectArray[RoutIndexArray[i]] == ObjectArray[i],
                "each routed object on its own rout object");
    }
}

inline int32_t markedCount() {
    int32_t marked = 0;
    for (int32_t i = 0; i < f().objnum; ++i) {
        marked += WindowSelectionArray[i] ? 1 : 0;
    }
    return marked;
}

// Typed displacements, in the user unit, as the Input Parameter box takes them.
inline const char* typedValue(uint8_t pick) {
    static const char* const values[] = {"0",   "1",          "-2.5",    "0.001", "1000", "-1000",
                                         "1e6", "-4e8",       "1e300",   "nan",   "inf",  "",
                                         "abc", "2147483647", "-0.0004", "37.5"};
    return values[pick % (sizeof values / sizeof values[0])];
}

// Ends placement as the user may: a typed displacement with Continue, or Esc where it stands.
inline void place(bool typed, uint8_t xpick, uint8_t ypick) {
    TForm_Mivelta& form = f();
    if (!form.mergesel) {
        return;
    }
    if (typed && form.pasteseg && Form_InputParameter->Visible()) {
        Form_InputParameter->Edit_X1->Text = typedValue(xpick);
        Form_InputParameter->Edit_X2->Text = typedValue(ypick);
        Form_InputParameter->Butn_Continue->Click();
    }
    if (form.mergesel) {
        WORD key = VK_ESCAPE;
        form.EscKeyPressfunc(&form, &key);
        if (Form_InputParameter->Visible()) {
            Form_InputParameter->Hide();
        }
        form.Enabled = true;
    }
    require(!form.mergesel, "placement ended");
}

// The part's bytes as a file. A text whose last line is empty or digits only (a saved project's
// checksum line) is sealed with its own checksum in that line, so that mutations of a project
// body, and the fixtures as they are, reach the reader behind the checksum test.
inline std::string writePart(const uint8_t* data, std::size_t size, const char* name) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t lastline = text.find_last_of('\n');
    if (lastline != std::string::npos &&
        text.find_first_not_of("0123456789", lastline + 1) == std::string::npos) {
        text.resize(lastline + 1);
    }
    const int32_t sum = checkSumOfText(text);
    if (!text.empty() && text.back() == '\n' && sum != CheckSumFailed) {
        text += std::to_string(sum);
    }
    const std::string path = folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    require(bool(out), "the part written");
    return path;
}

} // namespace fuzzdocument
