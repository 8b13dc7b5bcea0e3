// The object store: the drawing, the rout sequence, their saved and scratch copies, the ten undo
// snapshots, and the per-object arrays indexed like the drawing. Each array is its own block of
// ObjectCapacity entries, allocated once before any window exists and never moved.
//
// What the store costs follows the document, not the capacity. Each array is reserved at full
// capacity in address space, ends at a page that cannot be read or written (a write one past the
// end faults, with or without the sanitizers) and is mapped over a template holding its clear
// state: EmptyObjectRecord, false, -1, or true for the two pass marks. A slot never written reads
// as the clear state at no cost; a page takes memory when first written. ClearSlots hands pages
// back to the template instead of writing them, and CopySlots copies the used part only.
//
// The used part of the document is its extent: slots at or beyond a count carry no meaning, but
// they are not cleared (a deleted record stays behind the count), so the undo ring and the saved
// copies move every slot up to one past the highest count since the store was last cleared, and
// so give back exactly what they took.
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

// The automatic-offset work records, by the indexes below: copies of the chain's first segment
// and of its source, of the last segment's source and of the last segment; every arming of an
// offset command starts the last two again from EmptyObjectRecord.
inline ObjectRecord OffsetWorkRecords[4] = {EmptyObjectRecord, EmptyObjectRecord, EmptyObjectRecord,
                                            EmptyObjectRecord};
enum OffsetWorkRecord : int { FirstOffsetRec = 0, FirstSourceRec, PrevSourceRec, PrevOffsetRec };

static_assert(sizeof(bool) == 1, "the mark arrays are byte arrays");

// Allocates every array (once; a second call does nothing), every slot in its clear state. A
// failed allocation ends the process with a message on stderr: the program cannot run without
// its store.
void AllocateObjectStore();

// Frees every array and leaves its pointer null (the exit routine's first step). Safe to call
// twice.
void ReleaseObjectStore();

bool ObjectStoreAllocated();

// The bytes the store reserves: 25 record arrays and the per-object arrays with their undo copies.
std::size_t ObjectStoreBytes();

// Slots [from, ObjectCapacity) of one of the store's arrays take its clear state again and give
// their memory back; `from` is clamped to the capacity. Only the store's arrays are accepted.
void ClearSlots(ObjectRecord* array, int32_t from = 0);
void ClearSlots(bool* array, int32_t from = 0);
void ClearSlots(int32_t* array, int32_t from = 0);

// Every array of the store in its clear state (the main window's constructor).
void ClearObjectStore();

// The drawing, the rout sequence, their saved copies, the routed flags, rout indexes and edit marks
// and the whole undo ring in their clear state; the document's extent starts again from 0.
void ClearDocumentArrays();

// The document's extent, for the drawing (with the arrays indexed like it) and for the rout
// sequence: in the live document and in every snapshot, each slot at or beyond it is clear.
// Raising it with counts before a copy, or before a deletion lowers them, keeps that true.
void RaiseDocumentExtent(int32_t objnum, int32_t tracecnt);
int32_t DrawingExtent();
int32_t RoutExtent();

// `to` takes slots [0, count) of `from` and the clear state beyond: the whole of `from` when its
// slots from `count` on are clear. Both are store arrays with the same clear state.
void CopySlots(const ObjectRecord* from, ObjectRecord* to, int32_t count);
void CopySlots(const bool* from, bool* to, int32_t count);
void CopySlots(const int32_t* from, int32_t* to, int32_t count);
