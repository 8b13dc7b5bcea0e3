// The fixture of the tests that run a job through the shown main window as a user would, with
// the exported files read back: the script's records and the interpreter's feed moves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/routscript.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace jobtest {

class JobTest : public allwindowstest::AllWindowsTest {
protected:
    static std::vector<RoutRecord> scriptRecords(const std::string& script) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines(script, lines)) << script;
        return ParseRoutLines(lines);
    }

    // The feed moves (straight and arc) of an interpreter run, in order.
    static std::vector<const gcodecheck::Canon*> feedMoves(const gcodecheck::Rs274Run& run) {
        std::vector<const gcodecheck::Canon*> feeds;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "STRAIGHT_FEED" || c.name == "ARC_FEED") {
                feeds.push_back(&c);
            }
        }
        return feeds;
    }
};

} // namespace jobtest
