// TForm_ManualPageSetup, the "Page Setup" window that File > Print Setup shows after the printer
// setup dialog: the print style (real dimensions or fitted to the page) and Done, which lets
// printing start. The paper-size group stays hidden: the paper comes from the printer dialog.
#pragma once

#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Set by Done once a page size is known and never cleared; printing refuses to start before.
extern bool pagesizeset;

class TForm_ManualPageSetup : public TForm {
public:
    explicit TForm_ManualPageSetup(TComponent* owner);

    // ======== published controls
    TLabel* Label4; // "Print Style"
    // Item 0 "Real Dimensions", item 1 "Fit to Page"; printing fits the page for item 1 only.
    // Typed text that is no item counts as no choice.
    TComboBox* Style;
    TListBox* StyleDescription; // the description lines of the chosen style
    TButton* Button1;           // "Done"

    // The paper-size group, hidden and disabled as designed; nothing shows it.
    TGroupBox* PaperSizeGroup;
    TLabel* Label3;
    TRadioButton* RadioButton1; // a listed size, checked
    TRadioButton* RadioButton2; // a custom size
    TLabel* Label1;
    TLabel* Label2;
    TComboBox* SizeSelect;
    TEdit* Width;  // the page width in cm, written by Done; nothing reads it
    TEdit* Height; // the page height in cm
    // Unit of the custom paper size ("in" or "cm"); the unit switch writes it.
    TComboBox* MetricSelect;

    // ======== published event handlers
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void StyleChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void WidthExit(TObject* Sender);
    void HeightExit(TObject* Sender);
    void MetricSelectChange(TObject* Sender);

    // ======== worker methods
    // The window's texts from the text table in the current language: captions, the two style
    // items, and the style box's text, which is the chosen item's (slot 177 when none is chosen).
    // The chosen style stays chosen. The language switch calls it.
    void WriteTexts();

private:
    // The main window enabled again and in front, with the focus asked back.
    void GiveBackMainWindow();
    // "Enter digits only" at the first character of the field that is neither a digit nor ".".
    void CheckDigits(TEdit* field);
};

extern TForm_ManualPageSetup* Form_ManualPageSetup;

// The width and height in cm of a listed paper size, by the size box's whole text; any text not
// in the list gives the card size.
void PaperSizeCm(const std::string& sizetext, double& widthcm, double& heightcm);
