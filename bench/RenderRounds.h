#pragma once

#include <string>
#include <vector>

// Runs render_song programs in fresh processes, round after round, each pinned to one core and then free
// on all cores, in turn, so that every program meets the same moods of a shared machine; prints each
// round and the medians of the render time, the processor time and the page faults of each process, and
// the ratios of the first program's medians to those of each other program. The arguments are passed to
// every run. Returns the exit status for the tool.
int CompareRenderRounds(int rounds, const std::vector<std::string>& programs,
                        const std::vector<std::string>& arguments);
