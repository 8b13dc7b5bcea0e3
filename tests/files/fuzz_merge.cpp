// libFuzzer target of File > Merge: the bytes after four control bytes are a part file, merged
// through the menu command into an open routed drawing (small, or a few objects short of the
// store's capacity), before the first rout or after the last, sometimes a second time while the
// first is being placed, then placed by a typed displacement or left with Esc. After every step
// the store must be sound; a merge is all or nothing, marks exactly the part and counts the rout
// objects it put in front.
#include "files/cadfile.h"
#include "tests/files/fuzzdocument.h"
#include "vcl/menus.h"

using fuzzdocument::f;
using fuzzdocument::require;
using fuzzdocument::requireSoundStore;
using fuzzdocument::seam;

namespace {

// The counts of the part as the reader gives them, or -1 when it refuses the file.
struct PartCounts {
    int32_t objects = -1;
    int32_t routs = -1;
};

PartCounts countsOf(const std::string& path) {
    const CadReadResult read = readCadProject(path, CadHeaderUse::Skip);
    if (!read.ok()) {
        return {};
    }
    return {int32_t(read.project.objects.size()), int32_t(read.project.routs.size())};
}

// Objects the merges put before the open drawing, and its size.
int32_t front = 0;
int32_t drawing = 0;

void mergeAndCheck(const std::string& path, int answer) {
    TForm_Mivelta& form = f();
    const PartCounts part = countsOf(path);
    const int32_t objnum = form.objnum;
    const int32_t tracecnt = form.tracecnt;
    seam().QueueFile(path);
    seam().QueueBox(answer);
    form.Merge1->Click();
    requireSoundStore();
    // The command stepped back whatever ran: the earlier part, if any, is no longer marked.
    if (!form.mergesel) {
        fuzzdocument::requireDrawingKept(drawing, front);
        require(form.objnum == objnum && form.tracecnt == tracecnt, "a refused merge adds nothing");
        require(fuzzdocument::markedCount() == 0, "a refused merge marks nothing");
        return;
    }
    require(form.mergeobjbase == objnum && form.mergeroutbase == tracecnt, "the merge's bases");
    const int32_t addedobjects = form.objnum - objnum;
    const int32_t addedrouts = form.tracecnt - tracecnt;
    require(answer == IDYES || answer == IDNO, "merged only on Yes or No");
    require(part.objects >= 0 && addedobjects == part.objects && addedrouts == part.routs,
            "the whole part merged");
    require(fuzzdocument::markedCount() == part.objects, "exactly the part marked");
    front += answer == IDYES ? part.objects : 0;
    fuzzdocument::requireDrawingKept(drawing, front);
    const int32_t first = answer == IDYES ? 0 : objnum;
    for (int32_t i = first; i < first + part.objects; ++i) {
        require(WindowSelectionArray[i], "the part's objects marked");
    }
    require(form.mergeroutend == (answer == IDYES && part.routs > 0 ? part.routs : -1),
            "the front count");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzdocument::startProgram(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const uint8_t flags = data[0];
    const bool nearcapacity = (flags & 2) != 0;
    const int32_t count =
        nearcapacity ? ObjectCapacity - data[1] : static_cast<int32_t>(data[1] % 13);
    fuzzdocument::openDrawing(count);
    front = 0;
    drawing = count;
    f().inputtranslation = (flags & 4) != 0;
    const int answers[] = {IDNO, IDYES, IDCANCEL, IDYES};
    const std::string path = fuzzdocument::writePart(data + 4, size - 4, "part.cad");

    mergeAndCheck(path, answers[flags & 1]);
    if ((flags & 8) != 0) {
        // Merged again while the first copy waits for its placement.
        mergeAndCheck(path, answers[(flags >> 4) & 3]);
    }
    fuzzdocument::place((flags & 4) != 0, data[2], data[3]);
    requireSoundStore();
    fuzzdocument::requireDrawingKept(drawing, front);
    require(fuzzdocument::markedCount() == 0, "nothing marked once placed");
    return 0;
}
