// Type information of the form enumerations, for streaming and the designer.
#pragma once

#include "platform/classes/TypInfo.h"

namespace vesk {

extern const TEnumInfo kPositionInfo;
extern const TEnumInfo kBorderIconInfo;
extern const TEnumInfo kFormStyleInfo;
extern const TEnumInfo kWindowStateInfo;

}  // namespace vesk
