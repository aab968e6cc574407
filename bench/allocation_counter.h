#pragma once
// Counts heap allocations made by this process, so a benchmark can report
// how many its loop makes (the figure for an allocation-free path is 0).
//
// The count is taken at the C allocator (malloc, calloc, realloc, the aligned
// forms), which every allocation goes through: operator new, Bullet's aligned
// allocator and Recast's allocator alike. A realloc counts as one allocation;
// freeing counts nothing.

#include <cstdint>

namespace bench {
int64_t AllocationCount();
}
