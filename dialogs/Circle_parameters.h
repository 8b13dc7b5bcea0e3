// TForm_CircleParameters, the "Circle Parameters" dialog that enters a circle or an arc by typed
// points, and the holder of the three circle-distance records that the picking queries fill; for
// now its window, the unit labels the unit switch rewrites and those records.
#pragma once

#include <cstdint>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Where a point lies against a circle or an arc, in machine units.
struct CircleDistanceResult {
    double distance = 0.0;
    int32_t nearestx = 0; // the point of the circle or arc nearest to the point measured
    int32_t nearesty = 0;
    int32_t startx = 0; // the start point of the arc
    int32_t starty = 0;
    int32_t endx = 0; // the end point of the arc
    int32_t endy = 0;
};

class TForm_CircleParameters : public TForm {
public:
    explicit TForm_CircleParameters(TComponent* owner);

    // ======== published controls
    // Row labels of the three points and of the centre, rewritten by the unit switch.
    TLabel* Lbl_X;
    TLabel* Lbl_Y;
    TLabel* Lbl2_X;
    TLabel* Lbl2_Y;
    TLabel* Lbl_Radius;

    // ======== state: distance results, for the whole run
    CircleDistanceResult closestcircle; // copy for the object a nearest-object search chose
    CircleDistanceResult circleresult;  // the last circle or arc measured
    CircleDistanceResult secondcircle;  // second-nearest candidate while Shift is held
};

extern TForm_CircleParameters* Form_CircleParameters;
