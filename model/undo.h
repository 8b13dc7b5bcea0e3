// The undo ring beside its two operations on the classes (DrawObjectClass::Undo takes a snapshot,
// TForm_Mivelta::UndoClkfunc steps back): the one helper that the project readers and the imports
// use to put the loaded document into all ten snapshots.
#pragma once

class TForm_Mivelta;

// Copies the live document (drawing, rout sequence, counts, routed flags, rout indexes and edit
// marks) into every snapshot of the ring; undoslot is left as it is.
void StoreDocumentInAllSnapshots();

// A protrusion has set the factor that Redo advances: the snapshots taken from now on hold the
// factor of this protrusion, which an undo to one of them gives back.
void StartProtrusionRun();

// The live document replaces the ring's current snapshot: a step that finishes the edit that
// snapshot holds (an offset chain's last copy taken back as the chain ends), so that an undo goes
// back past both at once.
void RetakeCurrentSnapshot();

// Makes ring slot `slot` (1 to 10) the live document: drawing, rout sequence, counts, routed
// flags, rout indexes and edit marks. A slot outside the ring changes nothing.
void RestoreSnapshot(TForm_Mivelta& form, int slot);

// No edit mark is left, in the live document nor in any snapshot: a transform that marks what it
// makes for Redo starts from here, so that an undo cannot bring back the marks of an older one.
void ClearEditMarksEverywhere();
