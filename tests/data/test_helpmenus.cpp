// The help names the program's menus as the program builds them: every menu path written in a
// tutorial page or the manual's source ("Edit > Scale") leads through the started main window's
// menu bar, caption by caption (less the "&" of the access key), and every shortcut written beside
// a path, in a table row or in brackets after it, is that item's shortcut.
#include "app/tutorials.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/menutext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "vcl/menus.h"

namespace {

using mainwindowtest::MainWindowTest;


std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Markup text as read: the entities the pages use undone, runs of white space made one blank.
std::string plain(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&gt;", ">"}, {"&lt;", "<"},
                                                            {"&amp;", "&"}, {"&#183;", "."}};
    for (const auto& [entity, character] : entities) {
        for (size_t at; (at = text.find(entity)) != std::string::npos;) {
            text.replace(at, std::string(entity).size(), character);
        }
    }
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (blank && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// A caption as the user reads it: no access-key "&", blanks collapsed. The grid item carries the
// grid step while the grid is shown ("Grid = 0.5cm"); the help names it by its plain caption.
std::string shownCaption(const std::string& caption) {
    std::string text;
    for (char c : caption) {
        if (c != '&') {
            text += c;
        }
    }
    text = plain(text);
    const size_t step = text.find(" = ");
    return step == std::string::npos ? text : text.substr(0, step);
}

using menutext::shortcutText;

// The item a path "File > Open" leads to from the menu bar, or null.
TMenuItem* follow(TMenuItem* bar, const std::string& path) {
    TMenuItem* item = bar;
    size_t from = 0;
    while (item != nullptr && from <= path.size()) {
        size_t to = path.find(" > ", from);
        const std::string step = path.substr(from, to == std::string::npos ? to : to - from);
        TMenuItem* next = nullptr;
        for (int i = 0; i < item->Count() && next == nullptr; ++i) {
            if (shownCaption(item->Items(i)->Caption()) == step) {
                next = item->Items(i);
            }
        }
        item = next;
        if (to == std::string::npos) {
            break;
        }
        from = to + 3;
    }
    return item;
}

struct Mention {
    std::string path;
    std::string shortcut; // written beside it, or empty
};

// Every menu path of a page, with the Ctrl shortcut written beside it: in brackets right after
// it ("<span class="menu">Edit &gt; Scale</span> (<kbd>Ctrl+S</kbd>") or, for the first path of
// a table row, in the same row.
std::vector<Mention> mentions(const std::string& page) {
    static const std::regex span(R"re(<span class="menu">([\s\S]*?)</span>)re");
    static const std::regex bracket(R"re(^\s*\((?:<kbd>)?(Ctrl\+[A-Za-z+]*[A-Z]))re");
    static const std::regex cell(R"re(<kbd>(Ctrl\+[A-Za-z+]*[A-Z])</kbd>)re");
    std::vector<Mention> found;
    size_t lastRow = std::string::npos;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), span);
         it != std::sregex_iterator(); ++it) {
        Mention m{plain((*it)[1].str()), ""};
        const std::string after = page.substr(size_t(it->position() + it->length()));
        std::smatch key;
        if (std::regex_search(after, key, bracket)) {
            m.shortcut = key[1].str();
        } else {
            const size_t rowStart = page.rfind("<tr>", size_t(it->position()));
            const size_t rowEnd = page.find("</tr>", size_t(it->position()));
            const size_t lastRowEnd = page.rfind("</tr>", size_t(it->position()));
            const bool inRow = rowStart != std::string::npos && rowEnd != std::string::npos &&
                               (lastRowEnd == std::string::npos || lastRowEnd < rowStart);
            if (inRow && rowStart != lastRow) {
                lastRow = rowStart;
                const std::string row = page.substr(rowStart, rowEnd - rowStart);
                if (std::regex_search(row, key, cell)) {
                    m.shortcut = key[1].str();
                }
            }
        }
        found.push_back(m);
    }
    return found;
}

class HelpMenus : public MainWindowTest {
protected:
    // The main window started as the program starts it, lathe features on, so that the export
    // captions and the lathe items are in place.
    void SetUp() override {
        MainWindowTest::SetUp();
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        createWindows();
        f().Initialize(&f());
    }

    // Every fault of one document's mentions, one per line.
    static std::string faults(const std::string& name, const std::string& text, int& count) {
        std::string report;
        for (const Mention& m : mentions(text)) {
            ++count;
            TMenuItem* item = follow(f().MainMenu1->Items, m.path);
            if (item == nullptr) {
                report += name + ": no menu path \"" + m.path + "\"\n";
            } else if (!m.shortcut.empty() && shortcutText(item->ShortCut()) != m.shortcut) {
                report += name + ": \"" + m.path + "\" has the shortcut \"" +
                          shortcutText(item->ShortCut()) + "\", not " + m.shortcut + "\n";
            }
        }
        return report;
    }
};

} // namespace

TEST_F(HelpMenus, EveryPathAndShortcutOfThePagesIsInTheMenu) {
    std::string report;
    int count = 0;
    for (const Tutorial& tutorial : Tutorials) { // each item's own page, so each must be there
        const std::string name = std::string(tutorial.stem) + ".html";
        vcltest::copyData(name);
        report += faults(name, readWhole(name), count);
    }
    EXPECT_EQ(report, "");
    EXPECT_GT(count, 100) << "the pages name hardly any menu path: is the markup read?";
}

TEST_F(HelpMenus, EveryPathAndShortcutOfTheManualIsInTheMenu) {
    int count = 0;
    const std::string source =
        readWhole(std::string(MIVELTA_SOURCE_DIR) + "/data/manual/usermanual_english.html");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(faults("the manual", source, count), "");
    EXPECT_GT(count, 50);
}

// The reading itself: a wrong caption, a wrong shortcut and a path one level too deep are
// reported, so a clean report above means something; a row's shortcut belongs to its first path.
TEST_F(HelpMenus, AWrongPathOrShortcutIsReported) {
    int count = 0;
    const std::string page =
        "<p><span class=\"menu\">Edit &gt; Scale</span> (<kbd>Ctrl+S</kbd>)</p>"
        "<p><span class=\"menu\">Edit &gt; Protrusion</span> (<kbd>Ctrl+S</kbd>)</p>"
        "<table><tr><td><kbd>Ctrl+Alt+X</kbd></td><td><span class=\"menu\">Zoom &gt; x 2.0</span>"
        "</td></tr><tr><td><span class=\"menu\">Draw\n&gt; Circle,Arc</span></td></tr>"
        "<tr><td><span class=\"menu\">Option &gt; Grid</span>, not <span class=\"menu\">File "
        "&gt; Save</span></td><td><kbd>Ctrl+S</kbd></td></tr>"
        "<tr><td><kbd>Ctrl+Alt+W</kbd></td><td><span class=\"menu\">Zoom &gt; Extent</span>"
        "</td></tr></table>"
        "<p><span class=\"menu\">File &gt; Save &gt; As</span>, "
        "<span class=\"menu\">Draw &gt; Circles</span></p>";
    EXPECT_EQ(faults("p", page, count),
              "p: \"Edit > Protrusion\" has the shortcut \"Ctrl+P\", not Ctrl+S\n"
              "p: \"Option > Grid\" has the shortcut \"\", not Ctrl+S\n"
              "p: \"Zoom > Extent\" has the shortcut \"Ctrl+Alt+E\", not Ctrl+Alt+W\n"
              "p: no menu path \"File > Save > As\"\n"
              "p: no menu path \"Draw > Circles\"\n");
    EXPECT_EQ(count, 9);
}
