// The main unit's static objects and its initialisation and finalisation, run by one static
// object of this file. Everything they touch is defined here or constant-initialised, so the
// order in which other files initialise does not matter.
#include "model/staticinit.h"

#include "app/Mivelta1.h"
#include "interaction/executer.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"

#include <array>

// ---- the store's blocks (allocated by Mivelta1_StaticInit)
ObjectRecord* ObjectArray = nullptr;
ObjectRecord* SavedObjectArray = nullptr;
ObjectRecord* ScratchObjectArray = nullptr;
ObjectRecord* RoutObjectArray = nullptr;
ObjectRecord* SavedRoutObjectArray = nullptr;
ObjectRecord* UndoObjectArray[UndoSnapshots] = {};
ObjectRecord* UndoRoutObjectArray[UndoSnapshots] = {};

bool* WindowSelectionArray = nullptr;
bool* RotateSelectionArray = nullptr;
bool* EditMarkArray = nullptr;
bool* RedoMarkArray = nullptr;
bool* RevolutionChainArray = nullptr;
bool* RoutedFlagArray = nullptr;
int32_t* RoutIndexArray = nullptr;

bool* UndoRoutedFlagArray[UndoSnapshots] = {};
int32_t* UndoRoutIndexArray[UndoSnapshots] = {};
bool* UndoEditMarkArray[UndoSnapshots] = {};

// ---- the other process-wide objects
TForm_Mivelta* Form_Mivelta = nullptr;
MiveltaAttributeClass miveltaattribute;
ExecuterClass executer;
TBitmap* UiBitmaps[UiBitmapSlots] = {};
std::string* ExportLineBuffer = nullptr;

std::string blanktext;
std::string versiontext;
std::string producttitle;
std::string diameterlabel;
std::string depthlabel;

namespace {

bool initialised = false;

// Gives a text's storage back (the texts themselves live as long as the process).
void releaseText(std::string& text) {
    std::string().swap(text);
}

// The recorder's six texts.
std::array<std::string*, 6> executerTexts() {
    return {&executer.dumpfilename, &executer.trackbeginname, &executer.trackendname,
            &executer.escbeginname, &executer.escendname,     &executer.tracefilename};
}

} // namespace

void Mivelta1_StaticInit() {
    if (initialised) {
        return;
    }
    initialised = true;
    miveltaattribute.attributetext.clear();
    miveltaattribute.cursortext.clear();
    for (std::string& slot : miveltaattribute.UiTextTable) {
        slot.clear();
    }
    miveltaattribute.savedtiptext.clear();
    AllocateObjectStore();
    for (TBitmap*& bitmap : UiBitmaps) {
        bitmap = new TBitmap;
    }
    unitconv = convcl();
    for (std::string* text : executerTexts()) {
        text->clear();
    }
    ExportLineBuffer = new std::string[ExportLineCapacity];
    blanktext.assign(89, ' ');
    versiontext = "1.1.28.19";
    producttitle = "Mivelta";
    diameterlabel = "Drill Diameter";
    depthlabel = "Depth of Cut and ";
}

void Mivelta1_StaticFinal() {
    releaseText(depthlabel);
    releaseText(diameterlabel);
    releaseText(producttitle);
    releaseText(versiontext);
    releaseText(blanktext);
    delete[] ExportLineBuffer;
    ExportLineBuffer = nullptr;
    const std::array<std::string*, 6> recorder = executerTexts();
    for (auto text = recorder.rbegin(); text != recorder.rend(); ++text) {
        releaseText(**text);
    }
    releaseText(miveltaattribute.savedtiptext);
    for (int i = UiTextSlots - 1; i >= 0; --i) {
        releaseText(miveltaattribute.UiTextTable[i]);
    }
    releaseText(miveltaattribute.cursortext);
    releaseText(miveltaattribute.attributetext);
}

void ReleaseUiBitmaps() {
    for (TBitmap*& bitmap : UiBitmaps) {
        delete bitmap;
        bitmap = nullptr;
    }
}

namespace {

// The unit's initialisation before main and its finalisation at a normal end; defined after
// every object above, so those are built before it and destroyed after it.
struct MainUnitLifetime {
    MainUnitLifetime() { Mivelta1_StaticInit(); }
    ~MainUnitLifetime() { Mivelta1_StaticFinal(); }
} mainUnitLifetime;

} // namespace
