// TVeskStringEditor.
//
// construction → the form resource → header mode: caption and row controls shown → the pop-up
//                menu → SetValue
// SetValue → string mode: the memo; header mode: HeaderText, row 0 in the memo → GoToRow(0)
// GetValue → string mode: the memo's text with "\r\n" as "\r"; header mode: GoToRow(ShownRow)
//            (the memo back into its row) → HeaderText
// GoToRow  → WriteRow(ShownRow, memo) → clamp to 0 … RowCount → ReadRow into the memo → label
// DeleteClick → the memo holds ESC → GoToRow(ShownRow): WriteRow removes the row
// LoadClick / SaveClick → OpenDialog / SaveDialog (starting at the file last loaded) → the memo's lines
//
// Rows of a header: row n lies between the n-th and the (n + 1)-th "|"; an empty header has none.
#include "design/VeskStringEditor.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/controls/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskStringEditor);

VESK_PUBLISH(TVeskStringEditor) {
    using F = TVeskStringEditor;
    Prop.Field("Panel", &F::Panel);
    Prop.Field("LinesLabel", &F::LinesLabel);
    Prop.Field("RowNoLabel", &F::RowNoLabel);
    Prop.Field("Memo", &F::Memo);
    Prop.Field("PriorButton", &F::PriorButton);
    Prop.Field("NextButton", &F::NextButton);
    Prop.Field("DeleteButton", &F::DeleteButton);
    Prop.Field("OKButton", &F::OKButton);
    Prop.Field("CancelButton", &F::CancelButton);
    Prop.Method("MemoChange", &F::MemoChange);
    Prop.Method("MemoKeyDown", &F::MemoKeyDown);
    Prop.Method("MemoKeyPress", &F::MemoKeyPress);
    Prop.Method("PriorClick", &F::PriorClick);
    Prop.Method("NextClick", &F::NextClick);
    Prop.Method("DeleteClick", &F::DeleteClick);
}

namespace {
// Put into a row to remove it.
constexpr const char* kDeleteRow = "\x1b";

String ToMemo(const String& S) {
    return StringReplace(StringReplace(S, "\r\n", "\r", {rfReplaceAll}), "\r", "\r\n", {rfReplaceAll});
}
}  // namespace

TVeskStringEditor::TVeskStringEditor(bool HeaderMode, const String& Value) : TForm(Application) {
    ReadFormResource();
    FHeaderMode = HeaderMode;
    if (FHeaderMode) {
        SetCaption("Header editor");
        for (TControl* c : {static_cast<TControl*>(RowNoLabel), static_cast<TControl*>(PriorButton),
                            static_cast<TControl*>(NextButton), static_cast<TControl*>(DeleteButton)})
            c->Show();
    }
    auto setUp = [](TOpenDialog* Dialog, const char* Name, const char* Title, TOpenOptions Options) {
        Dialog->SetName(Name);
        Dialog->SetTitle(Title);
        Dialog->SetDefaultExt("txt");
        Dialog->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
        Dialog->SetOptions(Options);
    };
    OpenDialog = new TOpenDialog(this);
    setUp(OpenDialog, "OpenDialog", "Load text", {ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
    SaveDialog = new TSaveDialog(this);
    setUp(SaveDialog, "SaveDialog", "Save text", {ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});
    PopupMenu = new TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    auto addItem = [this](const char* Name, const char* Caption, void (TVeskStringEditor::*Handler)(TObject*)) {
        auto* item = new TMenuItem(this);
        item->SetName(Name);
        item->SetCaption(Caption);
        item->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        PopupMenu->GetItems()->Add(item);
        return item;
    };
    LoadMenuItem = addItem("LoadMenuItem", "&Load...", &TVeskStringEditor::LoadClick);
    SaveMenuItem = addItem("SaveMenuItem", "&Save...", &TVeskStringEditor::SaveClick);
    SetPopupMenu(PopupMenu);
    SetValue(Value);
    MemoChange(Memo);
}

TVeskStringEditor::~TVeskStringEditor() = default;

// --- value --------------------------------------------------------------------------------------

String TVeskStringEditor::MemoText() const { return StringReplace(Memo->GetText(), "\r\n", "\r", {rfReplaceAll}); }

void TVeskStringEditor::SetValue(const String& Value) {
    if (!FHeaderMode) {
        Memo->SetText(ToMemo(Value));
        return;
    }
    FHeaderText = Value;
    FShownRow = 0;
    Memo->SetText(ToMemo(ReadRow(0)));
    GoToRow(0);
}

String TVeskStringEditor::GetValue() {
    if (!FHeaderMode) return MemoText();
    GoToRow(FShownRow);
    return FHeaderText;
}

// --- header rows --------------------------------------------------------------------------------

namespace {
// Where row Index starts, and how many "|" were passed on the way (fewer than Index when the
// header has fewer rows).
size_t RowStart(const String& Text, int Index, int& Passed) {
    size_t pos = 0;
    Passed = 0;
    while (Passed < Index) {
        const size_t bar = Text.find('|', pos);
        if (bar == String::npos) break;
        pos = bar + 1;
        ++Passed;
    }
    return pos;
}
}  // namespace

int TVeskStringEditor::RowCount() const {
    if (FHeaderText.empty()) return 0;
    return static_cast<int>(std::count(FHeaderText.begin(), FHeaderText.end(), '|')) + 1;
}

String TVeskStringEditor::ReadRow(int Index) const {
    if (Index < 0) return String();
    int passed = 0;
    const size_t start = RowStart(FHeaderText, Index, passed);
    if (passed != Index) return String();
    const size_t end = FHeaderText.find('|', start);
    return FHeaderText.substr(start, end == String::npos ? String::npos : end - start);
}

void TVeskStringEditor::WriteRow(int Index, const String& Text) {
    if (Index < 0) return;
    const String t = StringReplace(Text, "|", "", {rfReplaceAll});
    int passed = 0;
    const size_t start = RowStart(FHeaderText, Index, passed);
    if (passed + 1 == Index) {
        // The place after the last row: a new row, unless nothing was typed there.
        if (!t.empty() && t != kDeleteRow) FHeaderText += "|" + t;
        return;
    }
    if (passed != Index) return;
    const size_t bar = FHeaderText.find('|', start);
    FHeaderText.erase(start, bar == String::npos ? String::npos : bar - start);
    if (t != kDeleteRow) {
        FHeaderText.insert(start, t);
        return;
    }
    // The row goes with one separator: the one before it, or the one after the first row.
    if (start > 0) FHeaderText.erase(start - 1, 1);
    else if (!FHeaderText.empty()) FHeaderText.erase(0, 1);
}

void TVeskStringEditor::GoToRow(int Index) {
    WriteRow(FShownRow, MemoText());
    FShownRow = std::clamp(Index, 0, RowCount());
    Memo->SetText(ToMemo(ReadRow(FShownRow)));
    RowNoLabel->SetCaption(Format("Row No. %d", FShownRow));
}

void TVeskStringEditor::PriorClick(TObject* Sender) {
    (void)Sender;
    GoToRow(FShownRow - 1);
}

void TVeskStringEditor::NextClick(TObject* Sender) {
    (void)Sender;
    GoToRow(FShownRow + 1);
}

void TVeskStringEditor::DeleteClick(TObject* Sender) {
    (void)Sender;
    Memo->SetText(kDeleteRow);
    GoToRow(FShownRow);
}

// --- memo ---------------------------------------------------------------------------------------

void TVeskStringEditor::MemoChange(TObject* Sender) {
    (void)Sender;
    const String text = Memo->GetText();
    int n = Memo->GetLines()->GetCount();
    if (!text.empty() && text.back() == '\n') ++n;
    LinesLabel->SetCaption(Format("%d %s", n, n == 1 ? "&Line" : "&Lines"));
}

void TVeskStringEditor::MemoKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    (void)Sender;
    if (Key == VK_ESCAPE) {
        Key = 0;
        CancelButton->Click();
    } else if (Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        Key = 0;
        OKButton->Click();
    }
}

void TVeskStringEditor::MemoKeyPress(TObject* Sender, TKeyChar& Key) {
    (void)Sender;
    if (FHeaderMode && Key == '|') Key = 0;
}

// --- files --------------------------------------------------------------------------------------

void TVeskStringEditor::LoadFromFile(const String& FileName) { Memo->GetLines()->LoadFromFile(FileName); }

void TVeskStringEditor::SaveToFile(const String& FileName) { Memo->GetLines()->SaveToFile(FileName); }

void TVeskStringEditor::LoadClick(TObject* Sender) {
    (void)Sender;
    if (OpenDialog->Execute()) LoadFromFile(OpenDialog->GetFileName());
}

void TVeskStringEditor::SaveClick(TObject* Sender) {
    (void)Sender;
    SaveDialog->SetFileName(OpenDialog->GetFileName());
    if (SaveDialog->Execute()) SaveToFile(SaveDialog->GetFileName());
}

}  // namespace vesk
