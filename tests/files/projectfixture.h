// What the project command tests share: every window built as the program builds them, the
// worked example's material and work area, builders for drawing objects and their routing, the
// document read back as one comparable value, the boxes shown, and running a command in a child
// process whose files may grow only to a few kilobytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/files/cadtestfiles.h"
#include "tests/files/partfile.h"

namespace projecttest {

// A Unix socket bound at `name` in the current folder: something that exists but cannot be
// opened as a file. Its descriptor, -1 when it cannot be made.
inline int socketAt(const std::string& name) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    std::strcpy(address.sun_path, name.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

inline std::string goldenPath(const std::string& name) {
    return std::string(MIVELTA_FILES_FIXTURES) + "/../golden/" + name;
}

// ---- records

inline ObjectRecord pointAt(int32_t x, int32_t y, int32_t tap) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    r.diameter = 0.47625;
    r.tapnumber = tap;
    return r;
}

inline ObjectRecord lineAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    return r;
}

// A quarter arc about (cx, cy).
inline ObjectRecord arcAt(int32_t cx, int32_t cy, int32_t radius) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy;
    r.x1 = cx + radius, r.y1 = cy;
    r.x2 = cx, r.y2 = cy + radius;
    r.radius = radius;
    r.angle1 = 0, r.angle2 = 324000;
    return r;
}

inline ObjectRecord parabolaAt(int32_t x, int32_t y) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = x, r.y1 = y;
    r.x3 = x + 14400, r.y3 = y;
    r.x2 = x + 7200, r.y2 = y - 3600;
    r.coefa = 1.0 / 14400.0;
    r.coefb = -1.0 / 3.0;
    r.coefc = 1234.5;
    return r;
}

inline ObjectRecord rotatedParabolaAt(int32_t tx, int32_t ty) {
    ObjectRecord r = parabolaAt(0, 0);
    r.objtype = ObjRotatedSpline;
    r.radius = 450000; // 125 degrees
    r.angle1 = tx, r.angle2 = ty;
    r.diameter = 0.635;
    r.depth = 0.2;
    return r;
}

inline ObjectRecord keptOut(ObjectRecord r) {
    r.depth = -1000000.0;
    return r;
}

// ---- the document as one value

struct DocumentImage {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<int32_t> routing; // each drawing object's rout index, -1 not routed
    bool operator==(const DocumentImage& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routing == o.routing;
    }
};

class ProjectTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
        f().workwidth = 58.7;
        f().workheight = 38.4;
        f().smoothedges = false;
        f().costtableid = -1;
        designattr.materialcode = 1;
        designattr.thickness = 0.635;
        designattr.colourindex = 3;
        initialnames = allNames();
    }
    void TearDown() override {
        unitconv.metric = true;
        unitconv.imperial = false;
        // The exit routine releases the store and the pictures; the windows are torn down
        // without them.
        MainWindowTest::TearDown();
    }

    // Appends a drawing object; returns its index.
    static int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    // Appends a copy of drawing object i to the rout sequence.
    static void route(int32_t i) {
        const int32_t k = f().tracecnt++;
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
    }

    // The worked example's one line.
    static void workedExample() { add(lineAt(0, 0, 14400, 0)); }

    // Every kind, keep-out objects, taps and a rout sequence out of drawing order; some values
    // need more digits than the file keeps.
    static void everyKind() {
        const int32_t p = add(pointAt(14400, 7200, 5));
        const int32_t l = add(lineAt(-14400, 0, 28800, 14400));
        add(keptOut(arcAt(7200, 7200, 7200)));
        const int32_t s = add(parabolaAt(0, 28800));
        const int32_t q = add(rotatedParabolaAt(-1000, 2000));
        add(keptOut(lineAt(0, 0, 0, 14400)));
        const int32_t a = add(arcAt(-3600, 3600, 3600));
        const int32_t t = add(pointAt(100, 200, 18));
        ObjectArray[l].depth = 0.4000004;
        ObjectArray[l].diameter = 1.0 / 3.0;
        for (int32_t i : {q, l, t, a, s, p}) {
            route(i);
        }
    }

    static DocumentImage document() {
        DocumentImage d;
        d.objnum = f().objnum;
        d.tracecnt = f().tracecnt;
        d.objects.assign(ObjectArray, ObjectArray + f().objnum);
        d.routs.assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
        for (int32_t i = 0; i < f().objnum; ++i) {
            d.routing.push_back(RoutedFlagArray[i] ? RoutIndexArray[i] : -1);
        }
        return d;
    }

    // Whether the saved copies and all ten snapshots hold the live document over the whole
    // capacity, with the live counts.
    static testing::AssertionResult savedAndRingHoldTheDocument() {
        const auto same = [](const auto* a, const auto* b) {
            return std::equal(a, a + ObjectCapacity, b);
        };
        if (!same(ObjectArray, SavedObjectArray) || !same(RoutObjectArray, SavedRoutObjectArray)) {
            return testing::AssertionFailure() << "saved copies differ";
        }
        for (int s = 0; s < UndoSnapshots; ++s) {
            if (!same(ObjectArray, UndoObjectArray[s]) ||
                !same(RoutObjectArray, UndoRoutObjectArray[s]) ||
                !same(RoutedFlagArray, UndoRoutedFlagArray[s]) ||
                !same(RoutIndexArray, UndoRoutIndexArray[s]) || f().undoobjnum[s] != f().objnum ||
                f().undotracecnt[s] != f().tracecnt) {
                return testing::AssertionFailure() << "snapshot " << s << " differs";
            }
        }
        return testing::AssertionSuccess();
    }

    // The drawing objects marked in WindowSelectionArray, over the whole capacity.
    static std::vector<int32_t> markedObjects() {
        std::vector<int32_t> marks;
        for (int32_t k = 0; k < ObjectCapacity; ++k) {
            if (WindowSelectionArray[k]) {
                marks.push_back(k);
            }
        }
        return marks;
    }

    // The texts of the boxes shown so far.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : seam().boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // The titles of the boxes shown so far.
    static std::vector<std::string> boxTitles() {
        std::vector<std::string> titles;
        for (const auto& box : seam().boxes) {
            titles.push_back(box.caption);
        }
        return titles;
    }

    // The titles of the file dialogs shown so far.
    static std::vector<std::string> dialogTitles() {
        std::vector<std::string> titles;
        for (const auto& request : seam().fileDialogs) {
            titles.push_back(request.title);
        }
        return titles;
    }

    // Names the test put into its folder (beside the start pictures), so that a stray temporary
    // file shows.
    std::set<std::string> folderNames() const {
        std::set<std::string> names;
        for (const std::string& name : allNames()) {
            if (initialnames.count(name) == 0) {
                names.insert(name);
            }
        }
        return names;
    }

    // An empty log and empty queues; an interaction nobody queued still fails the test.
    static void freshSeam() {
        seam() = vcl::TestSeam();
        seam().OnUnexpected = [](const std::string& what) {
            ADD_FAILURE() << "unexpected interaction: " << what;
        };
    }

    // An empty, unnamed project and a fresh seam.
    static void freshDocument() {
        f().varinitnewcadobjects();
        f().Caption = "Mivelta";
        freshSeam();
    }

    // Runs `body` in a child process whose files may not grow beyond `limit` bytes (the signal
    // ignored, so a write past it fails with EFBIG); returns the child's exit code, or -1 when
    // it ended otherwise.
    static std::set<std::string> allNames() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::set<std::string> initialnames;

    static int inChildWithFileLimit(rlim_t limit, const std::function<int()>& body) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == -1) {
            return -1;
        }
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit r = {limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0) {
                _exit(100);
            }
            int code = 101;
            try {
                code = body();
            } catch (const vcl::TestExit&) {
                code = 102;
            }
            std::fflush(nullptr);
            _exit(code);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }
};

} // namespace projecttest
