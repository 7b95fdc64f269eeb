#pragma once

namespace vesk {

// Standard controls, grids, the data access components and the data-aware grid, by page.
void RegisterStandardPalette();

}  // namespace vesk
