// The view steps that the Zoom menu and the zoom window's second click share: the construction
// markers drawn again, the view history push, the line band of an interrupted polyline anchored
// again at its last point, and the command state held while the zoom window runs.
#pragma once

#include "app/Mivelta1.h"

// Zoom-in steps recorded in ViewHistory; the tenth entry holds the base view.
constexpr int ViewHistoryLevels = 10;
// The zoom never goes beyond this.
constexpr double ZoomCeiling = 16384.0;

// Each marker that is set drawn in green; the pen then back to the drawing red.
void RedrawMarkers(TForm_Mivelta& f);

// Records the view now shown as the next zoom-in step: entries 0 to 8 are stored, the count then
// stops at 10 without storing, and entry 9 (the base view) is never written here.
void PushViewHistory(TForm_Mivelta& f);

// While a line is being drawn (not while a copy picks its base point): the band painted over where
// it stands and its start put on the polyline's last point in the view now shown. False when the
// polyline has no point yet, which ends the caller's work there.
bool ReanchorLineBand(TForm_Mivelta& f);

// While a circle's centre is placed: the canvas pixel the circle preview is drawn about put on the
// centre in the view now shown; left alone, the old view's pixel names another drawing point and
// the preview no longer shows the circle that the next click makes.
void ReanchorCircleCentre(TForm_Mivelta& f);

// While an offset by window has its focus and waits for its window: the focus click's canvas pixel
// put on the focus in the view now shown (after a zoom, a scroll or a unit switch). The window
// takes the side to offset from that pixel in its own view; an old view's pixel names another
// point, which may lie on the other side of the focus object, and the offsets would then be made
// on the wrong side.
void ReanchorOffsetFocus(TForm_Mivelta& f);

// A selection window's first corner once placed (winoriset), as a drawing point in machine units:
// winorigin is a canvas pixel of the view it was placed in, which after a zoom or a unit switch
// names another drawing point.
struct PlacedWindowCorner {
    bool placed = false;
    TDoublePoint machine;
};
PlacedWindowCorner TakeWindowCorner(const TForm_Mivelta& f);
// The corner taken before a view change put back on the canvas in the view shown now.
void ReanchorWindowCorner(TForm_Mivelta& f, const PlacedWindowCorner& corner);

// The zoom window's second click: the command state held since the launcher is put back and the
// held copy cleared. True when a command was running then (a held flag other than oriset set).
bool RestoreZoomHeldModes(TForm_Mivelta& f);

// Whether the zoom window runs and holds a command (a held flag other than oriset set).
bool ZoomHoldsCommand(const TForm_Mivelta& f);
// Whether the zoom window runs and holds `flag` set; false for a flag it does not hold.
bool ZoomHoldsFlag(const TForm_Mivelta& f, bool TForm_Mivelta::*flag);
// The command that the zoom window holds given back without a zoom, with its tip: the zoom window
// ends and the command runs again. False, with nothing changed, when no command is held.
bool GiveBackZoomHeldCommand(TForm_Mivelta& f);
// The Esc step-back of whatever runs, a command held by a zoom window included: the held command
// is given back and stepped back in its turn, so that its working copies, placed points and marks
// go as a running command's go.
void StepBackWhatRuns(TForm_Mivelta& f);
