// The 3D preview window; its controls, scene pipeline and polygon measures come with its own
// behaviour. Closing it only hides it: the main window stays enabled while it is shown.
#include "render/Rendering3d.h"

TForm_3DRendering* Form_3DRendering = nullptr;

TForm_3DRendering::TForm_3DRendering(TComponent* owner) : TForm(owner) {
    Caption = "3D Rendering";
    SetBounds(59, 155, 934, 486);
}
