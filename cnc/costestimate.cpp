// The cost estimate in double precision, summed in the order the price list has always been
// summed; only the machining time comes from the single-precision motion model.
#include "cnc/costestimate.h"

#include "app/Mivelta1.h"

namespace {

constexpr double CmPerInch = 2.54;

double sheetArea(const CostJob& job) {
    if (job.metric) {
        return job.workwidth * job.workheight;
    }
    return job.workwidth * CmPerInch * (job.workheight * CmPerInch);
}

double colourFactor(const CostCoefficients& table, int32_t colourindex) {
    switch (colourindex) {
    case 4: // Burgundy
        return table.colour4factor;
    case 12: // White
        return 1.0;
    default:
        return table.colourfactor;
    }
}

// The price band of a tap number: 1, 2 or 3; 0 for no charge.
int tapBand(int32_t tap) {
    if ((tap >= 1 && tap <= 4) || (tap >= 11 && tap <= 13)) {
        return 1;
    }
    if ((tap >= 5 && tap <= 7) || (tap >= 14 && tap <= 16)) {
        return 2;
    }
    if ((tap >= 8 && tap <= 10) || tap == 17 || tap == 18) {
        return 3;
    }
    return 0;
}

} // namespace

double MaterialCharge(const CostJob& job, const CostCoefficients& table, double area) {
    const double t = job.thickness;
    switch (job.materialcode) {
    case 1: // the price is for 0.3 cm
        return area * table.plasticprice * (t * 3.3333333333333335) *
               colourFactor(table, job.colourindex);
    case 2: // for 0.16 cm
        return area * table.aluminiumprice * (t * 6.25);
    case 3: // for 1.11 cm
        return area * table.woodprice * (t * 0.9009009009009008);
    case 5: // four times the 6061-T6 of the same thickness
        return table.aluminiumprice * 4.0 * area * (6.25 * t);
    default:
        return 0.0;
    }
}

double HoleCharge(const CostCoefficients& table, const ObjectRecord* routs, int32_t count) {
    int64_t band[4] = {};
    for (int32_t i = 0; i < count; ++i) {
        if (routs[i].objtype == ObjPoint) {
            ++band[tapBand(routs[i].tapnumber)];
        }
    }
    return table.holeprice1 * double(band[1]) + table.holeprice2 * double(band[2]) +
           table.holeprice3 * double(band[3]);
}

CostEstimate EstimateCost(const CostJob& job, const CostCoefficients& table,
                          const ObjectRecord* routs, int32_t count,
                          const MachiningTimeSettings& timing) {
    CostEstimate e;
    e.area = sheetArea(job);
    e.material = MaterialCharge(job, table, e.area);
    if (count <= 0) {
        e.cost = e.material; // nothing is cut: no holes, no time, no cleaning
        return e;
    }
    e.time = SimulateMachiningTime(routs, count, timing);
    if (!e.time.ok()) {
        return e;
    }
    const double t = e.time.seconds;
    e.holes = HoleCharge(table, routs, count);
    e.timecharge = t * table.timerate;
    e.cleaning = job.smoothing ? table.cleaningcharge : 0.0;
    if (e.cleaning > 0.000001) {
        e.cleaning = e.cleaning + t * (0.001 * e.cleaning);
    }
    e.cost = e.material + e.cleaning + e.holes + e.timecharge;
    return e;
}
