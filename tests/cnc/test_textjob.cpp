// A line of text cut from the installed Verdana glyphs, by real input on the shown windows:
// Wizard > Text, "Mivelta 2D" typed, Verdana chosen, Insert Text, then the base and target clicks
// carry every glyph by exactly the displacement and one Undo takes them all away; placed again,
// routed and exported, rs274 accepts the program and its feeds follow the glyph strokes. The
// resistor of the Electrical Symbol Wizard, routed after or before a routed contour and placed by a
// displacement typed in centimetres or inches, is cut where it was placed, and one Undo takes it
// away with its routing. Every printable character of both fonts is stored as its Hershey strokes
// (read here from the font files) at the typed scale and place, in either unit, far from the
// origin too; exported to DXF, ezdxf reads the same lines.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Elecsymb.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Text.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/jobfixture.h"
#include "tests/files/ezdxfcheck.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using jobtest::MmTolerance;
using jobtest::UnitsPerCm;

class TextJob : public jobtest::MillingJobTest {
protected:
    // Wizard > Text, the text typed, Verdana clicked and Insert Text clicked, all by real input.
    static void insertByHand(const char* text) {
        TForm_Text* t = Form_Text;
        f().Text2->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t->widget(), 10000));
        t->Edit1->Text = "";
        QTest::keyClicks(t->Edit1->widget(), text);
        QTest::mouseClick(t->RadioButton2->widget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, t->RadioButton2->Height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->textfont == 1u; }, 10000));
        QTest::mouseClick(t->Button1->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Visible(); }, 10000));
    }
};

} // namespace

TEST_F(TextJob, GlyphsArePlacedByTheClicksUndoneAtOnceAndCutAlongTheirStrokes) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/Verdana");
    showMainWindow();
    f().programdir = vcltest::tempDir();
    setMillingRates();
    drawobject.Undo(); // the empty drawing is the state one Undo returns to

    ASSERT_NO_FATAL_FAILURE(insertByHand("Mivelta 2D"));
    ASSERT_TRUE(Form_Text->textpastepending);
    ASSERT_GT(f().objnum, 20);
    const std::vector<ObjectRecord> inserted(ObjectArray, ObjectArray + f().objnum);
    EXPECT_TRUE(f().Enabled());

    ASSERT_NO_FATAL_FAILURE(realClick(40, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(140, 260));
    ASSERT_FALSE(f().mergesel) << "placed";
    EXPECT_FALSE(Form_Text->textpastepending);
    const int32_t dx = ObjectArray[0].x1 - inserted[0].x1;
    const int32_t dy = ObjectArray[0].y1 - inserted[0].y1;
    const double perpixel = UnitsPerCm / 20.0;
    EXPECT_LE(std::abs(dx - 100 * perpixel), 1.0);
    EXPECT_LE(std::abs(dy + 40 * perpixel), 1.0);
    ASSERT_EQ(f().objnum, static_cast<int32_t>(inserted.size()));
    for (size_t k = 0; k < inserted.size(); ++k) {
        ObjectRecord moved = inserted[k];
        moved.x1 += dx, moved.x2 += dx;
        moved.y1 += dy, moved.y2 += dy;
        ASSERT_EQ(ObjectArray[k], moved) << "glyph line " << k;
    }

    f().Undo2->Click();
    EXPECT_EQ(f().objnum, 0);

    // Placed again, every line routed in drawing order, and exported.
    ASSERT_NO_FATAL_FAILURE(insertByHand("Mivelta 2D"));
    ASSERT_NO_FATAL_FAILURE(realClick(40, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(140, 260));
    for (int32_t k = 0; k < f().objnum; ++k) {
        RoutObjectArray[k] = ObjectArray[k];
        RoutedFlagArray[k] = true;
        RoutIndexArray[k] = k;
    }
    f().tracecnt = f().objnum;
    const gcodecheck::Rs274Run run = exportAndRun("text");
    const auto feeds = feedMoves(run);
    // Each stroke's end is reached by a feed, in cutting order.
    size_t next = 0;
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        const double x = RoutObjectArray[k].x2 / UnitsPerCm * 10.0;
        const double y = RoutObjectArray[k].y2 / UnitsPerCm * 10.0;
        while (next < feeds.size() && (std::abs(feeds[next]->num(0) - x) > MmTolerance ||
                                       std::abs(feeds[next]->num(1) - y) > MmTolerance)) {
            ++next;
        }
        ASSERT_LT(next, feeds.size())
            << "no feed to the end of stroke " << k << " (" << x << ", " << y << ")";
        ++next;
    }
}

namespace {

class SymbolJob : public jobtest::MillingJobTest {};

TEST_F(SymbolJob, ARoutedSymbolPlacedByTypedValuesIsCutWhereItWasPlaced) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/electrical_symbol");
    showMainWindow();
    f().programdir = vcltest::tempDir();
    setMillingRates();
    f().keepout = false;
    constexpr int32_t ResistorLines = 9;
    for (const bool metric : {true, false}) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(metric ? "cm, " : "inches, ") +
                         (before ? "before the first rout" : "after the last rout"));
            if (metric) {
                f().metricfunc(&f());
            } else {
                f().imperialfunc(&f());
            }
            // The contour routed object by object, as its own undo level.
            f().objnum = 0;
            f().tracecnt = 0;
            drawContour();
            for (int32_t k = 0; k < f().objnum; ++k) {
                ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
                ++f().tracecnt;
            }
            drawobject.Undo();
            const std::vector<ObjectRecord> contour(RoutObjectArray,
                                                    RoutObjectArray + f().tracecnt);

            // The resistor at 250 %, routed left to right, placed 1.5 right and 2.25 down.
            f().inputtranslation = true;
            TForm_ElecSymb& e = *Form_ElecSymb;
            e.Show();
            f().Enabled = false;
            e.Image1->OnClick(e.Image1);
            e.Edit2->Text = "250";
            e.RadioButton7->Checked = true;
            e.CheckBox1->Checked = before;
            e.Button1->Click();
            TForm_InputParameter* box = Form_InputParameter;
            ASSERT_TRUE(box->Visible());
            box->Edit_X1->Text = "1.5";
            box->Edit_X2->Text = "2.25";
            box->Butn_Continue->Click();
            f().inputtranslation = false;
            ASSERT_FALSE(f().mergesel) << "placed";
            ASSERT_EQ(f().objnum, 5 + ResistorLines);
            ASSERT_EQ(f().tracecnt, 5 + ResistorLines);
            for (int32_t k = 0; k < f().objnum; ++k) {
                ASSERT_TRUE(RoutedFlagArray[k]) << k;
                EXPECT_EQ(RoutObjectArray[RoutIndexArray[k]], ObjectArray[k]) << k;
            }
            // The symbol's top left corner, read at (0, 0), is at the typed place.
            const double perunit = metric ? unitconv.unitspercm : unitconv.unitsperinch;
            const int32_t first = before ? 0 : 5;
            int32_t left = INT32_MAX, top = INT32_MAX;
            for (int32_t k = first; k < first + ResistorLines; ++k) {
                left = std::min({left, RoutObjectArray[k].x1, RoutObjectArray[k].x2});
                top = std::min({top, RoutObjectArray[k].y1, RoutObjectArray[k].y2});
            }
            EXPECT_EQ(left, RoundHalfAway(1.5 * perunit));
            EXPECT_EQ(top, RoundHalfAway(2.25 * perunit));
            // The contour's rout objects are as they were, after or before the symbol's.
            const int32_t old = before ? ResistorLines : 0;
            for (size_t k = 0; k < contour.size(); ++k) {
                EXPECT_EQ(RoutObjectArray[old + int32_t(k)], contour[k]) << k;
            }

            const gcodecheck::Rs274Run run = exportAndRun(
                std::string("symbol") + (metric ? "cm" : "in") + (before ? "before" : "after"));
            // Each line of the symbol ends at a feed, in cutting order (G-code mm or inches).
            const auto feeds = feedMoves(run);
            const double tolerance = metric ? MmTolerance : MmTolerance / 25.4;
            const double gunits = metric ? 10.0 / UnitsPerCm : 1.0 / 14400.0;
            size_t next = 0;
            for (int32_t k = first; k < first + ResistorLines; ++k) {
                const double x = RoutObjectArray[k].x2 * gunits;
                const double y = RoutObjectArray[k].y2 * gunits;
                while (next < feeds.size() && (std::abs(feeds[next]->num(0) - x) > tolerance ||
                                               std::abs(feeds[next]->num(1) - y) > tolerance)) {
                    ++next;
                }
                ASSERT_LT(next, feeds.size()) << "no feed to the end of line " << k;
                ++next;
            }

            // One Undo: the contour alone, routed as before.
            f().Undo2->Click();
            ASSERT_EQ(f().objnum, 5);
            ASSERT_EQ(f().tracecnt, 5);
            for (size_t k = 0; k < contour.size(); ++k) {
                EXPECT_EQ(RoutObjectArray[k], contour[k]) << k;
            }
        }
    }
}

} // namespace

namespace {

// A Hershey glyph as the font file gives it: left and right bounds and strokes, font units.
struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// The glyphs of a ".jhf" file, read as one stream: each record is a five-column number, a
// three-column count of pairs and the pairs, wrapped over lines at any column.
std::vector<HersheyGlyph> readHershey(const std::string& name) {
    std::ifstream in(std::string(MIVELTA_HERSHEY_DIR) + "/" + name);
    std::string all;
    for (std::string line; std::getline(in, line);) {
        all += line;
    }
    std::vector<HersheyGlyph> glyphs;
    size_t at = 0;
    while (at + 8 <= all.size()) {
        const int pairs = std::stoi(all.substr(at + 5, 3));
        const std::string p = all.substr(at + 8, 2 * size_t(pairs));
        at += 8 + 2 * size_t(pairs);
        HersheyGlyph g;
        g.left = p[0] - 'R';
        g.right = p[1] - 'R';
        g.strokes.emplace_back();
        for (int k = 1; k < pairs; ++k) {
            if (p[2 * k] == ' ') {
                g.strokes.emplace_back();
            } else {
                g.strokes.back().emplace_back(p[2 * k] - 'R', p[2 * k + 1] - 'R');
            }
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

struct Stroke {
    double x1, y1, x2, y2; // cm at 100 %, from the character's start
};

// A character's strokes as the library should hold them: the body (y -16 to 16) onto the
// font's base height with its top at 0, the left bound at x 0, a glyph wider than its advance
// narrowed to it.
std::vector<Stroke> expectedStrokes(const HersheyGlyph& g, double baseheight, double advance) {
    const double s = baseheight / 32.0;
    const double width = (g.right - g.left) * s;
    const double xs = width > advance ? s * advance / width : s;
    std::vector<Stroke> out;
    for (const auto& stroke : g.strokes) {
        for (size_t i = 1; i < stroke.size(); ++i) {
            out.push_back({(stroke[i - 1].first - g.left) * xs, (stroke[i - 1].second + 16) * s,
                           (stroke[i].first - g.left) * xs, (stroke[i].second + 16) * s});
        }
    }
    return out;
}

class TextStrokes : public jobtest::MillingJobTest {
protected:
    // The main window shown, its library the copied glyphs, Keep Out off; returns the printable
    // characters the wizard takes.
    static std::string startWithTheLibrary() {
        showMainWindow();
        f().programdir = vcltest::tempDir();
        f().keepout = false;
        std::string printable;
        for (int c = 32; c <= 126; ++c) {
            printable += char(c);
        }
        return printable;
    }
    // Wizard > Text with the font (0 Outline, 1 Verdana), scale (%) and text typed, Insert Text,
    // then the place typed in the value box: the text placed there, in an empty drawing.
    static void typeText(int font, const std::string& scale, const std::string& text,
                         const std::string& x, const std::string& y) {
        f().objnum = 0;
        f().tracecnt = 0;
        f().inputtranslation = true;
        TForm_Text& t = *Form_Text;
        t.Show();
        f().Enabled = false;
        (font == 0 ? t.RadioButton1 : t.RadioButton2)->Checked = true;
        (font == 0 ? t.Font0OnClickEvent(nullptr) : t.Font1OnClickEvent(nullptr));
        t.ScaleFactOnClickEvent(t.Edit2);
        t.Edit2->Text = scale;
        t.Edit1->Text = text;
        t.Button1->Click();
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_TRUE(box->Visible());
        box->Edit_X1->Text = x;
        box->Edit_X2->Text = y;
        box->Butn_Continue->Click();
        f().inputtranslation = false;
        ASSERT_FALSE(f().mergesel) << "placed";
    }
};

TEST_F(TextStrokes, EveryCharacterIsItsHersheyStrokesAtTheTypedScaleAndPlace) {
    vcltest::copyData("library/Outline");
    vcltest::copyData("library/Verdana");
    const std::string printable = startWithTheLibrary();
    struct Font {
        int code;
        const char* file;
        double baseheight;
    };
    const Font fonts[] = {{0, "futuram.jhf", 1.4}, {1, "futural.jhf", 2.54}};
    struct Case {
        const char* scale;
        double percent;
        std::string text;
        const char* x; // typed place, in the unit shown
        const char* y;
    };
    const Case cases[] = {
        {"100", 100.0, printable, "2", "3"},
        {"1", 1.0, printable, "-1.5", "0.25"},
        {"37.5", 37.5, printable + printable, "120000", "-100000"},
        {"10000", 10000.0, "Wg]~ .|@", "-140000", "140000"},
        {"10000", 10000.0, "{Mm}", "1000", "-1000"},
    };
    for (const Font& font : fonts) {
        const std::vector<HersheyGlyph> glyphs = readHershey(font.file);
        ASSERT_GE(glyphs.size(), 95u) << font.file;
        for (const bool metric : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(font.file) + (metric ? " cm " : " in ") + c.scale + " % " +
                             c.x + ", " + c.y);
                if (metric) {
                    f().metricfunc(&f());
                } else {
                    f().imperialfunc(&f());
                }
                ASSERT_NO_FATAL_FAILURE(typeText(font.code, c.scale, c.text, c.x, c.y));

                const double perunit = metric ? unitconv.unitspercm : unitconv.unitsperinch;
                const double px = RoundHalfAway(std::stod(c.x) * perunit);
                const double py = RoundHalfAway(std::stod(c.y) * perunit);
                // The library holds its glyphs in whole units at 100 %: scaled, that rounding
                // grows with the scale.
                const double tolerance = 1.0 + 0.5 * c.percent / 100.0;
                int32_t k = 0;
                int32_t dx = 0;
                for (size_t i = 0; i < c.text.size(); ++i) {
                    const int code = static_cast<unsigned char>(c.text[i]);
                    const double advance = Form_Text->txtchrwidthcmfunc(char32_t(code), font.code);
                    for (const Stroke& s :
                         expectedStrokes(glyphs[size_t(code - 32)], font.baseheight, advance)) {
                        ASSERT_LT(k, f().objnum) << "character " << code;
                        const ObjectRecord& r = ObjectArray[k++];
                        const double m = UnitsPerCm * c.percent / 100.0;
                        EXPECT_EQ(r.objtype, ObjLine);
                        EXPECT_LE(std::abs(r.x1 - (px + dx + s.x1 * m)), tolerance)
                            << "character " << code << " line " << k;
                        EXPECT_LE(std::abs(r.y1 - (py + s.y1 * m)), tolerance)
                            << "character " << code << " line " << k;
                        EXPECT_LE(std::abs(r.x2 - (px + dx + s.x2 * m)), tolerance)
                            << "character " << code << " line " << k;
                        ASSERT_LE(std::abs(r.y2 - (py + s.y2 * m)), tolerance)
                            << "character " << code << " line " << k;
                    }
                    dx += RoundHalfAway(advance * c.percent / 100.0 * UnitsPerCm);
                }
                EXPECT_EQ(k, f().objnum) << "no line but the characters' strokes";
                EXPECT_EQ(f().tracecnt, 0);
            }
        }
    }
}

// A text routed by one routing window around it, as a user routes a text: every glyph line gets
// its rout object, the export passes and rs274 runs it, and each line is cut from end to end by
// one feed at the line's depth.
TEST_F(TextStrokes, ATextRoutedByAWindowIsCutLineByLineAtItsDepth) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/Outline");
    vcltest::copyData("library/Verdana");
    startWithTheLibrary();
    setMillingRates();
    struct Case {
        int font;
        const char* scale;
        bool metric;
        const char* text;
    };
    const Case cases[] = {
        {0, "100", true, "Mivelta 2D &?@"},
        {1, "30", false, "#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {0, "4", true, "AaBbMmWw0189"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.scale + " %");
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        f().depthofcut = 0.15 + 0.1 * n;
        ASSERT_NO_FATAL_FAILURE(
            typeText(c.font, c.scale, c.text, c.metric ? "2" : "0.8", c.metric ? "3" : "1.2"));
        ASSERT_GT(f().objnum, 10);

        // The semi-automatic routing armed with the window option (as its launcher leaves it,
        // past its reminders), then the window's two corners clicked.
        f().routprofsemiauto = true;
        f().winchk = true;
        seam().QueueBox(IDOK); // the advice to pick the first object
        ASSERT_NO_FATAL_FAILURE(realClick(20, 40));
        ASSERT_NO_FATAL_FAILURE(realClick(500, 120));
        f().routprofsemiauto = false;
        f().winchk = false;
        ASSERT_EQ(f().tracecnt, f().objnum) << "every glyph line routed";
        for (int32_t k = 0; k < f().objnum; ++k) {
            ASSERT_TRUE(RoutedFlagArray[k]) << k;
        }

        const gcodecheck::Rs274Run run = exportAndRun("window" + std::to_string(n));
        const double tomm = c.metric ? 1.0 : 25.4;
        const double surface = f().zoriginsurface != 0 ? 0.0 : -f().clearance * 10.0;
        const double tolerance = c.metric ? 0.005 : 0.008;
        // Each feed as a span from where the tool stood, in mm of the drawing.
        struct Span {
            double x1, y1, x2, y2, depth;
        };
        std::vector<Span> spans;
        double x = 0.0, y = 0.0;
        for (const gcodecheck::Canon& m : run.calls) {
            if (m.name != "STRAIGHT_FEED" && m.name != "STRAIGHT_TRAVERSE") {
                continue;
            }
            const double nx = m.num(0) * tomm, ny = m.num(1) * tomm;
            if (m.name == "STRAIGHT_FEED") {
                spans.push_back({x, y, nx, ny, surface - m.num(2) * tomm});
            }
            x = nx, y = ny;
        }
        const double mm = UnitsPerCm / 10.0;
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            const ObjectRecord& r = RoutObjectArray[k];
            const double ax = r.x1 / mm, ay = r.y1 / mm, bx = r.x2 / mm, by = r.y2 / mm;
            auto near = [&](double px, double py, double qx, double qy) {
                return std::hypot(px - qx, py - qy) <= tolerance;
            };
            const bool cut = std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
                const bool along = (near(s.x1, s.y1, ax, ay) && near(s.x2, s.y2, bx, by)) ||
                                   (near(s.x1, s.y1, bx, by) && near(s.x2, s.y2, ax, ay));
                return along && std::abs(s.depth - r.depth * 10.0) <= 0.002;
            });
            EXPECT_TRUE(cut) << "line " << k << " (" << ax << ", " << ay << ") to (" << bx << ", "
                             << by << ") at " << r.depth * 10.0 << " mm";
        }
        ++n;
    }
}

// The distance from p to the segment a-b (any unit).
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Seeded texts of random characters in either font and unit, 20 % to 320 %, near the origin or a
// few metres out, routed by one click on a stroke as Machine > Rout Automatically takes it, and
// exported at random depths with or without finishing passes and bridged gaps. rs274 runs the
// program and it follows the script; every feed below the work surface runs along a glyph stroke
// (within 2.5 units), but for a straight bridge no longer than the bridged gap: the tool lifts
// between strokes that do not meet, no groove runs across a letter or between letters; and every
// stroke is cut down to its own depth and no deeper.
TEST_F(TextStrokes, RandomTextsRoutedByOneClickAreCutAlongTheirStrokesOnly) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/Outline");
    vcltest::copyData("library/Verdana");
    startWithTheLibrary();
    setMillingRates();
    std::mt19937 rng(2112);
    for (int n = 0; n < 12; ++n) {
        const bool metric = rng() % 2 == 0;
        const int font = int(rng() % 2);
        std::string text;
        for (int i = 3 + int(rng() % 10); i > 0; --i) {
            text += char(33 + rng() % 94);
        }
        const std::string scale = std::to_string(20 + rng() % 300);
        const std::string x = std::to_string(rng() % 2 ? 1 + rng() % 10 : 100 + rng() % 200);
        const std::string y = std::to_string(1 + rng() % 10);
        const double depth = 0.05 + 0.05 * double(rng() % 10);
        f().depthofcutfinish = rng() % 2 ? 0.4 : depth * 0.8;
        f().depthofsinglecutfinish = 0.03;
        const double gaps[] = {-1.0, 0.05, 0.15875};
        f().holdzdistance = gaps[rng() % 3];
        SCOPED_TRACE("'" + text + "' in font " + std::to_string(font) + " at " + scale + " % at (" +
                     x + ", " + y + (metric ? ") cm" : ") in") + ", depth " +
                     std::to_string(depth) + " cm, bridged gap " +
                     std::to_string(f().holdzdistance) + " cm");
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
        std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
        f().depthofcut = depth;
        ASSERT_NO_FATAL_FAILURE(typeText(font, scale, text, x, y));

        // Scrolled to a stroke, Machine > Rout Automatically and a click on its first end.
        const ObjectRecord& picked = ObjectArray[rng() % uint32_t(f().objnum)];
        f().scrollx = int32_t(std::lround(picked.x1 * unitconv.machtopix)) - 300;
        f().scrolly = int32_t(std::lround(picked.y1 * unitconv.machtopix)) - 200;
        f().Rout1->Click();
        if (!f().routautowarningshown && f().objnum >= 11) {
            seam().QueueBox(IDOK); // the once-a-run warning that routing takes time
        }
        f().MseMovedfunc(&f(), 300, 200);
        f().MseDwnClkEventfunc(&f(), 300, 200);
        ASSERT_FALSE(f().routprof);
        ASSERT_EQ(f().tracecnt, f().objnum) << "every glyph line routed";

        const gcodecheck::Rs274Run run = exportAndRun("random" + std::to_string(n));
        const double g = metric ? 10.0 / UnitsPerCm : 1.0 / 14400.0; // G-code units per unit
        const double gz = metric ? 10.0 : 1.0 / 2.54;                // G-code units per cm
        const double surface = -f().clearance * gz;
        const double tolerance = 2.5 * g;
        const double bridge = f().holdzdistance * UnitsPerCm * g;
        auto fromStroke = [&](int32_t k, double px, double py) {
            const ObjectRecord& r = ObjectArray[k];
            return segmentDistance(px, py, r.x1 * g, r.y1 * g, r.x2 * g, r.y2 * g);
        };
        std::vector<double> deepest(size_t(f().objnum), 0.0);
        double ax = 0.0, ay = 0.0, az = 0.0;
        for (const gcodecheck::Canon& m : run.calls) {
            if (m.name != "STRAIGHT_FEED" && m.name != "STRAIGHT_TRAVERSE") {
                ASSERT_NE(m.name, "ARC_FEED") << "glyphs are lines";
                continue;
            }
            const double bx = m.num(0), by = m.num(1), bz = m.num(2);
            const double length = std::hypot(bx - ax, by - ay);
            if (m.name == "STRAIGHT_FEED" && std::max(az, bz) < surface - 1e-4 && length > 0.0) {
                double off = 0.0;
                for (int s = 0; s <= 20; ++s) {
                    const double px = ax + (bx - ax) * s / 20.0, py = ay + (by - ay) * s / 20.0;
                    double nearest = HUGE_VAL;
                    for (int32_t k = 0; k < f().objnum; ++k) {
                        nearest = std::min(nearest, fromStroke(k, px, py));
                    }
                    off = std::max(off, nearest);
                }
                EXPECT_TRUE(off <= tolerance || length <= bridge + tolerance)
                    << m.line << " from (" << ax << ", " << ay << "): " << off / g
                    << " units off the strokes";
                for (int32_t k = 0; k < f().objnum; ++k) {
                    if (fromStroke(k, ax, ay) <= tolerance && fromStroke(k, bx, by) <= tolerance) {
                        deepest[size_t(k)] = std::min(deepest[size_t(k)], bz);
                    }
                }
            }
            ax = bx, ay = by, az = bz;
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            EXPECT_NEAR(deepest[size_t(k)], surface - ObjectArray[k].depth * gz, 0.001)
                << "glyph line " << k;
        }
    }
}

// ezdxf's reading of a DXF export against the drawing's lines: the file audits clean, holds one
// LINE per line and nothing else, in drawing order, each end within 0.01 unit of the drawing's
// (millimetres or inches per the header, y negated). Arguments: the file, the units per DXF unit,
// a text file of "x1 y1 x2 y2" per line.
constexpr char ReadLinesBack[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
per = float(sys.argv[2])
if doc.audit().errors:
    sys.exit('audit errors')
found = list(doc.modelspace())
want = [list(map(int, l.split())) for l in open(sys.argv[3])]
if any(e.dxftype() != 'LINE' for e in found) or len(found) != len(want):
    sys.exit('%d entities for %d lines' % (len(found), len(want)))
for k, (e, w) in enumerate(zip(found, want)):
    got = (e.dxf.start.x * per, -e.dxf.start.y * per, e.dxf.end.x * per, -e.dxf.end.y * per)
    if max(abs(a - b) for a, b in zip(got, w)) > 0.01:
        sys.exit('line %d: %s for %s' % (k, got, w))
)";

TEST_F(TextStrokes, ATextExportedToDxfIsReadBackByEzdxfLineForLine) {
    SKIP_WITHOUT_EZDXF();
    vcltest::copyData("library/Verdana");
    const std::string printable = startWithTheLibrary();
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "inches");
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        ASSERT_NO_FATAL_FAILURE(typeText(1, "55", printable, "-7.5", "12000"));
        ASSERT_GT(f().objnum, 500);

        const std::string base = vcltest::tempDir() + (metric ? "/text_cm" : "/text_in");
        seam().QueueFile(base + ".dxf");
        f().FileExportDXFClickEvent(f().ExportDXF1);
        EXPECT_TRUE(seam().boxes.empty());
        std::ofstream lines(base + ".txt");
        for (int32_t k = 0; k < f().objnum; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            lines << r.x1 << ' ' << r.y1 << ' ' << r.x2 << ' ' << r.y2 << '\n';
        }
        lines.close();
        const std::string per = metric ? "566.929133858" : "14400";
        EXPECT_EQ(ezdxfcheck::runPython({"-c", ReadLinesBack, base + ".dxf", per, base + ".txt"}),
                  0);
    }
}

} // namespace
