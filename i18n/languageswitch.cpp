// The language switch of the Language menu and of start-up: the menu's tick and languageindex,
// which the unit switch and the custom work caption read to pick their own texts. The French and
// Spanish tables are not written yet, so every text stays English in all three languages.
#include "app/Mivelta1.h"

#include "model/trace.h"
#include "vcl/menus.h"

namespace {

void switchLanguage(TForm_Mivelta& f, int32_t index) {
    f.languageindex = index;
    f.English1->Checked = index == 0;
    f.French1->Checked = index == 1;
    f.Spanish1->Checked = index == 2;
}

} // namespace

void TForm_Mivelta::englishfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::englishfunc");
    switchLanguage(form != nullptr ? *form : *this, 0);
}

void TForm_Mivelta::frenchfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::frenchfunc");
    switchLanguage(form != nullptr ? *form : *this, 1);
}

void TForm_Mivelta::spanishfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::spanishfunc");
    switchLanguage(form != nullptr ? *form : *this, 2);
}

// ---- Language menu

void TForm_Mivelta::English1Click(TObject*) {
    englishfunc(this);
}

void TForm_Mivelta::French1Click(TObject*) {
    frenchfunc(this);
}

void TForm_Mivelta::Spanish1Click(TObject*) {
    spanishfunc(this);
}
