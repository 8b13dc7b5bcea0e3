// The leaders' geometry: the measurement leader between two points (extension lines, arrowheads
// and a dimension line with a gap for the measure) and the reference leader (identifier,
// connector, leader line and arrowhead), worked out as plain records the click appends.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"

// The five leader dimensions in cm: arrow width, arrow height, spacing (the gap, or the
// identifier's length or diameter), vertical height (extension line, or identifier height) and
// clearance.
struct LeaderDimensions {
    double a = 1.0;
    double b = 1.0;
    double c = 2.0;
    double d = 1.0;
    double e = 1.0;
};

struct LeaderSegment {
    TPoint from;
    TPoint to;
};

// Two picked points within 10 units of each other both ways give no measurement.
bool LeaderPointsCoincide(TPoint first, TPoint second);

// The direction from (px, py) to (qx, qy) in degrees (-180 to 180, y downward as stored).
double LeaderDirection(double px, double py, double qx, double qy);

// The ten lines of a measurement between the two picked points, on the side of the line through
// them where `side` lies (a side point on that line keeps the leader above a left-to-right
// measurement); (sidex, sidey) is that point in units, unrounded. The points are ordered by x, so either picking order gives the same leader.
// `sideradius` is the distance of the two side probes from the first point (half the tool).
// `inrange`, when given, tells whether every line lies in the machine range; when it does not,
// the lines are not to be used.
std::array<LeaderSegment, 10> MeasurementLeaderLines(TPoint first, TPoint second, double sidex,
                                                     double sidey,
                                                     const LeaderDimensions& dims,
                                                     double sideradius, double unitspercm,
                                                     bool* inrange = nullptr);

// The records of a reference leader with its identifier centred on `centre`, its elbow and its
// arrow point, in the order they are appended: the rectangle's four lines or the circle, the
// connector from the side facing the elbow (none with the elbow inside the identifier), the
// leader line to the arrow (or to the arrow point itself when it is nearer to the elbow than the
// arrow's length) and the arrowhead's base and two sides. Only geometry and type are set.
struct ReferenceLeader {
    std::vector<ObjectRecord> records;
    size_t leaderline = 0; // index of the leader line in `records`
    bool inrange = true;   // false: some record would reach past the machine range, use none
};
// Whether a circular identifier of diameter `c` (cm) has a radius of a machine unit or more once
// rounded: a smaller one would be a circle of no radius, which no cut and no DXF reader takes.
bool ReferenceCircleHasRadius(double c, double unitspercm);

ReferenceLeader ReferenceLeaderRecords(TPoint centre, TPoint elbow, TPoint arrow,
                                       bool rectangular, const LeaderDimensions& dims,
                                       double unitspercm);
