// How the pen is chosen for each drawing object, on the screen and on the printer: the depth
// levels that colour routed objects by how deep they are cut, the tap colours and drill sizes of
// points, the highlights of the running command, and the tool-wide width of routed objects.
#pragma once

#include <cstdint>

#include "vcl/types.h"

// The five deepest distinct cutting depths (more than 0.1 apart) less than the material
// thickness, shallowest first; depthlevelset tells which entries hold one. Rewritten before every
// full drawing pass.
inline double depthlevel[5] = {0.4, 0.4, 0.4, 0.4, 0.4};
inline unsigned char depthlevelset[5] = {};

// Set by the print command for its job: the fit-to-page divisor (1.0 at real size) and the
// printer's pixels per inch over the screen's, rounded.
inline double printfitfactor = 1.0;
inline int32_t printppiratio = 1;

// Which by-index drawer chooses the pen: the rules differ a little by object kind.
enum class PenKind { Point, Line, Circle, Spline };

// Recomputes depthlevel and depthlevelset over the drawing.
void ComputeDepthLevels();

// A pen width rounded half away from zero and made odd (an even width loses one). A width that
// would come out below 1 is 1: the pen is never thinner than one pixel.
int32_t OddPenWidth(double width);
// The screen pen width of routed objects cut with a tool of `diametercm`: 6.3611730386 pixels per
// 0.3175 cm of diameter, made odd as above (the two standard drills give 5 and 9).
int32_t ToolPenWidth(double diametercm);

// Colour, style and width of the main canvas pen for drawing object i (0 <= i < objnum); also
// writes routpenwidth. Then the reset after the object was drawn.
void ApplyScreenPen(int32_t i, PenKind kind);
void ResetScreenPen(PenKind kind);

// The same for the printer canvas.
void ApplyPrinterPen(int32_t i, PenKind kind);
void ResetPrinterPen(PenKind kind);

// The colour of a point's thread tap, or false for a tap outside 0..18.
bool TapColour(int32_t tapnumber, TColor& colour);
