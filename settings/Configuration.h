// TForm_ConfigPanel, the "Configuration" window in which the user edits copies of the machine,
// G-code, display and language settings: its nine pages, the toggles that switch an edit between
// a fixed and a typed value, the unit and language buttons, the apply and save status texts, the
// change handlers that mark the settings pending, and the lathe pages kept in step with the
// milling pages. The main window fills it (commands/configpanel.cpp); nothing reaches the
// settings before APPLY.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_Mivelta;

class TForm_ConfigPanel : public TForm {
public:
    explicit TForm_ConfigPanel(TComponent* owner);

    // ======== published controls

    // ---- the top row: apply and save with their status texts
    TButton* Button2; // "APPLY"
    TLabel* Label34;  // apply status
    TButton* Button1; // "SAVE"
    TLabel* Label35;  // save status
    TPageControl* PageControl1;

    // ---- TabSheet1: language and unit
    TTabSheet* TabSheet1;
    TPanel* Panel1;
    TLabel* Label15;            // "Work Language"
    TRadioButton* RadioButton1; // English
    TRadioButton* RadioButton2; // French
    TRadioButton* RadioButton3; // Spanish
    TPanel* Panel2;
    TLabel* Label17;            // "Work Unit"
    TRadioButton* RadioButton4; // "Imperial (inch)"
    TRadioButton* RadioButton5; // "SI (cm)"
    TImage* Image4;             // flags
    TImage* Image5;
    TImage* Image6;
    TImage* Image7; // units

    // ---- TabSheet2: work area, depths of cut and tool diameter (milling)
    TTabSheet* TabSheet2;
    TPanel* Panel3;
    TLabel* Label4;       // "Work Area"
    TCheckBox* CheckBox6; // "Use Default Width"
    TLabel* Label2;       // work width
    TEdit* EditWidth;
    TCheckBox* CheckBox7; // "Use Default Height"
    TLabel* Label3;       // work height
    TEdit* EditHeight;
    TPanel* Panel4;
    TLabel* Label7;       // "Finish Depth of Cut"
    TCheckBox* CheckBox1; // finish depth linked to the material
    TLabel* Label5;
    TEdit* Edit2;
    TMemo* Memo1;   // the note on the finish cycle
    TLabel* Label9; // "Depth of Cut"
    TCheckBox* CheckBox2;
    TLabel* Label10;
    TEdit* Edit4;
    TLabel* Label11;      // "Depth of Cut per Pass"
    TCheckBox* CheckBox3; // roughing depth per pass linked
    TLabel* Label12;
    TEdit* Edit5;
    TCheckBox* CheckBox8; // finishing depth per pass linked
    TLabel* Label13;
    TEdit* Edit6;
    TPanel* Panel5;
    TLabel* Label8;             // "Tool Diameter"
    TRadioButton* RadioButton7; // 0.3175 cm (0.125 inch)
    TRadioButton* RadioButton9; // 0.47625 cm (0.1875 inch)
    TRadioButton* RadioButton8; // custom diameter
    TEdit* Edit3;
    TImage* Image8;  // work piece
    TImage* Image9;  // depths of cut
    TImage* Image10; // tool diameter

    // ---- TabSheet3: first rout location, clearance, spindle, tool origin, rates (milling)
    TTabSheet* TabSheet3;
    TPanel* Panel7;
    TLabel* Label19;             // "1st Rout Location"
    TRadioButton* RadioButton6;  // machine home
    TRadioButton* RadioButton10; // the drawing's own rout location
    TPanel* Panel6;
    TLabel* Label16; // "Clearance to Material"
    TLabel* Label14;
    TEdit* Edit7;
    TLabel* Label36; // spindle
    TLabel* Label37;
    TEdit* Edit11;
    TPanel* Panel15;
    TLabel* Label30;             // tool Z origin
    TRadioButton* RadioButton21; // "Clearance Height"
    TRadioButton* RadioButton22; // "Material Work Surface"
    TPanel* Panel8;
    TLabel* Label21; // "Rapid Move Rate"
    TCheckBox* CheckBox13;
    TLabel* Label18;
    TEdit* Edit8;
    TPanel* Panel9;
    TLabel* Label22; // "Cutting Move Rate"
    TCheckBox* CheckBox14;
    TLabel* Label20;
    TEdit* Edit9;
    TPanel* Panel10;
    TLabel* Label24; // "Down Cutting Rate"
    TCheckBox* CheckBox15;
    TLabel* Label23;
    TEdit* Edit10;
    TImage* Image11; // tool origin
    TImage* Image12; // clearance

    // ---- TabSheet4: G-code options
    TTabSheet* TabSheet4;
    TLabel* Label26;
    TCheckBox* CheckBox4; // "Invert X with Y"
    TLabel* Label27;
    TCheckBox* CheckBox5; // "Issue Fx.xx Command"
    TLabel* Label28;
    TCheckBox* CheckBox12; // G61 and G64
    TLabel* Label29;
    TRadioButton* RadioButton19; // short G words
    TRadioButton* RadioButton20; // long G words
    TLabel* Label31;
    TCheckBox* CheckBox9; // line numbers
    TLabel* Label32;
    TCheckBox* CheckBox10; // feed rate on the same line
    TLabel* Label33;
    TCheckBox* CheckBox11; // peck drilling

    // ---- TabSheet5: tolerances, one row each (description, range, edit)
    TTabSheet* TabSheet5;
    TLabel* Label38; // ellipse step, two lines
    TLabel* Label45;
    TLabel* Label48; // "degree :"
    TEdit* Edit12;
    TLabel* Label39; // parabola export step, two lines
    TLabel* Label46;
    TLabel* Label54; // its range, rewritten by unit
    TEdit* Edit17;
    TLabel* Label40; // trace width on the canvas
    TLabel* Label49;
    TEdit* Edit14;
    TLabel* Label41; // trace width on paper
    TLabel* Label50;
    TEdit* Edit15;
    TLabel* Label42; // arrow length
    TLabel* Label55;
    TEdit* Edit16;
    TLabel* Label43; // wheel increment, two lines
    TLabel* Label47;
    TLabel* Label56;
    TEdit* Edit13;

    // ---- TabSheet6: canvas and print colours, file name on the printed page
    TTabSheet* TabSheet6;
    TPanel* Panel12;
    TLabel* Label52; // "Canvas Drawing Color"
    TRadioButton* RadioButton33;
    TRadioButton* RadioButton34;
    TRadioButton* RadioButton36;
    TRadioButton* RadioButton35;
    TRadioButton* RadioButton37;
    TRadioButton* RadioButton38;
    TPanel* Panel13;
    TLabel* Label53; // "Canvas Background Color"
    TRadioButton* RadioButton39;
    TRadioButton* RadioButton40;
    TRadioButton* RadioButton42;
    TRadioButton* RadioButton41;
    TPanel* Panel14;
    TLabel* Label44; // "Print Color"
    TRadioButton* RadioButton26;
    TRadioButton* RadioButton27;
    TRadioButton* RadioButton29;
    TRadioButton* RadioButton28;
    TRadioButton* RadioButton30;
    TPanel* Panel16;
    TLabel* Label51;             // file name on the printed page
    TRadioButton* RadioButton31; // "Yes"
    TRadioButton* RadioButton32; // "No"

    // ---- TabSheet7: quick settings (material, motor type and controller presets)
    TTabSheet* TabSheet7;
    TMemo* Memo2; // what the page does, disabled
    TPanel* Panel11;
    TLabel* Label6;              // "1. Select the Material you want  to Machine"
    TRadioButton* RadioButton15; // "Soft Plastic"
    TRadioButton* RadioButton18; // "Particle Board"
    TRadioButton* RadioButton17; // "Aluminum"
    TRadioButton* RadioButton16; // "Hard Plastic"
    TRadioButton* RadioButton55; // "Hard Wood"
    TRadioButton* RadioButton23; // "Steel"
    TMemo* Memo3;
    TImage* Image1; // 265 x 81
    TPanel* Panel29;
    TLabel* Label25;             // "2. Select your CNC Machine Motor Type"
    TRadioButton* RadioButton24; // "Stepper X-Y-Z"
    TRadioButton* RadioButton43; // stepper X and Y, servo Z
    TRadioButton* RadioButton25; // servo X and Y, stepper Z
    TRadioButton* RadioButton44; // "Servo X-Y-Z"
    TMemo* Memo4;
    TImage* Image2; // 265 x 97
    TPanel* Panel30;
    TLabel* Label58; // "3. Select your CNC Controller Type ..."
    TRadioButton* RadioButton46; // "Fendrix CNC"
    TRadioButton* RadioButton11; // "Mach 3"
    TRadioButton* RadioButton48; // "Mach 4"
    TRadioButton* RadioButton12; // "EMC2 Linux"
    TRadioButton* RadioButton47; // "Elu 860"
    TRadioButton* RadioButton49; // "MAXNC"
    TRadioButton* RadioButton14; // "Fanuc"
    TRadioButton* RadioButton45; // "Haas"
    TRadioButton* RadioButton52; // "Mazak"
    TRadioButton* RadioButton13; // "Torch Mate"
    TRadioButton* RadioButton50; // "FlashCut CNC"
    TRadioButton* RadioButton53; // "Desk CNC"
    TRadioButton* RadioButton54; // "Turbo CNC"
    TRadioButton* RadioButton51; // "USB CNC"
    TRadioButton* RadioButton56; // "Other", hidden, no preset
    TMemo* Memo5;
    TImage* Image3; // 265 x 121

    // ---- TabSheet8: work area, depths and tool (lathe twins)
    TTabSheet* TabSheet8;
    TPanel* Panel31;
    TLabel* Label59; // "Work Area"
    TCheckBox* CheckBox16;
    TLabel* Label1;
    TEdit* Edit1;
    TCheckBox* CheckBox17;
    TLabel* Label57;
    TEdit* Edit18;
    TPanel* Panel32;
    TLabel* Label78; // "Number of Finish Cut Pass:"
    TEdit* Edit28;   // twin of Edit2
    TLabel* Label76; // "Clearance to Material"
    TLabel* Label77;
    TEdit* Edit27; // twin of Edit4
    TPanel* Panel33;
    TLabel* Label64; // "Depth of Cut per Pass"
    TCheckBox* CheckBox20;
    TLabel* Label65;
    TEdit* Edit21;
    TCheckBox* CheckBox21;
    TLabel* Label66;
    TEdit* Edit22;
    TPanel* Panel34;
    TLabel* Label67; // "Round Tool Diameter"
    TRadioButton* RadioButton57;
    TRadioButton* RadioButton58;
    TRadioButton* RadioButton59; // custom
    TEdit* Edit23;
    TRadioButton* RadioButton64; // "Straight Tool"

    // ---- TabSheet9: first rout location, clearance, spindle, origin, rates (lathe twins)
    TTabSheet* TabSheet9;
    TPanel* Panel35;
    TLabel* Label60;
    TRadioButton* RadioButton60;
    TRadioButton* RadioButton61;
    TPanel* Panel36;
    TLabel* Label62; // "Clearance to Material"
    TLabel* Label61;
    TEdit* Edit19;
    TLabel* Label63; // spindle
    TLabel* Label68;
    TEdit* Edit20;
    TPanel* Panel37;
    TLabel* Label69; // tool X origin
    TRadioButton* RadioButton62;
    TRadioButton* RadioButton63;
    TPanel* Panel38;
    TLabel* Label71; // "Rapid Move Rate"
    TCheckBox* CheckBox18;
    TLabel* Label70;
    TEdit* Edit24;
    TPanel* Panel40;
    TLabel* Label73; // "Cutting Move Rate"
    TCheckBox* CheckBox19;
    TLabel* Label72;
    TEdit* Edit25;
    TPanel* Panel39; // the down-cutting rate, hidden on the lathe
    TLabel* Label75; // "Down Cutting Rate"
    TCheckBox* CheckBox22;
    TLabel* Label74;
    TEdit* Edit26;

    // ======== published event handlers (the twelve toggles and the 47 change handlers are the
    // ======== rows of two tables, bound in the constructor and run under their own names)
    void EnglishOnClickEvent(TObject* Sender);
    void FrenchOnClickEvent(TObject* Sender);
    void SpanishOnClickEvent(TObject* Sender);
    void ImperialRBClickEvent(TObject* Sender);
    void MetricRBClickEvent(TObject* Sender);
    void StraightToolOnClickEvent(TObject* Sender);
    void ApplyClickEvent(TObject* Sender);
    void SaveClickEvent(TObject* Sender);
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

    // ======== worker methods

    // ---- captions: the nine page captions, and the unit-bearing captions for inches or
    // centimetres (the lathe ones only with lathemode)
    void LanguageRBClickfunc();
    void ImperialRBClickfunc();
    void MetricRBClickfunc();
    // The unit captions of one unit: the milling ones, and the lathe ones when `lathe`;
    // `toolbuttonsonly` keeps to the two standard tool buttons, whose captions carry no language.
    void writeunitcaptions(bool metric, bool lathe, bool toolbuttonsonly = false);

    // ---- the lathe pages in place of the milling ones (and the lathe's hidden down rate) while
    // lathemode is on; decided at each opening
    void lathepagesfunc();

    // ---- status texts: apply status current or pending, save status saved or not saved; the
    // Quick Setting choices cleared unless their page is the active one
    void applysettingtext(bool current);
    void savesettingtext(bool saved);
    void clearquicksetting();
    // Pending exactly when the apply status is not green.
    bool settingspending() const;

    // ---- lathe twins: rows 11 to 22 copied from the lathe page into the milling page; every
    // row and the tool rule from the milling page into the lathe page (both only with lathemode)
    void assigncnclathetomillfunc();
    void setcncmilltolathemillfunc();
    // The lathe twins of the work-area and depth edits (and of the custom tool when `tool`) take
    // the text, colour and enabled state of their milling edits.
    void millingeditstolathe(bool tool);

    // ---- what the value edits show, in the unit of the panel's unit buttons
    bool panelmetric() const; // RadioButton5 "SI (cm)" checked
    // A work size held in the program's unit, shown with 1 decimal.
    std::string worksizetext(double size) const;
    // A length in cm: 4 decimals in cm, 5 in inches; `passes` (the finish depth while lathemode
    // holds the number of finish passes there) is never converted.
    std::string lengthtext(double cm, bool passes = false) const;
    std::string tooltext(double cm) const;       // 8 decimals
    std::string ratetext(double cmpermin) const; // 3 decimals
    // The DXF parabola step (machine units) in cm or inches, 2 significant digits.
    std::string parabolasteptext(int32_t step) const;
    // What a work-size edit shows: the large standard sheet's size (one decimal) when
    // `usedefault`, else the size held.
    std::string worksizeshown(bool usedefault, double size, bool height) const;
    // An edit fixed (disabled, clInactiveCaption) or free (enabled, clWhite) with its text.
    static void fixedit(TEdit* edit, const std::string& text);
    static void freeedit(TEdit* edit, const std::string& text);
    // The work-area, link and rate edits: fixed at their default (or empty) or free with the
    // value; the fill and the toggles share them.
    void worksizestep(TEdit* edit, bool usedefault, double size, bool height);
    void depthstep(TEdit* edit, bool linked, double cm, bool passes = false);
    void ratestep(TEdit* edit, bool controller, double cmpermin);

    // The three colour groups in code order (code = position; any other code is the first), with
    // the main-window setting each one shows.
    struct ColourGroup {
        int32_t TForm_Mivelta::*setting;
        std::vector<TRadioButton*> buttons;
    };
    std::vector<ColourGroup> colourgroups() const;

    // The Quick Setting presets: one row of a table per button.
    struct MaterialPreset;
    struct MotorPreset;
    struct ControllerPreset;

    // ======== state
    bool unitswitching = false; // a unit button is rewriting the shown values
    bool toolrulerunning = false; // the tool rule is checking the straight tool to show it
    // The Quick Setting choices and pictures that clearquicksetting clears, in clearing order;
    // filled with the page's own buttons.
    std::vector<TRadioButton*> quicksettingbuttons;
    std::vector<TImage*> quicksettingpictures;

private:
    // One handler of a table: its name, the controls whose events run it, its work.
    struct Handler {
        const char* name;
        std::vector<TWinControl*> controls;
        std::function<void()> work;
        bool unitguard = false; // change handler marked V+U: silent while unitswitching
    };
    void CreateFormResource();
    void createquicksettingpage();
    void loadpictures();
    void bindpresets();
    void materialpreset(const MaterialPreset& m);
    void motorpreset(const MotorPreset& m);
    void controllerpreset(const ControllerPreset& c);
    // A picture of the data folder (install folder, or the current one when none is known) into
    // the box; none (nullptr), or one that cannot be read, leaves the box empty.
    void showpicture(TImage* image, const char* name);
    // A preset's value into a milling control and, with lathemode, its lathe twin too.
    void presetbox(TCheckBox* box, TCheckBox* twin, bool checked);
    void presetedit(TEdit* edit, TEdit* twin, const std::string& text);
    void bindhandlers();
    std::vector<Handler> togglehandlers();
    std::vector<Handler> changehandlers();
    void togglefunc(const Handler& h);
    void changefunc(const Handler& h);
    // The toggles' kinds of work.
    void worktoggle(TCheckBox* box, TEdit* edit, TCheckBox* twinbox, TEdit* twinedit, bool height);
    void linktoggle(TCheckBox* box, TEdit* edit, TCheckBox* twinbox, TEdit* twinedit, double cm,
                    bool passes);
    void standardtooltoggle(TRadioButton* button, TRadioButton* twin);
    void customtooltoggle();
    void ratetoggle(TCheckBox* box, TEdit* edit, TEdit* twin, double TForm_Mivelta::*rate);
    void unitbuttonfunc(bool metric);
    void languagebuttonfunc();
    // The copies between the panel's two sets are made only with lathemode, and never while a
    // unit button rewrites the milling page (the lathe page still shows the old unit then).
    bool copyfromlathe() const;

    std::vector<Handler> handlers_;
};

extern TForm_ConfigPanel* Form_ConfigPanel;
