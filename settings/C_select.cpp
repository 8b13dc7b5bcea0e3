// The material window and the material records; the window's controls, pictures and handlers
// come with its own behaviour.
#include "settings/C_select.h"

#include "app/interimclose.h"
#include "render/miveltaattribute.h"

DesignAttributes designattr;
DesignAttributes designattrsaved;
TForm_DesignSelect* Form_DesignSelect = nullptr;

namespace {

constexpr int NotApplicableSlot = 458; // "N/A"
constexpr int OtherSlot = 459;         // "Other"

} // namespace

TForm_DesignSelect::TForm_DesignSelect(TComponent* owner) : TForm(owner) {
    Caption = "Select Material";
    SetBounds(200, 120, 470, 420);
    const std::string* texts = miveltaattribute.UiTextTable;
    designattr.colourindex = -1;
    designattr.colourname = texts[NotApplicableSlot];
    designattr.materialcode = 4;
    designattr.typetext = texts[OtherSlot];
    designattr.thickness = 0.635;
    designattr.thicknessinch = "0.25\"";
    designattr.thicknesscm = "0.635cm";
    BindInterimClose(this);
}
