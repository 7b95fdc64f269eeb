// Message texts of the grid.
#pragma once

namespace vesk {

// The texts hold no format placeholders, so they can be shown as they stand. Being inline, each
// has one definition however many sources include it.
inline constexpr const char* SIndexOutOfRange = "Grid index out of range";
inline constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr const char* STooManyDeleted = "Too many rows or columns deleted";
inline constexpr const char* SGridTooLarge = "Grid too large for operation";

}  // namespace vesk
