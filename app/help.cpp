// Help: the tutorial launchers of Help > Quick Start Video, Help > Help Topics and the About box.
// Nothing is shown by the program itself: each file goes to the desktop, which opens it in the
// user's video player, browser or PDF viewer; a missing file or viewer is not reported.
#include "app/Mivelta1.h"

#include "app/tutorials.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/paths.h"
#include "vcl/seam.h"

#include <unistd.h>

#include <string>

namespace {

// The tutorial's video when it is in the install folder, else its page (whose own presence is
// not tested).
std::string tutorialPath(const std::string& programdir, const char* stem) {
    // The stem carries no extension: "zoom" is looked up first as zoom.wmv and, failing that,
    // becomes zoom.html. The std::string conversion is needed because two C strings cannot be
    // joined with +.
    const std::string video = vcl::dataPath(programdir, std::string(stem) + ".wmv");
    // F_OK tests only that the name exists, not that the file can be read or played. Any failure
    // of access, such as a folder that may not be searched, also leads to the page.
    if (access(video.c_str(), F_OK) == 0) {
        return video;
    }
    return vcl::dataPath(programdir, std::string(stem) + ".html");
}

// Finds the tutorial by the identity of the menu handler: each handler passes its own address, and
// the matching row of Tutorials gives the file stem. A new tutorial therefore needs a row there as
// well as a handler; without one the click does nothing, silently. C++ leaves equality of pointers
// to virtual members unspecified, so the handlers must stay non-virtual.
void openTutorial(const std::string& programdir, void (TForm_Mivelta::*handler)(TObject*)) {
    for (const Tutorial& t : Tutorials) {
        if (t.handler == handler) {
            // The path is worked out at each click, so a video added to the install folder while
            // the program runs is used the next time.
            ShellExecute(nullptr, "open", tutorialPath(programdir, t.stem), "", "", SW_SHOWDEFAULT);
            // The first matching row wins; a second row for the same handler would never be
            // reached.
            return;
        }
    }
}

} // namespace

// The manual has one fixed name, so this goes straight to ShellExecute, with neither the Tutorials
// lookup nor the choice between video and page.
void TForm_Mivelta::HelpTopics1Click(TObject*) {
    ShellExecute(nullptr, "open", vcl::dataPath(programdir, UserManualName), "", "",
                 SW_SHOWDEFAULT);
}

// Entry 226 is the message and entry 532 the window title. Both are read from UiTextTable at each
// click, so the box shows whatever the table holds at that moment.
void TForm_Mivelta::About1Click(TObject*) {
    Application->MessageBox(miveltaattribute.UiTextTable[226], miveltaattribute.UiTextTable[532],
                            MB_OK);
    // Set once MessageBox has returned, not before it; the handlers that open files leave this
    // flag alone.
    refocusmain = true;
}

// The hidden File > Background .BMP item: nothing makes it visible, and it has no behaviour.
void TForm_Mivelta::ImportBMP1Click(TObject*) {}

// ---- the tutorials, one handler per menu item

void TForm_Mivelta::UsingMouseClkEvent(TObject*) {
    // The argument must name the enclosing handler. A copied handler that still passes the old
    // address compiles, but opens the other tutorial.
    openTutorial(programdir, &TForm_Mivelta::UsingMouseClkEvent);
}

void TForm_Mivelta::UsingShortcutClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingShortcutClkEvent);
}

void TForm_Mivelta::UsingZoomClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingZoomClkEvent);
}

void TForm_Mivelta::UsingSnapClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingSnapClkEvent);
}

void TForm_Mivelta::DrawObjectsClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::DrawObjectsClkEvent);
}

void TForm_Mivelta::ObjectInfoClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ObjectInfoClkEvent);
}

void TForm_Mivelta::ImportDXFClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ImportDXFClkEvent);
}

void TForm_Mivelta::ExportDXFClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ExportDXFClkEvent);
}

void TForm_Mivelta::ChangeAttributesClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ChangeAttributesClkEvent);
}

void TForm_Mivelta::CreatePocketClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::CreatePocketClkEvent);
}

void TForm_Mivelta::UsingLettersClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingLettersClkEvent);
}

void TForm_Mivelta::RoutLetterClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::RoutLetterClkEvent);
}

void TForm_Mivelta::AutoOffsetClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::AutoOffsetClkEvent);
}

void TForm_Mivelta::ExportGCodeClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ExportGCodeClkEvent);
}

void TForm_Mivelta::MergePartClkEvent(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::MergePartClkEvent);
}

// The handler's name plays no part in choosing the file: only its address is compared, and the
// stem comes from the table row.
void TForm_Mivelta::G00andG011Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::G00andG011Click);
}

void TForm_Mivelta::G90andG911Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::G90andG911Click);
}

void TForm_Mivelta::G02andG031Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::G02andG031Click);
}

void TForm_Mivelta::G20andG211Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::G20andG211Click);
}

void TForm_Mivelta::G64andG611Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::G64andG611Click);
}

void TForm_Mivelta::Miscellaneous1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::Miscellaneous1Click);
}

void TForm_Mivelta::CreateKeepoutofRoutObject1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::CreateKeepoutofRoutObject1Click);
}

void TForm_Mivelta::CreateConstructionObjects1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::CreateConstructionObjects1Click);
}

void TForm_Mivelta::RoutingaContinuousProfile1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::RoutingaContinuousProfile1Click);
}

void TForm_Mivelta::UsingKeepoutoffRouting1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingKeepoutoffRouting1Click);
}

void TForm_Mivelta::ChangingAttributelathe1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ChangingAttributelathe1Click);
}

void TForm_Mivelta::UsingMergetoCreateMultipleCuttingPass1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingMergetoCreateMultipleCuttingPass1Click);
}

// The spelling "Roghing" is part of the identifier, so a rename has to cover the class
// declaration, the argument below and any table row that refers to it.
void TForm_Mivelta::UsingtheWizardtoCreatewithRoghingPass1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingtheWizardtoCreatewithRoghingPass1Click);
}

void TForm_Mivelta::UsingtheWizardwithFinishPass1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::UsingtheWizardwithFinishPass1Click);
}

// This handler and the next differ by one word, and swapping their arguments would still compile,
// since both have the same pointer type.
void TForm_Mivelta::ExecutingGCodewithRoughPass1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ExecutingGCodewithRoughPass1Click);
}

void TForm_Mivelta::ExecutingGCodewithFinishPass1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ExecutingGCodewithFinishPass1Click);
}

void TForm_Mivelta::configuringGCode1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::configuringGCode1Click);
}

void TForm_Mivelta::SavingProjectwithRoutingInformation1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::SavingProjectwithRoutingInformation1Click);
}

void TForm_Mivelta::ChangingToolLocation1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::ChangingToolLocation1Click);
}

void TForm_Mivelta::DefiningSharpandRoundCuttingTool1Click(TObject*) {
    openTutorial(programdir, &TForm_Mivelta::DefiningSharpandRoundCuttingTool1Click);
}
