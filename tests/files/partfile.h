// A part or library drawing for the merge and insertion tests, written by the project writer with
// a header that differs from the open project's in every field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/cadwriter.h"

namespace projecttest {

// Writes the project (material, thickness, colour, work size and smooth edges all unlike the
// open project's); returns its name.
inline std::string writePart(const std::string& name, const std::vector<ObjectRecord>& objects,
                             const std::vector<ObjectRecord>& routs,
                             const std::vector<int32_t>& routindexes) {
    CadProject part;
    part.hasheader = true;
    part.header.materialcode = 3;
    part.header.thickness = 1.27;
    part.header.colourindex = -1;
    part.header.workwidth = 38.1;
    part.header.workheight = 22.2;
    part.header.smoothedges = true;
    part.objects = objects;
    part.routs = routs;
    part.routindexes = routindexes;
    EXPECT_TRUE(writeCadProject(name, part, 7).ok()) << name;
    return name;
}

} // namespace projecttest
