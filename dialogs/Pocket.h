// TForm_Pocket, the "Pocket Wizard" window that prepares the circular, contour and zig-zag
// pockets, the lathe contour of revolution and the tab: five pages of settings, their
// validation, the selection-mode check, and the arming of the main window's automatic-offset
// family with the page's sub-command code. It also holds that code for the whole family.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// The refusal of a pocket size smaller than the tool, shown by the wizard and, when the tool
// changed after arming, by the pocket's click.
extern const char* const PocketSizeBelowToolText;

// The most finishing passes the revolution page takes.
constexpr double MostFinishPasses = 100.0;

class TForm_Pocket : public TForm {
public:
    explicit TForm_Pocket(TComponent* owner);

    // ======== published controls
    TLabel* Label5;   // the depth note
    TButton* Button1; // create; its caption follows the page
    TButton* Button2; // "Exit"
    TPageControl* PocketPageControl;

    // ---- page 0 "Circular"
    TTabSheet* CircSheet;
    TCheckBox* CheckBoxCircPockRng;
    TEdit* EditCircPockRngVal;
    TLabel* LabelCircPockValUnit;
    TImage* CircImages[4];
    TMemo* CircMemo;

    // ---- page 1 "Contour"
    TTabSheet* ContourSheet;
    TCheckBox* CheckBoxContPockRng;
    TEdit* EditContPockRngVal;
    TLabel* LabelContPockValUnit;
    TImage* ContImages[4];
    TMemo* ContMemo;

    // ---- page 2 "Zig-Zag Zone"
    TTabSheet* ZoneSheet;
    TRadioButton* RadioButton1; // "Top to Bottom and Left to Right", checked at start
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TRadioButton* RadioButton5;
    TRadioButton* RadioButton6;
    TRadioButton* RadioButton7;
    TRadioButton* RadioButton8;
    TImage* Image12; // the zig-zag order shown

    // ---- page 3 "Contour of Revolution"
    TTabSheet* RevolutionSheet;
    TLabel* LabelContRevRough;
    TEdit* EditDepthRoughContRev;
    TLabel* LabelContRevFinish;
    TEdit* EditDepthFinishContRev;
    TLabel* LabelNumFinishPass;
    TEdit* EditNumFinishPass;
    TLabel* LabelContRevClear;
    TEdit* EditOutMatClearContRev;
    TImage* RevImages[3];
    TMemo* RevMemos[3];

    // ---- page 4 "Tab"
    TTabSheet* TabSheet1;
    TCheckBox* CheckBox1; // "Automatic"
    TLabel* Label3;       // width label with the unit
    TEdit* Edit3;         // tab width
    TLabel* Label4;       // depth label with the unit
    TEdit* Edit4;         // tab depth
    TImage* TabImage;
    TMemo* TabMemo;

    // The eight zig-zag orders, RadioButton1 to RadioButton8.
    TRadioButton* ZigZagButtons[8];

    // ======== published event handlers
    void PocketOnShowEvent(TObject* Sender);
    void PocketPageChangeClickEvent(TObject* Sender);
    void OnClickCircPockRng(TObject* Sender);
    void OnClickContPockRng(TObject* Sender);
    void AutomaticOnClickEvent(TObject* Sender);
    void TopBottomLeftRightOnClickEvent(TObject* Sender);
    void CreatePocketClicked(TObject* Sender);
    void ExitPocketClicked(TObject* Sender);
    void PocketOnCloseEvent(TObject* Sender, TCloseAction& Action);

    // ======== state: settings fields (lengths in cm whatever unit is shown)
    // The member of the automatic-offset family that the main window's offsetauto runs: -1
    // automatic offset, 0 circular pocket, 1 contour pocket, 2 zig-zag pocket, 3 contour of
    // revolution, 4 fillet, 5 ellipse, 6 square or rectangle, 7 leader measurement, 8 leader
    // reference, 9 tab, 10 polygon area.
    int32_t offsetautomode = -1;
    double circpocketsize = -1.0; // -1: no size, a full circular pocket
    double contpocketsize = 1.0;  // -1: no size, a full contour pocket
    double tabwidth = 0.3175;     // typed tab width ("Automatic" unchecked)
    double tabdepth = 0.2;        // typed tab depth
    // Contour of revolution (cm, and a count).
    double roughdepthperpass = 0.4;  // in-material depth per roughing pass
    double finishdepthperpass = 0.2; // in-material depth per finishing pass
    double outmatclearance = 0.5;    // out-of-material clearance
    double finishpasscount = 2.0;    // finishing passes, 0 to 100

    // The zig-zag member (1 to 8) of the first checked order button; 0 when none is checked.
    int CheckedZigZagMember() const;

    // A length held in cm as the wizard's boxes show it, in the unit shown with 3 decimals; the
    // finishing pass count with 2.
    static std::string boxlength(double cm);
    static std::string passcounttext(double count);

private:
    bool picturesloaded = false;

    void createLayout();
    void createCircularPage();
    void createContourPage();
    void createZonePage();
    void createRevolutionPage();
    void createTabPage();
    void loadPictures();
    // Step 1 of Create: the active page's values; false when one was refused (message shown).
    bool validatePage(int page);
    // Step 3 of Create: the main window armed with the page's code.
    void arm(int page);
    // The main window enabled, in front and focused; the wizard hidden.
    void giveBackMainWindow();
};

extern TForm_Pocket* Form_Pocket;
