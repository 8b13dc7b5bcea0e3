// The Text Wizard: its window, the font and size boxes kept in step, the glyph paths and advance
// widths of the fonts, and Insert Text, which lays the line out from glyph drawings and hands it
// to merge placement.
#include "dialogs/Text.h"

#include <initializer_list>

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "dialogs/textwidths.h"
#include "files/partinsert.h"
#include "files/projectcommands.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/paths.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

TForm_Text* Form_Text = nullptr;

namespace {

constexpr char InvalidSizeMessage[] =
    "You've entered an invalid : Scale Factor, Text Width, or Text Height.\n Please enter a "
    "scale factor between 1% and 10000%.";

constexpr uint32_t FontCodeBits = 0x3F;
constexpr uint32_t RoutedUpBit = 64;
constexpr uint32_t RoutedDownBit = 128;
constexpr double CmPerInch = 2.54;

struct FontFacts {
    double baseheight; // cm at 100 %
    double basewidth;
};

constexpr FontFacts Fonts[] = {
    {1.4, 1.05516}, {2.54, 2.31422}, {4.38591, 4.17513}, {6.0, 4.0}, {6.0, 4.0},
};

// The code points of UTF-8 text; a byte that starts no valid sequence counts as one character.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = more >= 0 && i + more < text.size();
        for (int k = 1; valid && k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            valid = (n >> 6) == 2;
            c = (c << 6) | (n & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(c);
            i += 1 + more;
        }
    }
    return out;
}

// Whether a height or width is from 1 % to 10000 % of the font's size. The bounds get a few
// parts in 10^12 of slack: a size worked out from a scale of exactly 1 % or 10000 % can land an
// ulp outside base × 0.01 or base × 100, and must not be refused.
bool withinScaleRange(double size, double base) {
    constexpr double Slack = 1e-12;
    return size >= base * 0.01 * (1.0 - Slack) && size <= base * 100.0 * (1.0 + Slack);
}

// A size in cm as the boxes show it: inches when the units are imperial.
double shownLength(double cm) {
    return unitconv.metric ? cm : cm / CmPerInch;
}

} // namespace

TForm_Text::TForm_Text(TComponent* owner) : TForm(owner) {
    Caption = "Text Wizard";
    SetBounds(150, 120, 440, 220);
    Label1 = PlaceLabel(this, this, "Text :", 16, 20);
    Edit1 = PlaceControl<TEdit>(this, this, 96, 16, 321, 21);
    Edit1->MaxLength = TextCapacity;
    Label2 = PlaceLabel(this, this, "Scaling (%) :", 16, 52);
    Edit2 = PlaceControl<TEdit>(this, this, 96, 48, 81, 21);
    Label3 = PlaceLabel(this, this, "Height (cm) :", 16, 84);
    Edit3 = PlaceControl<TEdit>(this, this, 96, 80, 81, 21);
    Label4 = PlaceLabel(this, this, "Width (cm) :", 16, 116);
    Edit4 = PlaceControl<TEdit>(this, this, 96, 112, 81, 21);
    for (TControl* hidden : std::initializer_list<TControl*>{Label3, Edit3, Label4, Edit4}) {
        hidden->Visible = false;
    }
    RadioButton1 = PlaceControl<TRadioButton>(this, this, "Outline", 16, 84, 89, 17);
    RadioButton2 = PlaceControl<TRadioButton>(this, this, "Verdana", 16, 108, 89, 17);
    RadioButton3 = PlaceControl<TRadioButton>(this, this, "Arial", 16, 132, 89, 17);
    RadioButton4 = PlaceControl<TRadioButton>(this, this, "New Romain", 16, 156, 89, 17);
    RadioButton5 = PlaceControl<TRadioButton>(this, this, "Custom", 16, 180, 89, 17);
    RadioButton3->Enabled = false;
    for (TControl* hidden :
         std::initializer_list<TControl*>{RadioButton3, RadioButton4, RadioButton5}) {
        hidden->Visible = false;
    }
    Bevel1 = PlaceControl<TBevel>(this, this, 200, 48, 217, 73);
    Image1 = PlaceControl<TImage>(this, this, 204, 52, 209, 65);
    Image1->Center = true;
    Image1->Proportional = true;
    Button1 = PlaceControl<TButton>(this, this, "Insert Text", 200, 140, 105, 25);
    Button2 = PlaceControl<TButton>(this, this, "Exit", 312, 140, 105, 25);
    Panel1 = PlaceControl<TPanel>(this, this, 16, 132, 169, 81);
    Panel1->Visible = false;
    RadioButton6 = PlaceControl<TRadioButton>(this, Panel1, "Not Routed", 8, 4, 150, 17);
    RadioButton7 = PlaceControl<TRadioButton>(this, Panel1, "Routed (Up Milling)", 8, 22, 150, 17);
    RadioButton8 =
        PlaceControl<TRadioButton>(this, Panel1, "Routed (Down Milling)", 8, 40, 150, 17);
    CheckBox1 = PlaceControl<TCheckBox>(this, Panel1, "Insert Before 1st Rout", 8, 58, 150, 17);
    RadioButton1->Checked = true;
    RadioButton6->Checked = true;
    CheckBox1->Checked = false;
    CheckBox1->Enabled = false;
    Edit2->Text = "100";

    Button1->OnClick = [this](TObject* s) { InsertTextOnClickEvent(s); };
    Button2->OnClick = [this](TObject* s) { ExitTextOnClickEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { TextOnCloseEvent(s, a); };
    Edit2->OnChange = [this](TObject* s) { ScaleFactOnChangeEvent(s); };
    Edit3->OnChange = [this](TObject* s) { HeightOnChangeEvent(s); };
    Edit4->OnChange = [this](TObject* s) { WidthOnChangeEvent(s); };
    Edit2->OnClick = [this](TObject* s) { ScaleFactOnClickEvent(s); };
    Edit3->OnClick = [this](TObject* s) { HeightOnClickEvent(s); };
    Edit4->OnClick = [this](TObject* s) { WidthOnClickEvent(s); };
    Edit2->OnEnter = [this](TObject* s) { ScaleFactOnEnterEvent(s); };
    Edit3->OnEnter = [this](TObject* s) { HeightOnEnterEvent(s); };
    Edit4->OnEnter = [this](TObject* s) { WidthOnEnterEvent(s); };
    RadioButton1->OnClick = [this](TObject* s) { Font0OnClickEvent(s); };
    RadioButton2->OnClick = [this](TObject* s) { Font1OnClickEvent(s); };
    RadioButton3->OnClick = [this](TObject* s) { Font2OnClickEvent(s); };
    RadioButton4->OnClick = [this](TObject* s) { Font3OnClickEvent(s); };
    RadioButton5->OnClick = [this](TObject* s) { Font4OnClickEvent(s); };
    RadioButton6->OnClick = [this](TObject* s) { RoutedOnClickEvent(s); };
    RadioButton7->OnClick = [this](TObject* s) { RoutedCWOnClickEvent(s); };
    RadioButton8->OnClick = [this](TObject* s) { RoutedCCWOnClickEvent(s); };

    // The previews are read once; one that cannot be read leaves the frame empty.
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    auto load = [&folder](const char* name) {
        auto picture = std::make_unique<TBitmap>();
        try {
            picture->LoadFromFile(vcl::dataPath(folder, name));
        } catch (const std::exception&) {
            picture->Clear();
        }
        return picture;
    };
    outlinepic = load("outline_pic.bmp");
    verdanapic = load("verdana_pic.bmp");
    Image1->Picture->Assign(outlinepic.get());
    if (Form_Mivelta != nullptr) {
        try {
            Icon->LoadFromFile(vcl::dataPath(folder, "mvlogo.ico"));
        } catch (const std::exception&) {
        }
    }
}

TForm_Text::~TForm_Text() = default;

// ======== glyphs and widths

std::string TForm_Text::txtchrfilenmefunc(char32_t c, int font) const {
    std::string folder;
    switch (font & 0xFF) {
    case 0:
        folder = "\\library\\Outline";
        break;
    case 1:
        folder = "\\library\\Verdana";
        break;
    case 2:
    case RoutedUpBit + 2:
        folder = "\\library\\Arial";
        break;
    case 3:
    case 4:
    case RoutedUpBit + 0:
    case RoutedUpBit + 1:
    case RoutedUpBit + 3:
    case RoutedUpBit + 4:
    case RoutedDownBit + 0:
    case RoutedDownBit + 1:
    case RoutedDownBit + 2:
    case RoutedDownBit + 3:
    case RoutedDownBit + 4:
        folder = "\\library";
        break;
    default:
        break;
    }
    std::string file;
    if (c >= 32 && c <= 126) {
        file = "\\chr" + std::to_string(static_cast<int>(c)) + ".cad";
    }
    const std::string programdir = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    return vcl::dataPath(programdir.empty() ? "." : programdir, folder + file);
}

double TForm_Text::txtchrwidthcmfunc(char32_t c, int font) {
    return GlyphAdvanceCm(c, font);
}

std::string TForm_Text::boxtext(double value) {
    return FloatToStrF(value, ffFixed, 4, 3);
}

// ======== the size boxes

void TForm_Text::selectbox(TEdit* box) {
    for (TEdit* e : {Edit2, Edit3, Edit4}) {
        e->Tag = e == box ? 1 : 0;
    }
}

void TForm_Text::ScaleFactOnClickEvent(TObject*) {
    selectbox(Edit2);
}
void TForm_Text::HeightOnClickEvent(TObject*) {
    selectbox(Edit3);
}
void TForm_Text::WidthOnClickEvent(TObject*) {
    selectbox(Edit4);
}
void TForm_Text::ScaleFactOnEnterEvent(TObject*) {
    selectbox(Edit2);
}
void TForm_Text::HeightOnEnterEvent(TObject*) {
    selectbox(Edit3);
}
void TForm_Text::WidthOnEnterEvent(TObject*) {
    selectbox(Edit4);
}

void TForm_Text::rewritesizes() {
    Edit3->Text = boxtext(shownLength(textheight));
    Edit4->Text = boxtext(shownLength(textwidth));
}

// A text that is not a number (yet: "-", ".", "1e" while typing) changes nothing.
void TForm_Text::ScaleFactOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Text::ScaleFactOnChangeEvent");
    double scale = 0.0;
    if (Edit2->Tag != 1 || !coordinateentry::ReadNumber(Edit2, scratch, scale)) {
        return;
    }
    textscale = scale;
    if (textscale >= 1.0 && textscale <= 10000.0) {
        textheight = textscale * textbaseheight / 100.0;
        textwidth = textscale * textbasewidth / 100.0;
        rewritesizes();
    }
}

void TForm_Text::HeightOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Text::HeightOnChangeEvent");
    sizechanged(Edit3, textheight, textbaseheight, textwidth, textbasewidth, Edit4);
}

void TForm_Text::WidthOnChangeEvent(TObject*) {
    TraceScope trace("TForm_Text::WidthOnChangeEvent");
    sizechanged(Edit4, textwidth, textbasewidth, textheight, textbaseheight, Edit3);
}

// A height or width typed (in the unit shown): stored, and when within 1 % to 10000 % of the
// font's size the scale and the other size follow it.
void TForm_Text::sizechanged(TEdit* box, double& size, double base, double& other, double otherbase,
                             TEdit* otherbox) {
    double value = 0.0;
    if (box->Tag != 1 || !coordinateentry::ReadNumber(box, scratch, value)) {
        return;
    }
    size = unitconv.metric ? value : value * CmPerInch;
    if (withinScaleRange(size, base)) {
        textscale = size / base * 100.0;
        other = otherbase * textscale / 100.0;
        Edit2->Text = boxtext(textscale);
        otherbox->Text = boxtext(shownLength(other));
    }
}

// ======== fonts and routing

void TForm_Text::fontchosen(int code) {
    TraceScope trace("TForm_Text::fontchosen");
    textbaseheight = Fonts[code].baseheight;
    textbasewidth = Fonts[code].basewidth;
    textfont = (textfont & ~FontCodeBits) | static_cast<uint32_t>(code);
    textheight = textscale * textbaseheight / 100.0;
    textwidth = textscale * textbasewidth / 100.0;
    rewritesizes();
    if (code == 0) {
        Image1->Picture->Assign(outlinepic.get());
    } else if (code == 1) {
        Image1->Picture->Assign(verdanapic.get());
    } else if (code == 2) {
        Label4->Visible = false;
        Edit4->Visible = false;
    }
}

void TForm_Text::Font0OnClickEvent(TObject*) {
    fontchosen(0);
}
void TForm_Text::Font1OnClickEvent(TObject*) {
    fontchosen(1);
}
void TForm_Text::Font2OnClickEvent(TObject*) {
    fontchosen(2);
}
void TForm_Text::Font3OnClickEvent(TObject*) {
    fontchosen(3);
}
void TForm_Text::Font4OnClickEvent(TObject*) {
    fontchosen(4);
}

void TForm_Text::RoutedOnClickEvent(TObject*) {
    textfont &= ~(RoutedUpBit | RoutedDownBit);
    CheckBox1->Checked = false;
    CheckBox1->Enabled = false;
}

void TForm_Text::RoutedCWOnClickEvent(TObject*) {
    textfont = (textfont & ~RoutedDownBit) | RoutedUpBit;
    CheckBox1->Enabled = true;
}

void TForm_Text::RoutedCCWOnClickEvent(TObject*) {
    textfont = (textfont & ~RoutedUpBit) | RoutedDownBit;
    CheckBox1->Enabled = true;
}

// ======== Insert Text, Exit, close box

// The sizes in range, and the scale box (and the sizes written into the hidden boxes) numbers:
// a box left at "-" or "1e" would otherwise insert at the last valid scale.
bool TForm_Text::boxesvalid() {
    double value = 0.0;
    for (TEdit* box : {Edit2, Edit3, Edit4}) {
        if (!box->Text().empty() && !coordinateentry::ReadNumber(box, scratch, value)) {
            return false;
        }
    }
    if (Edit2->Text().empty()) {
        return false;
    }
    return textscale >= 1.0 && textscale <= 10000.0 &&
           withinScaleRange(textheight, textbaseheight) &&
           withinScaleRange(textwidth, textbasewidth);
}

void TForm_Text::InsertTextOnClickEvent(TObject*) {
    TraceScope trace("TForm_Text::InsertTextOnClickEvent");
    TForm_Mivelta& f = *Form_Mivelta;
    if (!boxesvalid()) {
        ShowMessage(InvalidSizeMessage);
        refocusmain = true;
        return;
    }
    const std::u32string text = codePoints(Edit1->Text());
    // Nothing to lay out, or more than the text buffer holds: refused, the window stays open.
    if (text.empty() || text.size() > static_cast<size_t>(TextCapacity)) {
        Beep();
        return;
    }
    // Kept to put back should the store run out part way: a text goes in whole or not at all.
    const std::u32string oldbuffer = textbuffer;
    const int32_t oldlength = textlength;
    const bool oldpending = textpastepending;
    const double oldbasewidth = textbasewidth;
    const int32_t objnumbefore = f.objnum;
    textbuffer = text;
    textlength = static_cast<int32_t>(text.size());
    textpastepending = textlength >= 2;
    textbeforefirstrout = 0;

    const int font = static_cast<int>(textfont & 0xFF);
    auto advance = [&](char32_t c) {
        const double units = txtchrwidthcmfunc(c, font) * textscale / 100.0 * unitconv.unitspercm;
        return RoundHalfAway(units);
    };
    int32_t dx = 0; // 259 characters of 3.65 cm at 10000 % stay within int32
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) {
            dx += advance(text[i - 1]);
        }
        textbasewidth = txtchrwidthcmfunc(text[i], font);
        LibraryCall call;
        call.path = txtchrfilenmefunc(text[i], font);
        call.scale = textscale;
        call.mode = textbeforefirstrout;
        call.firstdrawing = i == 0;
        call.frontcount = f.mergeroutend;
        call.xoffset = dx;
        call.yoffset = 0;
        call.drawingonly = true;
        if (InsertLibraryDrawing(f, call) == LibraryInsertOutcome::NoRoom) {
            // Warned once. The glyphs already in are taken out again: half a text placed and
            // cut would be a wrong part. Nothing is armed and the window stays open.
            while (f.objnum > objnumbefore && compute.DeleteObjectFromArray(f.objnum - 1)) {
            }
            ClearWindowSelection(f);
            textbuffer = oldbuffer;
            textlength = oldlength;
            textpastepending = oldpending;
            textbasewidth = oldbasewidth;
            refocusmain = true;
            return;
        }
    }
    // The width follows the base width the last character left, as the opener shows it: a width
    // kept from the font's own base would make the next text at this same scale out of range.
    textwidth = textscale * textbasewidth / 100.0;
    f.mergefunc(&f);
    coordinateentry::GiveMainWindowBackForPlacement(this);
}

void TForm_Text::ExitTextOnClickEvent(TObject*) {
    coordinateentry::GiveMainWindowBack(this, true);
}

void TForm_Text::TextOnCloseEvent(TObject*, TCloseAction& Action) {
    Form_Mivelta->Enabled = true;
    refocusmain = true;
    Action = caHide;
}
