// What every test program gets from the test support library: the test seam in force, the
// test's own temporary current folder, and copying data files into it.
#pragma once

#include <string>

#include "vcl/seam.h"

namespace vcltest {

// The seam installed for the whole program; reset to an empty log and empty queues before each
// test. An interaction nobody queued an answer for fails the test.
vcl::TestSeam& seam();

// The absolute path of the current test's temporary folder (also the current folder, and
// XDG_CONFIG_HOME: the user's own settings files go in its "mivelta" folder).
std::string tempDir();

// Copies a file or folder of the build's data folder (e.g. "config.txt" or "library/Outline")
// into the current test's folder under the same relative name. A missing source fails the test.
void copyData(const std::string& name);

// Empty on a real X server; otherwise why a test that needs one skips (CTest runs such programs
// under xvfb-run with QT_QPA_PLATFORM=xcb).
std::string xServerMissing();

} // namespace vcltest
