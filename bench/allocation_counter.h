#pragma once
// Counts heap allocations made by this process, so a benchmark can report
// how many its loop makes (the figure for an allocation-free path is 0).

#include <cstdint>

namespace bench {
int64_t AllocationCount();
}
