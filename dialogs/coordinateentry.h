// What the typed-coordinate dialogs share: reading an edit as a number, the work-area check,
// giving the main window back, refusing an entry with the dialog's message, arming the mouse
// command instead, and appending the typed object (capacity guard, tool, depth, drawing, undo).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

class TEdit;

namespace coordinateentry {

// The edit's text through `scratch` as a number with "." as the separator; false for an empty
// edit or text that is not a number.
bool ReadNumber(TEdit* edit, std::string& scratch, double& value);

// (x, y) in the unit shown lies on the work area, edges included.
bool OnWorkArea(double x, double y);

// A point worked out from an angle, put on the edge of the work area when it lies a trace beyond
// it: pi taken to eleven decimals leaves the cosine or sine of a right angle a trace off zero or
// one, enough to refuse an end meant for the edge.
void OntoWorkAreaEdge(double& x, double& y);

// Reads the edits of a group of points (x, y in turn) into `values` in order; false when an entry
// is invalid (no later edit is read) or a point lies off the work area.
bool ReadPointsOnWorkArea(std::initializer_list<TEdit*> edits, std::string& scratch,
                          double* values);

// Turns a group of edits on (enabled, window colour) or off (disabled, inactive colour).
void SwitchEdits(std::initializer_list<TEdit*> edits, bool on);

// The dialog hidden, the main window enabled and in front (with the keyboard focus when
// `focus`), and the timer asked to give the main window its focus back.
void GiveMainWindowBack(TForm* dialog, bool focus);

// After a wizard has armed merge placement: the wizard hidden and the main window given back,
// unless placement asks for a typed displacement, under whose box the main window waits.
void GiveMainWindowBackForPlacement(TForm* wizard);

// The dialog's message box for an invalid entry, titled by the next table slot; nothing made.
void Refuse(int textslot, int titleslot);

// The mouse command: `mode` set, every other command and click-step byte cleared, its first tip.
void ArmMouseCommand(bool TForm_Mivelta::*mode, int tipslot);

// Appends `object` (geometry and type filled) with the current tool diameter, the depth of cut
// (or the keep-out depth) and `tapnumber`, draws it (a point, a line or a circle) and takes an
// undo snapshot. Refused by the capacity guard when the drawing is full (false, nothing changed).
bool AppendTypedObject(ObjectRecord object, int32_t tapnumber);

} // namespace coordinateentry
