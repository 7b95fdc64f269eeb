// Property editors for the grid's own properties: its columns (the columns editor), its master
// grid (no cycles offered), a column's field name (the dataset's fields) and image indexes
// (drawn with their images).
#pragma once

#include "platform/design/DesignEditors.h"

namespace vesk {

class TCustomImageList;
class TVeskCustomDBGrid;

// "(TVeskDBGridColumns)"; the "…" button opens the grid's columns editor.
class TVeskDBGridColumnsProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
};

// Opens the columns editor of Grid, or brings the one already open for it to the front.
void ShowColumnsEditor(IDesigner* Designer, TVeskCustomDBGrid* Grid);

// Offers every grid whose master chain does not lead back to the edited grid.
class TVeskDBGridMasterGridProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;
    void GetValues(const TGetStrProc& Proc) override;

private:
    void FilterProc(const String& S);
    TGetStrProc FProc;
};

// The full names of the dataset's fields, sub-fields of object and array fields right after
// their parent; a closed dataset is opened for the list and closed again.
class TVeskDBGridFieldNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& Proc) override;
};

// An index into an image list, listed with its image; indicator images (for the filler) are
// offered as -2, -3, … so that -1 still means none.
class TVeskDBGridImageIndexProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& Proc) override;
    void ListMeasureWidth(const String& Value, TCanvas* ACanvas, int& AWidth) override;
    void ListMeasureHeight(const String& Value, TCanvas* ACanvas, int& AHeight) override;
    void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
    void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
    void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool ASelected) override;
    // The list the non-negative indexes refer to, and the indicator images (nullptr: none).
    virtual TCustomImageList* GetImageList();
    virtual TCustomImageList* GetIndicators();
};

}  // namespace vesk
