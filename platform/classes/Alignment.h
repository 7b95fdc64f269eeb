// Text alignment shared by fields, controls and grids.
#pragma once

namespace vesk {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TLeftRight { lrLeftJustify = taLeftJustify, lrRightJustify = taRightJustify };

}  // namespace vesk
