// Writing a walk's records: formatted one after the other into one buffer, handed to the safe
// write a buffer at a time, so a full disk or a lost file never passes for a complete script.
#include "cnc/routscriptfile.h"

#include "cnc/routscript.h"
#include "files/safefile.h"

#include <memory>

RoutScriptResult WriteRoutWalkFile(const std::string& path, const RoutWalk& walk) {
    RoutScriptResult result;
    if (!walk.check().ok()) {
        result.status = walk.check().status == RoutWalkStatus::BadObject
                            ? RoutScriptStatus::BadObject
                            : RoutScriptStatus::BadSettings;
        result.object = walk.check().object;
        return result;
    }
    SafeFile file(path);
    if (!file.isOpen()) {
        result.status = RoutScriptStatus::NotCreated;
        return result;
    }
    // Handed on in chunks of at least ScriptChunk bytes, which the safe write passes straight to
    // the system.
    constexpr size_t ScriptChunk = size_t(1) << 18;
    std::unique_ptr<char[]> buffer(new char[ScriptChunk + RoutRecordTextMax]);
    size_t used = 0;
    const RoutWalkResult walked = walk.run([&](const RoutRecord& record) {
        const int length = FormatRoutRecord(record, buffer.get() + used);
        used += size_t(length);
        if (used >= ScriptChunk) {
            if (!file.write(buffer.get(), used)) {
                return false;
            }
            used = 0;
        }
        return length > 0;
    });
    result.records = walked.records;
    if (walked.status != RoutWalkStatus::Done || !file.write(buffer.get(), used)) {
        file.abandon();
        result.status = RoutScriptStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = RoutScriptStatus::WriteFailed;
    }
    return result;
}
