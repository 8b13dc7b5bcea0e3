// The program entry for now: the application object and one empty main window titled "Mivelta"
// with its timer. With MIVELTA_SMOKE_QUIT=1 in the environment (the smoke test), the first timer
// tick prints the window title and quits with exit code 0.
#include "vcl/forms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class TForm_Main : public TForm {
public:
    explicit TForm_Main(TComponent* owner) : TForm(owner) {
        Caption = "Mivelta";
        ClientWidth = 794;
        ClientHeight = 600;
        Timer1 = new TTimer(this);
        Timer1->Interval = 200;
        Timer1->OnTimer = [this](TObject* sender) { TimerEvent(sender); };
        Timer1->Enabled = true;
    }

    TTimer* Timer1;

private:
    void TimerEvent(TObject*) {
        const char* quit = std::getenv("MIVELTA_SMOKE_QUIT");
        if (quit != nullptr && std::strcmp(quit, "1") == 0) {
            Timer1->Enabled = false;
            std::printf("window: %s\n", Caption().c_str());
            std::fflush(stdout);
            Application->Terminate();
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    TApplication::SetArgs(argc, argv);
    Application->Initialize();
    Application->Title = "Mivelta";
    TForm_Main* mainForm = nullptr;
    Application->CreateForm(mainForm);
    Application->Run();
    return 0;
}
