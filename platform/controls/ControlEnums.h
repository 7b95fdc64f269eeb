// Type information of the control enumerations, for streaming and the designer.
#pragma once

#include "platform/classes/TypInfo.h"

namespace vesk {

extern const TEnumInfo kAlignInfo;
extern const TEnumInfo kImeModeInfo;
extern const TEnumInfo kScrollStyleInfo;
extern const TEnumInfo kBiDiModeInfo;

}  // namespace vesk
