// Text alignment shared by fields, controls and grids.
#pragma once

namespace vesk {

struct TEnumInfo;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TLeftRight { lrLeftJustify = taLeftJustify, lrRightJustify = taRightJustify };

extern const TEnumInfo kAlignmentInfo;

}  // namespace vesk
