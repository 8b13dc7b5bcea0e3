// The page-setup window: the print style with its description lines, Done, the close box, the
// texts of the current language, and the hidden paper-size group with its handlers.
#include "settings/Manualpagesetup.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "render/miveltaattribute.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

#include <cctype>

// Runs a window whose visible choice is the print style, while Done turns a paper size into
// centimetres and raises a flag. The constructor builds the controls, attaches the handlers, then
// fills in the texts, so the text table must be ready before the form is created. Choosing a style
// swaps the description lines. Done takes the size from the list or from the two edit fields,
// depending on the checked radio button, and writes it back to those fields. Done, once it has a
// size, and the close box both hide the window and hand control to the main window.
bool pagesizeset = false;
TForm_ManualPageSetup* Form_ManualPageSetup = nullptr;

namespace {

// ---- text table slots
constexpr int PaperSizeSlot = 352;
constexpr int ListedSizeSlot = 353;
constexpr int CustomSizeSlot = 355;
constexpr int WidthSlot = 357;
constexpr int HeightSlot = 358;
constexpr int PrintStyleSlot = 359;
constexpr int DoneSlot = 361;
constexpr int CaptionSlot = 362;
constexpr int DigitsOnlySlot = 363;
constexpr int MissingSlot = 364;
constexpr int RealLinesSlot = 365; // three lines; the first, less its colon, is item 0
constexpr int FitLinesSlot = 368;  // three lines; the first, less its colon, is item 1
constexpr int NoStyleSlot = 177;
constexpr int LetterTextSlot = 455;

// Position in the style box, so it depends on the order in which the constructor adds the two
// items and WriteTexts rewrites them.
constexpr int FitToPage = 1;

// Reads the table at the moment of the call: after a language switch a control keeps its old text
// until it is written again.
const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

// A description line without its last character (the colon), as the list item shows it.
std::string withoutLast(const std::string& text) {
    // Drops one byte without looking at it, so the table line must end in a one-byte colon: "Fit
    // To Page:" becomes "Fit To Page".
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

// Appends slots first to first + 2, for example 365, 366 and 367. It does not empty the list, so a
// caller that replaces lines clears it beforehand.
void addLines(TListBox* list, int first) {
    for (int i = first; i < first + 3; ++i) {
        list->Items->Add(slot(i));
    }
}

struct PaperSize {
    const char* text;
    double widthcm;
    double heightcm;
};

// Inch sizes are multiplied by 2.54: 8.5 in gives 21.59 and 7.1 in gives 18.034. The texts double
// as lookup keys, so the size box must offer exactly these strings.
const PaperSize ListedSizes[] = {
    {"Letter 8.5\" X 11\"", 21.59, 27.94},
    {"Letter 11\" X 8.5\"", 27.94, 21.59},
    {"Wide 4\" X 7.1\"", 10.16, 18.034},
    {"L 89mm X 127mm", 8.9, 12.7},
};
// Kept out of ListedSizes because it is the fallback: its own text matches nothing there and so
// reaches these values.
constexpr PaperSize CardSize = {"Card 2.16\" X 3/58\"", 5.4864, 9.0932};

} // namespace

// The comparison is exact, including case and spaces. Both outputs are written on every path, so
// the caller needs no check for failure.
void PaperSizeCm(const std::string& sizetext, double& widthcm, double& heightcm) {
    for (const PaperSize& size : ListedSizes) {
        if (sizetext == size.text) {
            widthcm = size.widthcm;
            heightcm = size.heightcm;
            return;
        }
    }
    widthcm = CardSize.widthcm;
    heightcm = CardSize.heightcm;
}

TForm_ManualPageSetup::TForm_ManualPageSetup(TComponent* owner) : TForm(owner) {
    SetBounds(240, 160, 420, 250);

    Label4 = PlaceLabel(this, this, "Print Style", 24, 20);
    Style = PlaceControl<TComboBox>(this, this, 24, 40, 200, 21);
    Style->Style = csDropDown;
    Style->Items->Add("Real Dimensions");
    Style->Items->Add("Fit To Page");
    StyleDescription = PlaceControl<TListBox>(this, this, 24, 72, 372, 80);
    StyleDescription->Color = clScrollBar;
    Button1 = PlaceControl<TButton>(this, this, "Done", 160, 168, 97, 25);

    // ---- the paper-size group, hidden and disabled
    PaperSizeGroup = PlaceControl<TGroupBox>(this, this, 24, 200, 372, 150);
    PaperSizeGroup->Visible = false;
    PaperSizeGroup->Enabled = false;
    Label3 =
        PlaceLabel(this, PaperSizeGroup, "Please re-enter the following informations:", 12, 16);
    RadioButton1 =
        PlaceControl<TRadioButton>(this, PaperSizeGroup, "Select Paper Size", 12, 36, 150, 17);
    // Checked before any OnClick is attached, so RadioButton1Click cannot run here, while
    // SizeSelect does not exist yet.
    RadioButton1->Checked = true;
    SizeSelect = PlaceControl<TComboBox>(this, PaperSizeGroup, 170, 34, 180, 21);
    SizeSelect->Style = csDropDown;
    // The order shown differs from the table's, which is harmless because sizes are found by text
    // and not by position.
    for (const char* size : {ListedSizes[0].text, ListedSizes[1].text, ListedSizes[2].text,
                             CardSize.text, ListedSizes[3].text, " "}) {
        SizeSelect->Items->Add(size);
    }
    SizeSelect->Text = ListedSizes[0].text;
    RadioButton2 = PlaceControl<TRadioButton>(
        this, PaperSizeGroup, "Input Custom Paper Size.                          Units", 12, 64,
        300, 17);
    MetricSelect = PlaceControl<TComboBox>(this, PaperSizeGroup, 300, 62, 60, 21);
    MetricSelect->Style = csDropDown;
    MetricSelect->Items->Add("in");
    MetricSelect->Items->Add("cm");
    MetricSelect->Items->Add(" ");
    MetricSelect->Items->Add(" ");
    MetricSelect->Text = "cm";
    Label1 = PlaceLabel(this, PaperSizeGroup, "Width", 12, 96);
    Width = PlaceControl<TEdit>(this, PaperSizeGroup, 60, 92, 80, 21);
    Width->Color = clScrollBar;
    Label2 = PlaceLabel(this, PaperSizeGroup, "Height", 160, 96);
    Height = PlaceControl<TEdit>(this, PaperSizeGroup, 210, 92, 80, 21);
    Height->Color = clScrollBar;

    // ---- events
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
    Style->OnChange = [this](TObject* s) { StyleChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    Width->OnExit = [this](TObject* s) { WidthExit(s); };
    Height->OnExit = [this](TObject* s) { HeightExit(s); };
    MetricSelect->OnChange = [this](TObject* s) { MetricSelectChange(s); };

    // Replaces the English captions set above, so every control it touches, and both style items,
    // must exist by now.
    WriteTexts();
    // The form's creation event, at the end of construction as the library runs it.
    FormCreate(this);
}

// ======== events

void TForm_ManualPageSetup::FormCreate(TObject*) {
    // The list starts with the real-dimensions lines although the constructor selects no style
    // item.
    addLines(StyleDescription, RealLinesSlot);
    Width->Text = "";
    Height->Text = "";
}

void TForm_ManualPageSetup::FormActivate(TObject*) {
    Width->Text = "";
    Height->Text = "";
}

void TForm_ManualPageSetup::StyleChange(TObject*) {
    // Cleared first, or the new lines would pile up under the old. Text that matches no item
    // leaves the list empty.
    StyleDescription->Clear();
    const int chosen = Style->ItemIndex;
    if (chosen == 0) {
        addLines(StyleDescription, RealLinesSlot);
    } else if (chosen == FitToPage) {
        addLines(StyleDescription, FitLinesSlot);
    }
}

// With RadioButton1 checked, as the constructor leaves it, the first branch runs and the flag ends
// up true: "Letter 8.5" X 11"" writes 21.59 and 27.94 into the fields.
void TForm_ManualPageSetup::Button1Click(TObject*) {
    if (RadioButton1->Checked) {
        double widthcm = 0.0;
        double heightcm = 0.0;
        PaperSizeCm(SizeSelect->Text, widthcm, heightcm);
        Width->Text = FloatToStr(widthcm);
        Height->Text = FloatToStr(heightcm);
        pagesizeset = true;
    } else if (Width->Text().empty() || Height->Text().empty()) {
        pagesizeset = false;
    } else {
        // Converts in place, so 8.5 becomes 21.59. With "cm" the typed numbers stay as they are.
        if (MetricSelect->Text() == "in") {
            double w = 0.0;
            double h = 0.0;
            if (TryStrToFloat(Width->Text, w)) {
                Width->Text = FloatToStr(w * 2.54);
            }
            if (TryStrToFloat(Height->Text, h)) {
                Height->Text = FloatToStr(h * 2.54);
            }
        }
        pagesizeset = true;
    }

    if (pagesizeset) {
        Hide();
        GiveBackMainWindow();
        return;
    }
    // Reached when the custom size is selected and a field is empty. The window stays open for
    // another try, and the main window is not given back.
    Beep();
    Application->MessageBox(slot(MissingSlot), slot(CaptionSlot), MB_OK);
    refocusmain = true;
}

void TForm_ManualPageSetup::CloseWindowClicked(TObject*, TCloseAction& Action) {
    // The window is only ever hidden; the page stays set up, or not, as it was.
    Action = caNone;
    Hide();
    GiveBackMainWindow();
}

void TForm_ManualPageSetup::RadioButton1Click(TObject*) {
    MetricSelect->Enabled = false;
    Width->Enabled = false;
    Height->Enabled = false;
    SizeSelect->Enabled = true;
    Width->Color = clScrollBar;
    Height->Color = clScrollBar;
    SizeSelect->Text = slot(LetterTextSlot);
}

// Empties the fields because Done may have left a listed size there; both must be typed before
// Done accepts a custom size.
void TForm_ManualPageSetup::RadioButton2Click(TObject*) {
    SizeSelect->Enabled = false;
    MetricSelect->Enabled = true;
    Width->Enabled = true;
    Height->Enabled = true;
    Width->Text = "";
    Height->Text = "";
    Width->Color = clWindow;
    Height->Color = clWindow;
}

void TForm_ManualPageSetup::WidthExit(TObject*) {
    CheckDigits(Width);
}

void TForm_ManualPageSetup::HeightExit(TObject*) {
    CheckDigits(Height);
}

void TForm_ManualPageSetup::MetricSelectChange(TObject*) {}

// ======== worker methods

void TForm_ManualPageSetup::WriteTexts() {
    Label3->Caption = slot(PaperSizeSlot);
    RadioButton1->Caption = slot(ListedSizeSlot);
    RadioButton2->Caption = slot(CustomSizeSlot);
    Label1->Caption = slot(WidthSlot);
    Label2->Caption = slot(HeightSlot);
    Label4->Caption = slot(PrintStyleSlot);
    Button1->Caption = slot(DoneSlot);
    Caption = slot(CaptionSlot);

    // Rewriting the items must not lose the chosen style: printing reads it.
    const int chosen = Style->ItemIndex;
    Style->Items->Put(0, withoutLast(slot(RealLinesSlot)));
    Style->Items->Put(1, withoutLast(slot(FitLinesSlot)));
    // The index is restored only if it still names an item; with nothing chosen it is below zero
    // and the box gets the placeholder text.
    if (chosen >= 0 && chosen < Style->Items->Count()) {
        Style->ItemIndex = chosen;
    } else {
        Style->Text = slot(NoStyleSlot);
    }
}

// Shared by both ways of leaving the window. Another exit must call it too, or a main window
// disabled meanwhile would stay so.
void TForm_ManualPageSetup::GiveBackMainWindow() {
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->Enabled = true;
        Form_Mivelta->BringToFront();
    }
    refocusmain = true;
}

// Reports but changes nothing in the field. A minus sign or a comma triggers the message; an empty
// field passes silently.
void TForm_ManualPageSetup::CheckDigits(TEdit* field) {
    for (char c : field->Text()) {
        // The cast matters: isdigit is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') {
            Application->MessageBox(slot(DigitsOnlySlot), slot(CaptionSlot), MB_OK);
            refocusmain = true;
            return;
        }
    }
}
