// TForm_ColourSelect, the "Colour Selection" window that picks the colour of plastic stock for the
// material window, and the colour table both windows share: each colour's index, its word in the
// text table and its swatch picture in the install folder.
#pragma once

#include <string>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// One colour of plastic: its `colourindex`, the text-table slot of its word, its swatch file.
struct ColourEntry {
    int index;
    int slot;
    const char* file;
};

// By index 1 to 12, at position index - 1.
inline constexpr ColourEntry ColourTable[12] = {
    {1, 339, "DarkBlue.JPG"},   {2, 340, "LightBlue.JPG"}, {3, 341, "Red.JPG"},
    {4, 342, "Purple.JPG"},     {5, 343, "Yellow.JPG"},    {6, 344, "Orange.JPG"},
    {7, 345, "Green.JPG"},      {8, 346, "Beige.JPG"},     {9, 347, "DarkGrey.JPG"},
    {10, 348, "LightGrey.JPG"}, {11, 349, "Black.JPG"},    {12, 350, "White.JPG"},
};
inline constexpr int WhiteIndex = 12;

// Where a swatch is read: programdir, "/" and the file name, or "./" and the name when no install
// folder is known.
std::string SwatchPath(const std::string& programdir, const std::string& file);

// Shows the swatch of colour `index` (1 to 12) in `image`. The swatch only illustrates the choice:
// a file missing or unreadable leaves the picture empty and the caller goes on.
void ShowSwatch(TImage* image, int index);

class TForm_ColourSelect : public TForm {
public:
    // Fails, naming the file, when the window icon cannot be read.
    explicit TForm_ColourSelect(TComponent* owner);

    // ======== published controls, by grid row from the top: White, Blue, Green; Burgundy,
    // Yellow, Red; Grey, Beige, Black; Dark Blue, Dark Grey, Orange. Each sample picture sits
    // above its button; the fourth row is hidden and its buttons disabled, as designed.
    TImage* Image1;
    TImage* Image2;
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;
    TImage* Image7;
    TImage* Image8;
    TImage* Image9;
    TImage* Image10;
    TImage* Image11;
    TImage* Image12;
    TButton* DarkBlue;  // 1
    TButton* LightBlue; // 2 "Blue"
    TButton* Red;       // 3
    TButton* Button3;   // 4 "Burgundy"
    TButton* Button2;   // 5 "Yellow"
    TButton* Button4;   // 6 "Orange"
    TButton* Button1;   // 7 "Green"
    TButton* Button5;   // 8 "Beige"
    TButton* Button6;   // 9 "Dark Grey"
    TButton* Button7;   // 10 "Grey"
    TButton* Button8;   // 11 "Black"
    TButton* Button9;   // 12 "White"

    // ======== published event handlers
    void DarkBlueClick(TObject* Sender);
    void LightBlueClick(TObject* Sender);
    void RedClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void Button9Click(TObject* Sender);
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

private:
    // The colour of `index` into the material record and the material window, then back to it.
    void choosecolourfunc(int index);
    // Hides this window and gives the material window back.
    void GiveBackMaterialWindow();
};

extern TForm_ColourSelect* Form_ColourSelect;
