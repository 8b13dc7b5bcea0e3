// A tip that a zoom window holds for the command it interrupts, given back after a language
// switch in the language switched to.
#include "tests/interaction/enginefixture.h"

#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HeldTipTest = enginetest::EngineTest;

// The zoom window keeps the running command's tip and shows it again when the zoom is done: a
// switch while the zoom window waits gives that tip back in the new language too.
TEST_F(HeldTipTest, TheTipAZoomWindowHoldsComesBackInTheNewLanguage) {
    struct Case {
        const char* name;
        void (TForm_Mivelta::*before)(TForm_Mivelta*);
        void (TForm_Mivelta::*during)(TForm_Mivelta*);
    };
    const std::vector<Case> cases = {
        {"English to French", &TForm_Mivelta::englishfunc, &TForm_Mivelta::frenchfunc},
        {"English to Spanish", &TForm_Mivelta::englishfunc, &TForm_Mivelta::spanishfunc},
        {"French to English", &TForm_Mivelta::frenchfunc, &TForm_Mivelta::englishfunc},
        {"English to English", &TForm_Mivelta::englishfunc, &TForm_Mivelta::englishfunc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (f().*c.before)(&f());
        f().Copy1->Click();
        ASSERT_TRUE(f().copyseg);
        // The copy tip's highest slot: where a switch finds the shown tip.
        int shown = -1;
        for (int k = 0; k <= 560; ++k) {
            if (enginetest::slot(k) == f().StaticText4->Caption()) {
                shown = k;
            }
        }
        ASSERT_GT(shown, 0);
        f().Window2->Click();
        (f().*c.during)(&f());
        click(100, 100);
        click(300, 200);
        EXPECT_TRUE(f().copyseg) << "the copy goes on";
        EXPECT_EQ(f().StaticText4->Caption(), enginetest::slot(shown));
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }

    // A held text that no slot holds is given back as it was.
    f().Copy1->Click();
    f().StaticText4->Caption = "Line length = 3.5cm";
    f().Window2->Click();
    f().frenchfunc(&f());
    click(100, 100);
    click(300, 200);
    EXPECT_EQ(f().StaticText4->Caption(), "Line length = 3.5cm");
}

} // namespace
