// The milling rout-script writer: the walk's records formatted one by one and written at once,
// every write checked, so a full disk or a lost file never passes for a complete script; a file
// by name is written through a temporary file and renamed into place only when complete.
#include "cnc/millroutscript.h"

#include "cnc/bridgecheck.h"
#include "model/objectstore.h"

#include <cmath>

#include "app/Mivelta1.h"
#include "cnc/routpoints.h"
#include "cnc/routscript.h"
#include "cnc/routscriptfile.h"
#include "model/unitconv.h"

// The bridge check runs over the global RoutObjectArray and form.tracecnt, so the result belongs
// to the drawing as it stands now: take it afresh after an edit, and use it with those same
// objects.
MillingScriptSettings MillingScriptSettingsOf(const TForm_Mivelta& form) {
    MillingScriptSettings settings;
    settings.depthofsinglecut = form.depthofsinglecut;
    settings.depthofsinglecutfinish = form.depthofsinglecutfinish;
    settings.depthofcutfinish = form.depthofcutfinish;
    settings.holdzdistance = form.holdzdistance;
    settings.peckdrilling = form.peckdrilling;
    settings.bridgeable = DrawingBridgeCheck(form, RoutObjectArray, form.tracecnt);
    return settings;
}

namespace {

// depth × k truncated toward zero, plus 1.
bool stepOf(double cm, int32_t& step) {
    return RoutWalkStep(MillingUnitsOfCm(cm), step);
}

// Every status but BadObject comes out as BadSettings. An object of -1 means that no single object
// is to blame.
RoutScriptResult refusal(RoutWalkStatus status, int32_t object = -1) {
    RoutScriptResult result;
    result.status = status == RoutWalkStatus::BadObject ? RoutScriptStatus::BadObject
                                                        : RoutScriptStatus::BadSettings;
    result.object = object;
    return result;
}

// Fills `walk` as it tests, so it must run before the walk is built. An empty drawing passes with
// no flags; a count of 3 with 2 flags is refused, while spare flags do no harm.
bool usable(const MillingScriptSettings& settings, int32_t count,
            const std::vector<int32_t>& blendflags, RoutWalkSettings& walk) {
    return MillingWalkSettings(settings, walk) && count >= 0 &&
           blendflags.size() >= size_t(count > 0 ? count : 0);
}

// Leaves the file open for the caller. The record count is set on failure too, so it alone does
// not show a complete script.
RoutScriptResult write(std::FILE* file, const RoutWalk& walk) {
    RoutScriptResult result;
    const RoutWalkResult walked = walk.run([file](const RoutRecord& record) {
        char text[RoutRecordTextMax];
        const int length = FormatRoutRecord(record, text);
        // The length is tested before the cast, as a negative one would turn into a huge size.
        return length > 0 && std::fwrite(text, 1, size_t(length), file) == size_t(length);
    });
    result.records = walked.records;
    // fwrite may only have filled the buffer, so a full disk can first show at the flush.
    if (walked.status != RoutWalkStatus::Done || std::fflush(file) != 0 || std::ferror(file) != 0) {
        result.status = RoutScriptStatus::WriteFailed;
    }
    return result;
}

} // namespace

// On false `walk` is left partly filled and must not be used.
bool MillingWalkSettings(const MillingScriptSettings& settings, RoutWalkSettings& walk) {
    walk = RoutWalkSettings{};
    walk.mode = RoutWalkMode::MillingScript;
    // The walk gets the conversion function itself, so its depths are scaled like the steps and
    // the gap below.
    walk.depthunits = MillingUnitsOfCm;
    walk.bridgegap = MillingUnitsOfCm(settings.holdzdistance);
    walk.peckdrilling = settings.peckdrilling;
    walk.bridgeable = settings.bridgeable;
    return stepOf(settings.depthofsinglecut, walk.roughstep) &&
           stepOf(settings.depthofsinglecutfinish, walk.finishstep) &&
           std::isfinite(settings.depthofcutfinish) &&
           RoundHalfAwayChecked(MillingUnitsOfCm(settings.depthofcutfinish), walk.finishdepth) &&
           std::isfinite(walk.bridgegap);
}

RoutScriptResult WriteMillingRoutScript(std::FILE* file, const ObjectRecord* routs, int32_t count,
                                        const std::vector<int32_t>& blendflags,
                                        const MillingScriptSettings& settings) {
    RoutWalkSettings walksettings;
    if (!usable(settings, count, blendflags, walksettings)) {
        return refusal(RoutWalkStatus::BadSettings);
    }
    const RoutWalk walk(routs, count, blendflags.data(), walksettings);
    // Nothing has been written yet, so a refused object leaves the caller's file as it was.
    if (!walk.check().ok()) {
        return refusal(walk.check().status, walk.check().object);
    }
    return write(file, walk);
}

RoutScriptResult WriteMillingRoutScriptFile(const std::string& path, const ObjectRecord* routs,
                                            int32_t count, const std::vector<int32_t>& blendflags,
                                            const MillingScriptSettings& settings) {
    RoutWalkSettings walksettings;
    if (!usable(settings, count, blendflags, walksettings)) {
        return refusal(RoutWalkStatus::BadSettings);
    }
    // Checked before the file is created, so a refusal leaves no file behind.
    return WriteRoutWalkFile(path, RoutWalk(routs, count, blendflags.data(), walksettings));
}
