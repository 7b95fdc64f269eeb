/*
 * Holds the name tables that turn control enumerations and cursor values into text and back. The
 * enumerations are described by lists of names, while cursors, being plain integers, get a table
 * of value and name pairs that is searched in both directions. A static initializer registers the
 * two searches under "Cursor", so the conversions are hooked up without a call from elsewhere.
 * Both searches report an unknown entry by returning false.
 */
#include "platform/controls/ControlEnums.h"

#include "platform/controls/Controls.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// The names are passed without values, so their order has to follow that of the enumerators, here
// and in the tables below.
const TEnumInfo kAlignInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
const TEnumInfo kImeModeInfo("TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                                          "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
const TEnumInfo kScrollStyleInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
const TEnumInfo kBiDiModeInfo("TBiDiMode",
                              {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});

const TEnumInfo kAnchorKindInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
const TEnumInfo kBorderStyleInfo("TBorderStyle",
                                 {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
const TEnumInfo kDragKindInfo("TDragKind", {"dkDrag", "dkDock"});
const TEnumInfo kDragModeInfo("TDragMode", {"dmManual", "dmAutomatic"});

namespace {

struct TCursorName {
    TCursor Value;
    const char* Name;
};

// Being constexpr, the table is ready before the initializer below runs, whatever the order of
// static initialization.
constexpr TCursorName kCursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},       {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},     {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},   {crNo, "crNo"},             {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}, {crSize, "crSize"},
};

// Cursor properties stream and show their names.
[[maybe_unused]] const bool kCursorIdentsRegistered = [] {
    RegisterIntegerIdents("Cursor", {[](int64_t v, String& ident) { return CursorToIdent(static_cast<Integer>(v), ident); },
                                     [](const String& ident, int64_t& v) {
                                         // Filled by a successful lookup alone, so v is assigned
                                         // after the check and keeps its old value for an unknown
                                         // name.
                                         Integer c;
                                         if (!IdentToCursor(ident, c)) return false;
                                         v = c;
                                         return true;
                                     }});
    return true;
}();

}  // namespace

bool CursorToIdent(Integer Cursor, String& Ident) {
    for (const TCursorName& n : kCursorNames)
        if (n.Value == Cursor) {
            Ident = n.Name;
            return true;
        }
    // Ident is left as it was, so callers must test the result before using it.
    return false;
}

bool IdentToCursor(const String& Ident, Integer& Cursor) {
    // SameText ignores case, so "CRARROW" finds crArrow too.
    for (const TCursorName& n : kCursorNames)
        if (SameText(Ident, n.Name)) {
            Cursor = n.Value;
            return true;
        }
    return false;
}

}  // namespace vesk
