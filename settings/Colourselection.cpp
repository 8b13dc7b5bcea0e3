// The colour window: its grid of sample pictures and colour buttons, the twelve colour handlers
// that write the chosen colour into the material record and the material window, and the close
// box that takes nothing.
#include "settings/Colourselection.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "vcl/paths.h"

#include <exception>

// Builds a grid of swatches and buttons from one table and turns each click into a write to the
// shared material record. Every colour handler hands a fixed index to choosecolourfunc, which
// looks up the word, updates designattr and, when the material window exists, its edit and swatch
// as well. Both a choice and the close box end in GiveBackMaterialWindow, which hides this window
// and enables the other again. ColourTable, read at position index - 1, ties index, word and
// picture together throughout.
TForm_ColourSelect* Form_ColourSelect = nullptr;

namespace {

// There is no bounds check. The slots passed come from ColourTable, 339 to 350, so the text table
// must be filled at least that far.
const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

// The static empty string outlives the call, so there is something valid to refer to while the
// main form does not exist.
const std::string& installFolder() {
    static const std::string none;
    return Form_Mivelta != nullptr ? Form_Mivelta->programdir : none;
}

constexpr int CellWidth = 100;
constexpr int CellHeight = 76;
constexpr int PictureSide = 40;

} // namespace

std::string SwatchPath(const std::string& programdir, const std::string& file) {
    return programdir.empty() ? "./" + file : vcl::dataPath(programdir, file);
}

void ShowSwatch(TImage* image, int index) {
    // Checked before the table is read at index - 1. An index such as -1, a material without a
    // colour, leaves the picture as it was.
    if (index < 1 || index > 12) {
        return;
    }
    try {
        image->Picture->LoadFromFile(SwatchPath(installFolder(), ColourTable[index - 1].file));
    } catch (const std::exception&) {
        // Drops the previous swatch too, so a failed load cannot leave another colour's picture on
        // show.
        image->Picture->Clear();
    }
}

TForm_ColourSelect::TForm_ColourSelect(TComponent* owner) : TForm(owner) {
    Caption = "Colour Selection";
    // Three columns by three rows, 332 by 268 pixels. The hidden fourth row starts at 240 and
    // would not fit.
    SetBounds(260, 160, 3 * CellWidth + 32, 3 * CellHeight + 40);

    // The grid, row by row, each cell's picture and button with the colour index it stands for.
    struct Cell {
        // Pointers to members, so the table can name fields that the loop below has yet to fill.
        TImage* TForm_ColourSelect::*image;
        TButton* TForm_ColourSelect::*button;
        int index;
        void (TForm_ColourSelect::*handler)(TObject*);
    };
    const Cell cells[12] = {
        {&TForm_ColourSelect::Image1, &TForm_ColourSelect::Button9, 12,
         &TForm_ColourSelect::Button9Click},
        {&TForm_ColourSelect::Image2, &TForm_ColourSelect::LightBlue, 2,
         &TForm_ColourSelect::LightBlueClick},
        {&TForm_ColourSelect::Image3, &TForm_ColourSelect::Button1, 7,
         &TForm_ColourSelect::Button1Click},
        {&TForm_ColourSelect::Image4, &TForm_ColourSelect::Button3, 4,
         &TForm_ColourSelect::Button3Click},
        {&TForm_ColourSelect::Image5, &TForm_ColourSelect::Button2, 5,
         &TForm_ColourSelect::Button2Click},
        {&TForm_ColourSelect::Image6, &TForm_ColourSelect::Red, 3, &TForm_ColourSelect::RedClick},
        {&TForm_ColourSelect::Image7, &TForm_ColourSelect::Button7, 10,
         &TForm_ColourSelect::Button7Click},
        {&TForm_ColourSelect::Image8, &TForm_ColourSelect::Button5, 8,
         &TForm_ColourSelect::Button5Click},
        {&TForm_ColourSelect::Image9, &TForm_ColourSelect::Button8, 11,
         &TForm_ColourSelect::Button8Click},
        {&TForm_ColourSelect::Image10, &TForm_ColourSelect::DarkBlue, 1,
         &TForm_ColourSelect::DarkBlueClick},
        {&TForm_ColourSelect::Image11, &TForm_ColourSelect::Button6, 9,
         &TForm_ColourSelect::Button6Click},
        {&TForm_ColourSelect::Image12, &TForm_ColourSelect::Button4, 6,
         &TForm_ColourSelect::Button4Click},
    };
    for (int k = 0; k < 12; ++k) {
        const Cell& c = cells[k];
        // For k = 4, the second cell of the second row, left is 116 and top is 88.
        const int left = 16 + (k % 3) * CellWidth;
        const int top = 12 + (k / 3) * CellHeight;
        TImage* image = PlaceControl<TImage>(this, this, left + (CellWidth - 16 - PictureSide) / 2,
                                             top, PictureSide, PictureSide);
        image->Stretch = true;
        ShowSwatch(image, c.index);
        TButton* button = PlaceControl<TButton>(this, this, slot(ColourTable[c.index - 1].slot),
                                                left, top + PictureSide + 4, CellWidth - 16, 25);
        // Copied out of the table because the cells are gone once the constructor returns, while
        // the lambda runs at a later click.
        const auto handler = c.handler;
        button->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
        // The fourth row is kept as designed, out of sight and out of reach.
        if (k >= 9) {
            image->Visible = false;
            button->Visible = false;
            button->Enabled = false;
        }
        this->*c.image = image;
        this->*c.button = button;
    }
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
    // The window icon from the install folder, or the current folder when none is known.
    Icon->LoadFromFile(vcl::dataPath(installFolder(), "mvlogo.ico"));
}

// ======== events

void TForm_ColourSelect::DarkBlueClick(TObject*) {
    // Each handler's number must equal the index its button has in the constructor's table. The
    // table decides the caption and swatch shown, the handler the colour stored.
    choosecolourfunc(1);
}
void TForm_ColourSelect::LightBlueClick(TObject*) {
    choosecolourfunc(2);
}
void TForm_ColourSelect::RedClick(TObject*) {
    choosecolourfunc(3);
}
void TForm_ColourSelect::Button3Click(TObject*) {
    choosecolourfunc(4);
}
void TForm_ColourSelect::Button2Click(TObject*) {
    choosecolourfunc(5);
}
void TForm_ColourSelect::Button4Click(TObject*) {
    choosecolourfunc(6);
}
void TForm_ColourSelect::Button1Click(TObject*) {
    choosecolourfunc(7);
}
void TForm_ColourSelect::Button5Click(TObject*) {
    choosecolourfunc(8);
}
void TForm_ColourSelect::Button6Click(TObject*) {
    choosecolourfunc(9);
}
void TForm_ColourSelect::Button7Click(TObject*) {
    choosecolourfunc(10);
}
void TForm_ColourSelect::Button8Click(TObject*) {
    choosecolourfunc(11);
}
void TForm_ColourSelect::Button9Click(TObject*) {
    choosecolourfunc(12);
}

void TForm_ColourSelect::CloseWindowClicked(TObject*, TCloseAction& Action) {
    TraceScope trace("TForm_ColourSelect::CloseWindowClicked");
    // Nothing is taken; the window is only ever hidden.
    Action = caNone;
    GiveBackMaterialWindow();
}

// ======== worker methods

void TForm_ColourSelect::choosecolourfunc(int index) {
    TraceScope trace("TForm_ColourSelect::choosecolourfunc");
    // The index must be 1 to 12; it is not checked here. Index 7 reads entry 6, so slot 345 and
    // Green.JPG.
    const std::string& word = slot(ColourTable[index - 1].slot);
    TForm_DesignSelect* material = Form_DesignSelect;
    if (material != nullptr) {
        material->colour->Text = word;
    }
    // Index and word change together, and do so even when there is no material window to update.
    designattr.colourindex = index;
    designattr.colourname = word;
    if (material != nullptr) {
        ShowSwatch(material->Image1, index);
    }
    GiveBackMaterialWindow();
}

void TForm_ColourSelect::GiveBackMaterialWindow() {
    Hide();
    if (Form_DesignSelect != nullptr) {
        // Enabled before it is raised, so the window takes input as soon as it is in front.
        Form_DesignSelect->Enabled = true;
        Form_DesignSelect->BringToFront();
    }
    refocusmain = true;
}
