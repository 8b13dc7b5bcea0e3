// The bridged gaps' clearance from the drawing, through the pocket's island index.
#include "cnc/bridgecheck.h"

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "cam/contourpocket.h"
#include "model/construct.h"
#include "model/objectstore.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The returned check keeps the pointer `routs`, not a copy, so the sequence must outlive it.
RoutBridgeCheck DrawingBridgeCheck(const TForm_Mivelta& f, const ObjectRecord* routs,
                                   int32_t count) {
    if (routs == nullptr || count <= 0) {
        return {};
    }
    std::vector<int32_t> walls;
    for (int32_t i = 0; i < f.objnum; ++i) {
        if (!RoutedFlagArray[i]) {
            walls.push_back(i);
        }
    }
    if (walls.empty()) {
        return {};
    }
    // The index reaches as far as the widest tool of the sequence.
    OffsetSettings widest = OffsetSettingsOf(f);
    // Starts from 0 so that the form's own drill has no say. Diameters of 0.3, NaN and 0.6 give a
    // widest tool of 0.6.
    widest.drilldiameter = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        if (std::isfinite(routs[i].diameter)) {
            widest.drilldiameter = std::max(widest.drilldiameter, routs[i].diameter);
        }
    }
    // Shared, so that copies of the check use one index and keep it alive.
    auto islands = std::make_shared<const PocketIslands>(ObjectArray, std::move(walls), widest);
    return
        [islands, widest, routs, count](const RoutPoint& from, const RoutPoint& to, int32_t next) {
            // The widest tool, the strictest choice, stands in when `next` is out of range or its
            // diameter is not finite; a negative diameter counts as 0.
            OffsetSettings s = widest;
            if (next >= 0 && next < count && std::isfinite(routs[next].diameter)) {
                s.drilldiameter = std::max(0.0, routs[next].diameter);
            }
            return islands->ClearOf({LineRecord(TPoint{from.x, from.y}, TPoint{to.x, to.y})}, s);
        };
}
