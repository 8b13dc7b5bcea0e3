// The shared interim close of the secondary windows: hide, give the opener back, ask for the
// main window's focus.
#include "app/interimclose.h"

#include "app/Mivelta1.h"
#include "vcl/forms.h"

#include <utility>

void BindInterimClose(TForm* window, std::function<TForm*()> opener) {
    window->OnClose = [window, opener = std::move(opener)](TObject*, TCloseAction& action) {
        // The window hides itself, so no close action can end the program.
        action = caNone;
        window->Hide();
        TForm* back = opener ? opener() : Form_Mivelta;
        if (back != nullptr) {
            back->Enabled = true;
        }
        refocusmain = true;
    };
}
