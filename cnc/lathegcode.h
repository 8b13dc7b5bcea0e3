// The lathe G-code translator: the lathe rout script's records and the G-code settings in, the
// ".nc" text for a two-axis lathe out. The lathe's X runs along the drawing's y and its Z along
// the drawing's x (exchanged by "invert X with Y"); moves are absolute rapids (G90 G00), cuts are
// relative to where the previous record left the tool (G91). There is no Z level, clearance,
// plunge or retract, and no plane or diameter word: the controller's lathe start-up (G18, radius
// mode) is assumed. The export command around it reads the script back, asks for the file and
// shows the messages.
#pragma once

#include <string>
#include <vector>

#include "cnc/millgcode.h"
#include "cnc/routscript.h"

// False when the unit scale or a rate that lathe output reads is not a finite number (or the
// scale is not positive): such settings would print "nan" or "inf" into the file; and when feed
// words are on and the rapid or cutting rate is too slow for its word (FeedRateTooSlowForAWord).
// Clearance, plunge feed and the Z origin play no part.
bool LatheGCodeSettingsUsable(const GCodeSettings& settings);

// Translates `records` in order into lathe G-code handed to `sink`. Beyond the plain record
// rules:
// - cutting records before the first move are left out: nothing has placed the tool and the
//   spindle has not been started;
// - an arc whose start and end angles are equal sweeps nothing and writes no move, only the
//   path-mode word its blend flag asks for (a record with a full turn between its angles is a
//   circle and is written);
// - an arc ends on its end angle's point rounded to whole units (ArcEndFromCentre), where the
//   rout walk takes the tool on from;
// - an arc whose stored start lies off its circle by more than its rounding
//   (ArcStartsOffItsCircle) is reached by a straight cut onto the circle at its start angle's
//   point, from which it is cut, so that its two radii agree;
// - an arc of less than half a turn whose printed end would lie behind its start (an arc much
//   shorter than a machine unit: its start is stored in whole units, its end comes from its
//   angle rounded) is cut straight to that end, as the controller would otherwise turn round its
//   circle;
// - a circle, or an arc a sliver short of one, whose printed end would lie just past its start
//   is cut round the whole circle back to its start, as the controller would otherwise cut only
//   the sliver between the two; when its end lies whole units past its start, it is cut in two
//   halves ending at its end, where the next record starts;
// - a parabola whose points share an x has no curve through them and is cut as one straight
//   move from its first point to its last;
// - a parabola is stepped along x from its first point towards its last, also when its middle
//   point lies beyond an end (it only shapes the curve), which would otherwise leave no step
//   and cut the straight chord;
// - a relative word prints where the records have put the tool less what the words since the
//   last absolute word have printed, to six decimals, so that the rounding of the words does not
//   add up: a machine unit is a repeating decimal of an inch, equal steps all round the same way,
//   and a long parabola or a closed chain cut level after level would drift off the drawing.
// False when the sink stopped it.
bool TranslateLatheGCode(const std::vector<RoutRecord>& records, const GCodeSettings& settings,
                         const GCodeSink& sink);

// The whole G-code as text (for settings that are usable).
std::string LatheGCodeText(const std::vector<RoutRecord>& records, const GCodeSettings& settings);

// Refuses unusable settings before anything is created (BadSettings); otherwise writes through
// the safe write, so a failure leaves the name with what it held.
GCodeResult WriteLatheGCodeFile(const std::string& path, const std::vector<RoutRecord>& records,
                                const GCodeSettings& settings);
