// The one-pass removals of a window of objects against the loops they replace (kept here as the
// commands ran them: delete the first marked object, start the scan again; take the rout away
// from each marked routed object, renumbering after each): over random routed drawings, with the
// marks in an array of their own or in a mark array that moves with the objects, both leave the
// same drawing, marks, routing entries and rout sequence. Objects whose routing is damaged stay.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/support/startpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const int32_t Kinds[] = {ObjLine, ObjCircle, ObjSpline, ObjRotatedSpline, ObjPoint};

// The whole state the removals touch, live parts and the routing entries of the freed slots.
struct Document {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<int> routed, routindex, window, rotate, edit, redo; // over the original count

    static Document capture(int32_t span) {
        const TForm_Mivelta& f = *Form_Mivelta;
        Document d;
        d.objnum = f.objnum;
        d.tracecnt = f.tracecnt;
        d.objects.assign(ObjectArray, ObjectArray + f.objnum);
        d.routs.assign(RoutObjectArray, RoutObjectArray + f.tracecnt);
        for (int32_t i = 0; i < span; ++i) {
            d.routed.push_back(RoutedFlagArray[i]);
            d.routindex.push_back(RoutIndexArray[i]);
            const bool live = i < f.objnum; // the marks of freed slots are not compared
            d.window.push_back(live && WindowSelectionArray[i]);
            d.rotate.push_back(live && RotateSelectionArray[i]);
            d.edit.push_back(live && EditMarkArray[i]);
            d.redo.push_back(live && RedoMarkArray[i]);
        }
        return d;
    }

    bool operator==(const Document& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && routindex == o.routindex &&
               window == o.window && rotate == o.rotate && edit == o.edit && redo == o.redo;
    }
};

class RemovalPassTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
    }
    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }

    // n objects (id in x1), about two thirds routed in a random cutting order, random marks.
    static void makeRandomDrawing(std::mt19937& random, int32_t n) {
        std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
        std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
        std::fill(RoutObjectArray, RoutObjectArray + n + 1, EmptyObjectRecord);
        std::bernoulli_distribution half(0.5);
        for (int32_t i = 0; i < n; ++i) {
            ObjectRecord r = EmptyObjectRecord;
            r.objtype = Kinds[i % 5];
            r.x1 = 1000 + i;
            r.y1 = int32_t(random() % 5000);
            ObjectArray[i] = r;
            WindowSelectionArray[i] = half(random);
            RotateSelectionArray[i] = half(random);
            EditMarkArray[i] = half(random);
            RedoMarkArray[i] = half(random);
        }
        std::vector<int32_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        order.resize(size_t(n) * 2 / 3);
        for (size_t k = 0; k < order.size(); ++k) {
            const int32_t i = order[k];
            RoutObjectArray[k] = ObjectArray[i];
            RoutObjectArray[k].depth = 0.01 * double(k + 1);
            RoutedFlagArray[i] = true;
            RoutIndexArray[i] = int32_t(k);
        }
        f().objnum = n;
        f().tracecnt = int32_t(order.size());
    }

    // The erase-window loop: the first object the predicate names is deleted with its rout
    // object, and the scan starts again at 0.
    template <class Marked> static void deleteOneAtATime(Marked marked) {
        for (int32_t k = 0; k < f().objnum;) {
            if (!marked(k)) {
                ++k;
                continue;
            }
            if (RoutedFlagArray[k]) {
                compute.DeleteRoutObjectFromArray(RoutIndexArray[k], k, true);
            } else {
                for (int32_t i = k; i < f().objnum - 1; ++i) {
                    RoutedFlagArray[i] = RoutedFlagArray[i + 1];
                    RoutIndexArray[i] = RoutIndexArray[i + 1];
                }
            }
            compute.DeleteObjectFromArray(k);
            k = 0;
        }
    }

    // The erase-rout-window loop: each marked routed object in turn leaves the rout sequence.
    static void unroutOneAtATime(const std::vector<bool>& marks) {
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (marks[size_t(k)] && RoutedFlagArray[k]) {
                const int32_t r = RoutIndexArray[k];
                compute.DeleteRoutObjectFromArray(r, k, false);
                RoutedFlagArray[k] = false;
                for (int32_t j = 0; j < f().objnum; ++j) {
                    if (RoutIndexArray[j] > r) {
                        --RoutIndexArray[j];
                    }
                }
                RoutIndexArray[k] = -1;
            }
        }
    }

    struct Saved {
        std::vector<ObjectRecord> objects, routs;
        std::vector<bool> routed, window, rotate, edit, redo;
        std::vector<int32_t> routindex;
        int32_t objnum, tracecnt;
    };
    static Saved save() {
        const int32_t n = f().objnum + 1;
        Saved s;
        s.objects.assign(ObjectArray, ObjectArray + n);
        s.routs.assign(RoutObjectArray, RoutObjectArray + n);
        s.routed.assign(RoutedFlagArray, RoutedFlagArray + n);
        s.routindex.assign(RoutIndexArray, RoutIndexArray + n);
        s.window.assign(WindowSelectionArray, WindowSelectionArray + n);
        s.rotate.assign(RotateSelectionArray, RotateSelectionArray + n);
        s.edit.assign(EditMarkArray, EditMarkArray + n);
        s.redo.assign(RedoMarkArray, RedoMarkArray + n);
        s.objnum = f().objnum;
        s.tracecnt = f().tracecnt;
        return s;
    }
    static void restore(const Saved& s) {
        std::copy(s.objects.begin(), s.objects.end(), ObjectArray);
        std::copy(s.routs.begin(), s.routs.end(), RoutObjectArray);
        std::copy(s.routed.begin(), s.routed.end(), RoutedFlagArray);
        std::copy(s.routindex.begin(), s.routindex.end(), RoutIndexArray);
        std::copy(s.window.begin(), s.window.end(), WindowSelectionArray);
        std::copy(s.rotate.begin(), s.rotate.end(), RotateSelectionArray);
        std::copy(s.edit.begin(), s.edit.end(), EditMarkArray);
        std::copy(s.redo.begin(), s.redo.end(), RedoMarkArray);
        f().objnum = s.objnum;
        f().tracecnt = s.tracecnt;
    }

    // Every rout object past the count is empty, as every removal leaves them.
    static bool routTailEmpty(int32_t span) {
        for (int32_t r = f().tracecnt; r < span; ++r) {
            if (RoutObjectArray[r] != EmptyObjectRecord) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

TEST_F(RemovalPassTest, DeletingMarkedObjectsLeavesWhatTheLoopLeaves) {
    std::mt19937 random(2024);
    for (int round = 0; round < 60; ++round) {
        const int32_t n = 1 + int32_t(random() % 240);
        makeRandomDrawing(random, n);
        // Marks of their own (what the window holds), or the rotate marks, which move along.
        const bool ownmarks = round % 2 == 0;
        const double share = std::vector<double>{0.0, 0.1, 0.5, 0.9, 1.0}[size_t(round % 5)];
        std::bernoulli_distribution pick(share);
        std::set<int32_t> ids;
        std::vector<bool> marks(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            marks[size_t(i)] = ownmarks ? pick(random) : RotateSelectionArray[i];
            if (marks[size_t(i)]) {
                ids.insert(ObjectArray[i].x1);
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " objects, " +
                     std::to_string(ids.size()) + " marked");
        const Saved before = save();

        if (ownmarks) {
            deleteOneAtATime([&ids](int32_t k) { return ids.count(ObjectArray[k].x1) != 0; });
        } else {
            deleteOneAtATime([](int32_t k) { return RotateSelectionArray[k]; });
        }
        const Document byloop = Document::capture(n);

        restore(before);
        std::unique_ptr<bool[]> own(new bool[size_t(n)]);
        std::copy(marks.begin(), marks.end(), own.get());
        const int32_t deleted =
            DeleteMarkedDrawingObjects(ownmarks ? own.get() : RotateSelectionArray);
        const Document bypass = Document::capture(n);

        EXPECT_EQ(deleted, int32_t(ids.size()));
        EXPECT_EQ(bypass.objnum, n - int32_t(ids.size()));
        EXPECT_TRUE(bypass == byloop);
        EXPECT_TRUE(routTailEmpty(n));
        for (int32_t k = 0; k < f().objnum; ++k) {
            ASSERT_EQ(ids.count(ObjectArray[k].x1), 0u);
        }
    }
}

TEST_F(RemovalPassTest, UnroutingMarkedObjectsLeavesWhatTheLoopLeaves) {
    std::mt19937 random(77);
    for (int round = 0; round < 60; ++round) {
        const int32_t n = 1 + int32_t(random() % 240);
        makeRandomDrawing(random, n);
        std::bernoulli_distribution pick(
            std::vector<double>{0.0, 0.2, 0.5, 1.0}[size_t(round % 4)]);
        std::vector<bool> marks(static_cast<size_t>(n));
        int32_t routedmarked = 0;
        for (int32_t i = 0; i < n; ++i) {
            marks[size_t(i)] = pick(random);
            routedmarked += marks[size_t(i)] && RoutedFlagArray[i] ? 1 : 0;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const Saved before = save();
        unroutOneAtATime(marks);
        const Document byloop = Document::capture(n);

        restore(before);
        std::unique_ptr<bool[]> own(new bool[size_t(n)]);
        std::copy(marks.begin(), marks.end(), own.get());
        EXPECT_EQ(UnroutMarkedDrawingObjects(own.get()), routedmarked);
        EXPECT_TRUE(Document::capture(n) == byloop);
        EXPECT_TRUE(routTailEmpty(n));
        EXPECT_EQ(f().objnum, n) << "the drawing objects stay";
        // The rout sequence keeps its old order (the depths were given rising).
        for (int32_t r = 1; r < f().tracecnt; ++r) {
            EXPECT_LT(RoutObjectArray[r - 1].depth, RoutObjectArray[r].depth) << "order at " << r;
        }
    }
}

TEST_F(RemovalPassTest, AMarkedObjectWithDamagedRoutingStays) {
    std::mt19937 random(5);
    auto firstUnrouted = [] {
        int32_t i = 0;
        while (RoutedFlagArray[i]) {
            ++i;
        }
        return i;
    };
    std::unique_ptr<bool[]> all(new bool[12]);
    std::fill(all.get(), all.get() + 12, true);

    // An object that claims a rout object past the sequence; every object is marked.
    makeRandomDrawing(random, 12);
    const int32_t d = firstUnrouted();
    RoutedFlagArray[d] = true;
    RoutIndexArray[d] = f().tracecnt + 4;
    const ObjectRecord damaged = ObjectArray[d];
    EXPECT_EQ(DeleteMarkedDrawingObjects(all.get()), 11);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], damaged);
    EXPECT_EQ(f().tracecnt, 0);

    makeRandomDrawing(random, 12);
    const int32_t e = firstUnrouted();
    RoutedFlagArray[e] = true;
    RoutIndexArray[e] = -7;
    const int32_t routed = f().tracecnt;
    EXPECT_EQ(UnroutMarkedDrawingObjects(all.get()), routed);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_TRUE(RoutedFlagArray[e]) << "left as it was";
    EXPECT_EQ(RoutIndexArray[e], -7);
    EXPECT_EQ(f().objnum, 12);
}
