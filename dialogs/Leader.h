// TForm_Leader, the "Leader Wizard" window that prepares the reference and measurement leaders:
// the arrow size by scale or by width and height, the other dimensions, and Insert Leader, which
// checks them into leaderdims and arms the leader command of the main window's click steps.
#pragma once

#include <string>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_Leader : public TForm {
public:
    explicit TForm_Leader(TComponent* owner);

    // ======== published controls
    TLabel* Label2; // "Leader Arrow Scaling (%) "
    TEdit* Edit2;   // scale in percent
    TLabel* Label4; // A
    TEdit* Edit4;   // A, arrow width
    TLabel* Label3; // B
    TEdit* Edit3;   // B, arrow height
    TLabel* Label1; // C, rewritten per page and identifier
    TEdit* Edit1;
    TLabel* Label5; // D, rewritten per page
    TEdit* Edit5;
    TLabel* Label6; // E
    TEdit* Edit6;
    TButton* Button1; // "Insert Leader"
    TButton* Button2; // "Exit"
    TPageControl* PageControl1;
    TTabSheet* TabSheet1; // page 0 "Reference"
    TTabSheet* R;         // page 1 "Measurement"
    TRadioButton* RadioButton1; // "Rectangular Identifier"
    TRadioButton* RadioButton2; // "Circular Identifier"
    TImage* Image1;             // the identifier picture
    TImage* Image2;             // the measurement picture

    // ======== published event handlers
    void ScaleFactOnClickEvent(TObject* Sender);
    void ScaleFactOnEnterEvent(TObject* Sender);
    void WidthOnClickEvent(TObject* Sender);
    void WidthOnEnterEvent(TObject* Sender);
    void HeightOnClickEvent(TObject* Sender);
    void HeightOnEnterEvent(TObject* Sender);
    void ScaleFactOnChangeEvent(TObject* Sender);
    void WidthOnChangeEvent(TObject* Sender);
    void HeightOnChangeEvent(TObject* Sender);
    void CdimOnChangeEvent(TObject* Sender);
    void DdimOnChangeEvent(TObject* Sender);
    void EdimOnChangeEvent(TObject* Sender);
    void TabSheet1OnShowEvent(TObject* Sender);
    void TabSheet1OnHideEvent(TObject* Sender);
    void RadioButton1OnClickEvent(TObject* Sender);
    void RadioButton2OnClickEvent(TObject* Sender);
    void InsertLeaderOnClickEvent(TObject* Sender);
    void OnClickEvent(TObject* Sender);
    void LeaderOnCloseEvent(TObject* Sender, TCloseAction& Action);

    // A length or scale as the edits show it: 4 significant digits, 3 decimals.
    static std::string boxtext(double value);

    // ======== state (lengths in cm)
    double leaderscale = 100.0; // percent, valid from 1 to 10000
    double arrowbaseheight = 1.0;
    double arrowbasewidth = 1.0;
    double cdim = 2.0; // kept values of C, D, E: what the next opening shows
    double ddim = 1.0;
    double edim = 1.0;
    double arrowheight = 1.0;
    double arrowwidth = 1.0;
    double cdimtyped = 2.0;
    double ddimtyped = 1.0;
    double edimtyped = 1.0;
    // A to E of the leader to build: arrow width, arrow height, spacing (or identifier length or
    // diameter), vertical height (or identifier height), clearance.
    double leaderdims[5] = {1.0, 1.0, 2.0, 1.0, 1.0};
    // The leader's construction step: 0 until its second point is placed, then 1.
    bool leaderstep = false;

private:
    void markedit(TEdit* edit);
    void arrowsizechanged(TEdit* edit, double& size, double& base);
    void dimchanged(TEdit* edit, double& typed, double& kept);
    void identifier(bool rectangular);
    void loadidentifierpicture(const char* name);
    void measurementlabels();
    bool readdims();

    int shownpage = 1;   // the page showing, to tell the Reference page shown or left
    std::string scratch; // the text of the edit being read
};

extern TForm_Leader* Form_Leader;
