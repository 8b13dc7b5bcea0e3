// The headers nearly every test file includes, precompiled once for all the test programs
// (mivelta_testpch in tests/CMakeLists.txt). Only what many files need belongs here: what this
// list holds is loaded for every test file. No Qt header: most test files never see Qt, and Qt's
// headers read the per-folder definitions of its test library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
