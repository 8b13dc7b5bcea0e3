// What the project commands share with each other and with the commands that replace the project
// (the start-up open, the imports): the modified-since-save test, the save-changes question,
// the overwrite test, and taking a project read whole into the document as its saved state.
#pragma once

#include <string>

#include "files/cadfile.h"

class TForm_Mivelta;

// Text table entries of the project commands; each title is the entry after its text.
namespace projectslots {
constexpr int Corrupted = 92;
constexpr int IdleTip = 81;
constexpr int SaveAsNotSaved = 206;
constexpr int OpenQuestion = 208;
constexpr int OpenNotSaved = 210;
constexpr int NotOpen = 212;
constexpr int WarningTitle = 213;
constexpr int ExitQuestion = 214;
constexpr int MergeNotOpen = 216;
constexpr int SaveNotSaved = 218;
constexpr int NewQuestion = 220;
constexpr int NewNotSaved = 222;
constexpr int CloseQuestion = 224;
constexpr int Overwrite = 403;
constexpr int MergeQuestion = 495;
} // namespace projectslots

// Who asks: the commands that go on with the program (New, Open, the imports) take the saved
// file as the project's; Exit and closing the window leave name and caption alone.
enum class SaveChangesVariant { Document, Exit };

// Whether the live project differs from its state as last saved, opened or made anew: the header
// (material, work size, smooth edges) once start-up has taken it, the counts, every live drawing
// and rout record field by field, and each drawing object's rout index. A pure comparison.
bool projectmodifiedcheck(const TForm_Mivelta& form);

// The integrity check, then the question (Yes/No/Cancel) before the project is replaced or
// abandoned. True lets the caller go on: No, or Yes and the project written whole; also Exit's
// No to the overwrite question ("No to Exit without save"). False ends the caller's command with
// the project kept: an integrity correction, Cancel, the save dialog cancelled, the document
// variant's No to the overwrite question, or a write that failed ("File not saved.", the
// caller's entry).
bool savechangesquestionfunc(TForm_Mivelta& form, int questionslot, int notsavedslot,
                             SaveChangesVariant variant);

// The start of the commands that replace the project (New, Open, the imports): the running
// command ended, the full repaint, then, when the project changed since it was saved, the
// save-changes question. True lets the caller go on; false ends its command with the project kept.
bool ReadyToReplaceProject(TForm_Mivelta& form, int questionslot, int notsavedslot);

// Whether something already stands at `path`, asked before it is overwritten. Only a name that
// certainly names nothing (no such entry, or a parent that is no folder) counts as absent; an
// entry that exists but cannot be read, or cannot be examined, counts as present.
bool ProjectFileExists(const std::string& path);

// Makes the live project the saved state: the header, the whole drawing and rout arrays into
// their saved copies, with the counts and each drawing object's rout index.
void TakeSavedCopies(TForm_Mivelta& form);
// Makes the live header the saved one (start-up and File > New, whose empty drawing is saved).
void TakeSavedHeader(TForm_Mivelta& form);

// The material of a project header, with its type and colour words in the current language and
// the thickness texts.
void ApplyProjectMaterial(const CadHeader& header);

// Takes a project read whole into the reset document: drawing objects, rout objects and rout
// entries (entries beyond the drawing objects are ignored), then the saved state and all ten
// undo snapshots. The header is the caller's.
void LoadProjectIntoDocument(TForm_Mivelta& form, const CadProject& project);

// ---- steps every project command shares

// The running command ended through the Esc step-back (a command held by a zoom window too), and
// no half-entered object or window.
void EndRunningCommand(TForm_Mivelta& form);
// The full repaint, with `repainting` set around it.
void RepaintProject(TForm_Mivelta& form);
// A message box with the text of `slot` and the title of the entry after it.
int ProjectBox(int slot, int flags);
// A file refused: `text` in a box titled "      Warning !" (entry 213), the focus given back.
void RefuseFile(const std::string& text);
// A damaged file refused: "File Corrupted !", two blanks and the path, as RefuseFile shows it.
void RefuseCorruptedFile(const std::string& path);

// ---- what merge and library insertion share

// The part read whole from `path`, its header passed by unread; false, with nothing read, after
// "File not open." (entry 216) or the damaged file's refusal.
bool ReadPartForInsertion(const std::string& path, CadProject& part);
// Clears the window-selection marks of every drawing object.
void ClearWindowSelection(const TForm_Mivelta& form);
