// TForm_InputParameter, the small "Input Parameters" box in which many commands ask for one or
// two values (a factor, an angle, a displacement, a fillet radius, the custom machine values).
// The box has no mode of its own: the command that opens it sets its mode byte on the main
// window, and Continue finds the mode by testing those bytes in a fixed order (the table at
// Butn_ContinueClickEventfunc); cancel (Esc, the close box) undoes the command's preparation.
#pragma once

#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_Mivelta;

class TForm_InputParameter : public TForm {
public:
    explicit TForm_InputParameter(TComponent* owner);

    // ======== published controls
    TLabel* Lbl_Point1;     // "Parameters"
    TLabel* Label1;         // label of the first value, written by the opener
    TLabel* Label2;         // label of the second value; emptied when the box closes
    TEdit* Edit_X1;         // first value; has the focus when the box opens
    TEdit* Edit_X2;         // second value: enabled, and shown, only when two values are asked
    TButton* Butn_Continue; // "Continue"

    // ======== published event handlers
    void Butn_ContinueClickEvent(TObject* Sender);
    void EnterKeyPress(TObject* Sender, char& Key); // Enter continues, Esc cancels
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);
    void OnShowEvent(TObject* Sender); // a disabled second edit is hidden

    // ======== worker methods
    // Continue: the first mode that holds reads, checks and stores its value, tips the next step
    // (and for a displacement replays the placing click, for an imported G-code file moves its
    // origin); then the box closes.
    void Butn_ContinueClickEventfunc(TForm_InputParameter* form);
    // Cancel: the first case that holds undoes its command's preparation; then the box closes.
    void CloseWindowClickedfunc(TForm_InputParameter* form);

    // ---- openers: the labels written, both edits emptied, the second on (window colour) or off
    // (inactive colour), the focus on the first; the box shown in front of the main window, which
    // waits disabled until the box closes. The caller has set its mode and its tip.
    void Open(const std::string& label1, const std::string& label2, bool twovalues);
    // A displacement (x, y) in the unit shown.
    void OpenForDisplacement();

    // ======== state: the texts last read, per kind of value
    std::string valuetext;     // factor, angle, displacement
    std::string widthtext;     // custom work width
    std::string heighttext;    // custom work height
    std::string diametertext;  // custom tool diameter, fillet radius
    std::string depthtext;     // custom depth of cut
    std::string singlecuttext; // custom depth of single cut

private:
    // What an edit holds: nothing, a number, or text that is no number (an invalid entry too).
    enum class Entry { Empty, Number, NotANumber };
    // The edit's text into `text`; a number into `value`, which otherwise keeps its value.
    static Entry ReadEntry(TEdit* edit, std::string& text, double& value);
    // A pair (x, y) typed into the two edits, into inputvalue and inputvalue2; an empty edit is 0.
    static void ReadPair(TEdit* ex, TEdit* ey, std::string& text, TForm_Mivelta& m, Entry& x,
                         Entry& y);

    // ---- Continue, one per mode in dispatch order
    void ContinueScaleOrProtrusion();  // 1 scalesel or protrusion
    void ContinueCustomWorkArea();     // 2 workcustomenter
    void ContinueCustomToolDiameter(); // 3 drillcustomenter
    void ContinueCustomDepthOfCut();   // 4 depthcutenter
    void ContinueRotation();           // 5 inputrotation and rotateseg
    void ContinueDisplacement();       // 6 inputtranslation and copyseg
    void ContinueFilletRadius();       // 7 offsetauto with the fillet sub-command
    void ContinueGCodeOffset();        // 8 gcodeoffset
    // ---- cancel of the three custom machine values (rows 3 to 5); these and their Continue
    // live in dialogs/machinevalues.cpp
    void CancelCustomWorkArea();
    void CancelCustomToolDiameter();
    void CancelCustomDepthOfCut();

    // A refused entry: the box hidden, the mode's warning, the main window given back.
    void RefuseEntry(int textslot, int titleslot);
    // The rotation or the copy, move or merge placement that waited for this box, undone: its
    // click steps cleared, the selection marks cleared, the document back to the last completed
    // edit. The command itself stays for a new choice of objects.
    void AbandonRotation();
    void AbandonDisplacement();
    // The last steps of Continue (with the full repaint) and of cancel (without).
    void CloseBox(bool repaint);
};

extern TForm_InputParameter* Form_InputParameter;
