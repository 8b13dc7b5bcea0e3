// TForm_Text, the "Text Wizard" window that writes a line of text into the drawing: every
// character is a glyph drawing of the library, inserted scaled and shifted along x by the widths
// of the characters before it, and the whole line is then placed by merge placement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

class TForm_Text : public TForm {
public:
    explicit TForm_Text(TComponent* owner);
    ~TForm_Text() override;

    // ======== published controls
    TLabel* Label1; // "Text :"
    TEdit* Edit1;
    TLabel* Label2; // "Scaling (%) :"
    TEdit* Edit2;
    TLabel* Label3; // height caption, hidden with its box
    TEdit* Edit3;
    TLabel* Label4; // width caption, hidden with its box
    TEdit* Edit4;
    TBevel* Bevel1;
    TImage* Image1;             // the font preview
    TButton* Button1;           // "Insert Text"
    TButton* Button2;           // "Exit"
    TRadioButton* RadioButton1; // "Outline"
    TRadioButton* RadioButton2; // "Verdana"
    TRadioButton* RadioButton3; // "Arial", hidden and disabled
    TRadioButton* RadioButton4; // "New Romain", hidden
    TRadioButton* RadioButton5; // "Custom", hidden
    TPanel* Panel1;             // the routing choice, hidden: every text is inserted not routed
    TRadioButton* RadioButton6; // "Not Routed"
    TRadioButton* RadioButton7; // "Routed (Up Milling)"
    TRadioButton* RadioButton8; // "Routed (Down Milling)"
    TCheckBox* CheckBox1;       // "Insert Before 1st Rout"

    // ======== published event handlers
    void InsertTextOnClickEvent(TObject* Sender);
    void ExitTextOnClickEvent(TObject* Sender);
    void TextOnCloseEvent(TObject* Sender, TCloseAction& Action);
    void ScaleFactOnChangeEvent(TObject* Sender);
    void HeightOnChangeEvent(TObject* Sender);
    void WidthOnChangeEvent(TObject* Sender);
    void ScaleFactOnClickEvent(TObject* Sender);
    void HeightOnClickEvent(TObject* Sender);
    void WidthOnClickEvent(TObject* Sender);
    void ScaleFactOnEnterEvent(TObject* Sender);
    void HeightOnEnterEvent(TObject* Sender);
    void WidthOnEnterEvent(TObject* Sender);
    void Font0OnClickEvent(TObject* Sender);
    void Font1OnClickEvent(TObject* Sender);
    void Font2OnClickEvent(TObject* Sender);
    void Font3OnClickEvent(TObject* Sender);
    void Font4OnClickEvent(TObject* Sender);
    void RoutedOnClickEvent(TObject* Sender);
    void RoutedCWOnClickEvent(TObject* Sender);
    void RoutedCCWOnClickEvent(TObject* Sender);

    // ======== worker methods
    // The glyph drawing of character `c` (a code point) in font byte `font`: programdir (or "."),
    // the font's folder and "chr<code>.cad"; only the folder for a character without a glyph.
    std::string txtchrfilenmefunc(char32_t c, int font) const;
    // The advance of character `c` in font byte `font`, in cm at 100 %.
    static double txtchrwidthcmfunc(char32_t c, int font);
    // A box's text for a height or width in cm (in inches when the units are imperial), or for
    // the scale in percent: 4 significant digits, at most 3 decimals, always written with 3.
    static std::string boxtext(double value);

    // ======== state
    // A text of two or more characters was inserted and waits to be placed; the placing click
    // clears it.
    bool textpastepending = false;
    int32_t textbeforefirstrout = 0; // Insert Before 1st Rout at the last insertion
    double textscale = 100.0;        // percent, valid from 1 to 10000
    int32_t textlength = 0;          // characters of the last inserted text
    std::u32string textbuffer;       // the last inserted text, at most TextCapacity characters
    double textbaseheight = 1.4;     // cm at 100 %
    double textbasewidth = 1.05516;  // cm at 100 %; after an insertion its last character's width
    double textheight = 1.4;         // cm at the current scale
    double textwidth = 1.05516;      // cm at the current scale
    uint32_t textfont = 0; // bits 0 to 5 the font code, 64 routed up milling, 128 down milling

    static constexpr int TextCapacity = 259;

private:
    void fontchosen(int code);
    void selectbox(TEdit* box);
    void rewritesizes();
    void sizechanged(TEdit* box, double& size, double base, double& other, double otherbase,
                     TEdit* otherbox);
    bool boxesvalid();

    std::unique_ptr<TBitmap> outlinepic;
    std::unique_ptr<TBitmap> verdanapic;
    std::string scratch; // the text of the box being read
};

extern TForm_Text* Form_Text;
