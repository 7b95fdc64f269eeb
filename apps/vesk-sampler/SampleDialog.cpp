// vesk-sampler --dialog: TSampleDialog reads its layout from SampleDialog.vfm, compiled in as the
// class's form resource; its fields and handlers are bound by name. The status bar tells what
// happened last; the result is printed when the dialog closes.
#include "apps/vesk-sampler/SampleDialog.h"

#include <cstdio>

#include "platform/Platform.h"
#include "platform/actnlist/ActnList.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/rtl/ScopeExit.h"

using namespace vesk;

namespace sampler {

// The controls come from the form resource, and the handlers below keep them in step. ColumnList
// is the one holder of the column order and of which columns are shown: Preview is a copy rebuilt
// from it, and Summary reads it directly. Drag and drop and the Up and Down actions all go through
// MoveColumn, which checks the indexes and then refreshes the preview. RunSampleDialog creates the
// form, then either captures its picture or runs it modally and prints Summary.
class TSampleDialog : public TForm {
    VESK_CLASS(TSampleDialog, TForm)
public:
    // Reading in the constructor body matters: the nullptr initializers of the fields have already
    // run by then and cannot wipe out the pointers that the resource fills in.
    explicit TSampleDialog(TComponent* AOwner) : TForm(AOwner) { ReadFormResource(); }

    TActionList* Actions = nullptr;
    TAction* BoldAction = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TToolBar* Tools = nullptr;
    TStatusBar* Status = nullptr;
    TEdit* NameEdit = nullptr;
    TComboBox* KindCombo = nullptr;
    TRadioButton* AscRadio = nullptr;
    TCheckBox* WrapCheck = nullptr;
    TCheckListBox* ColumnList = nullptr;
    TListView* Preview = nullptr;
    TMemo* Notes = nullptr;

    void FormCreate(TObject*) {
        MakeImages();
        for (const char* c : {"Order", "Date", "Customer", "City", "Amount", "Paid"}) ColumnList->GetItems()->Add(c);
        // Indexes into the six names just added: Order, Date, Customer and Amount start checked,
        // City and Paid unchecked.
        for (int i : {0, 1, 2, 4}) ColumnList->SetChecked(i, true);
        ColumnList->SetItemIndex(0);
        KindCombo->SetItemIndex(0);
        RefreshPreview();
        Say("Ready");
    }
    // Only OK with a blank name is refused, and spaces alone count as blank. Any other modal
    // result closes the form whatever the name.
    void FormCloseQuery(TObject*, bool& CanClose) {
        // A layout needs a name before it is kept.
        CanClose = GetModalResult() != mrOk || !Trim(NameEdit->GetText()).empty();
        if (!CanClose) Say("Give the layout a name");
    }
    void FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
        if (Key == VK_F5 && Shift.Empty()) {
            RefreshPreview();
            Say("Preview refreshed");
            // Zero in the by-reference key marks it as used up.
            Key = 0;
        }
    }
    void MoveActionUpdate(TObject* Sender) {
        const Integer i = ColumnList->GetItemIndex();
        const Integer last = ColumnList->GetItems()->GetCount() - 1;
        // Any sender other than UpAction gets the Down rule. With six items last is 5, so index 0
        // disables Up, index 5 disables Down, and -1 (nothing selected) disables both.
        static_cast<TAction*>(Sender)->SetEnabled(Sender == FindComponent("UpAction") ? i > 0 : i >= 0 && i < last);
    }
    // No range check is needed here, since MoveColumn ignores a target of -1 or one past the end.
    void UpActionExecute(TObject*) { MoveColumn(ColumnList->GetItemIndex(), ColumnList->GetItemIndex() - 1); }
    void DownActionExecute(TObject*) { MoveColumn(ColumnList->GetItemIndex(), ColumnList->GetItemIndex() + 1); }
    void BoldActionExecute(TObject*) { Say(BoldAction->GetChecked() ? "Bold titles" : "Plain titles"); }
    void BrowseButtonClick(TObject*) {
        // Folder and extension are dropped, so "/tmp/sales.vfm" gives "sales". A cancelled dialog
        // keeps the name already typed.
        if (OpenDialog->Execute()) NameEdit->SetText(ChangeFileExt(ExtractFileName(OpenDialog->GetFileName()), ""));
        Say(OpenDialog->GetFileName().empty() ? "No file chosen" : "Loaded " + OpenDialog->GetFileName());
    }
    void KindComboChange(TObject*) { Say("Kind: " + KindCombo->GetText()); }
    void WrapCheckClick(TObject*) { Say(WrapCheck->GetChecked() ? "Wrap titles: on" : "Wrap titles: off"); }
    void ColumnListClickCheck(TObject*) {
        RefreshPreview();
        const Integer i = ColumnList->GetItemIndex();
        if (i >= 0) Say(ColumnList->GetItems()->Get(i) + (ColumnList->GetChecked(i) ? " shown" : " hidden"));
    }
    void ColumnListDragOver(TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
        // Drags from other controls are refused because the drop handler takes the list's selected
        // item as the one being dragged.
        Accept = Source == ColumnList;
    }
    void ColumnListDragDrop(TObject*, TObject*, Integer X, Integer Y) {
        Integer to = ColumnList->ItemAtPos({X, Y}, true);
        // A drop below the last item moves the column to the end. In an empty list this is still
        // -1, which MoveColumn refuses.
        if (to < 0) to = ColumnList->GetItems()->GetCount() - 1;
        MoveColumn(ColumnList->GetItemIndex(), to);
    }

    String Summary() const {
        String order;
        // Unchecked columns are left out and the list order is kept: the initial state gives
        // "Order,Date,Customer,Amount".
        for (Integer i = 0; i < ColumnList->GetItems()->GetCount(); ++i)
            if (ColumnList->GetChecked(i)) order += (order.empty() ? "" : ",") + ColumnList->GetItems()->Get(i);
        return Format("name=%s kind=%s order=%s %s wrap=%s bold=%s", NameEdit->GetText(), KindCombo->GetText(), order,
                      AscRadio->GetChecked() ? "asc" : "desc", WrapCheck->GetChecked() ? "yes" : "no",
                      BoldAction->GetChecked() ? "yes" : "no");
    }

private:
    void Say(const String& s) { Status->GetPanels()->GetItem(0)->SetText(s); }
    void MoveColumn(Integer from, Integer to) {
        TStrings* items = ColumnList->GetItems();
        if (from < 0 || to < 0 || from >= items->GetCount() || to >= items->GetCount() || from == to) return;
        // The check and the name are read before the move, because afterwards the index from
        // belongs to another item.
        const bool checked = ColumnList->GetChecked(from);
        const String name = items->Get(from);
        items->Move(from, to);
        ColumnList->SetChecked(to, checked);
        // The selection follows the moved item, so repeating Up or Down carries the same column
        // further.
        ColumnList->SetItemIndex(to);
        RefreshPreview();
        // Positions are told from 1: moving City from index 3 to 2 says "Moved City to 3".
        Say(Format("Moved %s to %d", name, to + 1));
    }
    void RefreshPreview() {
        TListItems* items = Preview->GetItems();
        // The guard lasts until the method returns, so clearing and refilling the list fall within
        // one update.
        TUpdateGuard<TListItems> update(*items);
        items->Clear();
        for (Integer i = 0; i < ColumnList->GetItems()->GetCount(); ++i) {
            TListItem* it = items->Add();
            it->SetCaption(ColumnList->GetItems()->Get(i));
            it->GetSubItems()->Add(ColumnList->GetChecked(i) ? "yes" : "no");
        }
    }
    void MakeImages() {
        auto* images = new TImageList(this);
        for (TColor c : {clGreen, clRed, clNavy}) {
            TBitmap b;
            b.SetSize(16, 16);
            b.GetCanvas()->GetBrush()->SetColor(clFuchsia);
            b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
            b.GetCanvas()->GetBrush()->SetColor(c);
            // A 10-pixel square is left inside a 3-pixel fuchsia border, and the mask colour then
            // makes that border transparent.
            b.GetCanvas()->FillRect(TRect(3, 3, 13, 13));
            images->AddMasked(&b, clFuchsia);
        }
        // Toolbar and actions share one list, so an image index means the same picture in both: 0
        // green, 1 red, 2 navy.
        Tools->SetImages(images);
        Actions->SetImages(images);
    }
};

VESK_IMPLEMENT_CLASS(TSampleDialog);

// These strings must match the names in the form resource, and the compiler cannot check them. A
// new bound field or handler needs an entry here as well as its member.
VESK_PUBLISH(TSampleDialog) {
    using D = TSampleDialog;
    Prop.Field("Actions", &D::Actions);
    Prop.Field("BoldAction", &D::BoldAction);
    Prop.Field("OpenDialog", &D::OpenDialog);
    Prop.Field("Tools", &D::Tools);
    Prop.Field("Status", &D::Status);
    Prop.Field("NameEdit", &D::NameEdit);
    Prop.Field("KindCombo", &D::KindCombo);
    Prop.Field("AscRadio", &D::AscRadio);
    Prop.Field("WrapCheck", &D::WrapCheck);
    Prop.Field("ColumnList", &D::ColumnList);
    Prop.Field("Preview", &D::Preview);
    Prop.Field("Notes", &D::Notes);
    Prop.Method("FormCreate", &D::FormCreate);
    Prop.Method("FormCloseQuery", &D::FormCloseQuery);
    Prop.Method("FormKeyDown", &D::FormKeyDown);
    Prop.Method("MoveActionUpdate", &D::MoveActionUpdate);
    Prop.Method("UpActionExecute", &D::UpActionExecute);
    Prop.Method("DownActionExecute", &D::DownActionExecute);
    Prop.Method("BoldActionExecute", &D::BoldActionExecute);
    Prop.Method("BrowseButtonClick", &D::BrowseButtonClick);
    Prop.Method("KindComboChange", &D::KindComboChange);
    Prop.Method("WrapCheckClick", &D::WrapCheckClick);
    Prop.Method("ColumnListClickCheck", &D::ColumnListClickCheck);
    Prop.Method("ColumnListDragOver", &D::ColumnListDragOver);
    Prop.Method("ColumnListDragDrop", &D::ColumnListDragDrop);
}

int RunSampleDialog(const char* screenshot) {
    // The application owns the dialog, so neither path frees it, and Summary can still read the
    // controls after ShowModal returns.
    auto* dialog = new TSampleDialog(Application);
    if (screenshot) {
        dialog->Show();
        Application->ProcessMessages();
        // Idle time is when actions update their enabled state; the second message pass then
        // paints the result before the capture.
        Application->Idle();
        Application->ProcessMessages();
        TBitmap bitmap;
        bitmap.SetImage(CaptureWindowImage(dialog->GetHandle()));
        bitmap.SaveToFile(screenshot);
        std::printf("%s: %dx%d\n", screenshot, bitmap.GetWidth(), bitmap.GetHeight());
        return 0;
    }
    const TModalResult result = dialog->ShowModal();
    std::printf("%s %s\n", result == mrOk ? "OK" : "Cancel", dialog->Summary().c_str());
    // Piped output is buffered in blocks, so without the flush a reader would not get the line
    // until the process exits.
    std::fflush(stdout);
    return 0;
}

}  // namespace sampler
