// The material and colour windows: the start-up record, the material choices as one table (the
// thickness lists in either unit, the colour of plastic locked at its thickest, the values kept or
// reloaded, the close box giving the record back), Done with the Other thickness and the depth
// cap by material, the colour buttons with their swatches, a typed Other thickness that is no
// thickness, a swatch missing at run time, the lathe keeping the thickness out of sight, the
// material in the saved project and in the exported G-code, and real clicks on the shown windows.
#include "settings/C_select.h"

#include <gtest/gtest.h>

#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/Colourselection.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

namespace {

using allwindowstest::slot;

const std::string Inch = "\"";

// The swatch of colour index k, written `k + 10` pixels wide so that the picture shown tells
// which file was read.
int swatchWidth(int index) {
    return index + 10;
}

void writeSwatches(const std::string& folder) {
    for (const ColourEntry& c : ColourTable) {
        TBitmap face;
        face.Width = swatchWidth(c.index);
        face.Height = 6;
        face.Canvas->Brush->Color = clGray;
        face.Canvas->FillRect(Rect(0, 0, face.Width, 6));
        TJPEGImage jpeg;
        jpeg.Assign(&face);
        jpeg.SaveToFile(folder + "/" + c.file);
    }
}

// The record in one line, every field in order.
std::string recordOf(const DesignAttributes& d) {
    return std::to_string(d.colourindex) + " " + d.colourname + " | " +
           std::to_string(d.materialcode) + " " + d.typetext + " | " +
           FloatToStrF(d.thickness, ffFixed, 15, 6) + " " + d.thicknesscm + " " + d.thicknessinch;
}

DesignAttributes record(int index, const std::string& name, int code, const std::string& type,
                        double thickness, const std::string& cm, const std::string& inch) {
    DesignAttributes d;
    d.colourindex = index;
    d.colourname = name;
    d.materialcode = code;
    d.typetext = type;
    d.thickness = thickness;
    d.thicknesscm = cm;
    d.thicknessinch = inch;
    return d;
}

class MaterialWindow : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = false;
        writeSwatches(".");
    }

    static TForm_DesignSelect& w() { return *Form_DesignSelect; }
    static TForm_ColourSelect& c() { return *Form_ColourSelect; }

    // Machine > Material Selection, with the window's show event run as the event loop runs it.
    static void show() {
        f().MaterialSelection1->Click();
        Application->ProcessMessages();
        ASSERT_TRUE(w().Visible());
        ASSERT_FALSE(f().Enabled());
    }

    // An entry of a list chosen as a person chooses it: selected, then the list's change event.
    static void choose(TComboBox* list, const std::string& entry) {
        const std::vector<std::string>& items = list->Items->Items();
        const auto at = std::find(items.begin(), items.end(), entry);
        ASSERT_NE(at, items.end()) << entry;
        list->ItemIndex = int(at - items.begin());
        list->OnChange(list);
    }

    static void done() { w().Button1->Click(); }
    static void closeBox() { w().Close(); }

    // The width of the swatch shown, 0 when the picture is empty.
    static int swatchShown() {
        const TGraphic* g = w().Image1->Picture->Graphic();
        return g == nullptr || g->Empty() ? 0 : g->GetWidth();
    }

    // Shows a saved plastic of 0.6 cm in Burgundy, so that every choice has something to change.
    static void burgundyPlastic() {
        designattr = record(4, "Burgundy", 1, "Plastic", 0.6, "0.6cm", "0.24\"");
    }
};

TEST_F(MaterialWindow, TheStartUpRecordIsOtherOfAQuarterInch) {
    const DesignAttributes start = record(-1, "N/A", 4, "Other", 0.635, "0.635cm", "0.25\"");
    EXPECT_EQ(recordOf(designattr), recordOf(start));
    EXPECT_EQ(recordOf(designattrsaved), recordOf(start));
    EXPECT_TRUE(w().thicknesslistmetric);
    EXPECT_EQ(w().Type->Items->Items(), std::vector<std::string>{"Plastic PVC"});
    EXPECT_EQ(w().Type->ItemIndex(), 0);
    EXPECT_EQ(w().Label4->Caption(), "Note:");
    EXPECT_EQ(w().Label5->Caption(), slot(372));
    EXPECT_FALSE(w().Button2->Visible());
    EXPECT_EQ(w().Button2->Caption(), "Reset");
    EXPECT_FALSE(w().ThickMatEdit->Visible());
    EXPECT_EQ(w().colour->Text(), "White");
    EXPECT_EQ(w().Material->Caption(), "Material");
    EXPECT_EQ(w().Other->Caption(), "Other");
    EXPECT_FALSE(w().Icon->Empty());
    // The colour window: the captions of slots 339 to 350, nine colours in reach.
    EXPECT_EQ(c().DarkBlue->Caption(), "Dark Blue");
    EXPECT_EQ(c().Button3->Caption(), "Burgundy");
    EXPECT_EQ(c().Button9->Caption(), "White");
    for (TButton* hidden : {c().DarkBlue, c().Button6, c().Button4}) {
        EXPECT_FALSE(hidden->Visible() || hidden->Enabled()) << hidden->Caption();
    }
    for (TImage* hidden : {c().Image10, c().Image11, c().Image12}) {
        EXPECT_FALSE(hidden->Visible());
    }
    EXPECT_TRUE(c().Button9->Visible() && c().Button9->Enabled());
}

// Each row: what the person does after the window shows, from a saved Burgundy plastic of
// 0.6 cm, and the record it leaves (checked after Done, or after the close box).
TEST_F(MaterialWindow, TheMaterialChoicesAsOneTable) {
    const DesignAttributes plastic03 = record(12, "White", 1, "Plastic", 0.3, "0.3cm", "0.12\"");
    struct Case {
        const char* what;
        bool metric;
        std::function<void()> act;
        DesignAttributes want;
        int pickColour; // 1 enabled, 0 disabled, -1 not looked at
        int swatch;     // the colour index whose swatch shows; 0 none looked at
    };
    const Case cases[] = {
        {"plastic from other: its defaults", true,
         [] {
             w().Other->Checked = true;
             w().Plastic->Checked = true;
         },
         plastic03, 1, 12},
        {"plastic kept as saved when shown", true, [] {},
         record(4, "Burgundy", 1, "Plastic", 0.6, "0.6cm", "0.24\""), 1, 4},
        {"1.2 cm locks white", true, [] { choose(w().Thickness, "1.2cm"); },
         record(12, "White", 1, "Plastic", 1.2, "1.2cm", "0.47\""), 0, 12},
        {"0.6 cm again: the button back, white kept", true,
         [] {
             choose(w().Thickness, "1.2cm");
             choose(w().Thickness, "0.6cm");
         },
         record(12, "White", 1, "Plastic", 0.6, "0.6cm", "0.24\""), 1, 12},
        {"plastic, aluminium, plastic: the defaults, not the earlier values", true,
         [] {
             w().Aluminium->Checked = true;
             w().Plastic->Checked = true;
         },
         plastic03, 1, 12},
        {"aluminium 6061", true, [] { w().Aluminium->Checked = true; },
         record(-1, "N/A", 2, "Aluminum 6061-T6", 0.16, "0.16cm", "0.064\""), 0, 0},
        {"aluminium 2024-T3", true,
         [] {
             w().Aluminium->Checked = true;
             choose(w().Type, "Aluminum 2024-T3");
             choose(w().Thickness, "0.30cm");
         },
         record(-1, "N/A", 5, "Aluminum 2024-T3", 0.30, "0.30cm", "0.120\""), 0, 0},
        {"wood, its thicker board", true,
         [] {
             w().Wood->Checked = true;
             choose(w().Thickness, "1.50cm");
         },
         record(-1, "N/A", 3, "Plywood", 1.5, "1.5cm", "0.594\""), 0, 0},
        {"inches: 0.24\" is 0.6 cm", false,
         [] {
             w().Other->Checked = true;
             w().Plastic->Checked = true;
             EXPECT_EQ(w().Thickness->Items->Items(),
                       (std::vector<std::string>{"0.12\"", "0.24\"", "0.47\""}));
             choose(w().Thickness, "0.24\"");
         },
         record(12, "White", 1, "Plastic", 0.6, "0.6cm", "0.24\""), 1, 12},
        {"other, 3 cm typed", true,
         [] {
             w().Other->Checked = true;
             EXPECT_EQ(w().ThickMatEdit->Text(), "0.60000");
             EXPECT_EQ(w().Label1->Caption(), "Thickness (cm)");
             w().ThickMatEdit->Text = "3";
         },
         record(-1, "N/A", 4, "Other", 3.0, "3.000cm", "1.1811\""), -1, 0},
        {"other in inches, 1.5 typed", false,
         [] {
             w().Other->Checked = true;
             EXPECT_EQ(w().Label1->Caption(), "Thickness (in)");
             w().ThickMatEdit->Text = "1.5";
         },
         record(-1, "N/A", 4, "Other", 3.81, "3.810cm", "1.5000\""), -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        burgundyPlastic();
        ASSERT_NO_FATAL_FAILURE(show());
        k.act();
        if (k.pickColour >= 0) {
            EXPECT_EQ(w().PickColour->Enabled(), k.pickColour == 1);
        }
        if (k.swatch > 0) {
            EXPECT_EQ(swatchShown(), swatchWidth(k.swatch));
            EXPECT_EQ(w().colour->Text(), slot(ColourTable[k.swatch - 1].slot));
        }
        seam().boxes.clear();
        done();
        EXPECT_EQ(recordOf(designattr), recordOf(k.want));
        EXPECT_FALSE(w().Visible());
        EXPECT_TRUE(f().Enabled());
        EXPECT_TRUE(seam().boxes.empty()) << "Done without the custom depth shows nothing";
    }
    f().metricfunc(&f());
}

// The close box gives back the record as it was when the window was shown.
TEST_F(MaterialWindow, TheCloseBoxGivesBackTheRecordAsShown) {
    burgundyPlastic();
    const std::string before = recordOf(designattr);
    ASSERT_NO_FATAL_FAILURE(show());
    w().Wood->Checked = true;
    EXPECT_EQ(designattr.materialcode, 3);
    refocusmain = false;
    closeBox();
    EXPECT_EQ(recordOf(designattr), before);
    EXPECT_FALSE(w().Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
}

TEST_F(MaterialWindow, NotesFollowTheMaterialAndType) {
    ASSERT_NO_FATAL_FAILURE(show());
    const auto notes = [] {
        return std::vector<std::string>{w().Label5->Caption(), w().Label6->Caption(),
                                        w().Label7->Caption(), w().Label8->Caption()};
    };
    w().Aluminium->Checked = true;
    EXPECT_EQ(notes(), (std::vector<std::string>{slot(482), slot(483), slot(484), slot(485)}));
    choose(w().Type, "Aluminum 2024-T3");
    EXPECT_EQ(designattr.materialcode, 5);
    EXPECT_EQ(designattr.typetext, "Aluminum 2024-T3");
    EXPECT_EQ(notes(),
              (std::vector<std::string>{"Aluminum 2024-T3 : Aerospace Grade Aluminum",
                                        "- High Strength", "- Malleable", "- Shiny Finish"}));
    EXPECT_TRUE(w().Label4->Visible() && w().Label8->Visible());
    // Shown again, the aluminium of code 5 keeps its type.
    done();
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_TRUE(w().Aluminium->Checked());
    EXPECT_EQ(w().Type->ItemIndex(), 1);
    EXPECT_EQ(designattr.materialcode, 5);
    w().Wood->Checked = true;
    EXPECT_FALSE(w().Label4->Visible() || w().Label5->Visible() || w().Label8->Visible());
    w().Plastic->Checked = true;
    EXPECT_EQ(notes(), (std::vector<std::string>{slot(372), "- Versatile", "- Colourful",
                                                 "- Fade-resistant"}));
    done();
}

// A plastic of a thickness no entry names (from a project) shows the thickest entry and keeps
// its thickness until an entry is chosen.
TEST_F(MaterialWindow, APlasticOfAnUnlistedThicknessKeepsIt) {
    designattr = record(3, "Red", 1, "Plastic", 0.45, "0.450cm", "0.1772\"");
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(w().Thickness->ItemIndex(), 2);
    EXPECT_FALSE(w().PickColour->Enabled());
    EXPECT_EQ(designattr.thickness, 0.45);
    EXPECT_EQ(designattr.colourindex, 3);
    EXPECT_EQ(swatchShown(), swatchWidth(3));
    done();
    EXPECT_EQ(designattr.thickness, 0.45);
}

// Done holds a custom depth of cut to what the material allows with the drill in force.
TEST_F(MaterialWindow, DoneCapsACustomDepthByMaterial) {
    struct Case {
        const char* what;
        double drill;
        double depth;
        std::function<void()> choose;
        double want;
        std::string caption; // "" when left as it was
    };
    const Case cases[] = {
        {"aluminium 2024-T3", 0.3175, 1.5,
         [] {
             w().Aluminium->Checked = true;
             choose(w().Type, "Aluminum 2024-T3");
         },
         1.0, "Depth of Cut : Custom 1.00cm"},
        {"plastic", 0.3175, 2.0, [] { w().Plastic->Checked = true; }, 1.4,
         "Depth of Cut : Custom 1.40cm"},
        {"other 7 cm", 0.3175, 9.0,
         [] {
             w().Other->Checked = true;
             w().ThickMatEdit->Text = "7";
         },
         8.0, "Depth of Cut : Custom 8.00cm"},
        {"other 3 cm", 0.3175, 9.0,
         [] {
             w().Other->Checked = true;
             w().ThickMatEdit->Text = "3";
         },
         6.0, "Depth of Cut : Custom 6.00cm"},
        {"wood, standard drill", 0.3175, 9.0, [] { w().Wood->Checked = true; }, 2.54,
         "Depth of Cut : Custom 2.54cm"},
        {"wood, 0.5 cm tool", 0.5, 9.0, [] { w().Wood->Checked = true; }, 6.0,
         "Depth of Cut : Custom 6.00cm"},
        {"within the cap", 0.3175, 0.9, [] { w().Aluminium->Checked = true; }, 0.9, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        f().drilldiameter = k.drill;
        f().DepthofCut1->Checked = true;
        f().depthofcut = k.depth;
        f().DepthofCut1->Caption = "as before";
        ASSERT_NO_FATAL_FAILURE(show());
        k.choose();
        seam().boxes.clear();
        refocusmain = false;
        done();
        EXPECT_EQ(f().depthofcut, k.want);
        EXPECT_EQ(f().DepthofCut1->Caption(), k.caption.empty() ? "as before" : k.caption);
        if (k.caption.empty()) {
            EXPECT_TRUE(seam().boxes.empty());
        } else {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, slot(480));
            EXPECT_TRUE(refocusmain);
        }
    }

    // Without the custom depth item nothing is capped.
    f().DepthofCut1->Checked = false;
    f().depthofcut = 9.0;
    ASSERT_NO_FATAL_FAILURE(show());
    w().Aluminium->Checked = true;
    seam().boxes.clear();
    done();
    EXPECT_EQ(f().depthofcut, 9.0);
    EXPECT_TRUE(seam().boxes.empty());
}

// A typed Other thickness that is no number, none at all, or more than a project can hold keeps
// the thickness and its texts; an empty box keeps the thickness and rewrites its texts.
TEST_F(MaterialWindow, AnOtherThicknessThatIsNoThicknessIsKept) {
    for (const char* typed :
         {"abc", "0", "-2", "1e300", "1,5", "nan", "inf", "0.0000001", "0.0000005"}) {
        SCOPED_TRACE(typed);
        designattr = record(-1, "N/A", 4, "Other", 1.25, "1.250cm", "0.4921\"");
        ASSERT_NO_FATAL_FAILURE(show());
        w().ThickMatEdit->Text = typed;
        seam().boxes.clear();
        done();
        EXPECT_EQ(recordOf(designattr),
                  recordOf(record(-1, "N/A", 4, "Other", 1.25, "1.250cm", "0.4921\"")));
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_TRUE(f().Enabled());
    }
    designattr = record(-1, "N/A", 4, "Other", 1.25, "old", "old");
    ASSERT_NO_FATAL_FAILURE(show());
    w().ThickMatEdit->Text = "";
    done();
    EXPECT_EQ(recordOf(designattr),
              recordOf(record(-1, "N/A", 4, "Other", 1.25, "1.250cm", "0.4921\"")));
}

// Done with the Other box as the window filled it takes no rounded thickness: pressing it
// without a change, in either unit, on the mill or on the lathe (where the box is hidden), leaves
// the thickness to the last digit, so depths that cut through stay through.
TEST_F(MaterialWindow, DoneWithTheOtherThicknessAsShownKeepsItExactly) {
    const struct {
        int code; // the material shown before Other is chosen
        double thickness;
        bool metric;
        bool lathe;
    } cases[] = {
        {4, 0.238125, true, false}, // 3/32 in, shown as 0.23813
        {4, 0.3, false, false},     // shown as 0.11811 in
        {2, 0.48, false, false},    // aluminium's thickest, shown as 0.18898 in
        {3, 1.11, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.thickness) + (c.metric ? " cm" : " in") +
                     (c.lathe ? " lathe" : ""));
        lathemode = c.lathe;
        c.metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        designattr = record(-1, "N/A", c.code, "", c.thickness, "", "");
        ASSERT_NO_FATAL_FAILURE(show());
        if (c.code != 4) {
            w().Other->Checked = true;
        }
        done();
        EXPECT_EQ(designattr.materialcode, 4);
        EXPECT_EQ(designattr.thickness, c.thickness);
        EXPECT_EQ(designattr.thicknesscm, FloatToStrF(c.thickness, ffFixed, 4, 3) + "cm");
        // Typed anew, the box's number is the thickness.
        ASSERT_NO_FATAL_FAILURE(show());
        w().ThickMatEdit->Text = c.metric ? "0.5" : "0.2";
        done();
        EXPECT_EQ(designattr.thickness, c.metric ? 0.5 : 0.508);
    }
    lathemode = false;
    f().metricfunc(&f());
}

// ---- colours

TEST_F(MaterialWindow, AColourButtonTakesItsColourAndSwatch) {
    struct Case {
        TButton* TForm_ColourSelect::*button;
        int index;
        std::string word;
    };
    const Case cases[] = {
        {&TForm_ColourSelect::Button3, 4, "Burgundy"}, // Purple.JPG
        {&TForm_ColourSelect::LightBlue, 2, "Blue"},   // LightBlue.JPG
        {&TForm_ColourSelect::Button7, 10, "Grey"},    // LightGrey.JPG
        {&TForm_ColourSelect::Button1, 7, "Green"},    {&TForm_ColourSelect::Button9, 12, "White"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.word);
        designattr = record(12, "White", 1, "Plastic", 0.3, "0.3cm", "0.12\"");
        ASSERT_NO_FATAL_FAILURE(show());
        w().PickColour->Click();
        ASSERT_TRUE(c().Visible());
        EXPECT_FALSE(w().Enabled());
        refocusmain = false;
        (c().*k.button)->Click();
        EXPECT_EQ(designattr.colourindex, k.index);
        EXPECT_EQ(designattr.colourname, k.word);
        EXPECT_EQ(w().colour->Text(), k.word);
        EXPECT_EQ(swatchShown(), swatchWidth(k.index));
        EXPECT_FALSE(c().Visible());
        EXPECT_TRUE(w().Enabled());
        EXPECT_TRUE(refocusmain);
        EXPECT_FALSE(f().Enabled()) << "the material window is still open";
        done();
        EXPECT_EQ(designattr.colourindex, k.index);
    }
    EXPECT_EQ(std::string(ColourTable[3].file), "Purple.JPG");
    EXPECT_EQ(std::string(ColourTable[1].file), "LightBlue.JPG");
    EXPECT_EQ(std::string(ColourTable[9].file), "LightGrey.JPG");
}

TEST_F(MaterialWindow, ClosingEitherWindowTakesNoColour) {
    burgundyPlastic();
    ASSERT_NO_FATAL_FAILURE(show());
    // The colour window's close box: nothing taken.
    w().PickColour->Click();
    c().Close();
    EXPECT_FALSE(c().Visible());
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(designattr.colourindex, 4);
    EXPECT_EQ(w().colour->Text(), "Burgundy");
    EXPECT_EQ(swatchShown(), swatchWidth(4));
    // A colour taken, then the material window's close box: the colour as shown.
    w().PickColour->Click();
    c().Button2->Click(); // Yellow
    EXPECT_EQ(designattr.colourindex, 5);
    closeBox();
    EXPECT_EQ(designattr.colourindex, 4);
    EXPECT_EQ(designattr.colourname, "Burgundy");
    EXPECT_TRUE(f().Enabled());
}

// A swatch missing at run time: the colour is still taken, the picture stays empty, and both
// windows close as usual.
TEST_F(MaterialWindow, AMissingSwatchLeavesThePictureEmpty) {
    designattr = record(12, "White", 1, "Plastic", 0.3, "0.3cm", "0.12\"");
    ASSERT_NO_FATAL_FAILURE(show());
    std::remove("Purple.JPG");
    w().PickColour->Click();
    c().Button3->Click();
    EXPECT_EQ(designattr.colourindex, 4);
    EXPECT_EQ(designattr.colourname, "Burgundy");
    EXPECT_EQ(swatchShown(), 0);
    EXPECT_FALSE(c().Visible());
    done();
    EXPECT_FALSE(w().Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(seam().boxes.empty());
    // An unreadable one, shown again: the same.
    std::ofstream("Purple.JPG") << "not a picture";
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(swatchShown(), 0);
    done();
    EXPECT_TRUE(f().Enabled());
}

// The swatches come from the install folder, or from "./" when none is known; at construction
// the White swatch and the icon fail as the main window's pictures do, naming the file.
TEST_F(MaterialWindow, SwatchesAreReadFromTheInstallFolderOrTheCurrentOne) {
    EXPECT_EQ(SwatchPath("", "White.JPG"), "./White.JPG");
    EXPECT_EQ(SwatchPath("/opt/mivelta", "Purple.JPG"), "/opt/mivelta/Purple.JPG");
    EXPECT_EQ(SwatchPath("/opt/mivelta\\", "Red.JPG"), "/opt/mivelta/Red.JPG");

    const std::string inst = vcltest::tempDir() + "/inst";
    ASSERT_EQ(::mkdir(inst.c_str(), 0755), 0);
    for (const ColourEntry& k : ColourTable) {
        TBitmap face;
        face.Width = 3;
        face.Height = 3;
        TJPEGImage jpeg;
        jpeg.Assign(&face);
        jpeg.SaveToFile(inst + "/" + k.file);
    }
    f().programdir = inst;
    designattr = record(7, "Green", 1, "Plastic", 0.3, "0.3cm", "0.12\"");
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(swatchShown(), 3) << "from the install folder";
    done();
    f().programdir = "";

    struct Case {
        const char* file;
        const char* named;
    };
    for (const Case& k : {Case{"White.JPG", "\"./White.JPG\""}, Case{"mvlogo.ico", "mvlogo.ico"}}) {
        SCOPED_TRACE(k.file);
        testpictures::writeStartPictures();
        std::remove(k.file);
        delete Form_DesignSelect;
        Form_DesignSelect = nullptr;
        std::string message;
        try {
            Application->CreateForm(&Form_DesignSelect);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(k.named), std::string::npos) << message;
        EXPECT_EQ(Form_DesignSelect, nullptr);
    }
}

// While lathemode is on the thickness controls stay out of sight, whatever is shown or chosen.
TEST_F(MaterialWindow, TheLatheKeepsTheThicknessHidden) {
    lathemode = true;
    const auto hidden = [] {
        return !w().Label1->Visible() && !w().Thickness->Visible() && !w().ThickMatEdit->Visible();
    };
    const DesignAttributes shown[] = {
        record(12, "White", 1, "Plastic", 0.3, "0.3cm", "0.12\""),
        record(-1, "N/A", 2, "Aluminum 6061-T6", 0.16, "0.16cm", "0.064\""),
        record(-1, "N/A", 3, "Plywood", 1.11, "1.11cm", "0.438\""),
        record(-1, "N/A", 4, "Other", 0.635, "0.635cm", "0.25\""),
    };
    for (const DesignAttributes& d : shown) {
        SCOPED_TRACE(d.typetext);
        designattr = d;
        ASSERT_NO_FATAL_FAILURE(show());
        EXPECT_TRUE(hidden());
        w().Other->Checked = true;
        EXPECT_TRUE(hidden());
        w().Plastic->Checked = true;
        EXPECT_TRUE(hidden());
        EXPECT_EQ(designattr.thickness, 0.3) << "the choice still sets the thickness";
        done();
    }
    // Off again, the next show brings them back.
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_TRUE(w().Label1->Visible() && w().Thickness->Visible());
    done();
}

// ---- the material in the project and in the G-code

class MaterialInTheProject : public MaterialWindow {};

TEST_F(MaterialInTheProject, SavedInTheHeaderAndReadBackByOpen) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_FALSE(projectmodifiedcheck(f()));
    ASSERT_NO_FATAL_FAILURE(show());
    w().Plastic->Checked = true;
    choose(w().Thickness, "0.6cm");
    done();
    EXPECT_TRUE(projectmodifiedcheck(f())) << "a material change alone";

    // File > Exit asks whether to save; Cancel keeps the program.
    seam().boxes.clear();
    seam().QueueBox(IDCANCEL);
    f().Exit1Click(&f());
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, slot(214));

    const std::string path = vcltest::tempDir() + "/stock.cad";
    seam().QueueFile(path);
    f().FileSaveAsClickEvent(&f());
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.rfind("1 0.600000 12 ", 0), 0u) << header;
    EXPECT_FALSE(projectmodifiedcheck(f()));

    // Another material, then File > Open of the saved project (No to saving the change).
    ASSERT_NO_FATAL_FAILURE(show());
    w().Wood->Checked = true;
    done();
    seam().boxes.clear();
    seam().QueueBox(IDNO);
    seam().QueueFile(path);
    f().Open1Click(&f());
    EXPECT_EQ(recordOf(designattr),
              recordOf(record(12, "White", 1, "Plastic", 0.6, "0.600cm", "0.2362\"")));
    EXPECT_FALSE(projectmodifiedcheck(f()));
}

class MaterialInTheGCode : public MaterialWindow {
protected:
    // A square of four lines, routed by a click on its top side, at the default depth.
    static void routedSquare() {
        for (const auto& [x1, y1, x2, y2] : {std::array<int, 4>{100, 100, 200, 100},
                                             {200, 100, 200, 200},
                                             {200, 200, 100, 200},
                                             {100, 200, 100, 100}}) {
            ASSERT_TRUE(AppendDrawingObject(routingtest::lineAt(x1, y1, x2, y2)));
        }
        ASSERT_EQ(ObjectArray[0].depth, 0.4);
        ASSERT_NO_FATAL_FAILURE(routByClick(150, 100));
        ASSERT_EQ(f().tracecnt, 4);
    }

    // The depths (mm) of the feed moves below the surface.
    static std::vector<double> cutDepths(const std::string& gcode) {
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        std::vector<double> depths;
        for (const gcodecheck::Canon& k : run.calls) {
            if (k.name == "STRAIGHT_FEED" && k.num(2) < -0.001) {
                depths.push_back(k.num(2));
            }
        }
        return depths;
    }

    static void expectLevels(const std::vector<double>& depths, const std::vector<double>& levels) {
        ASSERT_FALSE(depths.empty());
        for (double level : levels) {
            EXPECT_TRUE(std::any_of(depths.begin(), depths.end(),
                                    [level](double z) { return std::fabs(z - level) <= 0.002; }))
                << "no cut at " << level << " mm";
        }
        for (double z : depths) {
            EXPECT_TRUE(std::any_of(levels.begin(), levels.end(),
                                    [z](double level) { return std::fabs(z - level) <= 0.002; }))
                << "a cut at " << z << " mm";
        }
    }
};

const std::string ClampingWarning =
    "There is an object(s) with a depth of cut that exceeds the material thickness.\nEnsure that "
    "the work is clamped such as to provide enough clearance underneath\nthe part for the "
    "cutting tool tip to travel without running into the table top.";

TEST_F(MaterialInTheGCode, AluminiumIsCutInItsPassesAndWarnsOnce) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    setMillingRates();
    f().clearance = 0.0;
    ASSERT_TRUE(f().linkedtomaterial[0] && f().linkedtomaterial[1]);
    ASSERT_NO_FATAL_FAILURE(show());
    w().Aluminium->Checked = true;
    done();
    ASSERT_NO_FATAL_FAILURE(routedSquare());

    const std::string dir = vcltest::tempDir();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first export" : "second export");
        seam().boxes.clear();
        if (run == 0) {
            seam().QueueBox(IDOK); // the clamping warning
        }
        const std::string name = dir + "/al" + std::to_string(run);
        exportForMilling(name + ".rs", name + ".nc");
        std::vector<std::string> texts;
        for (const auto& b : seam().boxes) {
            texts.push_back(b.text);
        }
        // The reminder each time; the clamping warning once per run.
        ASSERT_EQ(texts.size(), run == 0 ? 2u : 1u);
        if (run == 0) {
            EXPECT_EQ(texts[1], ClampingWarning);
            EXPECT_EQ(seam().boxes[1].caption, "Warning !");
        }
    }
    EXPECT_EQ(f().depthofsinglecut, 0.2);

    SKIP_WITHOUT_RS274();
    expectLevels(cutDepths(dir + "/al0.nc"), {-2.0, -4.0});
}

TEST_F(MaterialInTheGCode, WoodIsCutInOneLevel) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    setMillingRates();
    f().clearance = 0.0;
    ASSERT_NO_FATAL_FAILURE(show());
    w().Wood->Checked = true;
    done();
    ASSERT_NO_FATAL_FAILURE(routedSquare());

    const std::string dir = vcltest::tempDir();
    exportForMilling(dir + "/wood.rs", dir + "/wood.nc");
    EXPECT_EQ(seam().boxes.size(), 1u) << "the reminder only: the board is thicker than the cut";

    SKIP_WITHOUT_RS274();
    expectLevels(cutDepths(dir + "/wood.nc"), {-4.0});
}

// ---- real clicks on the shown windows

TEST_F(MaterialWindow, RealClicksThroughBothWindows) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().MaterialSelection1}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w().widget(), 10000));
    EXPECT_FALSE(f().Enabled()) << "the main window waits";
    ASSERT_TRUE(QTest::qWaitFor([] { return w().Other->Checked(); }, 10000)) << "shown as Other";

    QTest::mouseClick(w().Plastic->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return designattr.materialcode == 1; }, 10000));
    EXPECT_EQ(designattr.thickness, 0.3);

    // The second thickness by keys in the list.
    w().Thickness->widget()->setFocus();
    QTest::keyClick(w().Thickness->widget(), Qt::Key_Down);
    Application->ProcessMessages();
    EXPECT_EQ(w().Thickness->ItemIndex(), 1);
    EXPECT_EQ(designattr.thickness, 0.6);

    QTest::mouseClick(w().PickColour->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c().widget(), 10000));
    EXPECT_FALSE(w().Enabled());
    QTest::mouseClick(c().Button3->widget(), Qt::LeftButton); // Burgundy
    ASSERT_TRUE(QTest::qWaitFor([] { return !c().Visible(); }, 10000));
    EXPECT_TRUE(w().Enabled());
    EXPECT_EQ(designattr.colourindex, 4);
    EXPECT_EQ(w().colour->Text(), "Burgundy");

    QTest::mouseClick(w().Button1->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !w().Visible(); }, 10000));
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(recordOf(designattr),
              recordOf(record(4, "Burgundy", 1, "Plastic", 0.6, "0.6cm", "0.24\"")));
}

} // namespace
