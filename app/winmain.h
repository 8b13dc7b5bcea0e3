// The program entry's start-up: the command-line text kept for the whole run, the application
// object brought up, the sixteen windows created once in their fixed order, then the message loop.
// main() hands it the command-line text; the creation is callable alone for the tests.
#pragma once

#include <string>

// The raw command-line text (quotes included) for the whole run: the empty text until WinMain
// stores it; its only reader is the start-up step that opens a project named on it.
extern const char* commandline;

// The arguments after the program name, joined by single blanks, each exactly as given.
std::string JoinCommandLine(int argc, char** argv);

// Creates the sixteen forms with the application object, the main window first, in their fixed
// order. An exception from a constructor stops the creation at that form and reaches the caller.
void CreateAllForms();

// Keeps the text in `commandline`, then Initialize, the title "Mivelta", the lathe switch of the
// registry, the forms and Run. A form-library exception (Exception) from these steps is shown
// with ShowException and gives 1; others pass. Returns 0 after the message loop.
int WinMain(const std::string& commandlinetext);

// Test hook: when set, called just before each form is created, with the form's class name. An
// exception it throws stops the creation there, as a failing constructor does.
extern void (*formcreationprobe)(const char* classname);
