// The main window's side of the automatic contour offset: the settings it reads and the value
// that names the chain's first source in the closing join.
#pragma once

#include "cam/offsetgeometry.h"

#include <functional>

class TForm_Mivelta;

// The source argument of the closing join onto the chain's first segment: the first source is
// taken from its copy, since the object itself may have been deleted meanwhile.
constexpr int OffsetFirstSource = -1;

// Whether the last call of the automatic contour offset offset its source: its copy made, or the
// copy of a corner rounded by less than the tool radius left out as the chain closed past it.
bool OffsetCallTookSource();

// How the last call passed a line whose copy the copies beside it consumed, or a corner rounded
// by less than the tool radius: not at all; by adding nothing (the line's or the corner's own
// call: the copies beside it meet at their crossing); or by taking the line's copy or the
// corner's chord, then the chain's last object, out of the drawing before its own copy took that
// place.
enum class OffsetLinePassed { None, Skipped, Withdrawn };
OffsetLinePassed OffsetCallPassedLine();

// How many copies the last call so took out of the drawing from the chain's end (a line's copy
// may give way with the line copies before it in a row): 0 when it withdrew none.
int32_t OffsetCallWithdrawnCopies();

// Where the last call placed its own copy in the drawing, or -1 when it placed none: an arc
// joining it round a corner may come just before or after it.
int32_t OffsetCallCopy();

// The offset's settings as the main window holds them now.
OffsetSettings OffsetSettingsOf(const TForm_Mivelta& form);

// The offset chain beside each snapshot of the undo ring (slots 1 to 10), so that an undo while
// the automatic contour offset runs gives back the chain as it stood in the state brought back:
// the next click joins the copy that state ends with. Only the chain of the command's present run
// comes back; the Esc step-back ends a run.
void RememberOffsetChain(const TForm_Mivelta& form, int slot);
void RecallOffsetChain(TForm_Mivelta& form, int slot);
void CopyRememberedOffsetChain(int from, int to);
void ForgetRememberedOffsetChains();
void EndOffsetChainRun();

// The automatic offset's open chain ends (the Esc step-back, which the right button, the other
// commands, the file commands and the exports pass through): its last copy, whose free end no
// later click will cut back, is judged as a click going on from it would judge it, and taken back
// with three beeps when it still cuts into its contour (then the copy before it, in turn). Every
// copy of the command's run left with a free end, which no join will reach now, is cut back where
// it comes within the tool radius of the part (or taken back), with the same beeps. True when a
// copy was taken or cut back.
bool FinishOffsetChain(TForm_Mivelta& form);

// The sources (DUPLICATE off) of copies taken back in a click that offset with its sources kept
// (a parabola's lines) come back, unrouted, below the open chain's copies.
void RestoreTakenBackOffsetSources(TForm_Mivelta& form);

// While one is held (the command's clicks), each copy a call places keeps the tool radius from
// every object of its source's contour, the objects met end to end from the chain's sources
// whether clicked yet or not: a copy that comes nearer is refused, or, where a later click was to
// cut its free end back, taken back once the chain goes on without it. The window and the pockets
// judge their copies whole after their walks.
class OffsetContourClearance {
public:
    OffsetContourClearance();
    ~OffsetContourClearance();
    OffsetContourClearance(const OffsetContourClearance&) = delete;
    OffsetContourClearance& operator=(const OffsetContourClearance&) = delete;
};

// While one is held (the walk of the offset by window, which judges its copies whole after it by
// `clear`: whether a copy keeps the tool radius from every wall), a copy that meets the chain's
// last copy at the crossing of the two lengthened goes round the point of the part by an arc
// instead, as a click's copy does, where that crossing takes the last copy out of `clear` and the
// arc keeps it and itself in; otherwise the copies stay as joined.
class OffsetPointRounding {
public:
    explicit OffsetPointRounding(std::function<bool(const ObjectRecord&)> clear);
    ~OffsetPointRounding();
    OffsetPointRounding(const OffsetPointRounding&) = delete;
    OffsetPointRounding& operator=(const OffsetPointRounding&) = delete;

private:
    std::function<bool(const ObjectRecord&)> clear_;
    const std::function<bool(const ObjectRecord&)>* outer_;
};
