// The close handling a secondary window has until its own arrives: closing hides the window,
// enables the window that opened it (the main window unless told otherwise) and asks the timer to
// give the main window the focus back, so that no opener can leave the program locked.
#pragma once

#include <functional>

class TForm;

// Binds `window`'s OnClose. `opener` tells, when the window closes, which window to enable again;
// without it, the main window.
void BindInterimClose(TForm* window, std::function<TForm*()> opener = nullptr);
