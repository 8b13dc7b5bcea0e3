// The lathe rout-script writer: the lathe mode of the rout walk, checked before the file is
// created and written through the safe write.
#include "cnc/latheroutscript.h"

#include <cmath>

#include "app/Mivelta1.h"
#include "cnc/routscriptfile.h"
#include "model/trace.h"

// Converts the form's bridged gap from cm to machine units and runs the rout walk in lathe mode
// over the caller's array, refusing unusable input before the path is touched.
LatheScriptSettings LatheScriptSettingsOf(const TForm_Mivelta& form) {
    LatheScriptSettings settings;
    settings.holdzdistance = form.holdzdistance;
    return settings;
}

double LatheBridgedGap(double holdzdistance) {
    // The -1 that turns bridging off is scaled too, to about -5669.3; being finite, it passes the
    // check in LatheWalkSettings.
    return holdzdistance * 0.3937007874015748 * 14400.0;
}

bool LatheWalkSettings(const LatheScriptSettings& settings, RoutWalkSettings& walk) {
    walk = RoutWalkSettings{};
    walk.mode = RoutWalkMode::LatheScript;
    walk.bridgegap = LatheBridgedGap(settings.holdzdistance);
    return std::isfinite(walk.bridgegap);
}

RoutScriptResult WriteLatheRoutScriptFile(const std::string& path, const ObjectRecord* routs,
                                          int32_t count, const std::vector<int32_t>& blendflags,
                                          const LatheScriptSettings& settings) {
    TraceScope trace("WriteLatheRoutScriptFile");
    RoutWalkSettings walksettings;
    // The walk receives the flags as a bare pointer without their length, so their number is
    // compared with count here; surplus flags are accepted, and count 0 passes with an empty
    // vector.
    if (!LatheWalkSettings(settings, walksettings) || count < 0 ||
        blendflags.size() < size_t(count > 0 ? count : 0)) {
        RoutScriptResult refused;
        refused.status = RoutScriptStatus::BadSettings;
        return refused;
    }
    return WriteRoutWalkFile(path, RoutWalk(routs, count, blendflags.data(), walksettings));
}
