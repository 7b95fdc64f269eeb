// Type information of the control enumerations, for streaming and the designer.
#pragma once

#include "platform/classes/TypInfo.h"

namespace vesk {

extern const TEnumInfo kAlignInfo;
extern const TEnumInfo kImeModeInfo;
extern const TEnumInfo kScrollStyleInfo;
extern const TEnumInfo kBiDiModeInfo;
extern const TEnumInfo kAnchorKindInfo;
extern const TEnumInfo kBorderStyleInfo;
extern const TEnumInfo kDragKindInfo;
extern const TEnumInfo kDragModeInfo;

// "crHandPoint" and the other cursor names a form file may hold.
bool CursorToIdent(Integer Cursor, String& Ident);
bool IdentToCursor(const String& Ident, Integer& Cursor);

}  // namespace vesk
