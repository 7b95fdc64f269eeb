// TDataSource connects a dataset to data-aware controls; TDataLink is a control's end of that
// connection. A link asks the dataset for BufferCount record buffers and keeps its own window
// onto them: ActiveRecord is the active record's index inside the window, RecordCount the
// number of filled buffers in it.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/db/DataSet.h"

namespace vesk {

class TBasicAction;  // the action classes live with the controls

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
    VESK_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetAutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    TDataSetState GetState() const { return FState; }
    // Puts the dataset into dsEdit when AutoEdit is on and it is browsing.
    void Edit();
    bool IsLinkedTo(TDataSet* DataSet) const;
    int GetDataLinkCount() const { return static_cast<int>(FDataLinks.size()); }

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TDataChangeEvent OnUpdateData;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent Event, intptr_t Info);
    void NotifyDataLinks(TDataEvent Event, intptr_t Info);
    void UpdateState();
    void SetState(TDataSetState Value);
    void AddDataLink(TDataLink* Link);
    void RemoveDataLink(TDataLink* Link);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FDataLinks;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    bool FAutoEdit = true;
};

class TDataLink : public TPersistent {
    VESK_CLASS(TDataLink, TPersistent)
public:
    TDataLink();
    ~TDataLink() override;

    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* GetDataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
    bool GetActive() const { return FActive; }
    // Index of the dataset's active record inside this link's window.
    int GetActiveRecord() const;
    void SetActiveRecord(int Value);
    int GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    // Filled buffers inside the window (at most BufferCount).
    int GetRecordCount() const;
    bool GetBOF() const;
    bool GetEOF() const;
    int MoveBy(int Distance);
    bool GetEditing() const { return FEditing; }
    // Puts the dataset into edit mode when allowed; answers Editing.
    bool Edit();
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetVisualControl() const { return FVisualControl; }
    void SetVisualControl(bool Value) { FVisualControl = Value; }
    // Runs UpdateData with Updating set (the record is being written, RecordChanged is muted).
    void UpdateRecord();
    // Serve the data-aware standard actions aimed at this link's data source (answer true when
    // handled). No action classes exist yet, so no action is served.
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int Distance) { (void)Distance; DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TFieldRef Field) { (void)Field; }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) { (void)Field; }
    virtual void UpdateData() {}
    bool GetUpdating() const { return FUpdating; }

private:
    friend class TDataSource;
    friend class TDataSet;
    void DataEvent(TDataEvent Event, intptr_t Info);
    void UpdateState();
    void SetActive(bool Value);
    void SetEditing(bool Value);
    void UpdateRange();

    TDataSource* FDataSource = nullptr;
    int FFirstRecord = 0;
    int FBufferCount = 1;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
    bool FVisualControl = false;
};

}  // namespace vesk
