// Writing a walk's records: formatted one after the other into one buffer, handed to the safe
// write a buffer at a time, so a full disk or a lost file never passes for a complete script.
#include "cnc/routscriptfile.h"

#include "cnc/routscript.h"
#include "files/safefile.h"

#include <vector>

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
    std::vector<char> buffer(size_t(1) << 16);
    size_t used = 0;
    const RoutWalkResult walked = walk.run([&](const RoutRecord& record) {
        if (used + RoutRecordTextMax > buffer.size()) {
            if (!file.write(buffer.data(), used)) {
                return false;
            }
            used = 0;
        }
        const int length = FormatRoutRecord(record, buffer.data() + used);
        used += size_t(length);
        return length > 0;
    });
    result.records = walked.records;
    if (walked.status != RoutWalkStatus::Done || !file.write(buffer.data(), used)) {
        file.abandon();
        result.status = RoutScriptStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = RoutScriptStatus::WriteFailed;
    }
    return result;
}
