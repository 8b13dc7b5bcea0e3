// libFuzzer target of the library insertion: the bytes after eight control bytes are a library
// drawing, inserted by appendfunc as the wizards call it, one to four times as one block (the
// first call starting it, each call shifted further, the caller's front count passed on), with a
// scale the wizards allow, before the first rout or after the last, with or without its routing,
// into an open routed drawing (small, or a few objects short of the store's capacity); then the
// block is handed to merge placement and placed by a typed displacement or left with Esc. After
// every call the store must be sound and the block's marks, bases and front count hold.
#include "files/cadfile.h"
#include "tests/files/fuzzdocument.h"

#include <limits>

using fuzzdocument::f;
using fuzzdocument::require;
using fuzzdocument::requireSoundStore;

namespace {

// Scales in percent as the wizards allow them (1 to 10,000).
double scaleOf(uint8_t pick) {
    static const double scales[] = {100, 50,  200,  1,   10000, 33.3, 150,  99.5,
                                    7,   250, 1000, 2.5, 66.67, 400,  12.5, 9999.9};
    return scales[pick % (sizeof scales / sizeof scales[0])];
}

// Offsets in machine units, the far ends of int32 among them.
int32_t offsetOf(uint8_t pick) {
    static const int32_t offsets[] = {0,
                                      1,
                                      -1,
                                      1440,
                                      -14400,
                                      720000,
                                      -3600000,
                                      1 << 20,
                                      1 << 28,
                                      -(1 << 30),
                                      std::numeric_limits<int32_t>::max(),
                                      std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max() / 2,
                                      123457,
                                      -99999,
                                      2000000000};
    return offsets[pick % (sizeof offsets / sizeof offsets[0])];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzdocument::startProgram(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    const uint8_t flags = data[0];
    const int modes[] = {0, 1, 0, 2};
    const int mode = modes[flags & 3];
    const bool drawingonly = (flags & 4) != 0;
    const bool nearcapacity = (flags & 16) != 0;
    const bool typed = (flags & 32) != 0;
    const int calls = 1 + (flags >> 6);
    const int32_t count =
        nearcapacity ? ObjectCapacity - data[1] : static_cast<int32_t>(data[1] % 13);
    fuzzdocument::openDrawing(count);
    TForm_Mivelta& form = f();
    form.keepout = (flags & 8) != 0;
    form.inputtranslation = typed;
    const std::string path = fuzzdocument::writePart(data + 8, size - 8, "drawing.cad");
    const double scale = scaleOf(data[2]);

    const int32_t objbase = form.objnum;
    const int32_t routbase = form.tracecnt;
    int32_t front = 0;        // rout objects the block put before the first rout
    int32_t frontobjects = 0; // drawing objects the block put before the open drawing
    for (int call = 0; call < calls; ++call) {
        const int32_t objnum = form.objnum;
        const int32_t tracecnt = form.tracecnt;
        const int32_t dx = offsetOf(uint8_t(data[3] + call * data[5]));
        const int32_t dy = offsetOf(uint8_t(data[4] + call * data[5]));
        const int result = form.appendfunc(&form, path, scale, mode, call == 0, form.mergeroutend,
                                           dx, dy, drawingonly);
        requireSoundStore();
        if (mode == 1) {
            frontobjects += form.objnum - objnum;
        }
        fuzzdocument::requireDrawingKept(count, frontobjects);
        require(result == 0 || result == 1, "appendfunc's result");
        require(result == 1 || (form.objnum == objnum && form.tracecnt == tracecnt),
                "a refused call inserts nothing");
        require(mode == 0 || mode == 1 || result == 0, "an unknown mode inserts nothing");
        require(form.mergeobjbase == objbase && form.mergeroutbase == routbase,
                "the block's bases");
        require(fuzzdocument::markedCount() == form.objnum - objbase, "exactly the block marked");
        require(!drawingonly || mode != 0 || form.tracecnt == tracecnt,
                "a drawing alone adds no rout object");
        if (mode == 1) {
            front += form.tracecnt - tracecnt;
        }
        require(form.mergeroutend == (front > 0 ? front : -1), "the block's front count");
        if (mode == 1) {
            for (int32_t i = 0; i < form.objnum - objnum; ++i) {
                require(WindowSelectionArray[i], "a block before the first rout at the front");
            }
        }
    }
    // Every record of the block has the current tool; its drawing objects alone may be kept out.
    const bool keptout = mode == 0 && drawingonly && form.keepout;
    for (int32_t i = 0; i < form.objnum; ++i) {
        if (WindowSelectionArray[i]) {
            const ObjectRecord& r = ObjectArray[i];
            require(r.diameter == form.drilldiameter &&
                        r.depth == (keptout ? KeepOutDepth : form.depthofcut),
                    "the block's objects take the current tool");
            require(r.objtype == ObjPoint || r.tapnumber == 0, "a tap only on points");
        }
    }
    const int32_t routsfrom = mode == 1 ? 0 : routbase;
    const int32_t routsto = mode == 1 ? front : form.tracecnt;
    for (int32_t k = routsfrom; k < routsto; ++k) {
        require(RoutObjectArray[k].diameter == form.drilldiameter &&
                    RoutObjectArray[k].depth == form.depthofcut,
                "the block's rout objects take the current tool");
    }
    form.mergefunc(&form);
    fuzzdocument::place(typed, data[6], data[7]);
    requireSoundStore();
    fuzzdocument::requireDrawingKept(count, frontobjects);
    require(fuzzdocument::markedCount() == 0, "nothing marked once placed");
    return 0;
}
