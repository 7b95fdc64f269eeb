// Columns of the grid: TVeskColumnTitle, TVeskColumn and their collection TVeskDBGridColumns.
//
// A column binds one field by name and carries its display and editing settings. Values that a
// column can take from elsewhere (colour, width, font, alignment, read-only, input method, and
// the title's caption, colour, alignment and font) are either assigned on the column — their
// member is then in AssignedValues — or follow their default (the field, the grid, a constant).
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "runtime/grid/VeskDBGridTypes.h"

namespace vesk {

// Declares a grid column, its title and the collection holding both, where a value is either
// assigned or read live from its default. The assigned flags for column and title sit together in
// the column's FAssignedValues, which the title reaches as a friend. Setters store a value and
// call Changed, which passes through the column to the collection as either a one-column update or
// a full layout. Sort state is split between each title's marker and the collection's order list,
// so both must change together. A column owns its title, and the title points back to the column
// without owning it.
class TField;
class TImageList;
class TPopupMenu;
class TStream;
class TVeskColumn;
class TVeskCustomDBGrid;
class TVeskDBGridColumns;

// Copies Source into Dest with Dest's change handler detached, so nothing is assigned or notified
// (the silent re-copy of a default font into a column's or a title's font).
void SilentFontCopy(TFont* Dest, TFont* Source);

// A title exists only as part of one column: it keeps its own caption, colour, alignment and font
// members, but whether they count is recorded in the column's set. Grid lookups and change notices
// also go through the column.
class TVeskColumnTitle : public TPersistent {
    VESK_CLASS(TVeskColumnTitle, TPersistent)
public:
    // Column must not be null and must already answer GetGrid, because the constructor copies the
    // default font, which comes from the grid or, with no grid, from the column's own font.
    explicit TVeskColumnTitle(TVeskColumn* Column);
    ~TVeskColumnTitle() override;

    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;
    TVeskColumn* GetColumn() const { return FColumn; }

    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment Value);
    // A constant: the title does not follow the alignment of its column, so right-aligned numbers
    // still get a left-aligned title unless one is assigned.
    TAlignment DefaultAlignment() const { return taLeftJustify; }
    // True only when the value is assigned and also differs from the default, so assigning
    // taLeftJustify explicitly counts as assigned but is not stored.
    bool IsAlignmentStored() const;
    String GetCaption() const;
    virtual void SetCaption(const String& Value);
    String DefaultCaption() const;
    bool IsCaptionStored() const;
    TColor GetColor() const;
    void SetColor(TColor Value);
    TColor DefaultColor() const;
    bool IsColorStored() const;
    // Not const because reading may first re-copy a default font that has changed since the last
    // call.
    TFont* GetFont();
    void SetFont(TFont* Value);
    TFont* DefaultFont() const;
    bool IsFontStored() const;
    void RefreshDefaultFont();
    // Handler of the title font's OnChange: a change made directly on the font object counts as an
    // assignment, just like SetFont.
    void FontChanged(TObject* Sender);

    bool GetButton() const { return FButton; }
    void SetButton(bool Value);
    bool GetEllipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    const String& GetHeader() const { return FHeader; }
    void SetHeader(const String& Value);
    const String& GetHeaderHint() const { return FHeaderHint; }
    // Stores the text without notifying, unlike SetHeader.
    void SetHeaderHint(const String& Value) { FHeaderHint = Value; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TVAlignment GetVAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    bool GetAutoToggle() const { return FAutoToggle; }
    void SetAutoToggle(bool Value) { FAutoToggle = Value; }
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    // Keeps the pointer without taking ownership and, when there is a grid, registers the grid to
    // be told when the menu is freed.
    void SetPopupMenu(TPopupMenu* Value);

    // Sort markers
    TMarker GetMarker() const { return FMarker; }
    void SetMarker(TMarker Value);
    int GetMarkerIndex() const { return FMarkerIndex; }
    // A negative value removes the column from the sort order. Otherwise the low bit is the
    // direction (1 descends), and the rest may be replaced according to the grid's options, so the
    // index read back can differ from the one passed in.
    void SetMarkerIndex(int Value);
    // Half the marker index rounded down, or -1 without a marker. Under automatic toggling this is
    // the sort position counted from 1: indexes 4 and 5 both give 2.
    int GetOrderIndex() const;
    void SetOrderIndex(int Value);
    // Moves the marker one step on, as a title click would. With Exclusive the other columns lose
    // their markers first.
    void ToggleMarker(bool Exclusive);

    // Header rows: Header holds them top to bottom, separated by "|".
    int GetHeaderRowCount() const;
    // Index counts from 0 at the top row. An index outside the header gives an empty string, the
    // same result as a row that is present but blank.
    String GetHeaderRows(int Index) const { return GetHeaderText(FHeader, Index); }
    String GetHeaderHintRows(int Index) const { return GetHeaderText(FHeaderHint, Index); }
    static String GetHeaderText(const String& S, int Index);
    // Returns nullptr when the header cell at row Index does not continue into the left neighbour,
    // which makes this column the left edge of the merged cell.
    TVeskColumn* HeaderLeft(int Index) const;
    TVeskColumn* HeaderRight(int Index) const;

    virtual void RestoreDefaults();

protected:
    // Pass true when the change can affect the layout, as a font or header text does, and false
    // when updating this column is enough.
    void Changed(bool AllItems);

private:
    friend class TVeskColumn;
    friend class TVeskDBGridColumns;
    TVeskColumn* HeaderNeighbour(int Index, int Step) const;
    // Tests the column's set, not one of the title's own, so v should be one of the cvTitle
    // values.
    bool HasValue(TColumnValue v) const;
    void AssignValue(TColumnValue v);
    TVeskCustomDBGrid* GetGrid() const;

    // Back pointer that is used without a null check throughout the title.
    TVeskColumn* FColumn;
    // Means nothing until cvTitleCaption is assigned; until then GetCaption computes the text from
    // the field.
    String FCaption;
    // Exists from construction on. While cvTitleFont is unassigned it holds a copy of the default
    // font, so callers get a font object either way.
    std::unique_ptr<TFont> FFont;
    // The 0 is never returned as a colour, since GetColor uses DefaultColor until cvTitleColor is
    // assigned.
    TColor FColor = 0;
    TAlignment FAlignment = taLeftJustify;
    bool FButton = true;
    bool FEllipsis = true;
    TMarker FMarker = tmNone;
    String FHeader;
    bool FWordWrap = true;
    TVAlignment FVAlignment = tvCenter;
    String FHint;
    String FHeaderHint;
    int FImageIndex = -1;
    // -1 means no marker. It must agree with FMarker and with the column's presence in the order
    // list; SetMarker and SetMarkerIndex call each other to keep the three in step.
    int FMarkerIndex = -1;
    bool FAutoToggle = true;
    TPopupMenu* FPopupMenu = nullptr;
};

// An item of TVeskDBGridColumns that owns its title, fonts and pick lists through smart pointers,
// while the field, popup menu and image list are plain pointers to objects owned elsewhere.
class TVeskColumn : public TCollectionItem {
    VESK_CLASS(TVeskColumn, TCollectionItem)
public:
    explicit TVeskColumn(TCollection* Collection);
    ~TVeskColumn() override;

    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;
    void SetIndex(int Value) override;

    TVeskCustomDBGrid* GetGrid() const;
    TVeskDBGridColumns* GetColumns() const;
    TField* GetField();
    virtual void SetField(TField* Value);
    const String& GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    // When false, the title's SetCaption writes to the field's display label instead of storing a
    // caption on the column.
    bool GetCustomized() const { return FCustomized; }
    // The bound field as it stands, without binding one lazily.
    TField* GetBoundField() const { return FField; }
    // Returns a copy, so changing the result does not affect the column. It covers the title's
    // values as well as the column's own.
    TColumnValues GetAssignedValues() const { return FAssignedValues; }

    // Values with defaults
    TAlignment GetAlignment();
    virtual void SetAlignment(TAlignment Value);
    TAlignment DefaultAlignment();
    bool IsAlignmentStored();
    TColor GetColor() const;
    void SetColor(TColor Value);
    TColor DefaultColor() const;
    bool IsColorStored() const;
    TFont* GetFont();
    void SetFont(TFont* Value);
    TFont* DefaultFont() const;
    bool IsFontStored() const;
    TImeMode GetImeMode() const;
    virtual void SetImeMode(TImeMode Value);
    TImeMode DefaultImeMode() const;
    bool IsImeModeStored() const;
    String GetImeName() const;
    virtual void SetImeName(const String& Value);
    String DefaultImeName() const;
    bool IsImeNameStored() const;
    bool GetReadOnly();
    virtual void SetReadOnly(bool Value);
    bool DefaultReadOnly();
    bool IsReadOnlyStored();
    int GetWidth();
    virtual void SetWidth(int Value);
    int DefaultWidth();
    bool IsWidthStored();
    int GetTrueWidth();
    int GetWidthBase();
    void SetWidthBase(int Value);
    int GetWidthMax() const { return FWidthMax; }
    void SetWidthMax(int Value);
    int GetWidthMin() const { return FWidthMin; }
    void SetWidthMin(int Value);
    void RefreshDefaultFont();
    void FontChanged(TObject* Sender);

    // Made by CreateTitle once the column is complete (see CompleteCreation), or on first use.
    TVeskColumnTitle* GetTitle() const { return FTitle ? FTitle.get() : MakeTitle(); }
    void SetTitle(TVeskColumnTitle* Value);

    // Object fields
    TVeskColumn* GetParentColumn();
    int Depth();
    bool GetExpandable();
    bool GetExpanded();
    void SetExpanded(bool Value);
    bool GetVisible();
    void SetVisible(bool Value);
    bool GetShowing();
    int GetExpandIndex();
    int GetExpandWidth();
    void Synchronize();

    // Plain settings
    TStrings* GetPickList();
    void SetPickList(TStrings* Value);
    TStrings* GetPickText();
    void SetPickText(TStrings* Value);
    // A list that was never created and one with no entries are treated alike, so callers need no
    // null check.
    bool HasPickList() const { return FPickList && FPickList->GetCount() > 0; }
    bool HasPickText() const { return FPickText && FPickText->GetCount() > 0; }
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    unsigned GetDropDownRows() const { return FDropDownRows; }
    // Stored without notifying, so a changed count does not by itself cause an update.
    void SetDropDownRows(unsigned Value) { FDropDownRows = Value; }
    TColumnButtonStyle GetButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TColumnButtonStyle Value);
    bool GetEllipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    bool GetShowBlob() const { return FShowBlob; }
    void SetShowBlob(bool Value);
    bool GetShowEdit() const { return FShowEdit; }
    void SetShowEdit(bool Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TVAlignment GetVAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value);
    TImageDraw GetImageDraw() const { return FImageDraw; }
    void SetImageDraw(TImageDraw Value);
    bool GetQuickDraw() const { return FQuickDraw; }
    void SetQuickDraw(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetWallpaper() const { return FWallpaper; }
    void SetWallpaper(bool Value);
    int GetImageOffsetX() const { return FImageOffsetX; }
    void SetImageOffsetX(int Value);
    int GetImageOffsetY() const { return FImageOffsetY; }
    void SetImageOffsetY(int Value);
    bool GetCheckBox() const { return FCheckBox; }
    void SetCheckBox(bool Value);
    const String& GetCheckBoxValues() const { return FCheckBoxValues; }
    void SetCheckBoxValues(const String& Value);
    static String DefaultCheckBoxValues();
    TCheckBoxToggle GetCheckBoxToggle() const { return FCheckBoxToggle; }
    void SetCheckBoxToggle(TCheckBoxToggle Value) { FCheckBoxToggle = Value; }
    int GetBaseWidth() const { return FBaseWidth; }
    // Only records the width and sends no notice. SetWidth and SetWidthBase are separate calls.
    void SetBaseWidth(int Value) { FBaseWidth = Value; }
    TStretchState GetStretchState() const { return FStretchState; }
    void SetStretchState(TStretchState Value) { FStretchState = Value; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    const String& GetEditorHint() const { return FEditorHint; }
    void SetEditorHint(const String& Value) { FEditorHint = Value; }
    bool GetToolTips() const { return FToolTips; }
    void SetToolTips(bool Value);
    TToolTipsWidth GetToolTipsWidth() const { return FToolTipsWidth; }
    void SetToolTipsWidth(TToolTipsWidth Value);
    TImageList* GetImages() const { return FImages; }
    void SetImages(TImageList* Value);
    TColor GetTransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value);
    TVeskPickOptions GetPickOptions() const { return FPickOptions; }
    void SetPickOptions(TVeskPickOptions Value);
    TVeskListOptions GetListOptions() const { return FListOptions; }
    void SetListOptions(TVeskListOptions Value) { FListOptions = Value; }
    bool GetSuppressRTL() const { return FSuppressRTL; }
    void SetSuppressRTL(bool Value);
    bool GetAutoNumber() const { return FAutoNumber; }
    void SetAutoNumber(bool Value);

    // Override this to supply a title of a derived class. It must not be called from the column's
    // constructor: C++ would run the base version there, because the derived part does not exist
    // yet.
    virtual TVeskColumnTitle* CreateTitle();
    virtual void RestoreDefaults();

    // Check boxes and images of the current record's cell (the painted one while painting).
    bool IsCheckBoxValue(bool Value);
    int GetCheckBoxImageIndex();
    // A new bitmap into Bitmap, or nullptr (Bitmap untouched) when there is none.
    TBitmap* GetCheckBoxImage(std::unique_ptr<TBitmap>& Bitmap);
    int GetImageIndex();
    TBitmap* GetImage(int Index, std::unique_ptr<TBitmap>& Bitmap);
    void ToggleCheckBoxValue();

    // Notifies the collection: nullptr (a layout) when AllItems, else this column only.
    void NotifyChanged(bool AllItems) { Changed(AllItems); }

private:
    friend class TVeskDBGridColumns;
    // The title reads and changes FAssignedValues directly, which is why it needs friend access.
    friend class TVeskColumnTitle;
    // Runs once the whole column (a descendant too) is constructed: makes the title through
    // the virtual CreateTitle and releases the grid's layout taken by the constructor.
    void CompleteCreation();
    // Const so that GetTitle can stay const; it can still fill FTitle because that member is
    // mutable.
    TVeskColumnTitle* MakeTitle() const;
    void CopyDefaultFont(bool Always);
    void DropAlwaysShowEditor();
    bool PickListsShowInText() const;
    void ResetPlainSettings();
    bool LinkActive() const;
    int MeasureZero(int& Overhang, int& AveCharWidth);
    // Shared body for setters of plain settings. It fits only values whose change concerns this
    // column alone, because it notifies with false; a setting that affects the layout needs
    // Changed(true) instead.
    template <typename T>
    void SetNotify(T& Field, const T& Value) {
        // Without this test, assigning an unchanged value would still trigger an update.
        if (Field == Value) return;
        Field = Value;
        Changed(false);
    }

    // The field is not owned here. GetBoundField returns this pointer as it is, so it can be null
    // even when FFieldName is set.
    TField* FField = nullptr;
    String FFieldName;
    // Placeholder until the colour is marked in FAssignedValues; the same holds for the width
    // below.
    TColor FColor = 0;
    int FWidth = 0;
    // Null until the title is first made, so code inside the class should go through GetTitle
    // rather than use this member.
    mutable std::unique_ptr<TVeskColumnTitle> FTitle;
    TVeskCustomDBGrid* FCreationLayout = nullptr;  // grid whose layout the creation holds
    std::unique_ptr<TFont> FFont;
    TImeMode FImeMode = imDontCare;
    String FImeName;
    std::unique_ptr<TStringList> FPickList;
    TPopupMenu* FPopupMenu = nullptr;
    unsigned FDropDownRows = 7;
    TColumnButtonStyle FButtonStyle = cbsAuto;
    TAlignment FAlignment = taLeftJustify;
    bool FReadOnly = false;
    // One set for both column and title. Clearing a flag is enough to make a value follow its
    // default again, although for a font the copy must also be refreshed.
    TColumnValues FAssignedValues;
    bool FVisible = true;
    bool FExpanded = true;
    bool FCustomized = true;
    bool FEllipsis = true;
    bool FShowBlob = true;
    bool FShowEdit = true;
    bool FWordWrap = true;
    TVAlignment FVAlignment = tvCenter;
    TImageDraw FImageDraw = idCenter;
    bool FQuickDraw = true;
    bool FTransparent = false;
    bool FWallpaper = false;
    int FWidthMax = -1;
    int FWidthMin = -1;
    int FImageOffsetX = 0;
    int FImageOffsetY = 0;
    bool FCheckBox = false;
    String FCheckBoxValues;
    TCheckBoxToggle FCheckBoxToggle = ctOnCellClick;
    int FBaseWidth = 64;
    TStretchState FStretchState = swFree;
    String FHint;
    String FEditorHint;
    bool FToolTips = true;
    TToolTipsWidth FToolTipsWidth = ttAutoWidth;
    // Not owned; null means that no image list is set.
    TImageList* FImages = nullptr;
    TColor FTransparentColor = clNone;
    std::unique_ptr<TStringList> FPickText;
    TVeskPickOptions FPickOptions = DefaultPickOptions;
    TVeskListOptions FListOptions = DefaultListOptions;
    bool FSuppressRTL = false;
    bool FAutoNumber = false;
};

// Owns the columns in display order and separately keeps their sort order, so moving a column on
// screen and changing its sort position are independent.
class TVeskDBGridColumns : public TCollection {
    VESK_CLASS(TVeskDBGridColumns, TCollection)
public:
    // ColumnClass must be TVeskColumn or a descendant, because Add and GetColumn cast items to
    // TVeskColumn without checking the type.
    TVeskDBGridColumns(TVeskCustomDBGrid* Grid, const TClassInfo* ColumnClass);
    ~TVeskDBGridColumns() override;

    TVeskColumn* Add() { return static_cast<TVeskColumn*>(TCollection::Add()); }
    TVeskColumn* InternalAdd();
    TVeskColumn* GetColumn(int Index) const { return static_cast<TVeskColumn*>(GetItem(Index)); }
    TVeskColumn* operator[](int Index) const { return GetColumn(Index); }
    // Copies the settings of Value into the column already at Index. Value itself does not enter
    // the collection and stays with the caller.
    void SetColumn(int Index, TVeskColumn* Value) { GetColumn(Index)->Assign(Value); }
    TVeskCustomDBGrid* GetGrid() const { return FGrid; }
    TPersistent* GetOwner() const override;

    TDBGridColumnsState GetState() const;
    void SetState(TDBGridColumnsState Value);
    void RebuildColumns();
    void RestoreDefaults();

    // Column layouts: a component stream of one wrapper with Columns and OrderFields.
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);

    // Sort order
    std::vector<TVeskColumn*>& OrderList() { return FOrderList; }
    // Read-only view. The other overload hands out the live list, and code that inserts, moves or
    // erases through it must then bring the titles' markers into line, as SetOrderIndex does with
    // UpdateMarkers.
    const std::vector<TVeskColumn*>& OrderList() const { return FOrderList; }
    // Position in the sort order counted from 0, or a negative number when the column is not
    // sorted.
    int OrderPosition(const TVeskColumn* Column) const;
    // Takes the marker off each column, which also empties them out of the order list.
    void RemoveMarkers();
    // Rewrites markers from the order list after it has changed; what it does depends on the
    // grid's marker options.
    void UpdateMarkers();

protected:
    // A null Item stands for a change to the whole collection, as sent by Changed(true); otherwise
    // only that column changed.
    void Update(TCollectionItem* Item) override;
    void Added(TCollectionItem* Item) override;

private:
    // Can be null: the marker operations then return without doing anything.
    TVeskCustomDBGrid* FGrid;
    // Sort priority, most significant column first. The pointers do not own the columns, and the
    // marker setters look a column up before adding it so that it appears at most once.
    std::vector<TVeskColumn*> FOrderList;
};

}  // namespace vesk
