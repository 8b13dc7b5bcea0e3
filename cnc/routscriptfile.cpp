// Writing a walk's records: each formatted into a small buffer and handed to the safe write, so a
// full disk or a lost file never passes for a complete script.
#include "cnc/routscriptfile.h"

#include "cnc/routscript.h"
#include "files/safefile.h"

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
    const RoutWalkResult walked = walk.run([&file](const RoutRecord& record) {
        char text[RoutRecordTextMax];
        const int length = FormatRoutRecord(record, text);
        return length > 0 && file.write(text, size_t(length));
    });
    result.records = walked.records;
    if (walked.status != RoutWalkStatus::Done) {
        file.abandon();
        result.status = RoutScriptStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = RoutScriptStatus::WriteFailed;
    }
    return result;
}
