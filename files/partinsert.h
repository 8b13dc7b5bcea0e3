// Putting a part read whole from a ".cad" file into the live drawing: a merged project as it was
// saved, or a library drawing scaled, shifted and given the current tool. Merge and library
// insertion share the checks made before anything changes (sound routing, room in the store) and
// the insertion itself, before the first rout or after the last rout.
#pragma once

#include <cstdint>
#include <string>

#include "files/cadfile.h"

class TForm_Mivelta;

// How a library drawing is fitted into the drawing.
struct LibraryTransform {
    double scale = 100.0; // percent
    int32_t xoffset = 0;  // machine units, added after scaling
    int32_t yoffset = 0;
    double diameter = 0.3175; // cm: the current tool, for every record
    double depth = 0.4;       // cm: the current depth of cut, for every record
    bool keepoutdepth = false; // the drawing objects get the keep-out depth instead
};

// Scales and shifts every drawing and rout object of the part: each coordinate times scale / 100,
// rounded half away from zero, then the offset; an arc's radius scaled but not shifted, its
// angles kept; a rotated parabola's own-frame points and coefficients scaled and its translation
// scaled and shifted; a parabola's coefficients fitted through its moved points again (or, when
// the moved points no longer make a curve, scaled with it), its ends kept in their order so that
// a rout parabola keeps the direction it is cut in. Every record takes the tool and depth given,
// tap 0 but for points. False, with the part left partly changed, when a value leaves int32.
bool TransformLibraryDrawing(CadProject& part, const LibraryTransform& transform);

// Whether the part's routing, its rout entries taken for its own drawing objects only, passes the
// integrity check's rules on its own. A part that fails them would make the next save discard the
// whole project's routing.
bool PartRoutingSound(const CadProject& part);

// Whether the drawing and, `withrouting`, the rout sequence have room for the part and one slot
// more for rebuilding a parabola of it while it is placed; the capacity guard warns otherwise.
// `addstoblock`: the part joins a library block already inserted (its objects marked, its rout
// objects the merged rout range), whose parabolas need that slot too.
bool PartFitsDocument(const TForm_Mivelta& form, const CadProject& part, bool withrouting,
                      bool addstoblock = false);

// Inserts the part's drawing objects, marked in WindowSelectionArray, and with `withrouting` its
// rout objects and rout entries (entry i for the part's drawing object i only): `front` before
// the first rout (the part's objects become objects 0 onwards; every existing object keeps its
// entries and its routed objects their own rout objects), else after the last drawing object and
// the last rout. Returns the number of rout objects inserted. The caller has checked the part's
// routing and the room for it.
int32_t InsertPartIntoDocument(TForm_Mivelta& form, const CadProject& part, bool front,
                               bool withrouting);

// One call of a library insertion block, as appendfunc takes it.
struct LibraryCall {
    std::string path;
    double scale = 100.0; // percent
    int mode = 0;         // 1 before the first rout, 0 after the last rout
    bool firstdrawing = true;
    int32_t frontcount = -1; // the block's mergeroutend so far
    int32_t xoffset = 0;
    int32_t yoffset = 0;
    bool drawingonly = false;
};

// What became of a call: a caller laying out many drawings stops at the first that finds no room
// (the capacity guard has warned once), and goes on past a file that is missing or damaged.
enum class LibraryInsertOutcome { Inserted, Refused, NoRoom };

// appendfunc's work, with the reason of a refusal.
LibraryInsertOutcome InsertLibraryDrawing(TForm_Mivelta& form, const LibraryCall& call);
