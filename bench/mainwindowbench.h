// What the benchmarks of the main window's steps share: a test seam that no person answers (any
// box or dialog ends the run with its text), and the program around the registered benchmarks:
// the application, the main window built from start pictures in a temporary folder at its
// laid-out size in metric units with its timer stopped, and the end at once as the program ends.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/timers.h"

namespace benchsupport {

class NoPersonSeam : public vcl::TestSeam {
public:
    explicit NoPersonSeam(std::string program) {
        OnUnexpected = [program](const std::string& what) {
            std::fprintf(stderr, "%s: unexpected %s\n", program.c_str(), what.c_str());
            std::exit(1);
        };
    }
};

// The corners of a regular polygon of n sides around (250, 250) unzoomed pixels, radius 150
// pixels, in machine units, from its right-most corner on.
inline std::vector<TPoint> PolygonCorners(int32_t n) {
    const double scale = unitconv.pixtomach;
    std::vector<TPoint> corner(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        corner[size_t(i)] = TPoint{RoundHalfAway((250.0 + 150.0 * std::cos(a)) * scale),
                                   RoundHalfAway((250.0 + 150.0 * std::sin(a)) * scale)};
    }
    return corner;
}

// The polygon's side from corner i to the next, as a drawing line.
inline ObjectRecord PolygonSide(const std::vector<TPoint>& corner, size_t i) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = corner[i].x;
    r.y1 = corner[i].y;
    r.x2 = corner[(i + 1) % corner.size()].x;
    r.y2 = corner[(i + 1) % corner.size()].y;
    return r;
}

// The floor of the routing benchmarks: `n` records of `source` copied into the rout sequence
// with their flags and indexes in one pass; seconds per pass, timed over 0.2 s.
inline double RoutCopyFloorSeconds(const ObjectRecord* source, int32_t n) {
    using Clock = std::chrono::steady_clock;
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (int32_t k = 0; k < n; ++k) {
            RoutObjectArray[k] = source[k];
            RoutIndexArray[k] = k;
            RoutedFlagArray[k] = true;
        }
        benchmark::DoNotOptimize(RoutObjectArray);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

// Runs the registered benchmarks of `program`; `prepare` sets what they need of the main window
// (a once-per-run warning marked shown, for one) before they start.
inline int RunWithMainWindow(int argc, char** argv, const std::string& program,
                             void (*prepare)(TForm_Mivelta&)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TApplication::SetArgs(argc, argv);
    Application->Initialize();
    vcl::SetSeam(new NoPersonSeam(program));

    // The main window loads its pictures from the current folder.
    std::string folder = "/tmp/" + program + ".XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) {
        std::perror(program.c_str());
        return 1;
    }
    testpictures::writeStartPictures();
    Application->CreateForm(&Form_Mivelta);
    TForm_Mivelta& form = *Form_Mivelta;
    form.Timer1->Enabled = false;
    form.ClientWidth = 794;
    form.ClientHeight = 600;
    form.metricfunc(&form);
    prepare(form);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    // As the program ends: at once, without tearing the windows down.
    std::_Exit(0);
}

} // namespace benchsupport
