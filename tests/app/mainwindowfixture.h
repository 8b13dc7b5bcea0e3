// What the start-up, command-line and unit-switch tests share: every window built as the program
// builds them (the main window first, from start pictures in the test's folder) with the timer
// stopped, torn down again after the test, and writing small text files into the test's folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "app/winmain.h"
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
#include "model/compute.h"
#include "model/unitconv.h"
#include "render/Rendering3d.h"
#include "settings/C_select.h"
#include "settings/Colourselection.h"
#include "settings/Configuration.h"
#include "settings/Manualpagesetup.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/timers.h"

namespace mainwindowtest {

// Writes `text` byte for byte into the current (temporary) folder; returns the name.
inline std::string writeFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    return name;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        refocusmain = false;
        lathemode = true;
        unitconv.metric = true;
        unitconv.imperial = false;
        commandline = "";
        testpictures::writeStartPictures();
    }

    void TearDown() override { destroyWindows(); }

    // The view both now and as last drawn, with the work area at that zoom.
    static void setView(double zoom, double ox, double oy, int sx, int sy) {
        TForm_Mivelta& m = *Form_Mivelta;
        m.zoom = m.zoomprev = zoom;
        m.originx = m.originxprev = ox;
        m.originy = m.originyprev = oy;
        m.scrollx = m.scrollxprev = sx;
        m.scrolly = m.scrollyprev = sy;
        UpdateWorkPixels();
    }

    // The sixteen windows, as the program entry creates them.
    static void createWindows() {
        CreateAllForms();
        ASSERT_NE(Form_Mivelta, nullptr);
        Form_Mivelta->Timer1->Enabled = false;
    }

    // The main window alone.
    static void createMainWindow() {
        Application->CreateForm(&Form_Mivelta);
        ASSERT_NE(Form_Mivelta, nullptr);
        Form_Mivelta->Timer1->Enabled = false;
    }

    // Deletes whatever exists, last created first, so that a new creation starts from nothing.
    static void destroyWindows() {
        // A shown window still gets resize and paint events while it is deleted; they must not
        // reach the handlers of a window half destroyed.
        if (Form_Mivelta != nullptr) {
            Form_Mivelta->OnResize = nullptr;
            Form_Mivelta->OnPaint = nullptr;
            Form_Mivelta->Hide();
        }
        deleteWindow(Form_Hatch);
        deleteWindow(Form_Leader);
        deleteWindow(Form_ElecSymb);
        deleteWindow(Form_Text);
        deleteWindow(Form_3DRendering);
        deleteWindow(Form_Pocket);
        deleteWindow(Form_ConfigPanel);
        deleteWindow(Form_ManualPageSetup);
        deleteWindow(Form_ColourSelect);
        deleteWindow(Form_DesignSelect);
        deleteWindow(Form_InputParameter);
        deleteWindow(Form_PointParameters);
        deleteWindow(Form_ParabolicParameters);
        deleteWindow(Form_LineParameters);
        deleteWindow(Form_CircleParameters);
        deleteWindow(Form_Mivelta);
    }

    template <class F> static void deleteWindow(F*& window) {
        delete window;
        window = nullptr;
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }
    static vcl::TestSeam& seam() { return vcltest::seam(); }
};

} // namespace mainwindowtest
