// The process-wide values the housekeeping timer reads beside the main window's fields: its own
// counts of focus re-grabs and idle ticks, the mouse-move work's activity flag and the trace
// dump's file flag.
#pragma once

#include <cstdint>

// 1 for the rest of a tick that gave the main window the focus back, else 0.
inline int32_t refocuscount = 0;
// 1 for the rest of the first tick when the mouse moved since start without a band or preview.
inline int32_t idletickcount = 0;
// Written by the mouse-move work at every move: set when the move drew a rubber band or a move,
// copy or rotate preview.
inline bool mouseactivity = true;
// Written by the trace dump: a dump file has been chosen, so a trace wrap is worth three beeps.
inline bool tracedumpfileset = false;
