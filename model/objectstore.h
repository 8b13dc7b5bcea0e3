// The object store: the drawing, the rout sequence, their saved and scratch copies, the ten undo
// snapshots, and the per-object arrays indexed like the drawing. Each array is its own block of
// ObjectCapacity entries, allocated once before any window exists and never grown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/objectrecord.h"

constexpr int32_t ObjectCapacity = 100000; // drawing objects, and rout objects
constexpr int UndoSnapshots = 10;

// ---- record arrays (counts: objnum and tracecnt on the main window)
extern ObjectRecord* ObjectArray;          // the drawing, in creation order
extern ObjectRecord* SavedObjectArray;     // the drawing as last saved, opened or made anew
extern ObjectRecord* ScratchObjectArray;   // work copy of the click state machine
extern ObjectRecord* RoutObjectArray;      // the rout sequence, in cutting order
extern ObjectRecord* SavedRoutObjectArray; // the rout sequence as last saved
extern ObjectRecord* UndoObjectArray[UndoSnapshots];     // drawing of each undo snapshot
extern ObjectRecord* UndoRoutObjectArray[UndoSnapshots]; // rout sequence of each snapshot

// ---- per-object arrays: entry i belongs to drawing object i
extern bool* WindowSelectionArray; // in the current selection window
extern bool* RotateSelectionArray; // taken by the rotate command
extern bool* EditMarkArray;        // made by the last window transform (redo repeats it)
extern bool* RedoMarkArray;        // made by redo
extern bool* RevolutionChainArray; // in the contour picked for a contour of revolution
extern bool* RoutedFlagArray;      // has a rout object
extern int32_t* RoutIndexArray;    // index of its rout object, -1 for none
extern bool* ChainVisitedArray;    // taken by the click engine's walk over a window selection
extern bool* DrawPendingArray;     // not yet drawn in the current screen pass
extern bool* PrintPendingArray;    // not yet drawn in the current printer pass

// ---- undo copies of three per-object arrays, one per snapshot
extern bool* UndoRoutedFlagArray[UndoSnapshots];
extern int32_t* UndoRoutIndexArray[UndoSnapshots];
extern bool* UndoEditMarkArray[UndoSnapshots];

// The automatic-offset work records: the previous offset segment and the segment joined to,
// then two that every arming of an offset command starts again from EmptyObjectRecord.
inline ObjectRecord OffsetWorkRecords[4] = {EmptyObjectRecord, EmptyObjectRecord, EmptyObjectRecord,
                                            EmptyObjectRecord};

static_assert(sizeof(bool) == 1, "the mark arrays are byte arrays");

// Allocates every array (once; a second call does nothing). The records stay undefined and the
// per-object arrays zero until the main window's constructor fills them. A failed allocation
// ends the process with a message on stderr: the program cannot run without its store.
void AllocateObjectStore();

// Frees every array and leaves its pointer null (the exit routine's first step). Safe to call
// twice.
void ReleaseObjectStore();

bool ObjectStoreAllocated();

// The bytes the store takes: 25 record arrays and the per-object arrays with their undo copies.
std::size_t ObjectStoreBytes();
