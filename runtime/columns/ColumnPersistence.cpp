// Published properties of columns and titles, and column layouts saved to streams and files.
//
// SaveToStream: TColumnsWrapper{Columns = this, OrderFields} → WriteComponent.
// LoadFromStream: TColumnsWrapper{Columns = temporary} → ReadComponent → Assign → OrderFields,
// inside one order bracket so that at most one OnOrderChanged is raised.

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/controls/ControlEnums.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/ImgList.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/grid/GridGuards.h"

namespace vesk {

// Enumerations of the column model, for streaming and the designer.
const TEnumInfo kColumnButtonStyleInfo("TColumnButtonStyle", {"cbsAuto", "cbsEllipsis", "cbsNone"});
// The position of a name is its ordinal and, in a set, its bit number: loAllowClearValue is third,
// so ordinal 2 and bit value 4. The names must therefore follow the declaration order of the
// enumeration, or values would be saved under a neighbour's name.
const TEnumInfo kVeskListOptionInfo("TVeskListOption", {"loAutoDropDown", "loSelectNextValue", "loAllowClearValue"});
// Saved layouts hold these names as text, so renaming one makes older streams unreadable for that
// element. poStoreItemIndex, for example, has ordinal 3 and bit value 8 in memory, but a stream
// carries only its name.
const TEnumInfo kVeskPickOptionInfo("TVeskPickOption", {"poDropDownList", "poListItemsOnly", "poSelectPickText",
                                                         "poStoreItemIndex", "poAcceptPickList", "poAcceptItemIndex"});
const TEnumInfo kImageDrawInfo("TImageDraw", {"idAlignment", "idOpposite", "idCenter", "idScaled", "idStretch",
                                              "idTileCell", "idTileGrid", "idTileCol", "idTileRow"});
const TEnumInfo kVAlignmentInfo("TVAlignment", {"tvTopJustify", "tvBottomJustify", "tvCenter"});
const TEnumInfo kCheckBoxToggleInfo("TCheckBoxToggle", {"ctCustomToggle", "ctKeyPressOnly", "ctOnCellClick", "ctSelectClick"});
const TEnumInfo kToolTipsWidthInfo("TToolTipsWidth", {"ttAutoWidth", "ttFixedWidth"});
const TEnumInfo kMarkerInfo("TMarker", {"tmNone", "tmAscend", "tmDescend"});

namespace {
// Stored test for text properties: an empty string is left out of the stream, so reading cannot
// clear a text that the target already holds. LoadFromStream avoids that by reading into new
// columns.
bool NotEmpty(const String& s) { return !s.empty(); }
}  // namespace

// A property equal to its Default, or whose Stored test answers false, is not written, and reading
// then leaves it untouched. Each Default must therefore equal what a new column starts with: if a
// new column began with DropDownRows 0, a saved 7 would be omitted and come back as 0.
VESK_PUBLISH(TVeskColumn) {
    Prop.Enum("Alignment", kAlignmentInfo, &TVeskColumn::GetAlignment, &TVeskColumn::SetAlignment)
        .Stored(&TVeskColumn::IsAlignmentStored);
    Prop.Boolean("AutoNumber", &TVeskColumn::GetAutoNumber, &TVeskColumn::SetAutoNumber).Default(false);
    Prop.Enum("ButtonStyle", kColumnButtonStyleInfo, &TVeskColumn::GetButtonStyle, &TVeskColumn::SetButtonStyle)
        .Default(cbsAuto);
    Prop.Boolean("CheckBox", &TVeskColumn::GetCheckBox, &TVeskColumn::SetCheckBox).Default(false);
    // The default is the third name, ordinal 2, so a zeroed field would not match it; the column
    // has to be initialised to ctOnCellClick explicitly. The same holds for idCenter and tvCenter
    // below.
    Prop.Enum("CheckBoxToggle", kCheckBoxToggleInfo, &TVeskColumn::GetCheckBoxToggle, &TVeskColumn::SetCheckBoxToggle)
        .Default(ctOnCellClick);
    // Compared with the shared default text rather than with empty, so a deliberately empty value
    // differs from a non-empty default and is written.
    Prop.Str("CheckBoxValues", &TVeskColumn::GetCheckBoxValues, &TVeskColumn::SetCheckBoxValues)
        .Stored([](const TVeskColumn* c) { return c->GetCheckBoxValues() != TVeskColumn::DefaultCheckBoxValues(); });
    Prop.Integer("Color", &TVeskColumn::GetColor, &TVeskColumn::SetColor).Stored(&TVeskColumn::IsColorStored);
    Prop.Integer("DropDownRows", &TVeskColumn::GetDropDownRows, &TVeskColumn::SetDropDownRows).Default(7);
    Prop.Str("EditorHint", &TVeskColumn::GetEditorHint, &TVeskColumn::SetEditorHint)
        .Stored([](const TVeskColumn* c) { return NotEmpty(c->GetEditorHint()); });
    Prop.Boolean("Ellipsis", &TVeskColumn::GetEllipsis, &TVeskColumn::SetEllipsis).Default(true);
    Prop.Boolean("Expanded", &TVeskColumn::GetExpanded, &TVeskColumn::SetExpanded).Default(true);
    Prop.Str("FieldName", &TVeskColumn::GetFieldName, &TVeskColumn::SetFieldName)
        .Stored([](const TVeskColumn* c) { return NotEmpty(c->GetFieldName()); });
    Prop.Object("Font", &TVeskColumn::GetFont, &TVeskColumn::SetFont).Stored(&TVeskColumn::IsFontStored);
    Prop.Str("Hint", &TVeskColumn::GetHint, &TVeskColumn::SetHint)
        .Stored([](const TVeskColumn* c) { return NotEmpty(c->GetHint()); });
    Prop.Enum("ImageDraw", kImageDrawInfo, &TVeskColumn::GetImageDraw, &TVeskColumn::SetImageDraw).Default(idCenter);
    Prop.Integer("ImageOffsetX", &TVeskColumn::GetImageOffsetX, &TVeskColumn::SetImageOffsetX).Default(0);
    Prop.Integer("ImageOffsetY", &TVeskColumn::GetImageOffsetY, &TVeskColumn::SetImageOffsetY).Default(0);
    // A component property streams as a reference by name; the pictures of the image list are not
    // part of the layout.
    Prop.Component("Images", &TVeskColumn::GetImages, &TVeskColumn::SetImages);
    Prop.Enum("ImeMode", kImeModeInfo, &TVeskColumn::GetImeMode, &TVeskColumn::SetImeMode)
        .Stored(&TVeskColumn::IsImeModeStored);
    Prop.Str("ImeName", &TVeskColumn::GetImeName, &TVeskColumn::SetImeName).Stored(&TVeskColumn::IsImeNameStored);
    Prop.Set("ListOptions", kVeskListOptionInfo, &TVeskColumn::GetListOptions, &TVeskColumn::SetListOptions)
        .Default(DefaultListOptions);
    // The test asks HasPickList, so deciding whether to write the list does not go through
    // GetPickList.
    Prop.Object("PickList", &TVeskColumn::GetPickList, &TVeskColumn::SetPickList)
        .Stored([](const TVeskColumn* c) { return c->HasPickList(); });
    Prop.Set("PickOptions", kVeskPickOptionInfo, &TVeskColumn::GetPickOptions, &TVeskColumn::SetPickOptions)
        .Default(DefaultPickOptions);
    Prop.Object("PickText", &TVeskColumn::GetPickText, &TVeskColumn::SetPickText)
        .Stored([](const TVeskColumn* c) { return c->HasPickText(); });
    Prop.Component("PopupMenu", &TVeskColumn::GetPopupMenu, &TVeskColumn::SetPopupMenu);
    Prop.Boolean("QuickDraw", &TVeskColumn::GetQuickDraw, &TVeskColumn::SetQuickDraw).Default(true);
    Prop.Boolean("ReadOnly", &TVeskColumn::GetReadOnly, &TVeskColumn::SetReadOnly).Stored(&TVeskColumn::IsReadOnlyStored);
    Prop.Boolean("ShowBlob", &TVeskColumn::GetShowBlob, &TVeskColumn::SetShowBlob).Default(true);
    Prop.Boolean("ShowEdit", &TVeskColumn::GetShowEdit, &TVeskColumn::SetShowEdit).Default(true);
    Prop.Boolean("SuppressRTL", &TVeskColumn::GetSuppressRTL, &TVeskColumn::SetSuppressRTL).Default(false);
    // No Stored condition here: the title's own table decides, property by property, what is
    // written beneath this name.
    Prop.Object("Title", &TVeskColumn::GetTitle, &TVeskColumn::SetTitle);
    Prop.Boolean("ToolTips", &TVeskColumn::GetToolTips, &TVeskColumn::SetToolTips).Default(true);
    Prop.Enum("ToolTipsWidth", kToolTipsWidthInfo, &TVeskColumn::GetToolTipsWidth, &TVeskColumn::SetToolTipsWidth)
        .Default(ttAutoWidth);
    Prop.Boolean("Transparent", &TVeskColumn::GetTransparent, &TVeskColumn::SetTransparent).Default(false);
    // clNone is the value at which GetImage leaves the bitmap's transparent color alone, so a
    // column without this entry in the stream draws its images that way.
    Prop.Integer("TransparentColor", &TVeskColumn::GetTransparentColor, &TVeskColumn::SetTransparentColor)
        .Default(clNone);
    Prop.Enum("VAlignment", kVAlignmentInfo, &TVeskColumn::GetVAlignment, &TVeskColumn::SetVAlignment).Default(tvCenter);
    // Without a default the value is written whether true or false, so a saved layout states the
    // visibility of each column explicitly.
    Prop.Boolean("Visible", &TVeskColumn::GetVisible, &TVeskColumn::SetVisible).NoDefault();
    Prop.Boolean("Wallpaper", &TVeskColumn::GetWallpaper, &TVeskColumn::SetWallpaper).Default(false);
    Prop.Integer("Width", &TVeskColumn::GetWidth, &TVeskColumn::SetWidth).Stored(&TVeskColumn::IsWidthStored);
    Prop.Integer("WidthBase", &TVeskColumn::GetWidthBase, &TVeskColumn::SetWidthBase).Stored(false);
    Prop.Integer("WidthMax", &TVeskColumn::GetWidthMax, &TVeskColumn::SetWidthMax).Default(-1);
    Prop.Integer("WidthMin", &TVeskColumn::GetWidthMin, &TVeskColumn::SetWidthMin).Default(-1);
    Prop.Boolean("WordWrap", &TVeskColumn::GetWordWrap, &TVeskColumn::SetWordWrap).Default(true);
}

// The omission rule of the column table applies here too: the defaults must match the initial
// state of a new title, including the true ones such as AutoToggle and Button.
VESK_PUBLISH(TVeskColumnTitle) {
    Prop.Enum("Alignment", kAlignmentInfo, &TVeskColumnTitle::GetAlignment, &TVeskColumnTitle::SetAlignment)
        .Stored(&TVeskColumnTitle::IsAlignmentStored);
    Prop.Boolean("AutoToggle", &TVeskColumnTitle::GetAutoToggle, &TVeskColumnTitle::SetAutoToggle).Default(true);
    Prop.Boolean("Button", &TVeskColumnTitle::GetButton, &TVeskColumnTitle::SetButton).Default(true);
    Prop.Str("Caption", &TVeskColumnTitle::GetCaption, &TVeskColumnTitle::SetCaption)
        .Stored(&TVeskColumnTitle::IsCaptionStored);
    Prop.Integer("Color", &TVeskColumnTitle::GetColor, &TVeskColumnTitle::SetColor)
        .Stored(&TVeskColumnTitle::IsColorStored);
    Prop.Boolean("Ellipsis", &TVeskColumnTitle::GetEllipsis, &TVeskColumnTitle::SetEllipsis).Default(true);
    Prop.Object("Font", &TVeskColumnTitle::GetFont, &TVeskColumnTitle::SetFont).Stored(&TVeskColumnTitle::IsFontStored);
    Prop.Str("Header", &TVeskColumnTitle::GetHeader, &TVeskColumnTitle::SetHeader)
        .Stored([](const TVeskColumnTitle* t) { return NotEmpty(t->GetHeader()); });
    Prop.Str("HeaderHint", &TVeskColumnTitle::GetHeaderHint, &TVeskColumnTitle::SetHeaderHint)
        .Stored([](const TVeskColumnTitle* t) { return NotEmpty(t->GetHeaderHint()); });
    Prop.Str("Hint", &TVeskColumnTitle::GetHint, &TVeskColumnTitle::SetHint)
        .Stored([](const TVeskColumnTitle* t) { return NotEmpty(t->GetHint()); });
    // Index 0 differs from the default of -1 and is therefore written; a new title must start at
    // -1, or an omitted value would come back as index 0.
    Prop.Integer("ImageIndex", &TVeskColumnTitle::GetImageIndex, &TVeskColumnTitle::SetImageIndex).Default(-1);
    Prop.Enum("Marker", kMarkerInfo, &TVeskColumnTitle::GetMarker, &TVeskColumnTitle::SetMarker).Default(tmNone);
    Prop.Integer("MarkerIndex", &TVeskColumnTitle::GetMarkerIndex, &TVeskColumnTitle::SetMarkerIndex).Default(-1);
    // Left out of the stream; a layout carries the order as the OrderFields text of
    // TColumnsWrapper instead.
    Prop.Integer("OrderIndex", &TVeskColumnTitle::GetOrderIndex, &TVeskColumnTitle::SetOrderIndex).Stored(false);
    Prop.Component("PopupMenu", &TVeskColumnTitle::GetPopupMenu, &TVeskColumnTitle::SetPopupMenu);
    Prop.Enum("VAlignment", kVAlignmentInfo, &TVeskColumnTitle::GetVAlignment, &TVeskColumnTitle::SetVAlignment)
        .Default(tvCenter);
    Prop.Boolean("WordWrap", &TVeskColumnTitle::GetWordWrap, &TVeskColumnTitle::SetWordWrap).Default(true);
}

// --- column layouts -------------------------------------------------------------------------
class TColumnsWrapper : public TComponent {
    VESK_CLASS(TColumnsWrapper, TComponent)
public:
    explicit TColumnsWrapper(TComponent* AOwner) : TComponent(AOwner) {}
    TVeskDBGridColumns* GetColumns() const { return FColumns; }
    // Only the pointer is kept. The collection belongs to the caller and must stay alive while the
    // wrapper is written or read.
    void SetColumns(TVeskDBGridColumns* Value) { FColumns = Value; }
    const String& GetOrderFields() const { return FOrderFields; }
    void SetOrderFields(const String& Value) { FOrderFields = Value; }

private:
    TVeskDBGridColumns* FColumns = nullptr;
    String FOrderFields;
};
VESK_IMPLEMENT_CLASS(TColumnsWrapper);

// These two property names are part of the saved layout format; renaming either one breaks the
// reading of existing files.
VESK_PUBLISH(TColumnsWrapper) {
    // The collection object is read in place: the wrapper never replaces it.
    Prop.Object("Columns", &TColumnsWrapper::GetColumns, nullptr);
    Prop.Str("OrderFields", &TColumnsWrapper::GetOrderFields, &TColumnsWrapper::SetOrderFields)
        .Stored([](const TColumnsWrapper* w) { return NotEmpty(w->GetOrderFields()); });
}

void TVeskDBGridColumns::SaveToStream(TStream* Stream) {
    TColumnsWrapper wrapper(nullptr);
    wrapper.SetColumns(this);
    // Without a grid the text is empty, and the Stored test then leaves OrderFields out of the
    // stream.
    wrapper.SetOrderFields(FGrid ? FGrid->GetOrderFields() : String());
    Stream->WriteComponent(&wrapper);
}

void TVeskDBGridColumns::SaveToFile(const String& FileName) {
    // fmCreate replaces an existing file of that name; the stream's destructor closes it, also
    // when writing throws.
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TVeskDBGridColumns::LoadFromStream(TStream* Stream) {
    TColumnsWrapper wrapper(nullptr);
    // Reading goes into a new collection, so properties missing from the stream take their initial
    // values instead of keeping those of the current columns. The grid creates it when there is
    // one, otherwise it is built from this collection's item class.
    std::unique_ptr<TVeskDBGridColumns> temporary =
        FGrid ? FGrid->CreateColumns() : std::make_unique<TVeskDBGridColumns>(nullptr, GetItemClass());
    wrapper.SetColumns(temporary.get());
    // Declared after the temporary collection, so it is released first and its bracket covers both
    // Assign and SetOrderFields, also when an exception leaves the method.
    TOrderGuard orderUpdate(FGrid);
    FOrderList.clear();
    try {
        // If this throws, Assign is not reached and the half-read columns are discarded with the
        // temporary collection. Both the failing and the normal path empty FOrderList, so an entry
        // added to it during the read is gone before those columns are destroyed.
        Stream->ReadComponent(&wrapper);
    } catch (...) {
        FOrderList.clear();
        throw;
    }
    FOrderList.clear();
    Assign(temporary.get());
    // Comes after Assign so that the order is applied to the loaded columns. A layout without
    // OrderFields leaves the wrapper's text empty, and the grid is then given an empty order
    // rather than keeping its previous one.
    if (FGrid) FGrid->SetOrderFields(wrapper.GetOrderFields());
}

void TVeskDBGridColumns::LoadFromFile(const String& FileName) {
    // Other readers may hold the file open at the same time, but writing to it is denied while the
    // layout is being read.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

}  // namespace vesk
