// The program: hands the command-line text to the program entry. With MIVELTA_SMOKE_QUIT=1 in
// the environment (the smoke test), a timer owned by the application prints the main window's
// caption on its first tick and quits with exit code 0.
#include "app/winmain.h"
#include "vcl/forms.h"
#include "vcl/timers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The smoke test's timer; the application object must exist for a timer to start.
void startSmokeQuit() {
    Application->Initialize();
    TTimer* smoke = new TTimer(Application);
    smoke->Interval = 200;
    smoke->OnTimer = [smoke](TObject*) {
        smoke->Enabled = false;
        TForm* main = Application->MainForm;
        std::printf("window: %s\n", main != nullptr ? main->Caption().c_str() : "");
        std::fflush(stdout);
        Application->Terminate();
    };
}

} // namespace

int main(int argc, char** argv) {
    TApplication::SetArgs(argc, argv);
    const char* quit = std::getenv("MIVELTA_SMOKE_QUIT");
    if (quit != nullptr && std::strcmp(quit, "1") == 0) {
        startSmokeQuit();
    }
    return WinMain(JoinCommandLine(argc, argv));
}
