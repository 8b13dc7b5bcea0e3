// libFuzzer target of File > Open, File > Import .DXF and File > Import G-Code on the program's
// windows: the first byte picks the command, the unit, the lathe switch and whether an imported
// G-code file is offset, the second the drawing's size, the next two the typed offset; the rest
// is the file, opened over a routed drawing.
// A refused file must leave the open project (drawing, routing, saved copies, undo ring, name and
// caption) as it was and show one message, the system's; an accepted one must become the drawing
// and its routing exactly as its reader gives them, the saved state and every undo snapshot. An
// offset moves every imported object by one same step or nothing, and one Undo takes it back.
#include <functional>
#include <iterator>
#include <string_view>

#include "files/cadfile.h"
#include "files/dxfreader.h"
#include "files/gcodeimport.h"
#include "files/gcodescan.h"
#include "files/projectcommands.h"
#include "model/capacityguard.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/files/fuzzdocument.h"
#include "vcl/menus.h"

using fuzzdocument::f;
using fuzzdocument::require;
using fuzzdocument::seam;

namespace {

enum class Command { Open, Dxf, GCode };

// The slots a command may have written: the largest project any input held, and a margin. The
// arrays beyond stay as the start left them.
int32_t reach = 0;

void widenReach() {
    const TForm_Mivelta& form = f();
    int32_t most = std::max(form.objnum, form.tracecnt);
    for (int s = 0; s < UndoSnapshots; ++s) {
        most = std::max({most, form.undoobjnum[s], form.undotracecnt[s]});
    }
    reach = std::min(ObjectCapacity, std::max(reach, most + 2));
}

template <typename T> void mix(std::size_t& h, const T* array) {
    const std::string_view bytes(reinterpret_cast<const char*>(array),
                                 sizeof(T) * std::size_t(reach));
    h = h * 1000003u ^ std::hash<std::string_view>{}(bytes);
}

// The project as the user may find it changed: live and saved arrays, the ring, counts and names.
struct ProjectPrint {
    std::size_t arrays = 0;
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    int32_t undoslot = 0;
    std::vector<int32_t> counts;
    std::string caption;
    std::string name;
    bool operator==(const ProjectPrint& o) const {
        return arrays == o.arrays && objnum == o.objnum && tracecnt == o.tracecnt &&
               undoslot == o.undoslot && counts == o.counts && caption == o.caption &&
               name == o.name;
    }
};

ProjectPrint printOf() {
    const TForm_Mivelta& form = f();
    ProjectPrint p;
    std::size_t h = 0;
    mix(h, ObjectArray);
    mix(h, RoutObjectArray);
    mix(h, RoutedFlagArray);
    mix(h, RoutIndexArray);
    mix(h, SavedObjectArray);
    mix(h, SavedRoutObjectArray);
    for (int s = 0; s < UndoSnapshots; ++s) {
        mix(h, UndoObjectArray[s]);
        mix(h, UndoRoutObjectArray[s]);
        mix(h, UndoRoutedFlagArray[s]);
        mix(h, UndoRoutIndexArray[s]);
        p.counts.push_back(form.undoobjnum[s]);
        p.counts.push_back(form.undotracecnt[s]);
    }
    p.arrays = h;
    p.objnum = form.objnum;
    p.tracecnt = form.tracecnt;
    p.undoslot = form.undoslot;
    p.caption = form.Caption();
    p.name = form.projectfilename;
    return p;
}

// The live drawing, rout sequence and routing equal a project as a reader gives it, and the
// saved copies and every snapshot hold them.
void requireLoaded(const CadProject& p) {
    const TForm_Mivelta& form = f();
    require(form.objnum == int32_t(p.objects.size()) && form.tracecnt == int32_t(p.routs.size()),
            "the file's counts");
    require(std::equal(p.objects.begin(), p.objects.end(), ObjectArray), "the file's objects");
    require(std::equal(p.routs.begin(), p.routs.end(), RoutObjectArray), "the file's rout objects");
    for (int32_t k = 0; k < form.objnum; ++k) {
        const int32_t index = std::size_t(k) < p.routindexes.size() ? p.routindexes[k] : -1;
        require(RoutedFlagArray[k] == (index >= 0) &&
                    RoutIndexArray[k] == (index >= 0 ? index : -1),
                "the file's routing");
    }
    for (int32_t k = form.objnum; k < reach; ++k) {
        require(!RoutedFlagArray[k] && !WindowSelectionArray[k], "nothing routed beyond the file");
    }
    const auto same = [](const auto* a, const auto* b) { return std::equal(a, a + reach, b); };
    require(same(ObjectArray, SavedObjectArray) && same(RoutObjectArray, SavedRoutObjectArray),
            "the saved copies");
    for (int s = 0; s < UndoSnapshots; ++s) {
        require(same(ObjectArray, UndoObjectArray[s]) &&
                    same(RoutObjectArray, UndoRoutObjectArray[s]) &&
                    same(RoutedFlagArray, UndoRoutedFlagArray[s]) &&
                    same(RoutIndexArray, UndoRoutIndexArray[s]) &&
                    form.undoobjnum[s] == form.objnum && form.undotracecnt[s] == form.tracecnt,
                "every undo snapshot");
    }
    require(!projectmodifiedcheck(form), "the file as the saved state");
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The points of a record (both ends, an arc's centre) moved by (dx, dy), all else kept.
bool movedBy(const ObjectRecord& a, const ObjectRecord& b, int64_t dx, int64_t dy) {
    ObjectRecord back = b;
    back.x1 = int32_t(b.x1 - dx), back.y1 = int32_t(b.y1 - dy);
    back.x2 = int32_t(b.x2 - dx), back.y2 = int32_t(b.y2 - dy);
    if (b.objtype == ObjCircle) {
        back.x3 = int32_t(b.x3 - dx), back.y3 = int32_t(b.y3 - dy);
    }
    return back == a && int64_t(a.x1) + dx == b.x1 && int64_t(a.y1) + dy == b.y1;
}

// The closing offset of an accepted G-code file, typed as the user may type it.
void offsetImport(const CadProject& imported, uint8_t xpick, uint8_t ypick) {
    TForm_Mivelta& form = f();
    require(form.gcodeoffset && Form_InputParameter->Visible(), "the offset box open");
    Form_InputParameter->Edit_X1->Text = fuzzdocument::typedValue(xpick);
    Form_InputParameter->Edit_X2->Text = fuzzdocument::typedValue(ypick);
    Form_InputParameter->Butn_Continue->Click();
    require(!form.gcodeoffset && !Form_InputParameter->Visible(), "the offset box closed");
    fuzzdocument::requireSoundStore();
    require(form.objnum == int32_t(imported.objects.size()) &&
                form.tracecnt == int32_t(imported.routs.size()),
            "the offset keeps the counts");
    if (form.objnum == 0) {
        return;
    }
    const int64_t dx = int64_t(ObjectArray[0].x1) - imported.objects[0].x1;
    const int64_t dy = int64_t(ObjectArray[0].y1) - imported.objects[0].y1;
    for (int32_t k = 0; k < form.objnum; ++k) {
        require(movedBy(imported.objects[k], ObjectArray[k], dx, dy), "one step for every object");
    }
    for (int32_t k = 0; k < form.tracecnt; ++k) {
        require(movedBy(imported.routs[k], RoutObjectArray[k], dx, dy),
                "one step for every rout object");
    }
    if (dx != 0 || dy != 0) {
        form.Undo2Click(&form);
        require(std::equal(imported.objects.begin(), imported.objects.end(), ObjectArray) &&
                    std::equal(imported.routs.begin(), imported.routs.end(), RoutObjectArray),
                "one Undo takes the offset back");
    }
}

void runCommand(Command command, const std::string& path, bool offset, const uint8_t* picks) {
    TForm_Mivelta& form = f();
    const bool modified = projectmodifiedcheck(form);
    if (modified) {
        seam().QueueBox(IDNO); // discard the changes
    }
    const std::size_t asked = seam().boxes.size() + (modified ? 1 : 0);
    widenReach();
    const ProjectPrint before = printOf();
    const std::string text = fileText(path);
    seam().QueueFile(path);

    CadProject expected;
    bool accepted = false;
    bool full = false;
    switch (command) {
    case Command::Open: {
        const CadReadResult read = readCadProject(path);
        accepted = read.ok();
        expected = read.project;
        form.Open1->Click();
        break;
    }
    case Command::Dxf: {
        DxfImportSettings settings;
        settings.metric = unitconv.metric;
        settings.ellipsedelta = form.ellipsedelta;
        settings.diameter = form.drilldiameter;
        settings.depth = form.depthofcut;
        settings.tap = form.tap;
        DxfReadResult read = readDxfDrawing(path, settings);
        accepted = read.ok();
        full = read.error == DxfReadError::TooManyObjects;
        expected.objects = std::move(read.objects);
        seam().QueueBox(IDOK);
        form.Import1->Click();
        break;
    }
    case Command::GCode: {
        GCodeScanResult scan = ScanGCode(text, GCodeScanSettingsOf(form));
        accepted = scan.ok();
        full = scan.error == GCodeScanError::TooManyElements;
        expected = std::move(scan.project);
        seam().QueueBox(IDNO);                  // no report
        seam().QueueBox(offset ? IDYES : IDNO); // the offset question
        form.ImportGCode1->Click();
        break;
    }
    }
    widenReach();
    if (!accepted) {
        require(printOf() == before, "a refused file leaves the project");
        require(seam().boxes.size() == asked + 1, "one message for a refused file");
        const std::string shown = seam().boxes.back().text;
        const auto& table = miveltaattribute.UiTextTable;
        require(full ? shown == table[CapacityWarningSlot]
                     : shown == table[projectslots::Corrupted] + "  " + path,
                "the system's message");
        return;
    }
    require(form.Caption() == "Mivelta : " + path, "the file's caption");
    requireLoaded(expected);
    // A project's routing is taken as its file gives it (the integrity check at the next save
    // corrects it); an import makes its own.
    if (command != Command::Open) {
        fuzzdocument::requireSoundStore();
    }
    if (command == Command::GCode && form.gcodeoffset) {
        offsetImport(expected, picks[0], picks[1]);
    }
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
    const Command commands[] = {Command::Open, Command::Dxf, Command::GCode, Command::GCode};
    const Command command = commands[flags & 3];
    TForm_Mivelta& form = f();
    if (form.gcodeoffset) {
        form.gcodeoffset = false;
    }
    fuzzdocument::openDrawing(int32_t(data[1] % 13));
    unitconv.metric = (flags & 4) == 0;
    unitconv.imperial = !unitconv.metric;
    lathemode = (flags & 8) != 0;
    const char* names[] = {"project.cad", "drawing.dxf", "part.nc"};
    const std::string path = fuzzdocument::writePart(data + 4, size - 4, names[int(command)]);
    runCommand(command, path, (flags & 16) != 0, data + 2);
    if (Form_InputParameter->Visible()) {
        Form_InputParameter->Hide();
    }
    form.Enabled = true;
    return 0;
}
