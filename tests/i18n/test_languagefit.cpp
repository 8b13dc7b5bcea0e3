// The English texts fit where the switch puts them: every control it writes, in both units; every
// tip in the tip field of a 1280-pixel-wide main window; the menu bar in one row there.
#include "tests/app/mainwindowfixture.h"
#include "tests/i18n/columntexts.h"
#include "tests/support/textfit.h"

#include "render/miveltaattribute.h"
#include "vcl/menus.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every control the language switch writes a text to.
std::vector<const TControl*> switchedControls() {
    const TForm_Mivelta& m = *Form_Mivelta;
    std::vector<const TControl*> all = {
        m.StaticText3, m.StaticText5, m.Label2, m.Rotation, m.Translation, m.Label3,
        m.Nearest, m.Center, m.Grid, m.MidPoint, m.EndPoint, m.Vertex, m.Tangent, m.Point,
        m.Intersection, m.Label4, m.DUPLICATE, m.Label5};
    const auto add = [&all](std::initializer_list<const TControl*> more) {
        all.insert(all.end(), more);
    };
    if (auto* d = Form_LineParameters) {
        add({d->RadioButton1, d->Lbl_Point1, d->Lbl_Point2, d->RadioButton2, d->Label3,
             d->Lbl_Angle, d->Label4, d->ChkBox_UseMouse, d->Butn_Continue});
    }
    if (auto* d = Form_PointParameters) {
        add({d->Lbl_Point1, d->ChkBox_UseMouse, d->Butn_Continue});
    }
    if (auto* d = Form_CircleParameters) {
        add({d->RadBut_3Points, d->Lbl_Point1, d->Lbl_Point2, d->Lbl_Point3,
             d->RadBut_CenterPointRadius, d->ChkBox_UseMouse, d->Butn_Continue, d->Lbl_Center,
             d->Lbl_Radius, d->Lbl_Angle, d->Lbl_Begin, d->Lbl_End});
    }
    if (auto* d = Form_ParabolicParameters) {
        add({d->Lbl_Point1, d->Lbl_Point2, d->Lbl_Point3, d->ChkBox_UseMouse, d->Butn_Continue,
             d->CheckBox1HoriPara});
    }
    if (auto* d = Form_InputParameter) {
        add({d->Lbl_Point1, d->Butn_Continue});
    }
    if (auto* d = Form_ManualPageSetup) {
        add({d->Label3, d->RadioButton1, d->RadioButton2, d->Label1, d->Label2, d->Label4,
             d->Button1});
    }
    if (auto* d = Form_DesignSelect) {
        add({d->Material, d->Plastic, d->Aluminium, d->Wood, d->Options, d->Label3, d->Label1,
             d->Label2, d->PickColour, d->Button1});
    }
    if (auto* c = Form_ColourSelect) {
        add({c->DarkBlue, c->LightBlue, c->Red, c->Button3, c->Button2, c->Button4, c->Button1,
             c->Button5, c->Button6, c->Button7, c->Button8, c->Button9});
    }
    return all;
}

using LanguageFit = i18ntest::LanguageWindowTest;

// Every control text of a language in both units, snap and tangent states, with the status line
// laid out as the timer lays it out in a window of the stored size (the key legend takes the
// width of the tip field).
void expectEveryTextFits(void (TForm_Mivelta::*switchTo)(TForm_Mivelta*)) {
    TForm_Mivelta& m = *Form_Mivelta;
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        if (metric) {
            m.metricfunc(&m);
        } else {
            m.imperialfunc(&m);
        }
        for (const bool snap : {false, true}) {
            for (const bool tangent : {false, true}) {
                m.snapon = snap;
                m.tangent2pts = tangent;
                (m.*switchTo)(&m);
                m.ClientWidth = 794;
                m.ClientHeight = 600;
                m.statusshown = true;
                m.Timer1->OnTimer(m.Timer1);
                for (const std::string& misfit : textfit::misfits(switchedControls())) {
                    ADD_FAILURE() << misfit;
                }
            }
        }
    }
}

TEST_F(LanguageFit, EveryEnglishControlTextFitsInBothUnits) {
    expectEveryTextFits(&TForm_Mivelta::englishfunc);
}

TEST_F(LanguageFit, EveryFrenchControlTextFitsInBothUnits) {
    expectEveryTextFits(&TForm_Mivelta::frenchfunc);
}

TEST_F(LanguageFit, EverySpanishControlTextFitsInBothUnits) {
    expectEveryTextFits(&TForm_Mivelta::spanishfunc);
}

// The menu bar in one row and every tip whole in the tip field of a 1280-pixel main window, in
// the language `switchTo` puts it in.
void expectTipsAndMenuBarFitAt1280(void (TForm_Mivelta::*switchTo)(TForm_Mivelta*)) {
    TForm_Mivelta& m = *Form_Mivelta;
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    m.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m.widget(), 10000));
    Application->ProcessMessages(); // the start-up that showing the window posts
    // Start-up maximises the window on the test's small screen; a 1280-pixel screen is stood in
    // for by a normal window of that width, laid out by the timer's tick as a maximised one is.
    m.WindowState = wsNormal;
    m.ClientWidth = 1280;
    Application->ProcessMessages();
    m.Timer1->OnTimer(m.Timer1);
    ASSERT_EQ(m.ClientWidth(), 1280);
    (m.*switchTo)(&m);
    Application->ProcessMessages();

    QMenuBar* bar = m.widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    std::set<int> rows;
    for (QAction* a : bar->actions()) {
        if (a->isVisible()) {
            rows.insert(bar->actionGeometry(a).top());
        }
    }
    EXPECT_EQ(rows.size(), 1u) << "the menu bar wraps at 1280 pixels";

    // Every tip fits the field whole (the tips a column keeps in English among them), so that a
    // cut-off tip is its column's to shorten.
    const TStaticText* field = m.StaticText4;
    const QFontMetrics metrics = field->widget()->fontMetrics();
    const int room = field->Width();
    ASSERT_EQ(field->Left() + room, textfit::roomTo(field) - 1)
        << "the field reaches the scroll bar";
    for (int i = 0; i <= 560; ++i) {
        const std::string& tip = miveltaattribute.UiTextTable[i];
        if (tip.rfind("TIP", 0) == 0 || tip.rfind("CONSEIL", 0) == 0 ||
            tip.rfind("CONSEJO", 0) == 0) {
            EXPECT_LE(textfit::textWidth(metrics, tip), room) << "slot " << i << ": " << tip;
        }
    }
}

TEST_F(LanguageFit, TipsAndTheMenuBarAtA1280PixelMainWindow) {
    expectTipsAndMenuBarFitAt1280(&TForm_Mivelta::englishfunc);
}

TEST_F(LanguageFit, FrenchTipsAndTheMenuBarAtA1280PixelMainWindow) {
    expectTipsAndMenuBarFitAt1280(&TForm_Mivelta::frenchfunc);
}

TEST_F(LanguageFit, SpanishTipsAndTheMenuBarAtA1280PixelMainWindow) {
    expectTipsAndMenuBarFitAt1280(&TForm_Mivelta::spanishfunc);
}

} // namespace
