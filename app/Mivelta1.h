// TForm_Mivelta, the main window: beyond its controls the holder of nearly all shared state
// (counts, command and click-step state, picking results, view, options, machining and G-code
// settings, language, files, cost table, once-per-run notices), read and written directly by
// every subsystem; its one instance Form_Mivelta; the process-wide flags that go with it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/types.h"
#include "model/objectrecord.h"

// An (x, y) pair of doubles (unzoomed pixels).
struct TDoublePoint {
    double x = 0.0;
    double y = 0.0;
};

// The twelve numbers of "cost.txt", in file order.
struct CostCoefficients {
    double plasticprice = 0.00222;
    double aluminiumprice = 0.00908;
    double woodprice = 0.00305;
    double timerate = 0.03;
    double holeprice1 = 1.5;
    double holeprice2 = 2.0;
    double holeprice3 = 2.5;
    double colourfactor = 1.2;
    double colour4factor = 2.0;
    double cleaningcharge = 2.5;
    double fixedcharge = 10.0;
    double costextra = 2.5;
};
static_assert(sizeof(CostCoefficients) == 12 * sizeof(double), "twelve doubles, in file order");


class TForm_Mivelta : public TForm {
public:
    explicit TForm_Mivelta(TComponent* Owner);

    // ======== published controls (menus, panels, edit lines, status texts, scroll bars, timer,
    // ======== common dialogs)

    // Creates every control, menu item, dialog and event binding of the window as laid out;
    // the constructor's first step.
    void CreateFormResource();

    // ---- status line, object information panel, scroll bars
    TShape* Shape1 = nullptr;           // background box of the read-out and snap state
    TShape* Shape2 = nullptr;           // background box of the tip
    TPanel* Panel2 = nullptr;           // object information panel, behind the edit lines
    TStaticText* StaticText2 = nullptr; // cursor read-out
    // The object information lines, top to bottom (there is no Edit11: that is the Edit menu).
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TEdit* Edit6 = nullptr;
    TEdit* Edit7 = nullptr;
    TEdit* Edit8 = nullptr;
    TEdit* Edit9 = nullptr;
    TEdit* Edit10 = nullptr;
    TEdit* Edit12 = nullptr;
    TEdit* Edit13 = nullptr;
    TEdit* Edit14 = nullptr;
    TEdit* Edit15 = nullptr;
    TEdit* Edit16 = nullptr;
    TEdit* Edit17 = nullptr;
    TEdit* Edit18 = nullptr;
    TEdit* Edit19 = nullptr;
    TStaticText* StaticText3 = nullptr; // snap state
    TScrollBar* ScrollBar2 = nullptr;   // vertical, right edge
    TScrollBar* ScrollBar1 = nullptr;   // horizontal, bottom edge
    TStaticText* StaticText5 = nullptr; // key legend
    TStaticText* StaticText4 = nullptr; // tip

    // ---- options panel and its controls
    TPanel* Panel1 = nullptr;
    TLabel* Label2 = nullptr; // "INPUT"
    TCheckBox* Rotation = nullptr;
    TCheckBox* Translation = nullptr;
    TImage* Image1 = nullptr; // input picture
    TBevel* Bevel1 = nullptr;
    TLabel* Label3 = nullptr; // "SNAP"
    TCheckBox* Nearest = nullptr;
    TCheckBox* Center = nullptr;
    TCheckBox* Grid = nullptr;
    TCheckBox* MidPoint = nullptr;
    TCheckBox* EndPoint = nullptr;
    TCheckBox* Vertex = nullptr;
    TCheckBox* Tangent = nullptr;
    TCheckBox* Point = nullptr; // hides ::Point() in members: write TPoint{x, y} there
    TCheckBox* Intersection = nullptr;
    TBevel* Bevel2 = nullptr;
    TLabel* Label4 = nullptr; // "SELECT"
    TImage* Image3 = nullptr; // selection mode picture
    TBevel* Bevel6 = nullptr;
    TShape* Shape3 = nullptr; // depth gauge: the material
    TBevel* Bevel7 = nullptr; // depth gauge walls
    TBevel* Bevel8 = nullptr;
    TShape* Shape4 = nullptr; // depth gauge: the depth of cut, at most 57 high
    TBevel* Bevel3 = nullptr;
    TLabel* DUPLICATE = nullptr;
    TImage* Image4 = nullptr; // duplicate on or off picture
    TBevel* Bevel4 = nullptr;
    TLabel* Label5 = nullptr; // "PARABOLA"
    TImage* Image5 = nullptr; // parabola mode picture
    TBevel* Bevel5 = nullptr;
    TImage* ImageAxis = nullptr; // the drawing axes

    // ---- main menu
    TMainMenu* MainMenu1 = nullptr;
    // File
    TMenuItem* File1 = nullptr;
    TMenuItem* Open1 = nullptr;
    TMenuItem* Merge1 = nullptr;
    TMenuItem* New1 = nullptr;
    TMenuItem* Import1 = nullptr;
    TMenuItem* ImportGCode1 = nullptr;
    TMenuItem* ImportBMP1 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* Save2 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* ExportDXF1 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* PrintSetup1 = nullptr;
    TMenuItem* Print1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    // Option
    TMenuItem* Options1 = nullptr;
    TMenuItem* Grid1 = nullptr;
    TMenuItem* GridIncrease = nullptr;
    TMenuItem* GrigSmaller = nullptr;
    TMenuItem* Snap1 = nullptr;
    TMenuItem* Nearest1 = nullptr;
    TMenuItem* Center1 = nullptr;
    TMenuItem* Grid2 = nullptr;
    TMenuItem* MidPoint1 = nullptr;
    TMenuItem* EndPoint1 = nullptr;
    TMenuItem* Vertex1 = nullptr;
    TMenuItem* Tangent1 = nullptr;
    TMenuItem* Point2 = nullptr;
    TMenuItem* Intersection1 = nullptr;
    TMenuItem* Duplicate1 = nullptr;
    TMenuItem* InputRotation1 = nullptr;
    TMenuItem* InputTranslation1 = nullptr;
    TMenuItem* Tangent2pts1 = nullptr;
    TMenuItem* KeepOut1 = nullptr;
    // Draw
    TMenuItem* Draw1 = nullptr;
    TMenuItem* Line1 = nullptr;
    TMenuItem* Arc1 = nullptr;
    TMenuItem* Spine1 = nullptr;
    TMenuItem* Point1 = nullptr;
    // Edit (a menu item, not an edit line)
    TMenuItem* Edit11 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* Rotate1 = nullptr;
    TMenuItem* Mirror1 = nullptr;
    TMenuItem* Break1 = nullptr;
    TMenuItem* Scale1 = nullptr;
    TMenuItem* Protrusion1 = nullptr;
    TMenuItem* Attributes1 = nullptr;
    TMenuItem* Undo2 = nullptr;
    TMenuItem* Redo1 = nullptr;
    TMenuItem* AutomaticContourOffseting1 = nullptr;
    // Select
    TMenuItem* Select1 = nullptr;
    TMenuItem* Segment1 = nullptr;
    TMenuItem* Window1 = nullptr;
    // Zoom
    TMenuItem* Zoom1 = nullptr;
    TMenuItem* x151 = nullptr;
    TMenuItem* Window2 = nullptr;
    TMenuItem* Extent1 = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* Unzoom1 = nullptr;
    TMenuItem* Reset1 = nullptr;
    // Erase
    TMenuItem* Erase1 = nullptr;
    TMenuItem* Segment2 = nullptr;
    TMenuItem* Routs1 = nullptr;
    // Units
    TMenuItem* Units1 = nullptr;
    TMenuItem* Metric1 = nullptr;
    TMenuItem* Imperial1 = nullptr;
    // View
    TMenuItem* View1 = nullptr;
    TMenuItem* InfoF11 = nullptr;
    TMenuItem* Tip1 = nullptr;
    TMenuItem* PropertiesF71 = nullptr;
    TMenuItem* RoutElements1 = nullptr;
    TMenuItem* ShowRoutArrow1 = nullptr;
    TMenuItem* Refresh2 = nullptr;
    TMenuItem* N3DRendering1 = nullptr;
    // Wizard
    TMenuItem* Wizard1 = nullptr;
    TMenuItem* Pocket1 = nullptr;
    TMenuItem* Text2 = nullptr;
    TMenuItem* Text1 = nullptr;
    TMenuItem* Hatch1 = nullptr;
    TMenuItem* N11 = nullptr;
    TMenuItem* Fillet1 = nullptr;
    TMenuItem* Elipse1 = nullptr;
    TMenuItem* Rectangle1 = nullptr;
    TMenuItem* N12 = nullptr;
    TMenuItem* ElectricalSymbol1 = nullptr;
    TMenuItem* MechanicalSymbol1 = nullptr;
    TMenuItem* DraftingSymbol1 = nullptr;
    TMenuItem* DrawingTemplate1 = nullptr;
    TMenuItem* N13 = nullptr;
    TMenuItem* CalculateArea1 = nullptr;
    // Machine
    TMenuItem* Machine1 = nullptr;
    TMenuItem* MaterialSelection1 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* Work12x16 = nullptr;
    TMenuItem* Work24x32 = nullptr;
    TMenuItem* WorkCustom2 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* BiteDremel181 = nullptr;
    TMenuItem* DrillDiameter04763cm1 = nullptr;
    TMenuItem* DrillCustom1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* DepthofCut500cm1 = nullptr;
    TMenuItem* DepthofCut1 = nullptr;
    TMenuItem* DepthofSingleCutcm = nullptr; // a read-out, disabled
    TMenuItem* N3 = nullptr;
    TMenuItem* ThreadHole1 = nullptr;
    TMenuItem* none1 = nullptr;
    TMenuItem* Tap11 = nullptr; // "Tap #1" ... Tap181 "Tap #18"
    TMenuItem* Tap21 = nullptr;
    TMenuItem* Tap31 = nullptr;
    TMenuItem* Tap41 = nullptr;
    TMenuItem* Tap51 = nullptr;
    TMenuItem* Tap61 = nullptr;
    TMenuItem* Tap71 = nullptr;
    TMenuItem* Tap81 = nullptr;
    TMenuItem* Tap91 = nullptr;
    TMenuItem* Tap101 = nullptr;
    TMenuItem* Tap111 = nullptr;
    TMenuItem* Tap121 = nullptr;
    TMenuItem* Tap131 = nullptr;
    TMenuItem* Tap141 = nullptr;
    TMenuItem* Tap151 = nullptr;
    TMenuItem* Tap161 = nullptr;
    TMenuItem* Tap171 = nullptr;
    TMenuItem* Tap181 = nullptr;
    TMenuItem* SmoothEdges1 = nullptr;
    TMenuItem* N10 = nullptr;
    TMenuItem* Rout1 = nullptr;
    TMenuItem* RoutSemiAutomatic1 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* Export1 = nullptr; // milling export
    TMenuItem* N7 = nullptr;
    TMenuItem* Export2 = nullptr; // lathe export
    // Communicate
    TMenuItem* Transmit1 = nullptr;
    TMenuItem* ComputeCost1 = nullptr;
    // Language
    TMenuItem* Language1 = nullptr;
    TMenuItem* English1 = nullptr;
    TMenuItem* French1 = nullptr;
    TMenuItem* Spanish1 = nullptr;
    // Help
    TMenuItem* Help1 = nullptr;
    TMenuItem* HelpTopics1 = nullptr;
    TMenuItem* QuickStartVideo1 = nullptr;
    TMenuItem* BasicOperation1 = nullptr;
    TMenuItem* HowtoUsetheMouse1 = nullptr;
    TMenuItem* UsingShortcuts1 = nullptr;
    TMenuItem* UsingtheZoom1 = nullptr;
    TMenuItem* UsingtheSnap1 = nullptr;
    TMenuItem* DrawingObjects1 = nullptr;
    TMenuItem* UsingObjectInfo1 = nullptr;
    TMenuItem* ImportaDXFfile1 = nullptr;
    TMenuItem* ExportaDXFFile1 = nullptr;
    TMenuItem* AdvancedTopics1 = nullptr;
    TMenuItem* ChangingAttributes1 = nullptr;
    TMenuItem* CreateaPocket1 = nullptr;
    TMenuItem* UsingdxfLetters1 = nullptr;
    TMenuItem* Routing1 = nullptr;
    TMenuItem* RoutingaLetter1 = nullptr;
    TMenuItem* UsingAutomaticOffset1 = nullptr;
    TMenuItem* ExportGCode1 = nullptr;
    TMenuItem* MergingaPart1 = nullptr;
    TMenuItem* GCode1 = nullptr;
    TMenuItem* G00andG011 = nullptr;
    TMenuItem* G90andG911 = nullptr;
    TMenuItem* G02andG031 = nullptr;
    TMenuItem* G20andG211 = nullptr;
    TMenuItem* G64andG611 = nullptr;
    TMenuItem* Miscellaneous1 = nullptr;
    TMenuItem* Lathe1 = nullptr; // hidden until start-up finds lathemode on
    TMenuItem* CreateKeepoutofRoutObject1 = nullptr;
    TMenuItem* CreateConstructionObjects1 = nullptr;
    TMenuItem* RoutingaContinuousProfile1 = nullptr;
    TMenuItem* UsingKeepoutoffRouting1 = nullptr;
    TMenuItem* ChangingAttributelathe1 = nullptr;
    TMenuItem* UsingMergetoCreateMultipleCuttingPass1 = nullptr;
    TMenuItem* UsingtheWizardtoCreatewithRoghingPass1 = nullptr;
    TMenuItem* UsingtheWizardwithFinishPass1 = nullptr;
    TMenuItem* ExecutingGCodewithRoughPass1 = nullptr;
    TMenuItem* ExecutingGCodewithFinishPass1 = nullptr;
    TMenuItem* configuringGCode1 = nullptr;
    TMenuItem* SavingProjectwithRoutingInformation1 = nullptr;
    TMenuItem* ChangingToolLocation1 = nullptr;
    TMenuItem* DefiningSharpandRoundCuttingTool1 = nullptr;
    TMenuItem* About1 = nullptr;
    // Configuration
    TMenuItem* Configuration1 = nullptr;
    TMenuItem* OpenConfigurationPanel1 = nullptr;

    // ---- timer and common dialogs
    TTimer* Timer1 = nullptr; // 200 ms housekeeping
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr; // project save
    TOpenDialog* OpenDialog1 = nullptr; // project open
    TSaveDialog* SaveDialog2 = nullptr; // rout script
    TOpenDialog* OpenDialog2 = nullptr; // merge
    TOpenDialog* OpenDialog3 = nullptr; // DXF import
    TSaveDialog* SaveDialog3 = nullptr; // G-code
    TSaveDialog* SaveDialog4 = nullptr; // DXF export
    TOpenDialog* OpenDialog4 = nullptr; // G-code import
    TSaveDialog* SaveDialog5 = nullptr; // G-code import report

    // ======== published event handlers

    // ---- the window's own events
    void Initialize(TObject* Sender); // show: the start-up sequence
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);
    void EscKeyPress(TObject* Sender, WORD& Key, TShiftState Shift);
    void MseDwnClkEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MseMoved(TObject* Sender, TShiftState Shift, int X, int Y);
    void MseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void MseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void Border(TObject* Sender); // paint
    void OnResizeEvent(TObject* Sender);
    void MainMenu1OnChangeEvent(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void TimerEvent(TObject* Sender);
    void HoriScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void VertScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);

    // ---- options panel: focus and mouse-down events
    void Panel1Entered(TObject* Sender);
    void RotationEnter(TObject* Sender);
    void TranslationEnter(TObject* Sender);
    void NearestEnter(TObject* Sender);
    void CenterEnter(TObject* Sender);
    void GridEnter(TObject* Sender);
    void MidPointEnter(TObject* Sender);
    void EndPointEnter(TObject* Sender);
    void VertexEnter(TObject* Sender);
    void TangentEnter(TObject* Sender);
    void PointEnter(TObject* Sender);
    void IntersectionEnter(TObject* Sender);
    void OptionRotationMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y);
    void OptionTranslationMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                        int X, int Y);
    void OptionNearestMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                    int Y);
    void OptionCenterMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y);
    void OptionGridMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
    void OptionMidPointMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y);
    void OptionEndPointMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y);
    void OptionVertexMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y);
    void OptionTangentMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                    int Y);
    void OptionPointMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                  int Y);
    void OptionIntersectionMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                         int X, int Y);
    void OptionSELECTMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y);
    void OptionDUPLICATEMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                      int X, int Y);
    void Option2PTSTANGENTMouseDwnEvent(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                        int X, int Y);

    // ---- File
    void Open1Click(TObject* Sender);
    void Merge1Click(TObject* Sender);
    void FileNewClickEvent(TObject* Sender);
    void ImportDXFClickEvent(TObject* Sender);
    void ImportGCode1Click(TObject* Sender);
    void ImportBMP1Click(TObject* Sender);
    void FileSaveClickEvent(TObject* Sender);
    void FileSaveAsClickEvent(TObject* Sender);
    void FileExportDXFClickEvent(TObject* Sender);
    void PrintSetup1Click(TObject* Sender);
    void Print1Click(TObject* Sender);
    void Exit1Click(TObject* Sender);
    // ---- Option
    void Grid1Click(TObject* Sender);
    void GridBiggerClick(TObject* Sender);
    void GridSmallerClick(TObject* Sender);
    void SnapNearestClickEvent(TObject* Sender);
    void SnapCenterClickEvent(TObject* Sender);
    void SnapGridClickEvent(TObject* Sender);
    void SnapMidPointClickEvent(TObject* Sender);
    void SnapEndPointClickEvent(TObject* Sender);
    void SnapVertexClickEvent(TObject* Sender);
    void Tangent1Click(TObject* Sender);
    void SnapPointClickEvent(TObject* Sender);
    void Intersection1Click(TObject* Sender);
    void Duplicate1Click(TObject* Sender);
    void InputRotation1Click(TObject* Sender);
    void InputTranslation1Click(TObject* Sender);
    void Tangent2pts1Click(TObject* Sender);
    void KeepOut1Click(TObject* Sender);
    // ---- Draw
    void DrawLineClickEvent(TObject* Sender);
    void DrawArcClickEvent(TObject* Sender);
    void DrawSpineClickEvent(TObject* Sender);
    void DrawPointClickEvent(TObject* Sender);
    // ---- Edit
    void Copy1Click(TObject* Sender);
    void Rotate1Click(TObject* Sender);
    void Mirror1Click(TObject* Sender);
    void Break1Click(TObject* Sender);
    void ScaleClick(TObject* Sender);
    void Protrusion1Click(TObject* Sender);
    void Attributes1Click(TObject* Sender);
    void Undo2Click(TObject* Sender);
    void Redo1Click(TObject* Sender);
    void AutoContOffsetClick(TObject* Sender);
    // ---- Select, Zoom, Erase, Units
    void Segment1Click(TObject* Sender);
    void Window1Click(TObject* Sender);
    void Factor1Click(TObject* Sender);
    void Window2Click(TObject* Sender);
    void ZoomExtentClick(TObject* Sender);
    void Unzoom1Click(TObject* Sender);
    void Reset1Click(TObject* Sender);
    void EraseSegmentClickEvent(TObject* Sender);
    void Routs1Click(TObject* Sender);
    void UnitMetricClickEvent(TObject* Sender);
    void UnitImperialClickEvent(TObject* Sender);
    // ---- View
    void InfoF11Click(TObject* Sender);
    void Tip1Click(TObject* Sender);
    void PropertiesF71Click(TObject* Sender);
    void RoutElements1Click(TObject* Sender);
    void DisplayRoutArrowClicked(TObject* Sender);
    void Refresh2Click(TObject* Sender);
    void N3DRendering1Click(TObject* Sender);
    // ---- Wizard
    void Pocket1Click(TObject* Sender);
    void TextOnClickEvent(TObject* Sender);
    void LeaderOnClickEvent(TObject* Sender);
    void HatchOnClickEvent(TObject* Sender);
    void FilletOnClickEvent(TObject* Sender);
    void EllipseOnClickEvent(TObject* Sender);
    void SquareRectOnClickEvent(TObject* Sender);
    void ElecSymbOnClickEvent(TObject* Sender);
    void MechSymbOnClickEvent(TObject* Sender);
    void DraftingSymbOnClickEvent(TObject* Sender);
    void DrawingTemplateOnClickEvent(TObject* Sender);
    void CalculateAreaOnClickEvent(TObject* Sender);
    // ---- Machine (MachineMenuClicked runs as the menu opens)
    void MachineMenuClicked(TObject* Sender);
    void MaterialSelect(TObject* Sender);
    void Work12x16Click(TObject* Sender);
    void Work24x32Click(TObject* Sender);
    void WorkCustom2Click(TObject* Sender);
    void BiteDremel181Click(TObject* Sender);
    void DrillDiameter04763cm1Click(TObject* Sender);
    void DrillCustom1Click(TObject* Sender);
    void DepthofCut500cm1Click(TObject* Sender);
    void DepthofCut1Click(TObject* Sender);
    void none1Click(TObject* Sender);
    void Tap11Click(TObject* Sender);
    void Tap21Click(TObject* Sender);
    void Tap31Click(TObject* Sender);
    void Tap41Click(TObject* Sender);
    void Tap51Click(TObject* Sender);
    void Tap61Click(TObject* Sender);
    void Tap71Click(TObject* Sender);
    void Tap81Click(TObject* Sender);
    void Tap91Click(TObject* Sender);
    void Tap101Click(TObject* Sender);
    void Tap111Click(TObject* Sender);
    void Tap121Click(TObject* Sender);
    void Tap131Click(TObject* Sender);
    void Tap141Click(TObject* Sender);
    void Tap151Click(TObject* Sender);
    void Tap161Click(TObject* Sender);
    void Tap171Click(TObject* Sender);
    void Tap181Click(TObject* Sender);
    void SmoothEdges1Click(TObject* Sender);
    void Rout1Click(TObject* Sender);
    void RoutSemiAutoClick(TObject* Sender);
    void Export1Click(TObject* Sender);
    void Export2Click(TObject* Sender);
    // ---- Communicate, Language, Configuration
    void ComputeCost1Click(TObject* Sender);
    void English1Click(TObject* Sender);
    void French1Click(TObject* Sender);
    void Spanish1Click(TObject* Sender);
    void Configuration1Click(TObject* Sender);
    // ---- Help
    void HelpTopics1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void UsingMouseClkEvent(TObject* Sender);
    void UsingShortcutClkEvent(TObject* Sender);
    void UsingZoomClkEvent(TObject* Sender);
    void UsingSnapClkEvent(TObject* Sender);
    void DrawObjectsClkEvent(TObject* Sender);
    void ObjectInfoClkEvent(TObject* Sender);
    void ImportDXFClkEvent(TObject* Sender);
    void ExportDXFClkEvent(TObject* Sender);
    void ChangeAttributesClkEvent(TObject* Sender);
    void CreatePocketClkEvent(TObject* Sender);
    void UsingLettersClkEvent(TObject* Sender);
    void RoutLetterClkEvent(TObject* Sender);
    void AutoOffsetClkEvent(TObject* Sender);
    void ExportGCodeClkEvent(TObject* Sender);
    void MergePartClkEvent(TObject* Sender);
    void G00andG011Click(TObject* Sender);
    void G90andG911Click(TObject* Sender);
    void G02andG031Click(TObject* Sender);
    void G20andG211Click(TObject* Sender);
    void G64andG611Click(TObject* Sender);
    void Miscellaneous1Click(TObject* Sender);
    void CreateKeepoutofRoutObject1Click(TObject* Sender);
    void CreateConstructionObjects1Click(TObject* Sender);
    void RoutingaContinuousProfile1Click(TObject* Sender);
    void UsingKeepoutoffRouting1Click(TObject* Sender);
    void ChangingAttributelathe1Click(TObject* Sender);
    void UsingMergetoCreateMultipleCuttingPass1Click(TObject* Sender);
    void UsingtheWizardtoCreatewithRoghingPass1Click(TObject* Sender);
    void UsingtheWizardwithFinishPass1Click(TObject* Sender);
    void ExecutingGCodewithRoughPass1Click(TObject* Sender);
    void ExecutingGCodewithFinishPass1Click(TObject* Sender);
    void configuringGCode1Click(TObject* Sender);
    void SavingProjectwithRoutingInformation1Click(TObject* Sender);
    void ChangingToolLocation1Click(TObject* Sender);
    void DefiningSharpandRoundCuttingTool1Click(TObject* Sender);

    // ======== worker methods

    // ---- start-up: the settings files, each the user's own (vcl::settingsReadPath) when there is
    // one, else the install folder's (a missing file beeps and warns, nothing else does), the
    // project named on the command line, and the work-size tick for a size in cm
    void readconfigfunc();
    void readcostfunc();
    void opencommandlinefunc();
    void worksizetickfunc(double widthcm, double heightcm);

    // ---- unit switch: scale, work size, repaint and every unit-bearing caption in the current
    // language; the grid item's caption for the current step and unit
    void metricfunc(TForm_Mivelta* form);
    void imperialfunc(TForm_Mivelta* form);
    void gridcaptionfunc();

    // ---- configuration panel: its work-area, depth, tool, clearance, rate and parabola-step
    // values filled from the settings, in the unit of the panel's unit buttons
    void configdispvalunitchangefunc(TForm_Mivelta* form);

    // ---- work area: the large standard sheet in the unit shown, its tick, the work area in
    // pixels and the full repaint (also run by the configuration panel's APPLY)
    void Work24x32func(TForm_Mivelta* form);

    // ---- language switch: the Language menu's tick and languageindex (0 English, 1 French,
    // 2 Spanish); run by the Language items and by start-up
    void englishfunc(TForm_Mivelta* form);
    void frenchfunc(TForm_Mivelta* form);
    void spanishfunc(TForm_Mivelta* form);

    // ---- colour schemes: a drawing colour (only clRed changes, by canvascolor) or, with
    // `background`, the background colour (only clBtnFace changes, by backgroundcolor)
    TColor pencolorfunc(TForm_Mivelta* form, TColor color, bool background);

    // ---- full repaint helper of the running command: its rubber-band line, selection or zoom
    // window and circle preview painted over at the previous scroll offsets and drawn again at
    // the current ones; nothing when no such step is pending
    void linewindowcirclemousedrawfunc(TForm_Mivelta* form);

    // ---- interactive command engine: the click state machine of one left click at canvas pixel
    // (X, Y), the mouse-move work (bands, previews, picking, grid node, cursor) and the three
    // placement previews it runs while a copy, merged part or rotation is being placed
    void MseDwnClkEventfunc(TForm_Mivelta* form, int X, int Y);
    void MseMovedfunc(TForm_Mivelta* form, int X, int Y);
    void MveCopyObjfunc(TForm_Mivelta* form, int X, int Y);
    void MveMergeObjfunc(TForm_Mivelta* form, int X, int Y);
    void MveRotateObjfunc(TForm_Mivelta* form, int X, int Y);

    // ---- main window commands reached from the canvas: the object information panel (middle
    // button) and the Esc step-back of the running command (Esc key, right button)
    void MseDwnClkEventObjPropfunc(TForm_Mivelta* form, int X, int Y);
    void EscKeyPressfunc(TForm_Mivelta* form, WORD* key);
    // The dispatcher's work for Esc: the rubber bands painted over and the running command
    // stepped back, with the tip of the step now due. Launchers, file commands and exports call
    // the dispatcher with 27, which adds the recorder, the markers and the deferred repaint.
    void EscStepBack();
    // The rollback of a half-done copy, move or rotation: the drawing, the rout sequence and
    // their per-object arrays back to the current undo snapshot, then a full repaint; the ten
    // snapshots and the ring position stay exactly as they were. Nothing while a merged part is
    // being placed (as undo).
    void RollBackToLastSnapshot();

    // ---- scrolling: the vertical bar's scroll work, also run by the mouse wheel
    void VertScrollfunc(TForm_Mivelta* form);

    // ---- housekeeping timer: one tick's work (deferred repaint, focus request, capacity
    // warnings, status-line and side-panel layout, options panel)
    void TimerEventfunc(TForm_Mivelta* form);

    // ---- edit history: one step back through the undo ring, then a full repaint (nothing at
    // all while a merged part is being placed)
    void UndoClkfunc();
    // Redo (Edit > Redo, F9): the transform the last click completed repeated once more on what
    // it made (a copy or move of one object or of a window, a rotation, a protrusion of one
    // object or of a window), drawn at once, with an undo snapshot; "Nothing to Redo !" when the
    // last click completed none, or a protrusion can go no further.
    void RedoClkfunc();

    // ---- document resets. The full reset (File > New, the imports) empties the document, its
    // saved copies and the undo ring and restores the editing defaults, then repaints; the light
    // reset (File > Open) leaves the count, saved copies and ring to the reader and does not
    // repaint. Neither touches the settings.
    void varinitnewcadobjects();
    void varinitnewcadproject();
    void resetstatuslineandgrid();
    // Shows or hides the object information panel with its eighteen edit lines.
    void showobjectinfopanel(bool visible);
    // Shows or hides the six controls of the status line (read-out, snap state, tip, key legend
    // and their two boxes); statusshown is the caller's.
    void showstatusline(bool visible);

    // ---- cost estimate: the cost of the job in the cost fields over `count` rout objects from
    // `routs`, with smoothing and cleaning as chosen; writes machiningtime and, when there is
    // something to cut, the material's depth of single cut. NaN when the rout sequence holds an
    // object that cannot be cut (machiningtime is then left as it was).
    double ComputeCostfunc(TForm_Mivelta* form, ObjectRecord* routs, int32_t count, bool smoothing);

    // ---- automatic contour offset (cam/autooffset.cpp): the offset of drawing object `index`
    // by the tool radius toward the side of (x, y) in machine units, appended to the drawing and
    // joined to the open chain; with keep clear and DUPLICATE off the source goes. `flag` has no
    // effect. The two joins of the new segment (a line, an arc of unrounded radius `radius`) in
    // ObjectArray[objnum] with the chain's last segment; `source` is the new segment's source, or
    // OffsetFirstSource for the chain's first source.
    void offsetautosegmentfunc(TForm_Mivelta* form, double x, double y, int index, bool keep,
                               bool flag);
    void offsetextendsegment3func(TForm_Mivelta* form, int source);
    void offsetextendsegment4func(TForm_Mivelta* form, int source, double radius);

    // ---- zig-zag pockets: the lines of one cutting order over the zone (left <= right, top <=
    // bottom, machine units), strokes `step` apart and `step` from every side, appended routed
    // in cutting order; nothing when they do not all fit (capacity warning) or the zone is too
    // small
    void zigzag1pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag2pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag3pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag4pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag5pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag6pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag7pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);
    void zigzag8pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, int32_t step);

    // ---- greatest depth query: the deepest drawing object's depth (cm), 0 when none is
    // positive; the depth-of-cut commands make it the finish depth
    double maxfinishdepthfunc();

    // ---- project files: merge placement entered for the objects marked in WindowSelectionArray
    // (a merged part or a library block described by mergeobjbase, mergeroutbase and
    // mergeroutend): by mouse, or by a typed displacement with Input Translation on
    void mergefunc(TForm_Mivelta* form);
    // ---- project files: a library drawing inserted scaled by `scale` percent and shifted by the
    // offsets (machine units), with the current tool and depth of cut: mode 1 before the first
    // rout, mode 0 after the last rout (with `drawingonly` not routed, and keep-out while Keep
    // Out of Routing is on). The first call of a block clears the marks and starts the block;
    // the calls that add to it pass the current mergeroutend as `frontcount`. 1 when the file
    // was read in mode 0 or 1; 0, with nothing inserted, when it cannot be opened, is damaged,
    // does not fit or the mode is neither.
    int appendfunc(TForm_Mivelta* form, const std::string& path, double scale, int mode,
                   bool firstdrawing, int32_t frontcount, int32_t xoffset, int32_t yoffset,
                   bool drawingonly);

    // ---- project files: the exit routine of Exit and closing the window (the store, the
    // pictures and the 3D point buffer released, the window hidden, the process ended at once)
    [[noreturn]] void cleardynamemallocexitappfunc();

    // ======== state: document counts and edit bookkeeping
    int32_t objnum = 0;            // drawing objects in ObjectArray
    int32_t tickobjnum = 0;        // object count the timer last saw
    int32_t mergeobjbase = 0;      // object count before the last merge or library insertion
    int32_t copyobjbase = 0;       // object count before the last window copy
    int32_t mergeroutbase = 0;     // rout count before the last merge or insertion
    int32_t mergeroutend = -1;     // end of the rout block of a part inserted before the first one
    int32_t undoobjnum[10] = {};   // objnum of each undo snapshot, by ring slot
    int32_t undotracecnt[10] = {}; // tracecnt of each undo snapshot, by ring slot
    int32_t tracecnt = 0;          // rout objects in RoutObjectArray
    int32_t undoslot = 0;          // current ring slot, 1 to 10; 0 before the first snapshot

    // ======== state: command-mode flags (the command that is running)
    bool drawline = false; // also the base-point steps of copy, merge, protrusion and offset
    bool drawcircle = false;
    bool drawarc = false;
    bool drawspline = false;
    bool eraseseg = false;
    bool drawpoint = false;
    bool copyseg = false; // also the selection phase of merge, protrusion and automatic offset
    bool breakseg = false;
    bool mirrorseg = false;
    bool rotateseg = false;
    bool routprof = false;
    bool routprofsemiauto = false;
    bool mergesel = false;
    bool scalesel = false; // the factor is in inputvalue
    bool modify = false;
    bool eraserout = false;
    bool protrusion = false;
    bool offsetauto = false; // the whole family, told apart by the pocket form's offsetautomode
    bool zoomwin = false;
    bool gcodeoffset = false; // the value box asks for the origin of an imported G-code file

    // ======== state: click steps of the running command
    TPoint rubberend;  // px: end of the rubber band
    TPoint firstpoint; // px: first point of the object being entered
    int32_t polylinepoints = 0;
    bool winoriset = false; // first corner of the selection window placed
    TPoint winorigin;       // px: first corner of the selection or zoom window
    int32_t copyobj = 0;    // object picked for copy, move, protrusion or offset
    bool copysegsel = false;
    bool pasteseg = false;
    int32_t breakobj = 0;
    bool breaksegsel = false;
    int32_t mirrorobj = -1; // object picked for mirror or rotate; -1 none
    int32_t rotateobj = -1; // source of the working copy of a single-object rotation; -1 none
    bool mirrorsegsel = false;
    bool oriset = false;
    bool pt2set = false;
    TPoint secondpoint;           // px: second point of an arc or parabola, snapped line ends
    TPoint placedpoints[3];       // mu: points placed so far by the arc, circle and parabola steps
    double previewradius = 0.0;   // unzoomed px: circle preview last drawn; 0 none
    TDoublePoint previewcentre;   // unzoomed px: centre of that preview
    TPoint previewcentremu;       // mu: the same centre
    bool zoomsavedmodes[24] = {}; // command state saved while Zoom window runs
    std::string zoomsavedtip;
    std::string clicksavedtip;
    // The tip the automatic routing's wait tip replaced.
    std::string tipbeforewait;
    TPoint transbase;  // mu: base point of the copy, move or rotation being placed
    TPoint basepoint;  // mu: base point picked in this click; centre of the last rotation
    TPoint transpoint; // mu: current target point of the copy, move or rotation
    // mu: the point the placement preview has carried the copies to
    TPoint transapplied;
    bool workcustomenter = false;
    bool inputrotenter = false;
    bool inputtransenter = false;
    bool drillcustomenter = false;
    bool depthcutenter = false;
    double inputvalue = 0.0;
    double inputvalue2 = 0.0;
    double inputvalue3 = 0.0;
    double inputdiameter = 0.0;
    double inputdepth = 0.0;
    double inputsinglecut = 0.0;
    // Copy or move of one object, of a window, rotation, protrusion of one object, of a window.
    bool lastoperation[5] = {};
    // The automatic-offset chain (cam/autooffset.cpp): an open chain, its first and last
    // segments, the first segment's source and unrounded radius, the segments after the first,
    // the joins' tie-break toggle; the side of the current and the previous segment, the point
    // that names the side, and the object made by the current call, each with its value at the
    // call's entry.
    bool firstpointplaced = false;
    bool offsetrefusedshown[3] = {}; // points, parabolas, rotated parabolas
    bool offsetside = false;
    bool prevoffsetside = false;
    int32_t lastoffsetobj = 0;
    double firstoffsetradius = 1.0; // mu
    bool offsettieflip = false;
    int32_t firstoffsetsource = 0;
    int32_t firstoffsetobj = 0;
    int32_t revolutionpickobj = 0; // the object picked by the last contour of revolution
    int32_t offsetchaincount = 0;
    TDoublePoint offsetsidepoint; // mu
    int32_t offsetnewobj = 0;
    int32_t lastoffsetobjsaved = 0;
    int32_t offsetnewobjsaved = 0;
    // The focus point of the automatic offset by window: the object nearest to it and the click,
    // and that object as it was then (an undo before the window may have taken it away).
    int32_t focusobj = 0;
    TPoint focuspixel; // px
    ObjectRecord focusrecord = EmptyObjectRecord;
    double redoprotrusionfactor = 80.0;
    // The angle (degrees) and centre (mu) of the last completed rotation, which Redo repeats; kept
    // apart from inputvalue, which the scale and protrusion boxes overwrite.
    double redorotationangle = 0.0;
    TPoint redorotationcentre;
    double redoprotrusiontool = 0.222; // cm: 0.7 × the tool diameter at the last protrusion
    bool previewkind[3] = {};          // mouse-move preview running: merge, copy, rotate
    double rotateprevangle = 0.0;      // degrees
    double rotatestartangle = 0.0;     // degrees
    bool pointjustrouted = false;

    // ======== state: picking and query results (1,000,000 and 10,000,000 stand for none)
    int32_t nearestdist = 0;           // px: cursor to the nearest eligible drawing object
    int32_t nearestdistrout = 1000000; // px
    std::div_t divresult = {0, 0};     // view origin divided by the grid step
    int32_t nearestobj2 = 0;
    int32_t nearestobj = 0;
    int32_t nearestobjrout = 0;
    int32_t propobj = -1; // object shown in the information panel; -1 none
    int32_t intersectpair[2] = {};
    bool propshown = false;
    TPoint intersection[2];      // mu
    TPoint intersectionlocal[2]; // own frame of a rotated parabola
    TPoint closestlinepoint;     // mu
    TPoint linenearest;          // mu
    TPoint linefoot;             // mu
    TPoint closestsplinepoint;   // mu
    TPoint splinenearest;        // mu
    TPoint closestsplinevertex;  // mu
    TPoint gridnode;             // px
    TDoublePoint gridnodedbl;    // px
    TPoint splinevertex;         // mu
    TPoint mousepos;             // px
    TPoint prevmousepos;         // px
    bool forcemousemove = true;  // until the first timer tick

    // ======== state: view
    double zoom = 1.0;
    int32_t zoomhistorycount = 0; // levels of ViewHistory in use
    double zoomprev = 1.0;
    double originx = 0.0; // unzoomed px
    double originxprev = 0.0;
    double originy = 0.0;
    double originyprev = 0.0;
    int32_t scrollx = 0; // px
    int32_t scrollxprev = 0;
    int32_t scrollxfirst = 0;
    int32_t scrolly = 0;
    int32_t scrollyprev = 0;
    int32_t scrollyfirst = 0;
    bool scrolldelay = false;
    bool gridshown = false;
    bool statusshown = true;
    bool optionsshown = true;
    double workwidth = 58.7;  // in the unit shown
    double workheight = 38.4; // in the unit shown
    bool workdefault[2] = {true, true};
    TPoint workpixels; // px at the current zoom
    double pixelspercm = 20.0;
    double cmperpixel = 0.05;
    int32_t gridstep = 10; // in units of cmperpixel
    double markers[4] = {-1.0, -1.0, -1.0, -1.0};
    bool repainting = false;

    // ======== state: snap and input options
    bool winchk = false;
    bool snapon = false;
    // nearest, center, midpoint, endpoint, vertex, tangent, point, intersection
    bool snapsaved[8] = {false, true, true, true, false, false, false, false};
    bool snapnearest = false;
    bool snapcenter = true;
    bool snapgrid = false;
    bool snapmidpoint = true;
    bool snapendpoint = true;
    bool snapvertex = false;
    bool snaptangent = false;
    bool snappoint = false;
    bool snapintersection = false;
    bool duplicate = true;
    bool keepout = false;
    bool tangent2pts = false;
    bool inputrotation = true;
    bool inputtranslation = false;
    bool horiparabola = false;
    bool shiftdown = false;
    bool keyhandled = false;

    // ======== state: machining and G-code settings (cm, cm/min)
    bool smoothedges = true;
    // depth of single cut, depth of cut, finishing depth per pass, finish depth of cut
    bool linkedtomaterial[4] = {true, true, true, true};
    double drilldiameter = 0.3175;
    double filletradius = 1.0;
    double depthofcut = 0.4;
    double depthofsinglecut = 0.4;
    double materialsinglecut[4] = {0.4, 0.2, 2.54, 6.0}; // plastic, aluminium, wood, other
    double depthofcutfinish = 0.4;
    double depthofsinglecutfinish = 0.4;
    int32_t tap = 0;
    double clearance = 0.0;
    int32_t firstroutlocation = 3;
    double rapidrate = -1.0; // -1: defined in the controller
    double cuttingrate = -1.0;
    double downcutrate = -1.0;
    int32_t invertxy = 0;
    int32_t issuefeedrate = 0;
    int32_t issueg61g64 = 1;
    int32_t shortgwords = 0;
    int32_t zoriginsurface = 0;
    bool issuelinenumbers = true;
    int32_t spindlerpm = 600;
    bool feedsameline = false;
    bool peckdrilling = false;
    double continuoustolerance = 0.5; // degrees
    double holdzdistance = 0.15875;

    // ======== state: display, import, export and print
    bool showroutelements = true;
    bool showroutarrows = false;
    double ellipsedelta = 5.0; // degrees
    int32_t wheelincrement = 10;
    int32_t printcolor = 0;
    int32_t parabolastep = 100; // mu
    bool printfilename = true;
    int32_t canvascolor = 0;
    int32_t backgroundcolor = 0;
    int32_t toolwidthpx = 7;
    int32_t routpenwidth = 7;
    double tracewidthcanvas = 1.0;
    double tracewidthprint = 1.0;
    int32_t arrowlength = 8; // px
    TColor savedpencolor = clRed;

    // ======== state: geometry tolerances
    double geomtolerance = 0.001;
    double discriminanttolerance = 100000.0;
    double extenttolerance = 10.0;  // mu
    double pointpickradius = 600.0; // mu, divided by the zoom
    int32_t arcpointtolerance = 10; // mu

    // ======== state: language, files and cost table
    std::string projectfilename;
    // The project as last saved, opened or made anew, beside SavedObjectArray and
    // SavedRoutObjectArray: the counts and each drawing object's rout index (-1 not routed).
    int32_t savedobjnum = 0;
    int32_t savedtracecnt = 0;
    std::vector<int32_t> savedrouting;
    // The project header (material, work size, smooth edges) as last saved, opened or made anew,
    // as the file writes it; empty until start-up takes it.
    std::string savedheader;
    int32_t languageindex = 0; // 0 English, 1 French, 2 Spanish
    int32_t costtableid = -1;
    CostCoefficients costcoefficients;
    std::string programdir; // install directory; empty when the registry names none

    // ======== state: the cost job, filled by the cost command before each estimate, and its
    // machining time (s), 0 before the first estimate
    double costworkwidth = 0.0;  // in the unit shown
    double costworkheight = 0.0; // in the unit shown
    double costthickness = 0.0;  // cm
    int32_t costmaterialcode = 0;
    int32_t costcolourindex = 0;
    double machiningtime = 0.0;

    // ======== state: notices shown once per run
    bool capacitywarned[3] = {}; // more than 90,000, 95,000 and 99,000 objects
    bool nothingselectedshown = false;
    bool routwindowhintshown = false;
    bool routhintshown = false;
    bool autorouthintshown = false;
    bool routautowarningshown = false; // the automatic routing's time warning
    bool depthnoticeshown = false;     // the finish depth notice of a new depth of cut
    bool throughcutfound = false;
    bool depthwarningshown = false; // the milling export's depth warning (never cleared)
    bool ellipsenoticeshown = false;
    bool routadviceshown = false; // the semi-automatic routing's show-rout and direction advice
};

extern TForm_Mivelta* Form_Mivelta;

// ---- process-wide state beside the main window

// One level of the zoom-out history.
struct ViewLevel {
    double zoom = 1.0;
    double originx = 0.0; // unzoomed px
    double originy = 0.0;
};
inline ViewLevel ViewHistory[10];

// Set after a message box or dialog: the next timer tick gives the main window the focus back.
inline bool refocusmain = false;
// The lathe features, on as the system ships; a shop that only mills turns them off in the
// registry (LatheModeFromRegistry).
inline bool lathemode = true;

// The text of a value under the program's uninstall key in the registry ("InstallLocation",
// "LatheMode"); the empty text when the key or the value is absent.
std::string ReadInstallRegistryValue(const std::string& name);
// The lathe switch as the registry sets it: "LatheMode=0" turns the lathe features off; no entry
// or any other value leaves them on. The program entry reads it once, before the windows exist.
bool LatheModeFromRegistry();
