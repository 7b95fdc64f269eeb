// The designer's main window.
//
//   OpenFile / NewForm → Attach: the form designer, its surface, the inspector on its selection;
//   the designed form shows as a window of its own
//   Palette button → Surface Arm → the next click on the form drops the component
//   Designer events: selection → inspector rows, handles, tray; modified → inspector values,
//   tray, caption (*); hand-off → inspector; a collection → its editor window

#include "apps/vesk-designer/DesignerWindow.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "apps/vesk-designer/CollectionEditor.h"
#include "platform/design/DesignPackages.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/extctrls/ExtCtrls.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/StdCtrls.h"

namespace vesk {

namespace {
// Asks for a form file through the file dialog; empty when cancelled.
String AskFileName(const String& Caption, const String& Initial, bool Save) {
    // A null owner leaves the unique_ptr as the dialog's one owner, so it is freed on every way
    // out, cancelling included.
    std::unique_ptr<TOpenDialog> dialog(Save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
    dialog->SetTitle(Caption);
    dialog->SetFilter("Forms|*.vfm|Binary forms|*.bfm|All files|*");
    dialog->SetDefaultExt("vfm");
    dialog->SetFileName(Initial);
    // Saving asks before replacing a file, while opening insists on one that exists; the two
    // options are added to the dialog's defaults, not put in their place.
    dialog->SetOptions(dialog->GetOptions() + (Save ? ofOverwritePrompt : ofFileMustExist));
    return dialog->Execute() ? dialog->GetFileName() : String();
}

// Decides the format by name alone, for Save As and for files not yet written; OpenFile looks at
// the content of an existing file instead. The case of the extension does not matter: "Main.BFM"
// is binary, "main.vfm" is not.
bool IsBinaryName(const String& FileName) {
    const String ext = LowerCase(ExtractFileExt(FileName));
    return ext == ".bfm" || ext == ".bin";
}
}  // namespace

// The menu handlers read FDesigner, FSurface and FInspector when they run, so they can be set up
// before those exist. The last three steps are ordered: FillPalette needs both palette rows, and
// NewForm ends in Attach, which uses the tray, the status label and the inspector.
TDesignerWindow::TDesignerWindow(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Vesk Designer");
    SetBounds(0, 0, 1100, 180);

    FMenuBar = new TPanel(this);
    FMenuBar->SetParent(this);
    FMenuBar->SetAlign(alTop);
    FMenuBar->SetHeight(30);
    FMenuBar->SetBevelOuter(bvNone);

    TPopupMenu* file = NewMenu("&File", 2);
    AddItem(file, "&New Form", [this] { NewForm(); });
    AddItem(file, "&Open...", [this] {
        const String name = AskFileName("Open form", FFileName, false);
        if (!name.empty()) OpenFile(name);
    });
    // Reads the file from disk again and replaces the form under design; without a file name it
    // does nothing.
    AddItem(file, "&Reopen", [this] { if (!FFileName.empty()) OpenFile(FFileName); });
    AddItem(file, "&Save", [this] { Save(); });
    AddItem(file, "Save &As...", [this] {
        const String name = AskFileName("Save form as", FFileName.empty() ? String("Form1.vfm") : FFileName, true);
        if (!name.empty()) SaveAs(name, IsBinaryName(name));
    });
    // Changes the extension only when the present name means binary: "Main.bfm" is saved as
    // "Main.vfm", but "Main.txt" keeps its name. SaveAs makes the result the current file, so a
    // later Save writes text there too.
    AddItem(file, "Save as &Text", [this] {
        SaveAs(IsBinaryName(FFileName) ? ChangeFileExt(FFileName, ".vfm") : FFileName, false);
    });
    // The extension always becomes .bfm here, so "Main.bin" turns into "Main.bfm" and a form
    // without a name into "Form1.bfm".
    AddItem(file, "Save as &Binary", [this] { SaveAs(ChangeFileExt(FFileName.empty() ? "Form1.vfm" : FFileName, ".bfm"), true); });
    AddItem(file, "-", [] {});
    AddItem(file, "E&xit", [this] { Close(); });

    TPopupMenu* edit = NewMenu("&Edit", 80);
    AddItem(edit, "Cu&t", [this] { FDesigner->CutSelection(); });
    AddItem(edit, "&Copy", [this] { FDesigner->CopySelection(); });
    AddItem(edit, "&Paste", [this] { FDesigner->PasteSelection(); });
    AddItem(edit, "&Delete", [this] { FDesigner->DeleteSelection(); });
    // Takes only the form's direct children that the form itself owns; controls inside a panel are
    // not added. With nothing to select, the present selection stays.
    AddItem(edit, "Select &All", [this] {
        TDesignerSelections all;
        auto* form = dynamic_cast<TWinControl*>(FDesigner->GetRoot());
        for (int i = 0; form && i < form->GetControlCount(); ++i)
            if (form->GetControl(i)->GetOwner() == form) all.Add(form->GetControl(i));
        if (all.Count()) FDesigner->SetSelection(all);
    });

    FComponentMenu = NewMenu("&Component", 158);
    // The items depend on the selection, so they are rebuilt at each opening. The menu stays empty
    // unless exactly one object is selected and it is a component; a collection item, for one,
    // gives no entries.
    FComponentMenu->OnPopup = [this](TObject*) {
        TMenuItem* root = FComponentMenu->GetItems();
        root->Clear();
        TComponent* c = FDesigner && FDesigner->Selection().Count() == 1 ? dynamic_cast<TComponent*>(FDesigner->Selection()[0]) : nullptr;
        if (!c) return;
        // Shared, because the verb items run after this handler has returned: each item's action
        // holds a reference that keeps the editor alive until the items are gone.
        auto editor = std::shared_ptr<TComponentEditor>(GetComponentEditor(c, FDesigner.get()));
        AddItem(FComponentMenu, "&Edit " + c->GetName(), [this, c] { FSurface->EditComponent(c); });
        for (int i = 0; i < editor->GetVerbCount(); ++i)
            AddItem(FComponentMenu, editor->GetVerb(i), [editor, i] { editor->ExecuteVerb(i); });
    };

    TPopupMenu* view = NewMenu("&View", 236);
    AddItem(view, "&Property Inspector", [this] { FInspector->Show(); });
    AddItem(view, "&Properties", [this] { FInspector->SetEventsPage(false); });
    AddItem(view, "E&vents", [this] { FInspector->SetEventsPage(true); });
    AddItem(view, "By &Category", [this] { FInspector->SetByCategory(!FInspector->GetByCategory()); });

    FPages = new TPanel(this);
    FPages->SetParent(this);
    FPages->SetAlign(alTop);
    FPages->SetHeight(30);
    FPages->SetBevelOuter(bvNone);
    FItems = new TPanel(this);
    FItems->SetParent(this);
    FItems->SetTop(FPages->GetTop() + FPages->GetHeight());  // below the page row
    FItems->SetAlign(alTop);
    FItems->SetHeight(34);

    auto* trayLabel = new TLabel(this);
    trayLabel->SetParent(this);
    trayLabel->SetBounds(6, 100, 200, 16);
    trayLabel->SetCaption("Non-visual components:");
    FTray = new TListBox(this);
    FTray->SetParent(this);
    FTray->SetBounds(150, 98, 420, 52);
    // The list box and FTrayComponents run in step, so a row's index finds its component. The
    // index is negative when no row is selected, hence the check before the cast to size_t.
    FTray->OnClick = [this](TObject*) {
        const int i = FTray->GetItemIndex();
        if (FDesigner && i >= 0 && i < static_cast<int>(FTrayComponents.size())) FDesigner->SelectComponent(FTrayComponents[static_cast<size_t>(i)]);
    };
    FTray->OnDblClick = [this](TObject*) {
        const int i = FTray->GetItemIndex();
        if (FSurface && i >= 0 && i < static_cast<int>(FTrayComponents.size())) FSurface->EditComponent(FTrayComponents[static_cast<size_t>(i)]);
    };
    // Goes by the row under the mouse, not the selected one, since a right click need not move the
    // selection.
    FTray->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
        const int i = FTray->ItemAtPos({X, Y}, true);
        if (Button == mbRight && FSurface && i >= 0 && i < static_cast<int>(FTrayComponents.size()))
            FSurface->ShowContextMenu(FTrayComponents[static_cast<size_t>(i)], FTray->ClientToScreen({X, Y}));
    };
    FStatus = new TLabel(this);
    FStatus->SetParent(this);
    FStatus->SetBounds(590, 104, 500, 16);

    FInspector = new TPropertyPanel(this);
    FillPalette();
    NewForm();
}

// CloseForm runs while the inspector and the tray still exist; the base class frees the owned
// components only after this body.
TDesignerWindow::~TDesignerWindow() { CloseForm(); }

// Makes a button on the menu bar that opens the returned, still empty menu just below its lower
// left corner. Left is in pixels: buttons are 74 wide, so callers step by 78 (2, 80, 158, 236) for
// a gap of 4.
TPopupMenu* TDesignerWindow::NewMenu(const char* Caption, int Left) {
    auto* menu = new TPopupMenu(this);
    auto* button = new TButton(this);
    button->SetParent(FMenuBar);
    button->SetCaption(Caption);
    button->SetBounds(Left, 3, 74, 24);
    button->OnClick = [button, menu](TObject*) {
        const TPoint p = button->ClientToScreen({0, button->GetHeight()});
        menu->Popup(p.X, p.Y);
    };
    return menu;
}

// Every item goes through Run, so an action may throw freely. The action is captured by value
// because it runs long after the caller's lambda has gone out of scope.
void TDesignerWindow::AddItem(TPopupMenu* Menu, const String& Caption, std::function<void()> Action) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(Caption);
    item->OnClick = [this, Action](TObject*) { Run(Action); };
    Menu->GetItems()->Add(item);
}

// Turns an exception into a message box. The handles are put back after a failure as well, since
// an action may have changed the form before it threw.
void TDesignerWindow::Run(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    }
    if (FSurface) FSurface->UpdateHandles();
}

void TDesignerWindow::SetStatus(const String& Text) { FStatus->SetCaption(Text); }

void TDesignerWindow::FillPalette() {
    while (FPages->GetControlCount() > 0) FPages->GetControl(0)->Free();
    // Freeing a control takes it out of its parent's list, which is why the loop above always
    // frees index 0 until none is left.
    const auto pages = GetPalettePages();
    int left = 2;
    for (const TPalettePage& page : pages) {
        auto* b = new TButton(this);
        b->SetParent(FPages);
        b->SetCaption(page.Name);
        b->SetBounds(left, 3, 110, 24);
        // The handler outlives the local page list, so it keeps its own copy of the name.
        const String name = page.Name;
        b->OnClick = [this, name](TObject*) { SelectPage(name); };
        left += 112;
    }
    // Filling the palette again stays on the current page if it still exists; otherwise the first
    // page is shown, or an empty row when there are no pages.
    bool found = false;
    for (const TPalettePage& page : pages) found |= page.Name == FPage;
    SelectPage(found ? FPage : (pages.empty() ? String() : pages.front().Name));
}

// Finds the page's button by its caption, so the captions must stay equal to the page names. An
// unknown or empty name leaves no button bold and the component row empty.
void TDesignerWindow::SelectPage(const String& Page) {
    FPage = Page;
    for (int i = 0; i < FPages->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(FPages->GetControl(i)))
            b->GetFont()->SetStyle(b->GetCaption() == Page ? TFontStyles{fsBold} : TFontStyles{});
    while (FItems->GetControlCount() > 0) FItems->GetControl(0)->Free();
    int left = 4;
    for (const TPalettePage& page : GetPalettePages()) {
        if (page.Name != Page) continue;
        for (const TClassInfo* cls : page.Classes) {
            auto* b = new TButton(this);
            b->SetParent(FItems);
            String caption = cls->Name;
            // "TButton" shows as "Button"; the hint keeps the full class name. A class named just
            // "T" is left alone, so no caption becomes empty.
            if (caption.size() > 1 && caption[0] == 'T') caption.erase(0, 1);
            b->SetCaption(caption);
            // Estimates 7 pixels a character plus 16 for the margins, at least 70: "Button" gives
            // 58 and so gets 70, "PopupMenu" gets 79.
            const int width = std::max(70, static_cast<int>(caption.size()) * 7 + 16);
            b->SetBounds(left, 4, width, 26);
            b->SetHint(cls->Name);
            b->OnClick = [this, cls, caption](TObject*) {
                if (!FSurface) return;
                FSurface->Arm(cls);
                SetStatus("Click on the form to drop a " + caption);
            };
            left += width + 2;
        }
    }
}

// The order matters: the inspector lets go of the designer first, then the surface goes, which
// holds a plain pointer to the designer, and the designer last. Without a form it returns at once,
// as on the first Attach.
void TDesignerWindow::CloseForm() {
    if (!FDesigner) return;
    FInspector->SetDesigner(nullptr);
    FSurface.reset();
    FDesigner.reset();
    FTrayComponents.clear();
    FTray->Clear();
}

// Takes over the designer and closes the form before it. Callers that know the file name set
// FFileName first, because the caption is built here. The callbacks are in place before the
// inspector gets the designer and the handles are drawn.
void TDesignerWindow::Attach(std::unique_ptr<TFormDesigner> Designer) {
    CloseForm();
    FDesigner = std::move(Designer);
    FSurface = std::make_unique<TDesignSurface>(FDesigner.get());
    FSurface->OnDropped = [this] { SetStatus(""); };
    FSurface->OnInspect = [this] { FDesigner->ModalEdit(0, nullptr); };
    FDesigner->OnSelectionChanged = [this](const TDesignerSelections&) {
        FInspector->SelectionChanged();
        if (FSurface) FSurface->UpdateHandles();
    };
    // A change may have added, renamed or removed a component, so the tray is filled again and the
    // caption rebuilt, with a star that SaveAs takes away.
    FDesigner->OnModified = [this] {
        FInspector->ValuesChanged();
        FillTray();
        if (FSurface) FSurface->UpdateHandles();
        if (auto* form = dynamic_cast<TCustomForm*>(FDesigner->GetRoot()))
            SetCaption("Vesk Designer - " + form->GetName() + (FFileName.empty() ? "" : " (" + FFileName + ")") + " *");
    };
    FDesigner->OnModalEdit = [this](TKeyChar Key, TDesignWindow* ReturnWindow) {
        TWinControl* back = ReturnWindow;
        // Without a window to return to, as when Enter is pressed on the form, the keyboard goes
        // back to the designed form itself.
        if (!back) back = dynamic_cast<TWinControl*>(FDesigner->GetRoot());
        FInspector->TakeKeyboard(Key, back);
    };
    FDesigner->OnEditCollection = [this](TPersistent* Owner, const String& PropName, TCollection* Collection) {
        // Looks for an open window first, so that asking twice for one collection raises the same
        // editor.
        TCollectionEditor* editor = TCollectionEditor::Find(Collection);
        if (!editor) editor = new TCollectionEditor(FDesigner.get(), Owner, PropName, Collection);
        editor->Show();
        editor->BringToFront();
    };
    if (auto* form = dynamic_cast<TCustomForm*>(FDesigner->GetRoot())) {
        // Moves a form out of the screen's top left corner, where the designer window opens, and
        // keeps its size. Both limits must be met: a form at (100, 50) goes to (340, 200), one at
        // (100, 300) stays.
        if (form->GetLeft() < 330 && form->GetTop() < 200) form->SetBounds(340, 200, form->GetWidth(), form->GetHeight());
        form->Show();
        SetCaption("Vesk Designer - " + form->GetName() + (FFileName.empty() ? "" : " (" + FFileName + ")"));
    }
    FInspector->SetDesigner(FDesigner.get());
    FInspector->Show();
    FillTray();
    FSurface->UpdateHandles();
}

// Lists the root's components that have no parent control. Both lists are emptied and filled
// together, since the tray's handlers rely on equal indexes; without a designer both end up empty.
void TDesignerWindow::FillTray() {
    FTrayComponents.clear();
    TUpdateGuard<TStrings> update(*FTray->GetItems());
    FTray->Clear();
    TComponent* root = FDesigner ? FDesigner->GetRoot() : nullptr;
    for (int i = 0; root && i < root->GetComponentCount(); ++i) {
        TComponent* c = root->GetComponent(i);
        if (c->HasParent()) continue;
        FTrayComponents.push_back(c);
        FTray->GetItems()->Add(c->GetName() + ": " + c->ClassName());
    }
}

void TDesignerWindow::NewForm() {
    // Cleared before Attach, which would otherwise put the previous file's name in the caption.
    FFileName.clear();
    FBinary = false;
    Attach(TFormDesigner::NewForm());
}

bool TDesignerWindow::OpenFile(const String& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        // A new form that Save writes to this file.
        Attach(TFormDesigner::NewForm());
        FFileName = FileName;
        // There is no content to judge by yet, so the extension decides what Save will write.
        FBinary = IsBinaryName(FileName);
        SetStatus("New form: " + FileName);
        return true;
    }
    std::stringstream data;
    data << in.rdbuf();
    try {
        // Parsed before anything is changed: if this throws, the present form, its file name and
        // its format all stay.
        auto designer = TFormDesigner::Open(data.str());
        FFileName = FileName;
        // The leading signature decides, not the extension, so a binary form named .vfm is saved
        // as binary again. Data shorter than four bytes simply compares unequal and counts as
        // text.
        FBinary = data.str().compare(0, 4, "TPF0") == 0;
        Attach(std::move(designer));
        SetStatus("Opened " + FileName);
        return true;
    } catch (const std::exception& e) {
        MessageDlg(Format("Cannot open %s: %s", FileName, e.what()), mtError, TMsgDlgButtons{mbOK});
        return false;
    }
}

// Never asks for a name: a new form goes to Form1.vfm in the current directory. The format is the
// one the form was opened or last saved in.
bool TDesignerWindow::Save() {
    if (FFileName.empty()) FFileName = "Form1.vfm";
    return SaveAs(FFileName, FBinary);
}

bool TDesignerWindow::SaveAs(const String& FileName, bool Binary) {
    if (!FDesigner) return false;
    try {
        // The form is streamed into memory first, so an error there leaves the disk untouched.
        const String data = Binary ? FDesigner->SaveBinary() : FDesigner->SaveText();
        // The data goes to a file beside the target, such as Main.vfm.tmp, which then takes the
        // target's name. A failed write therefore leaves the earlier form file whole, and a rename
        // within one folder does not cross file systems.
        const String temp = FileName + ".tmp";
        {
            // The enclosing block closes the stream before the rename. The flush is checked too,
            // because a full disk may only show up when buffered data is written out.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush())
                throw EFCreateError(Format("Cannot write %s", FileName));
        }
        if (std::rename(temp.c_str(), FileName.c_str()) != 0) throw EFCreateError(Format("Cannot write %s", FileName));
        // Reached only once the file is in place; after a failure the name, the format and the
        // modified mark are as before.
        FFileName = FileName;
        FBinary = Binary;
        FDesigner->SetModified(false);
        SetCaption("Vesk Designer - " + FDesigner->GetRoot()->GetName() + " (" + FFileName + ")");
        SetStatus("Saved " + FileName);
        return true;
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
        return false;
    }
}

}  // namespace vesk
