// Handing the values read from a data file out to the curves just allocated.
#pragma once

#include <cstddef>
#include <cstdint>

// values holds n points of stride values each: X (when the file has X), the
// X error, then each curve's Y and Y error, as the reader options say. The k
// curves from slot before + 1 on receive them; a table that was not empty
// before the load has them turned into its display units.
void HandOutPoints(const float* values, size_t stride, int32_t n, int before, int k, bool wasEmpty);
