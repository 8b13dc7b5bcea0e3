// The machining-time simulation: the walk's records taken as values, one at a time, by the
// motion model; only the current cut chain is buffered (by the walk).
#include "cnc/machiningtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cnc/routpoints.h"
#include "model/unitconv.h"

namespace {

constexpr float UnitsPerCm = 5669.2915f; // for the XY speeds
constexpr float MotionPi = 3.14159f;     // the motion model's own π (arcs)
constexpr double RotationPi = 3.14159;   // and the one that turns a rotated parabola's move
constexpr float ShortestTravel = 0.001f;

float raised(float travel) {
    // Also catches NaN, so that no move is ever free or unknown.
    return travel >= ShortestTravel ? travel : ShortestTravel;
}

float axisLength(int64_t d) {
    return raised(std::fabs(float(d)));
}

} // namespace

double EstimateUnitsOfCm(double cm) {
    return cm * 14400.0 * 0.39370078740157477;
}

bool MachiningWalkSettings(const MachiningTimeSettings& settings, RoutWalkSettings& walk) {
    walk = RoutWalkSettings{};
    walk.mode = RoutWalkMode::TimeEstimate;
    walk.depthunits = EstimateUnitsOfCm;
    walk.bridgegap = EstimateUnitsOfCm(settings.holdzdistance);
    walk.peckdrilling = false;
    walk.bridgeable = settings.bridgeable;
    return RoutWalkStep(EstimateUnitsOfCm(settings.depthofsinglecut), walk.roughstep) &&
           std::isfinite(walk.bridgegap);
}

MotionParameters MotionParametersOf(int32_t materialcode) {
    // Half a Z unit, taken in single precision (787.4) and truncated.
    const int32_t halfzunit = int32_t(0.5f * 393.7f * 4.0f);
    switch (materialcode) {
    case 1: // plastic PVC
        return {1.0f, 2.0f, 8.0f, 16.0f, 0.5f, 1.0f, halfzunit};
    case 2: // aluminium 6061-T6
        return {0.1f, 0.2f, 8.0f, 16.0f, 0.1f, 0.5f, halfzunit};
    case 3: // wood
        return {0.5f, 1.0f, 8.0f, 16.0f, 0.5f, 2.0f, halfzunit};
    case 5: // aluminium 2024-T3
        return {0.2f, 0.1f, 8.0f, 16.0f, 0.1f, 0.2f, halfzunit};
    default: // other
        return {1.5f, 6.0f, 3.0f, 12.0f, 1.0f, 4.0f, 1572};
    }
}

float MoveTicks(float travel, float speed, float acceleration) {
    const float length = raised(travel);
    const float peak = speed * speed / length * 5.0f > acceleration
                           ? std::sqrt(0.2f * acceleration * length)
                           : speed;
    return length / peak * 0.2f * 6.0f;
}

double ParabolaTravel(double x1, double y1, double x3, double y3, double x2, double y2) {
    // Measured from the first point: slopes and curvature do not change when the parabola is
    // moved, and the small differences keep the determinant clear of cancellation.
    const double mx = x3 - x1;
    const double my = y3 - y1;
    const double lx = x2 - x1;
    const double ly = y2 - y1;
    const double chord = std::hypot(lx, ly);
    const double d = mx * mx * lx - lx * lx * mx;
    if (d == 0.0) {
        return chord; // two points share an x
    }
    const double a = (lx * my - mx * ly) / d;
    if (a == 0.0) {
        return chord; // the three points lie on a line
    }
    const double b = (mx * mx * ly - lx * lx * my) / d;
    // The arc length's antiderivative in the slope u; asinh(u) is ln(√(u² + 1) + u) without the
    // cancellation of steep negative slopes.
    const auto f = [a](double u) {
        return (0.5 * u * std::sqrt(u * u + 1.0) + 0.5 * std::asinh(u)) / (2.0 * a);
    };
    const double length = std::fabs(f(2.0 * a * lx + b) - f(b));
    return std::isfinite(length) ? length : chord;
}

MotionModel::MotionModel(int32_t materialcode) {
    const MotionParameters p = MotionParametersOf(materialcode);
    cutting_ = {p.cuttingspeed * UnitsPerCm * MotionXYTick,
                p.cuttingacceleration * UnitsPerCm * MotionXYTick * MotionXYTick};
    rapid_ = {p.rapidspeed * UnitsPerCm * MotionXYTick,
              p.rapidacceleration * UnitsPerCm * MotionXYTick * MotionXYTick};
    z_ = {p.zspeed * 393.7f * 4.0f * MotionZTick,
          p.zacceleration * 393.7f * 4.0f * MotionZTick * MotionZTick};
    retract_ = p.retractheight;
}

void MotionModel::zmove(int64_t travel) {
    travel_.z += double(std::llabs(travel));
    zticks_ += MoveTicks(float(std::llabs(travel)), z_.speed, z_.acceleration);
}

float MotionModel::axisTravel() const {
    return std::max(axisLength(x_ - prevx_), axisLength(y_ - prevy_));
}

void MotionModel::take(const RoutRecord& r) {
    if (r.kind == RoutKind::Move) {
        x_ = r.first;
        y_ = r.second;
        if (!up_) {
            zmove(depth_ + retract_);
            up_ = true;
        }
        const float rapid = axisTravel();
        travel_.rapid += rapid;
        xyticks_ += MoveTicks(rapid, rapid_.speed, rapid_.acceleration);
        prevx_ = x_;
        prevy_ = y_;
        return;
    }

    depth_ = r.depth;
    switch (r.kind) {
    case RoutKind::Arc: {
        // To where the G-code ends it; the walk's straight record after an arc whose stored end
        // lies elsewhere takes the tool on to that end. An arc of equal angles is no move.
        if (r.args[1] == r.args[2]) {
            break;
        }
        const ArcEndOffset end = ArcEndFromCentre(r.args[0], r.args[2]);
        x_ += end.x - r.first;
        y_ += end.y - r.second;
        break;
    }
    case RoutKind::Parabola:
        x_ += int64_t(r.args[2]) - r.first;
        y_ += int64_t(r.args[3]) - r.second;
        break;
    case RoutKind::RotatedParabola: {
        const double dx = double(r.args[2]) - r.first;
        const double dy = double(r.args[3]) - r.second;
        const double theta = double(r.args[4]) / 3600.0 * RotationPi / 180.0;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        // std::round rounds half away from zero.
        x_ += int64_t(std::round(dx * c - dy * s));
        y_ += int64_t(std::round(dx * s + dy * c));
        break;
    }
    default: // line, connector, plunge
        x_ += r.first;
        y_ += r.second;
        break;
    }

    if (up_ || depth_ != level_) {
        zmove(up_ ? depth_ + retract_ : level_ - depth_);
        up_ = false;
        level_ = depth_;
    }

    float travel = 0.0f;
    switch (r.kind) {
    case RoutKind::Arc:
        if (r.args[1] != r.args[2] && ArcStartsOffItsCircle(r.first, r.second, r.args[0])) {
            // The G-code cuts straight onto the circle at the start angle's point first (an arc
            // of equal angles it leaves out whole).
            const ArcEndOffset onto = ArcEndFromCentre(r.args[0], r.args[1]);
            const float onward = std::max(axisLength(int64_t(onto.x) - r.first),
                                          axisLength(int64_t(onto.y) - r.second));
            travel_.cutting += onward;
            xyticks_ += MoveTicks(onward, cutting_.speed, cutting_.acceleration);
        }
        travel = float(std::llabs(int64_t(r.args[2]) - r.args[1])) * float(r.args[0]) * 2.0f *
                 MotionPi * (1.0f / 1296000.0f);
        break;
    case RoutKind::Parabola:
    case RoutKind::RotatedParabola:
        travel =
            float(ParabolaTravel(r.first, r.second, r.args[0], r.args[1], r.args[2], r.args[3]));
        break;
    default:
        travel = axisTravel();
        break;
    }
    travel_.cutting += travel;
    xyticks_ += MoveTicks(travel, cutting_.speed, cutting_.acceleration);
    prevx_ = x_;
    prevy_ = y_;
}

float MotionModel::finish() {
    if (!up_) {
        zmove(depth_ + retract_);
        up_ = true;
    }
    // Home at the rapid pace, the longer axis setting the time.
    const float home = std::max(axisLength(x_), axisLength(y_));
    travel_.rapid += home;
    xyticks_ += MoveTicks(home, rapid_.speed, rapid_.acceleration);
    x_ = y_ = prevx_ = prevy_ = 0;
    return xyticks_ * MotionXYTick + zticks_ * MotionZTick;
}

MachiningTimeResult SimulateMachiningTime(const ObjectRecord* routs, int32_t count,
                                          const MachiningTimeSettings& settings) {
    MachiningTimeResult result;
    RoutWalkSettings walksettings;
    if (!MachiningWalkSettings(settings, walksettings)) {
        result.status = RoutWalkStatus::BadSettings;
        return result;
    }
    const RoutWalk walk(routs, count, nullptr, walksettings);
    if (!walk.check().ok()) {
        result.status = walk.check().status;
        result.object = walk.check().object;
        return result;
    }
    MotionModel model(settings.materialcode);
    const RoutWalkResult walked = walk.run([&model](const RoutRecord& record) {
        model.take(record);
        return true;
    });
    result.records = walked.records;
    result.seconds = model.finish();
    result.travel = model.travel();
    return result;
}
