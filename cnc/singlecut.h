// The depth of single cut that a material takes: the milling export and the cost estimate both
// fix the depth per roughing pass from the project's material before they walk the rout sequence.
#pragma once

#include <cstdint>

// The entry of `materialsinglecut` (cm; plastic, aluminium, wood, other) for `materialcode`
// (1 plastic, 2 and 5 the aluminiums, 3 wood, 4 other); any other code keeps `current`.
inline double MaterialSingleCut(int32_t materialcode, const double (&materialsinglecut)[4],
                                double current) {
    switch (materialcode) {
    case 1:
        return materialsinglecut[0];
    case 2:
    case 5:
        return materialsinglecut[1];
    case 3:
        return materialsinglecut[2];
    case 4:
        return materialsinglecut[3];
    default:
        return current;
    }
}
