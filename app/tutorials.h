// The tutorials of Help > Quick Start Video: each menu item, its handler and the stem of its files.
// A tutorial opens "<stem>.wmv" from the install folder when that video is there, else
// "<stem>.html" beside it; the pages ship in the data folder under exactly these stems.
#pragma once

#include "app/Mivelta1.h"

struct Tutorial {
    TMenuItem* TForm_Mivelta::*item;
    void (TForm_Mivelta::*handler)(TObject*);
    const char* stem;
};

// In menu order: Basic Operation, Advanced Topics, Routing, G-Code, then the fourteen of the
// Lathe group, which is shown only while the lathe features are on.
inline constexpr Tutorial Tutorials[] = {
    // ---- Basic Operation
    {&TForm_Mivelta::HowtoUsetheMouse1, &TForm_Mivelta::UsingMouseClkEvent, "using_mouse"},
    {&TForm_Mivelta::UsingShortcuts1, &TForm_Mivelta::UsingShortcutClkEvent, "using_shortcut"},
    {&TForm_Mivelta::UsingtheZoom1, &TForm_Mivelta::UsingZoomClkEvent, "using_zoom"},
    {&TForm_Mivelta::UsingtheSnap1, &TForm_Mivelta::UsingSnapClkEvent, "using_snap"},
    {&TForm_Mivelta::DrawingObjects1, &TForm_Mivelta::DrawObjectsClkEvent, "draw_object"},
    {&TForm_Mivelta::UsingObjectInfo1, &TForm_Mivelta::ObjectInfoClkEvent, "object_info"},
    {&TForm_Mivelta::ImportaDXFfile1, &TForm_Mivelta::ImportDXFClkEvent, "import_dxf"},
    {&TForm_Mivelta::ExportaDXFFile1, &TForm_Mivelta::ExportDXFClkEvent, "export_dxf"},
    // ---- Advanced Topics
    {&TForm_Mivelta::ChangingAttributes1, &TForm_Mivelta::ChangeAttributesClkEvent,
     "change_attribute"},
    {&TForm_Mivelta::CreateaPocket1, &TForm_Mivelta::CreatePocketClkEvent, "pocket"},
    {&TForm_Mivelta::UsingdxfLetters1, &TForm_Mivelta::UsingLettersClkEvent, "letters"},
    // ---- Routing
    {&TForm_Mivelta::RoutingaLetter1, &TForm_Mivelta::RoutLetterClkEvent, "rout_letter"},
    {&TForm_Mivelta::UsingAutomaticOffset1, &TForm_Mivelta::AutoOffsetClkEvent, "auto_offset"},
    {&TForm_Mivelta::ExportGCode1, &TForm_Mivelta::ExportGCodeClkEvent, "export_gcode"},
    {&TForm_Mivelta::MergingaPart1, &TForm_Mivelta::MergePartClkEvent, "merge_part"},
    // ---- G-Code
    {&TForm_Mivelta::G00andG011, &TForm_Mivelta::G00andG011Click, "g00_g01"},
    {&TForm_Mivelta::G90andG911, &TForm_Mivelta::G90andG911Click, "g90_g91"},
    {&TForm_Mivelta::G02andG031, &TForm_Mivelta::G02andG031Click, "g02_g03"},
    {&TForm_Mivelta::G20andG211, &TForm_Mivelta::G20andG211Click, "g20_g21"},
    {&TForm_Mivelta::G64andG611, &TForm_Mivelta::G64andG611Click, "g64_g61"},
    {&TForm_Mivelta::Miscellaneous1, &TForm_Mivelta::Miscellaneous1Click, "g_misc"},
    // ---- Lathe
    {&TForm_Mivelta::CreateKeepoutofRoutObject1, &TForm_Mivelta::CreateKeepoutofRoutObject1Click,
     "create_keep_out_lathe"},
    {&TForm_Mivelta::CreateConstructionObjects1, &TForm_Mivelta::CreateConstructionObjects1Click,
     "create_construction_lathe"},
    {&TForm_Mivelta::RoutingaContinuousProfile1, &TForm_Mivelta::RoutingaContinuousProfile1Click,
     "rout_profile_lathe"},
    {&TForm_Mivelta::UsingKeepoutoffRouting1, &TForm_Mivelta::UsingKeepoutoffRouting1Click,
     "keep_out_rout_lathe"},
    {&TForm_Mivelta::ChangingAttributelathe1, &TForm_Mivelta::ChangingAttributelathe1Click,
     "change_attribute_lathe"},
    {&TForm_Mivelta::UsingMergetoCreateMultipleCuttingPass1,
     &TForm_Mivelta::UsingMergetoCreateMultipleCuttingPass1Click, "merge_profile_lathe"},
    {&TForm_Mivelta::UsingtheWizardtoCreatewithRoghingPass1,
     &TForm_Mivelta::UsingtheWizardtoCreatewithRoghingPass1Click, "wizard_profile_rough_lathe"},
    {&TForm_Mivelta::UsingtheWizardwithFinishPass1,
     &TForm_Mivelta::UsingtheWizardwithFinishPass1Click, "wizard_profile_finish_lathe"},
    {&TForm_Mivelta::ExecutingGCodewithRoughPass1,
     &TForm_Mivelta::ExecutingGCodewithRoughPass1Click, "gcode_rough_pass_controller_lathe"},
    {&TForm_Mivelta::ExecutingGCodewithFinishPass1,
     &TForm_Mivelta::ExecutingGCodewithFinishPass1Click, "gcode_finish_pass_controller_lathe"},
    {&TForm_Mivelta::configuringGCode1, &TForm_Mivelta::configuringGCode1Click,
     "config_export_lathe"},
    {&TForm_Mivelta::SavingProjectwithRoutingInformation1,
     &TForm_Mivelta::SavingProjectwithRoutingInformation1Click, "save_rout_lathe"},
    {&TForm_Mivelta::ChangingToolLocation1, &TForm_Mivelta::ChangingToolLocation1Click,
     "tool_location_lathe"},
    {&TForm_Mivelta::DefiningSharpandRoundCuttingTool1,
     &TForm_Mivelta::DefiningSharpandRoundCuttingTool1Click, "round_tool_lathe"},
};

// The name of the user manual in the install folder; every language opens the same one.
inline constexpr const char* UserManualName = "usermanual_english.pdf";
