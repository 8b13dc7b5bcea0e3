// The program entry: keeps the command-line text, brings up the application object, reads the
// lathe switch, creates the sixteen windows in their fixed order (the main window first, so that
// every dialog constructor finds it) and runs the message loop inside the one exception handler
// of the start-up.
#include "app/winmain.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Elecsymb.h"
#include "dialogs/Hatch.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Leader.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Pocket.h"
#include "dialogs/Point_parameters.h"
#include "dialogs/Text.h"
#include "render/Rendering3d.h"
#include "settings/C_select.h"
#include "settings/Colourselection.h"
#include "settings/Configuration.h"
#include "settings/Manualpagesetup.h"
#include "vcl/forms.h"
#include "vcl/types.h"

const char* commandline = "";
void (*formcreationprobe)(const char* classname) = nullptr;

namespace {

// The storage behind `commandline`: made once and never freed, so the pointer stays valid.
std::string* keptcommandline = nullptr;

template <class F> void createForm(F** ref, const char* classname) {
    if (formcreationprobe != nullptr) {
        formcreationprobe(classname);
    }
    Application->CreateForm(ref);
}

} // namespace

std::string JoinCommandLine(int argc, char** argv) {
    std::string text;
    if (argv == nullptr) {
        return text;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

void CreateAllForms() {
    createForm(&Form_Mivelta, "TForm_Mivelta");
    // The window is captioned with the application title until its constructor names it.
    if (Form_Mivelta->Caption().empty()) {
        Form_Mivelta->Caption = Application->Title();
    }
    createForm(&Form_CircleParameters, "TForm_CircleParameters");
    createForm(&Form_LineParameters, "TForm_LineParameters");
    createForm(&Form_ParabolicParameters, "TForm_ParabolicParameters");
    createForm(&Form_PointParameters, "TForm_PointParameters");
    createForm(&Form_InputParameter, "TForm_InputParameter");
    createForm(&Form_DesignSelect, "TForm_DesignSelect");
    createForm(&Form_ColourSelect, "TForm_ColourSelect");
    createForm(&Form_ManualPageSetup, "TForm_ManualPageSetup");
    createForm(&Form_ConfigPanel, "TForm_ConfigPanel");
    createForm(&Form_Pocket, "TForm_Pocket");
    createForm(&Form_3DRendering, "TForm_3DRendering");
    createForm(&Form_Text, "TForm_Text");
    createForm(&Form_ElecSymb, "TForm_ElecSymb");
    createForm(&Form_Leader, "TForm_Leader");
    createForm(&Form_Hatch, "TForm_Hatch");
}

int WinMain(const std::string& commandlinetext) {
    if (keptcommandline == nullptr) {
        keptcommandline = new std::string(commandlinetext);
    } else {
        *keptcommandline = commandlinetext;
    }
    commandline = keptcommandline->c_str();
    try {
        Application->Initialize();
        Application->Title = "Mivelta";
        lathemode = LatheModeFromRegistry();
        CreateAllForms();
        Application->Run();
    } catch (const Exception& e) {
        // A window that could not be built (a start picture missing) ends the program: the
        // error is shown and the exit code tells the caller it did not start.
        Application->ShowException(&e);
        return 1;
    }
    return 0;
}
