// TVeskGridDataLink: the grid's data link, with the map from the grid's columns to the
// dataset's fields and the modified flag of the editor's text.
#pragma once

#include <vector>

#include "platform/db/DataSource.h"

namespace vesk {

class TVeskCustomDBGrid;
class TField;

class TVeskGridDataLink : public TDataLink {
    VESK_CLASS(TVeskGridDataLink, TDataLink)
public:
    static constexpr int MaxMapSize = 0x0FFFFFFF;

    explicit TVeskGridDataLink(TVeskCustomDBGrid* AGrid);
    ~TVeskGridDataLink() override;

    bool AddMapping(const String& FieldName);
    void ClearMapping();
    int GetMappedIndex(int Index) const;
    TField* GetFields(int Index) const;
    int GetFieldCount() const { return FFieldCount; }
    bool GetDefaultFields() const;
    bool GetCustomMap() const { return FCustomMap; }
    // Whether the map holds this field (compared by address: it may be on its way out).
    bool MapsField(const TComponent* Field) const;
    void SetCustomMap(bool Value) { FCustomMap = Value; }
    bool GetModifiedFlag() const { return FModifiedFlag; }
    void Modified() { FModifiedFlag = true; }
    void Reset();
    virtual bool IsAggRow(int Row) const { (void)Row; return false; }
    virtual void BuildAggMap() {}
    TVeskCustomDBGrid* GetGrid() const { return FGrid; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void FocusControl(TField** Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    friend class TVeskCustomDBGrid;
    TVeskCustomDBGrid* FGrid;
    int FFieldCount = 0;
    std::vector<int> FFieldMap;
    std::vector<const TComponent*> FMappedFields;  // the fields behind the entries, for removal
    bool FModifiedFlag = false;
    bool FCustomMap = false;
};

}  // namespace vesk
