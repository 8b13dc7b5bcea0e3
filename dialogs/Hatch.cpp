// The Hatch Wizard: its pattern pages, Exit and the close box.
#include "dialogs/Hatch.h"

#include <exception>
#include <string>

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "vcl/paths.h"
#include "vcl/seam.h"

// Builds a tabbed window from a list of page captions, fills the first page with frames and two
// pictures, and wires up the two ways out. The Exit button goes through the shared helper that
// gives the main window back, while the close box restores the main window itself and hides the
// form.
TForm_Hatch* Form_Hatch = nullptr;

namespace {

// One page is made per caption, in this order. The first must stay first, as the frames and
// pictures go on that page.
const char* const PageCaptions[] = {"Solid Line",    "Double Solid Line", "Dashed + Line",
                                    "Point + Line",  "+ Sign Pattern",    "~ Sign Pattern"};

} // namespace

TForm_Hatch::TForm_Hatch(TComponent* owner) : TForm(owner) {
    Caption = "Hatch Wizard";
    SetBounds(150, 120, 560, 360);
    Label1 = PlaceLabel(this, this, "Hatch Patern Dim. 1 (cm) :", 16, 216);
    Label2 = PlaceLabel(this, this, "Hatch Patern Dim. 2  (cm) :", 16, 240);
    Label3 = PlaceLabel(this, this, "Hatch Patern Dim. 3  (cm) : ", 16, 264);
    Label4 = PlaceLabel(this, this, "Hatch Pattern Spacing (cm) :", 280, 216);
    Button1 = PlaceControl<TButton>(this, this, "Insert Hatch", 280, 292, 121, 25);
    Button2 = PlaceControl<TButton>(this, this, "Exit", 416, 292, 121, 25);
    PageControl1 = PlaceControl<TPageControl>(this, this, 8, 8, 536, 196);
    TTabSheet* solid = nullptr;
    for (const char* caption : PageCaptions) {
        TTabSheet* page = PlaceControl<TTabSheet>(this, PageControl1, caption, 0, 0, 0, 0);
        // Keeps the first page made as the parent for the frames and pictures below.
        if (solid == nullptr) {
            solid = page;
        }
    }
    // Five frames on the "Solid Line" page, the first two holding pattern pictures.
    for (int k = 0; k < 5; ++k) {
        PlaceControl<TBevel>(this, solid, 8 + k * 104, 8, 96, 150);
    }
    // Set 4 pixels inside the first two frames: the second frame starts at 8 + 104 = 112, its
    // picture at 116.
    Image1 = PlaceControl<TImage>(this, solid, 12, 12, 88, 142);
    Image2 = PlaceControl<TImage>(this, solid, 116, 12, 88, 142);
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    const char* const pictures[] = {"hatch_pic1.bmp", "hatch_pic2.bmp"};
    TImage* images[] = {Image1, Image2};
    for (int k = 0; k < 2; ++k) {
        images[k]->Center = true;
        images[k]->Proportional = true;
        // The try is inside the loop, so one missing picture does not keep the other from loading.
        try {
            images[k]->Picture->LoadFromFile(vcl::dataPath(folder, pictures[k]));
        } catch (const std::exception&) {
            images[k]->Picture->Clear(); // it only illustrates the pattern
        }
    }
    PageControl1->ActivePageIndex = 0;

    Button2->OnClick = [this](TObject* s) { OnClickEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { HatchOnCloseEvent(s, a); };
}

void TForm_Hatch::OnClickEvent(TObject*) {
    coordinateentry::GiveMainWindowBack(this, true);
}

// Enabling the main window comes before the hide that caHide asks for, so it can take the focus;
// the form itself is kept and can be shown again.
void TForm_Hatch::HatchOnCloseEvent(TObject*, TCloseAction& Action) {
    Form_Mivelta->Enabled = true;
    refocusmain = true;
    Action = caHide;
}
