// The greatest depth over the drawing (not the rout sequence: routed or not, every drawing
// object counts once).
#include "cnc/greatestdepth.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"

double GreatestDepth(const ObjectRecord* objects, int32_t count) {
    double result = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        if (objects[i].depth > result) {
            result = objects[i].depth;
        }
    }
    return result;
}

double TForm_Mivelta::maxfinishdepthfunc() {
    return GreatestDepth(ObjectArray, objnum);
}
