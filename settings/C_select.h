// TForm_DesignSelect, the "Select Material" window, and the project's material record
// DesignAttributes with its two process-wide instances: the current material and the copy taken
// when the window is shown, which its close box gives back. Done keeps the edits and holds a custom
// depth of cut to what the material allows.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// The project's stock material.
struct DesignAttributes {
    int32_t colourindex = 0;   // colour of plastic 1 to 12; -1 when the material has none
    std::string colourname;    // colour word, "N/A" when none
    int32_t materialcode = 0;  // 1 plastic PVC, 2 aluminium 6061-T6, 3 wood, 4 other,
                               // 5 aluminium 2024-T3
    std::string typetext;      // type word
    double thickness = 0.0;    // cm
    std::string thicknessinch; // such as "0.12\""
    std::string thicknesscm;   // such as "0.3cm"
};

extern DesignAttributes designattr;      // the current material
extern DesignAttributes designattrsaved; // as it was when the material window was last shown

// The thickness texts of a thickness typed or read from a project: cm with 3 decimals
// ("0.600cm") and inches with 4 ("0.2362\"").
void SetThicknessTexts(DesignAttributes& d);

class TForm_DesignSelect : public TForm {
public:
    // Also gives the current material its start-up value. Fails, naming the file, when the window
    // icon or the White swatch cannot be read.
    explicit TForm_DesignSelect(TComponent* owner);

    // ======== published controls
    TGroupBox* Material; // "Material", holding the four material buttons
    TRadioButton* Plastic;
    TRadioButton* Aluminium;
    TRadioButton* Wood;
    TRadioButton* Other;
    TGroupBox* Options; // captioned with the material chosen
    TLabel* Label3;     // "Type"
    TComboBox* Type;
    TLabel* Label1;       // "Thickness"
    TComboBox* Thickness; // the material's thicknesses, in cm or inches
    TEdit* ThickMatEdit;  // the Other thickness, in the unit shown, in the same place
    TLabel* Label2;       // "Colour"
    TButton* PickColour;  // "Pick A Colour"
    TImage* Image1;       // the colour's swatch
    TEdit* colour;        // the colour's word, read only
    TLabel* Label4;       // "Note:"
    TLabel* Label5;       // the material's note lines
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TButton* Button1; // "Done"
    TButton* Button2; // "Reset", hidden; it does nothing

    // ======== window state
    // The thickness lists are in cm when set, in inches when not: the unit in force when the
    // window was built or last shown.
    bool thicknesslistmetric = true;
    // Set while showing: the plastic, aluminium and wood handlers then keep the record's
    // thickness and colour, when the record is already of their material.
    bool materialkeepvalues = false;

    // ======== published event handlers
    void PlasticClick(TObject* Sender);
    void AluminiumClick(TObject* Sender);
    void WoodClick(TObject* Sender);
    void OtherClick(TObject* Sender);
    void TypeChange(TObject* Sender);
    void ThicknessChange(TObject* Sender);
    void PickColourClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);

    // ======== worker methods
    // The note lines of a material code: plastic, either aluminium, or none for wood and other.
    void displayNote(int code);
    // Plastic at its thickest comes in white only.
    void lockColorToWhite();

private:
    // Steps the plastic (code 1), aluminium (2) and wood (3) handlers share.
    void showListChoice(int code);
    bool keepsValues(bool ownMaterial);
    // The record's thickness and texts from entry `entry` of the material's list.
    void thicknessFrom(int code, int entry);
    // The Other thickness typed, in cm; false when it is no number or no thickness a project
    // can hold.
    bool typedThickness(double& cm) const;
    void GiveBackMainWindow();
};

extern TForm_DesignSelect* Form_DesignSelect;
