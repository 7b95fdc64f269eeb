/*
 * Pairs the TAlignment values with their names, in the enum's order.
 */
#include "platform/classes/Alignment.h"

#include "platform/classes/TypInfo.h"

namespace vesk {

const TEnumInfo kAlignmentInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});

}  // namespace vesk
