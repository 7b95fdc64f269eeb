// TVeskDBColumnsDialog: a non-visual component whose Execute shows the column chooser, a modal
// form (TVeskDBColumnsForm) listing the columns of one grid with a check mark each; the user
// checks the visible columns and drags them into another order.
#pragma once

#include <array>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/controls/Forms.h"

namespace vesk {

class TVeskColumn;
class TVeskCustomDBGrid;
class TVeskDBGrid;
class TVeskDBColumnsForm;

enum TVeskDBColumnsOption {
    coAllowMoving,      // drag and Shift+Up/Down reorder; saving sets the column order
    coAutoUpdate,       // every change reaches the grid at once; any close counts as OK
    coCancelButton,
    coApplyButton,
    coHelpButton,
    coMarkPrintedCols,  // kept for the stream; changes nothing
    coMarkVisibleCols,  // check marks show and set the columns' Visible
    coShowEmptyCols,    // columns without a bound field are listed
    coShowFixedCols,    // the grid's fixed columns are listed (and cannot be dragged)
    coShowHeaders       // items show the title's header rows before the caption
};
using TVeskDBColumnsOptions = TSet<TVeskDBColumnsOption, 10>;
extern const TEnumInfo kVeskDBColumnsOptionInfo;

inline constexpr TVeskDBColumnsOptions DefaultVeskDBColumnsOptions{coAllowMoving, coCancelButton, coHelpButton,
                                                                   coMarkVisibleCols, coShowEmptyCols};

// Put in place of every "|" of a listed text when headers are shown (" » "), and of every
// carriage return (a no-break space). The application may change both.
extern String HeaderBreak;
extern String LineBreak;

// The four button captions (OK, Cancel, Apply, Help) of a ";"-separated text. Each step takes
// the text before the next ";"; a missing ";" leaves that caption empty and the whole rest for
// the next one, and Help takes everything after the third ";".
std::array<String, 4> SplitButtonsTitles(const String& Titles);

// One line of the chooser's list.
struct TColumnsListItem {
    String Text;
    TVeskColumn* Column = nullptr;
    bool Checked = false;
};

// The text a column is listed with: the caption, after the header rows ("|" becomes
// HeaderBreak) when ShowHeaders; carriage returns become LineBreak.
String ColumnsListText(TVeskColumn* Column, bool ShowHeaders);
// The items the chooser lists for a grid with these options.
std::vector<TColumnsListItem> ListGridColumns(TVeskCustomDBGrid* Grid, TVeskDBColumnsOptions Options);
// Writes the list back: visibility from the check marks, the order from the list's order.
void SaveGridColumns(TVeskCustomDBGrid* Grid, TVeskDBColumnsOptions Options,
                     const std::vector<TColumnsListItem>& Items);
// Whether a dragged item may be dropped on another: neither column is one of the grid's fixed ones.
bool CanMoveColumnItem(TVeskCustomDBGrid* Grid, TVeskColumn* Dragged, TVeskColumn* Target);

class TVeskDBColumnsDialog : public TComponent {
    VESK_CLASS(TVeskDBColumnsDialog, TComponent)
public:
    explicit TVeskDBColumnsDialog(TComponent* AOwner);
    ~TVeskDBColumnsDialog() override;

    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
    String GetButtonsTitles() const;
    void SetButtonsTitles(const String& Value);
    bool IsButtonsTitlesStored() const { return GetButtonsTitles() != DefaultButtonsTitles(); }
    String GetColumnsTitle() const;
    void SetColumnsTitle(const String& Value);
    bool IsColumnsTitleStored() const { return GetColumnsTitle() != DefaultColumnsTitle(); }
    TVeskDBGrid* GetDBGrid() const { return FDBGrid; }
    void SetDBGrid(TVeskDBGrid* Value);
    int GetDefaultCount() const { return FDefaultCount; }
    void SetDefaultCount(int Value);
    int GetDefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    THelpContext GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(THelpContext Value) { FHelpContext = Value; }
    int GetMinimumCount() const { return FMinimumCount; }
    void SetMinimumCount(int Value);
    int GetMinimumWidth() const { return FMinimumWidth; }
    void SetMinimumWidth(int Value);
    TVeskDBColumnsOptions GetOptions() const { return FOptions; }
    void SetOptions(TVeskDBColumnsOptions Value);
    String GetTitle() const;
    void SetTitle(const String& Value);
    bool IsTitleStored() const { return GetTitle() != DefaultTitle(); }

    // Virtual operations, in slot order.
    // Makes the form, owned by the application; a descendant may answer a descendant form.
    virtual TVeskDBColumnsForm* CreateForm();
    virtual String DefaultButtonsTitles() const;
    virtual String DefaultColumnsTitle() const;
    virtual String DefaultTitle() const;
    // Shows the chooser; True when it was closed with OK, or in any way with coAutoUpdate.
    virtual bool Execute();

    // Every event receives the dialog's form as Sender.
    TNotifyEvent OnApply;   // after the settings reached the grid (OK, Apply, automatic update)
    TNotifyEvent OnClose;
    TNotifyEvent OnCreate;  // the form is set up and not shown yet: room for the application's controls
    TNotifyEvent OnShow;

protected:
    // "Dynamic" methods
    virtual void DoApply(TObject* Sender);
    virtual void DoClose(TObject* Sender, TCloseAction& Action);
    virtual void DoCreate(TObject* Sender);
    virtual void DoShow(TObject* Sender);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
    // Empty stands for the virtual default, so that a descendant's default applies from the start.
    String FButtonsTitles;
    String FColumnsTitle;
    String FTitle;
    TVeskDBGrid* FDBGrid = nullptr;
    int FDefaultCount = 20;
    int FDefaultWidth = 0;
    THelpContext FHelpContext = 0;
    int FMinimumCount = 4;
    int FMinimumWidth = 0;
    TVeskDBColumnsOptions FOptions = DefaultVeskDBColumnsOptions;
    // The form's own handlers, remembered while Execute runs.
    TCloseEvent FFormOnClose;
    TNotifyEvent FFormOnShow;
};

}  // namespace vesk
