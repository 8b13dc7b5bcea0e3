// The pocket wizard: its five pages, the create button's validation, selection-mode check and
// arming of the main window, Exit and the close box (which hands the lathe depths back).
#include "dialogs/Pocket.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "cnc/routwalk.h"
#include "commands/zoom.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "settings/Configuration.h"
#include "vcl/dialogs.h"
#include "vcl/paths.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <exception>
#include <iterator>

TForm_Pocket* Form_Pocket = nullptr;

const char* const PocketSizeBelowToolText =
    "The \"Pocket Size\" is Invalid because it is smaller than the tool size.\nPlease enter a "
    "value equal or greater than the tool size.";

namespace {

enum Page { CircularPage, ContourPage, ZonePage, RevolutionPage, TabPage };

constexpr double InchCm = 2.54;
constexpr double LargestLength = 1000000.0;
constexpr double LargestTab = 10000.0;

const char* const CreateCaptions[] = {
    "Create a Circular Pocket",
    "Create a Pocket Defined by a Closed Contour",
    "Create a Zig-Zag Pocket by Specifying a Zone",
    "Create a Surface of Revolution Defined by a Continuous Contour",
    "Create a Tab",
};

const char* const ZigZagCaptions[] = {
    "Top to Bottom and Left to Right", "Top to Bottom and Right to Left",
    "Bottom to Top and Left to Right", "Bottom to Top and Right to Left",
    "Left to Right and Top to Bottom", "Left to Right and Bottom to Top",
    "Right to Left and Top to Bottom", "Right to Left and Bottom to Top",
};

// ---- refusals
const char* const PocketSizeRefusal =
    "The value entered for the \"Pocket Size\" is Invalid or Out of Range.\nPlease enter a valid "
    "numerical value for the \"Pocket Size\".";
const char* const RoughingRefusal =
    "The value entered for the \"In Material Depth Per Pass Roughing\" is Invalid or Out of "
    "Range.\nPlease enter a valid numerical value for the \"In Material Depth Per Pass "
    "Roughing\".";
const char* const FinishingRefusal =
    "The value entered for the \"In Material Depth Per Pass Finish\" is Invalid or Out of "
    "Range.\nPlease enter a valid numerical value for the \"In Material Depth Per Pass Finish\".";
const char* const PassCountRefusal =
    "The value entered for the \"Number of Finish Pass\" is Invalid or Out of Range.\nPlease "
    "enter a valid value between [0-100] for the \"Number of Finish Pass\".";
const char* const ClearanceRefusal =
    "The value entered for the \"Out of Material Clearance\" is Invalid or Out of Range.\nPlease "
    "enter a valid numerical value for the \"Out of Material Clearance\".";
const char* const TabSizeRefusal =
    "The value entered for the \"Tab Size\" is Invalid or Out of Range.\nPlease enter a valid "
    "numerical value for the \"Tab Size\".";
const char* const RevolutionModeRefusal =
    "Before creating a Contour of Revolution, you must have:\n|Select| -> |Segment| checked in "
    "the main menu.";
const char* const ZoneModeRefusal =
    "Before creating a pocket zone, you must have:\n|Select| -> |Window| checked in the main "
    "menu.";
const char* const PocketModeRefusal =
    "Before creating a circular or contour pocket, you must have:\n|Select| -> |Segment| checked "
    "in the main menu.";

// ---- first tips of the armed commands, by code
const char* const CircularTip =
    "TIP : 'click on one of the sides of the CIRCLE to CREATE a CIRCULAR POCKET'";
const char* const ContourTip =
    "TIP : 'click on one of the sides of the 1st OBJECT to CREATE a CONTOUR POCKET'";
const char* const ZoneTip = "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'";
const char* const RevolutionTip =
    "TIP : 'click on the first OBJECT to CREATE the CONTOUR of REVOLUTION'";
const char* const TabTip = "TIP : 'click the point on the OBJECT to CREATE the TAB'";

const char* const ZigZagPicture = "pocket_zigzag_pic5.bmp";

// The pictures of the other pages, drawn at build time beside the zig-zag one.
const char* const CircPictures[] = {"pocket_circ_pic1.bmp", "pocket_circ_pic2.bmp",
                                    "pocket_circ_pic3.bmp", "pocket_circ_pic4.bmp"};
const char* const ContPictures[] = {"pocket_cont_pic1.bmp", "pocket_cont_pic2.bmp",
                                    "pocket_cont_pic3.bmp", "pocket_cont_pic4.bmp"};
const char* const RevPictures[] = {"pocket_rev_pic1.bmp", "pocket_rev_pic2.bmp",
                                   "pocket_rev_pic3.bmp"};
const char* const TabPicture = "pocket_tab_pic.bmp";

void refuse(const char* text) {
    Beep();
    ShowMessage(text);
}

// The edit's number with "." as the decimal separator; false for an empty edit or text that is
// not a number.
bool readNumber(const TEdit* edit, double& value) {
    try {
        value = StrToFloat(edit->Text());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A length as typed, in cm (× 2.54 while inches are shown).
double storedLength(double typed) {
    return unitconv.metric ? typed : typed * InchCm;
}

double shownLength(double cm) {
    return unitconv.metric ? cm : cm / InchCm;
}

// The edit's value in the unit shown into `typed`, and whether the edit still shows `held` as the
// opener wrote it (`shown`); such a text stands for `held` exactly, since the box rounds it to
// three decimals (0.4 cm shows as 0.157 in, 0.001 cm as 0.000 in).
bool readHeld(const TEdit* edit, const std::string& shown, double heldshown, double& typed,
              bool& untouched) {
    untouched = false;
    if (!readNumber(edit, typed)) {
        return false;
    }
    if (edit->Text() == shown) {
        untouched = true;
        typed = heldshown;
    }
    return true;
}

void loadPicture(TImage* image, const char* name) {
    const std::string folder = Form_Mivelta != nullptr ? Form_Mivelta->programdir : "";
    try {
        image->Picture->LoadFromFile(vcl::dataPath(folder, name));
    } catch (const std::exception&) {
        // A picture only illustrates the page: one that cannot be read leaves its frame empty.
        image->Picture->Clear();
    }
}

TMemo* placeMemo(TComponent* owner, TWinControl* parent, const char* text, int left, int top,
                 int width, int height) {
    TMemo* memo = PlaceControl<TMemo>(owner, parent, left, top, width, height);
    memo->ReadOnly = true;
    memo->WordWrap = true;
    memo->Color = clBtnFace;
    memo->Text = text;
    return memo;
}

TImage* placeImage(TComponent* owner, TWinControl* parent, int left, int top, int width,
                   int height) {
    TImage* image = new TImage(owner);
    image->Parent = parent;
    image->SetBounds(left, top, width, height);
    image->Proportional = true;
    image->Center = true;
    return image;
}

} // namespace

TForm_Pocket::TForm_Pocket(TComponent* owner) : TForm(owner) {
    Caption = "Pocket Wizard";
    SetBounds(150, 120, 600, 470);
    createLayout();

    OnShow = [this](TObject* s) { PocketOnShowEvent(s); };
    OnClose = [this](TObject* s, TCloseAction& action) { PocketOnCloseEvent(s, action); };
    PocketPageControl->OnChange = [this](TObject* s) { PocketPageChangeClickEvent(s); };
    CheckBoxCircPockRng->OnClick = [this](TObject* s) { OnClickCircPockRng(s); };
    CheckBoxContPockRng->OnClick = [this](TObject* s) { OnClickContPockRng(s); };
    CheckBox1->OnClick = [this](TObject* s) { AutomaticOnClickEvent(s); };
    RadioButton1->OnClick = [this](TObject* s) { TopBottomLeftRightOnClickEvent(s); };
    Button1->OnClick = [this](TObject* s) { CreatePocketClicked(s); };
    Button2->OnClick = [this](TObject* s) { ExitPocketClicked(s); };
}

// ======== layout

void TForm_Pocket::createLayout() {
    PocketPageControl = PlaceControl<TPageControl>(this, this, 8, 8, 576, 350);
    createCircularPage();
    createContourPage();
    createZonePage();
    createRevolutionPage();
    createTabPage();
    PocketPageControl->ActivePageIndex = CircularPage;

    Label5 = PlaceLabel(this, this, "note : The Pocket depth is the current  \"Depth of Cut\".", 16,
                        368);
    Button1 = PlaceControl<TButton>(this, this, CreateCaptions[CircularPage], 16, 392, 400, 27);
    Button2 = PlaceControl<TButton>(this, this, "Exit", 480, 392, 97, 27);
}

void TForm_Pocket::createCircularPage() {
    CircSheet = PlaceControl<TTabSheet>(this, PocketPageControl, "Circular", 0, 0, 0, 0);
    CheckBoxCircPockRng =
        PlaceControl<TCheckBox>(this, CircSheet, "Specify Pocket Size", 12, 12, 140, 17);
    EditCircPockRngVal = PlaceControl<TEdit>(this, CircSheet, 160, 10, 90, 21);
    EditCircPockRngVal->Enabled = false;
    EditCircPockRngVal->Color = clInactiveCaption;
    LabelCircPockValUnit = PlaceLabel(this, CircSheet, "cm", 256, 13);
    for (int k = 0; k < 4; ++k) {
        CircImages[k] = placeImage(this, CircSheet, 12 + k * 138, 44, 130, 110);
    }
    PlaceLabel(this, CircSheet, "After Selecting a Full Circle.", 12, 160);
    PlaceLabel(this, CircSheet, "The Pocket Size will be applied.", 12, 176);
    PlaceLabel(this, CircSheet, "If there is no Pocket Size,", 288, 160);
    PlaceLabel(this, CircSheet, "the Pocket is a Circular Pocket.", 288, 176);
    CircMemo = placeMemo(
        this, CircSheet,
        "A click inside the circle makes an inner pocket; a click outside the circle makes an "
        "outer pocket.\nThe drill diameter must be the same when the circle is drawn and when "
        "the pocket is applied.",
        12, 200, 546, 106);
}

void TForm_Pocket::createContourPage() {
    ContourSheet = PlaceControl<TTabSheet>(this, PocketPageControl, "Contour", 0, 0, 0, 0);
    CheckBoxContPockRng =
        PlaceControl<TCheckBox>(this, ContourSheet, "Specify Pocket Size", 12, 12, 140, 17);
    CheckBoxContPockRng->Checked = true;
    EditContPockRngVal = PlaceControl<TEdit>(this, ContourSheet, 160, 10, 90, 21);
    EditContPockRngVal->Text = "1";
    LabelContPockValUnit = PlaceLabel(this, ContourSheet, "cm", 256, 13);
    for (int k = 0; k < 4; ++k) {
        ContImages[k] = placeImage(this, ContourSheet, 12 + k * 138, 44, 130, 110);
    }
    PlaceLabel(this, ContourSheet, "After Selecting a Closed Contour.", 12, 160);
    PlaceLabel(this, ContourSheet, "The Pocket Size will be applied.", 12, 176);
    PlaceLabel(this, ContourSheet, "If there is no Pocket Size, the", 288, 160);
    PlaceLabel(this, ContourSheet, "Pocket is a full Contour Pocket.", 288, 176);
    PlaceLabel(this, ContourSheet, "note : The inside was selected.", 12, 194);
    ContMemo = placeMemo(
        this, ContourSheet,
        "The contour must be closed: draw it with the snap or the grid so that its objects "
        "meet.\nA click inside the contour makes an inner pocket; a click outside makes an outer "
        "pocket.\nThe drill diameter must be the same when the contour is drawn and when the "
        "pocket is applied.",
        12, 214, 546, 92);
}

void TForm_Pocket::createZonePage() {
    ZoneSheet = PlaceControl<TTabSheet>(this, PocketPageControl, "Zig-Zag Zone", 0, 0, 0, 0);
    PlaceLabel(this, ZoneSheet, "Select a Zig-Zag Option to Establish the Direction of Routing", 12,
               8);
    TRadioButton** buttons[8] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                                 &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8};
    for (int k = 0; k < 8; ++k) {
        *buttons[k] = PlaceControl<TRadioButton>(this, ZoneSheet, ZigZagCaptions[k], 12,
                                                 32 + k * 24, 260, 19);
        ZigZagButtons[k] = *buttons[k];
    }
    RadioButton1->Checked = true;
    PlaceLabel(this, ZoneSheet, "Top to Bottom and Left to Right", 300, 32);
    Image12 = placeImage(this, ZoneSheet, 300, 52, 161, 113);
    PlaceLabel(this, ZoneSheet, "Zig-Zag Option Shown", 300, 170);
    PlaceLabel(this, ZoneSheet, "The Window 1st Point is Selected.", 300, 200);
    PlaceLabel(this, ZoneSheet, "After selecting the Window 2nd Point,", 300, 218);
    PlaceLabel(this, ZoneSheet, "the Zig-Zag Zone is created.", 300, 236);
    PlaceLabel(this, ZoneSheet, "note : The \"Display Rout Arrow\"", 12, 240);
    PlaceLabel(this, ZoneSheet, "is checked to show the routing", 12, 258);
    PlaceLabel(this, ZoneSheet, "direction of the Zig-Zag Pocket.", 12, 276);
}

void TForm_Pocket::createRevolutionPage() {
    RevolutionSheet =
        PlaceControl<TTabSheet>(this, PocketPageControl, "Contour of Revolution", 0, 0, 0, 0);
    struct Row {
        TLabel** label;
        TEdit** edit;
        const char* caption;
    };
    const Row rows[] = {
        {&LabelContRevRough, &EditDepthRoughContRev, "In Material Depth Per Pass Roughing (cm):"},
        {&LabelContRevFinish, &EditDepthFinishContRev,
         "In Material Depth Per Pass Finishing (cm):"},
        {&LabelNumFinishPass, &EditNumFinishPass, "Number of Finish Pass:"},
        {&LabelContRevClear, &EditOutMatClearContRev, "Out of Material Clearance (cm):"},
    };
    for (int k = 0; k < 4; ++k) {
        *rows[k].label = PlaceLabel(this, RevolutionSheet, rows[k].caption, 12, 12 + k * 26);
        *rows[k].edit = PlaceControl<TEdit>(this, RevolutionSheet, 290, 9 + k * 26, 90, 21);
    }
    const char* const headings[] = {"1. Draw Contour of Revolution",
                                    "2. Select 1st Object on Contour",
                                    "3. Export G-Code for CNC Lathe"};
    const char* const steps[] = {
        "Draw a continuous contour of lines, circles and parabolas along the horizontal axis; "
        "its x axis is the lathe's z axis.",
        "Select the first object of the contour.",
        "Export the lathe G-code: Machine > Export.",
    };
    for (int k = 0; k < 3; ++k) {
        PlaceLabel(this, RevolutionSheet, headings[k], 12 + k * 184, 118);
        RevImages[k] = placeImage(this, RevolutionSheet, 12 + k * 184, 136, 176, 100);
        RevMemos[k] = placeMemo(this, RevolutionSheet, steps[k], 12 + k * 184, 240, 176, 66);
    }
}

void TForm_Pocket::createTabPage() {
    TabSheet1 = PlaceControl<TTabSheet>(this, PocketPageControl, "Tab", 0, 0, 0, 0);
    CheckBox1 = PlaceControl<TCheckBox>(this, TabSheet1, "Automatic", 12, 12, 120, 17);
    Label3 = PlaceLabel(this, TabSheet1, "width (cm)  :", 12, 44);
    Edit3 = PlaceControl<TEdit>(this, TabSheet1, 100, 41, 90, 21);
    Label4 = PlaceLabel(this, TabSheet1, "depth (cm) :", 12, 72);
    Edit4 = PlaceControl<TEdit>(this, TabSheet1, 100, 69, 90, 21);
    PlaceLabel(this, TabSheet1, "Cut Away View of Tab", 260, 12);
    TabImage = placeImage(this, TabSheet1, 260, 32, 280, 160);
    TabMemo = placeMemo(this, TabSheet1,
                        "With automatic tab dimensions, the tab's width and height come from the "
                        "material thickness and the tool diameter.",
                        12, 210, 546, 60);
}

void TForm_Pocket::loadPictures() {
    for (int k = 0; k < 4; ++k) {
        loadPicture(CircImages[k], CircPictures[k]);
        loadPicture(ContImages[k], ContPictures[k]);
    }
    for (int k = 0; k < 3; ++k) {
        loadPicture(RevImages[k], RevPictures[k]);
    }
    loadPicture(TabImage, TabPicture);
    loadPicture(Image12, ZigZagPicture);
}

int TForm_Pocket::CheckedZigZagMember() const {
    for (int k = 0; k < 8; ++k) {
        if (ZigZagButtons[k]->Checked) {
            return k + 1;
        }
    }
    return 0;
}

// ======== events

void TForm_Pocket::PocketOnShowEvent(TObject*) {
    // The install folder is known once the program has started: the pictures come from there.
    if (!picturesloaded) {
        loadPictures();
        picturesloaded = true;
    }
    PocketPageChangeClickEvent(this);
}

void TForm_Pocket::PocketPageChangeClickEvent(TObject*) {
    const int page = PocketPageControl->ActivePageIndex;
    if (page >= CircularPage && page <= TabPage) {
        Button1->Caption = CreateCaptions[page];
    }
}

void TForm_Pocket::OnClickCircPockRng(TObject*) {
    circpocketsize = -1.0;
    if (CheckBoxCircPockRng->Checked) {
        EditCircPockRngVal->Enabled = true;
        EditCircPockRngVal->Color = clWindow;
    } else {
        EditCircPockRngVal->Text = "";
        EditCircPockRngVal->Color = clInactiveCaption;
        EditCircPockRngVal->Enabled = false;
    }
}

void TForm_Pocket::OnClickContPockRng(TObject*) {
    contpocketsize = -1.0;
    if (CheckBoxContPockRng->Checked) {
        EditContPockRngVal->Enabled = true;
        EditContPockRngVal->Color = clWindow;
    } else {
        EditContPockRngVal->Text = "";
        EditContPockRngVal->Color = clInactiveCaption;
        EditContPockRngVal->Enabled = false;
    }
}

void TForm_Pocket::AutomaticOnClickEvent(TObject*) {
    if (!CheckBox1->Checked) {
        Edit3->Enabled = true;
        Edit4->Enabled = true;
        Edit3->Color = clWhite;
        Edit4->Color = clWhite;
        return;
    }
    Edit3->Enabled = false;
    Edit4->Enabled = false;
    Edit3->Color = cl3DLight;
    Edit4->Color = cl3DLight;
    if (Form_Mivelta != nullptr) {
        Edit3->Text = boxlength(Form_Mivelta->drilldiameter);
        Edit4->Text = boxlength(Form_Mivelta->depthofcut * 0.5);
    }
}

void TForm_Pocket::TopBottomLeftRightOnClickEvent(TObject*) {
    loadPicture(Image12, ZigZagPicture);
}

void TForm_Pocket::CreatePocketClicked(TObject*) {
    TraceScope trace("TForm_Pocket::CreatePocketClicked");
    TForm_Mivelta* main = Form_Mivelta;
    const int page = PocketPageControl->ActivePageIndex;
    if (main == nullptr || page < CircularPage || page > TabPage || !validatePage(page)) {
        return;
    }
    const bool segment = main->Segment1 != nullptr && main->Segment1->Checked;
    if (segment == (page == ZonePage)) {
        Beep();
        if (page == RevolutionPage) {
            ShowMessage(RevolutionModeRefusal);
        } else if (segment) {
            ShowMessage(ZoneModeRefusal);
        } else {
            ShowMessage(PocketModeRefusal);
        }
        giveBackMainWindow();
        return;
    }
    arm(page);
    giveBackMainWindow();
}

void TForm_Pocket::ExitPocketClicked(TObject*) {
    giveBackMainWindow();
}

void TForm_Pocket::PocketOnCloseEvent(TObject*, TCloseAction&) {
    TForm_Mivelta* main = Form_Mivelta;
    if (main == nullptr) {
        return;
    }
    if (lathemode) {
        main->depthofsinglecut = roughdepthperpass;
        main->depthofsinglecutfinish = finishdepthperpass;
        main->depthofcut = outmatclearance;
        main->depthofcutfinish = finishpasscount;
    }
    main->Enabled = true;
    refocusmain = true;
}

// ======== create: validation and arming

std::string TForm_Pocket::boxlength(double cm) {
    return FloatToStrF(shownLength(cm), ffFixed, 5, 3);
}

std::string TForm_Pocket::passcounttext(double count) {
    return FloatToStrF(count, ffFixed, 5, 2);
}

bool TForm_Pocket::validatePage(int page) {
    double v = 0.0;
    switch (page) {
    case CircularPage:
    case ContourPage: {
        TCheckBox* box = page == CircularPage ? CheckBoxCircPockRng : CheckBoxContPockRng;
        TEdit* edit = page == CircularPage ? EditCircPockRngVal : EditContPockRngVal;
        double& size = page == CircularPage ? circpocketsize : contpocketsize;
        if (!box->Checked) {
            return true;
        }
        bool untouched = false;
        if (!readHeld(edit, boxlength(size), shownLength(size), v, untouched) ||
            !(v > 0.0 && v <= LargestLength)) {
            refuse(PocketSizeRefusal);
            return false;
        }
        // Stored even when refused below, so that the opener shows it again.
        size = untouched ? size : storedLength(v);
        if (size < Form_Mivelta->drilldiameter) {
            refuse(PocketSizeBelowToolText);
            return false;
        }
        return true;
    }
    case RevolutionPage: {
        struct Field {
            TEdit* edit;
            double* stored;
            double lowest;
            bool lowestincluded; // the lowest value itself is accepted
            double highest;
            bool length;
            bool wholeunit; // at least one machine unit once rounded
            bool cutting;   // a depth the lathe export cuts at, not a travel
            const char* refusal;
        };
        // A roughing depth that rounds to no machine unit would rough one pass at the top and
        // leave the whole stock to the finishing passes.
        const Field fields[] = {
            // The clearance is also the depth of cut every pass carries: at a travel depth the
            // lathe export would write each pass as a rapid move through the part.
            {EditDepthRoughContRev, &roughdepthperpass, 0.0, false, LargestLength, true, true,
             false, RoughingRefusal},
            {EditDepthFinishContRev, &finishdepthperpass, 0.0, true, LargestLength, true, false,
             false, FinishingRefusal},
            {EditNumFinishPass, &finishpasscount, 0.0, true, MostFinishPasses, false, false, false,
             PassCountRefusal},
            {EditOutMatClearContRev, &outmatclearance, 0.0, true, LargestLength, true, false, true,
             ClearanceRefusal},
        };
        for (const Field& field : fields) {
            const double held = *field.stored;
            bool untouched = false;
            if (!readHeld(field.edit, field.length ? boxlength(held) : passcounttext(held),
                          field.length ? shownLength(held) : held, v, untouched) ||
                !((field.lowestincluded ? v >= field.lowest : v > field.lowest) &&
                  v <= field.highest)) {
                refuse(field.refusal);
                return false;
            }
            const double value = untouched ? held : field.length ? storedLength(v) : v;
            if ((field.wholeunit && RoundHalfAway(value * unitconv.unitspercm) < 1) ||
                (field.cutting && LatheDepthClassOf(value) != LatheDepthClass::Cutting)) {
                refuse(field.refusal);
                return false;
            }
            *field.stored = value;
        }
        if (lathemode) {
            TForm_Mivelta& main = *Form_Mivelta;
            main.depthofsinglecut = roughdepthperpass;
            main.depthofsinglecutfinish = finishdepthperpass;
            main.depthofcut = outmatclearance;
            main.depthofcutfinish = finishpasscount;
            std::fill(std::begin(main.linkedtomaterial), std::end(main.linkedtomaterial), false);
            // Unlinked, as a typed roughing depth is after APPLY: costing and the milling export
            // take the material's entry, which would otherwise be its linked depth.
            std::fill(std::begin(main.materialsinglecut), std::end(main.materialsinglecut),
                      roughdepthperpass);
            if (Form_ConfigPanel != nullptr) {
                Form_ConfigPanel->savesettingtext(false);
            }
        }
        return true;
    }
    case TabPage: {
        if (CheckBox1->Checked) {
            return true;
        }
        double width = 0.0;
        bool widthuntouched = false;
        const bool widthvalid =
            readHeld(Edit3, boxlength(tabwidth), shownLength(tabwidth), width, widthuntouched) &&
            width >= 0.0 && width <= LargestTab;
        if (widthvalid && !widthuntouched) {
            tabwidth = storedLength(width);
        }
        bool depthuntouched = false;
        const bool depthvalid =
            readHeld(Edit4, boxlength(tabdepth), shownLength(tabdepth), v, depthuntouched) &&
            v >= 0.0 && v <= LargestTab;
        if (depthvalid && widthvalid && !depthuntouched) {
            tabdepth = storedLength(v);
        }
        if (!widthvalid || !depthvalid) {
            refuse(TabSizeRefusal);
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

void TForm_Pocket::arm(int page) {
    TForm_Mivelta& f = *Form_Mivelta;
    // A command held by a zoom window too: the zoom window is cleared below, and its working
    // copies and placed points would stay.
    StepBackWhatRuns(f);
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    f.offsetauto = true;
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    if (f.winchk) {
        f.copyseg = true;
        f.drawline = true;
        f.oriset = true;
        f.copyobj = -1;
    } else {
        drawobject.NotInDrawingMode();
        f.drawline = false;
    }
    for (bool TForm_Mivelta::*flag :
         {&TForm_Mivelta::eraserout,    &TForm_Mivelta::modify,
          &TForm_Mivelta::eraseseg,     &TForm_Mivelta::copysegsel,
          &TForm_Mivelta::pasteseg,     &TForm_Mivelta::breakseg,
          &TForm_Mivelta::breaksegsel,  &TForm_Mivelta::mirrorseg,
          &TForm_Mivelta::mirrorsegsel, &TForm_Mivelta::drawpoint,
          &TForm_Mivelta::drawcircle,   &TForm_Mivelta::drawarc,
          &TForm_Mivelta::drawspline,   &TForm_Mivelta::rotateseg,
          &TForm_Mivelta::routprof,     &TForm_Mivelta::routprofsemiauto,
          &TForm_Mivelta::mergesel,     &TForm_Mivelta::scalesel,
          &TForm_Mivelta::winoriset,    &TForm_Mivelta::zoomwin,
          &TForm_Mivelta::protrusion}) {
        f.*flag = false;
    }
    static const int codes[] = {0, 1, 2, 3, 9};
    static const char* const tips[] = {CircularTip, ContourTip, ZoneTip, RevolutionTip, TabTip};
    offsetautomode = codes[page];
    f.StaticText4->Caption = tips[page];
    if (page == ZonePage) {
        // The next click places the zone's first corner.
        f.drawline = false;
        f.copyseg = false;
        f.copysegsel = true;
    }
}

void TForm_Pocket::giveBackMainWindow() {
    refocusmain = true;
    Hide();
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->Enabled = true;
        Form_Mivelta->BringToFront();
        Form_Mivelta->SetFocus();
    }
}
