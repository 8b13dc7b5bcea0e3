// Empty stand-ins for the published handlers that the layout binds but whose work is not built
// yet, grouped by the subsystem that will own them: each moves to its owner's file when that work
// lands, so that the layout is complete and every event is bound meanwhile.
#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "interaction/executer.h"

// ======== application shell: start-up on first show, housekeeping timer, help, tutorials and About
// The hidden File > Background .BMP item: nothing makes it visible and it has no behaviour.
void TForm_Mivelta::ImportBMP1Click(TObject*) {}
void TForm_Mivelta::HelpTopics1Click(TObject*) {}
void TForm_Mivelta::About1Click(TObject*) {}
void TForm_Mivelta::UsingMouseClkEvent(TObject*) {}
void TForm_Mivelta::UsingShortcutClkEvent(TObject*) {}
void TForm_Mivelta::UsingZoomClkEvent(TObject*) {}
void TForm_Mivelta::UsingSnapClkEvent(TObject*) {}
void TForm_Mivelta::DrawObjectsClkEvent(TObject*) {}
void TForm_Mivelta::ObjectInfoClkEvent(TObject*) {}
void TForm_Mivelta::ImportDXFClkEvent(TObject*) {}
void TForm_Mivelta::ExportDXFClkEvent(TObject*) {}
void TForm_Mivelta::ChangeAttributesClkEvent(TObject*) {}
void TForm_Mivelta::CreatePocketClkEvent(TObject*) {}
void TForm_Mivelta::UsingLettersClkEvent(TObject*) {}
void TForm_Mivelta::RoutLetterClkEvent(TObject*) {}
void TForm_Mivelta::AutoOffsetClkEvent(TObject*) {}
void TForm_Mivelta::ExportGCodeClkEvent(TObject*) {}
void TForm_Mivelta::MergePartClkEvent(TObject*) {}
void TForm_Mivelta::G00andG011Click(TObject*) {}
void TForm_Mivelta::G90andG911Click(TObject*) {}
void TForm_Mivelta::G02andG031Click(TObject*) {}
void TForm_Mivelta::G20andG211Click(TObject*) {}
void TForm_Mivelta::G64andG611Click(TObject*) {}
void TForm_Mivelta::Miscellaneous1Click(TObject*) {}
void TForm_Mivelta::CreateKeepoutofRoutObject1Click(TObject*) {}
void TForm_Mivelta::CreateConstructionObjects1Click(TObject*) {}
void TForm_Mivelta::RoutingaContinuousProfile1Click(TObject*) {}
void TForm_Mivelta::UsingKeepoutoffRouting1Click(TObject*) {}
void TForm_Mivelta::ChangingAttributelathe1Click(TObject*) {}
void TForm_Mivelta::UsingMergetoCreateMultipleCuttingPass1Click(TObject*) {}
void TForm_Mivelta::UsingtheWizardtoCreatewithRoghingPass1Click(TObject*) {}
void TForm_Mivelta::UsingtheWizardwithFinishPass1Click(TObject*) {}
void TForm_Mivelta::ExecutingGCodewithRoughPass1Click(TObject*) {}
void TForm_Mivelta::ExecutingGCodewithFinishPass1Click(TObject*) {}
void TForm_Mivelta::configuringGCode1Click(TObject*) {}
void TForm_Mivelta::SavingProjectwithRoutingInformation1Click(TObject*) {}
void TForm_Mivelta::ChangingToolLocation1Click(TObject*) {}
void TForm_Mivelta::DefiningSharpandRoundCuttingTool1Click(TObject*) {}

// ======== main window commands: the menu commands
void TForm_Mivelta::MachineMenuClicked(TObject*) {}
