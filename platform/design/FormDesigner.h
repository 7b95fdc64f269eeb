// The form designer behind the design environment: it holds the form being designed (the root,
// with csDesigning on it and every component it owns), the selection, the clipboard operations,
// unique names and event handler names, and tells design windows what happens. The visual
// surface (handles, mouse, keys) sits on top of it and reaches it through IDesignerHook.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "platform/controls/Controls.h"
#include "platform/design/DesignIntf.h"

namespace vesk {

class TDesignerNotifier;

class TFormDesigner : public IDesigner, public IDesignerHook {
public:
    // Designs Root (a form, usually); with OwnsRoot the designer frees it.
    TFormDesigner(TComponent* Root, bool OwnsRoot);
    ~TFormDesigner() override;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // A new empty form of FormClass (TForm by default), named Form1.
    static std::unique_ptr<TFormDesigner> NewForm(const TClassInfo* FormClass = nullptr);
    // A form from a form file's contents, text or binary; EReadError when it does not read.
    static std::unique_ptr<TFormDesigner> Open(const String& Data);
    // The form as text (the form file format) or as the binary component stream; events are
    // written with the handler names the designer holds.
    String SaveText();
    String SaveBinary();

    // A new component of Class owned by the form, named uniquely, inside Parent (the form when
    // nullptr; controls only) at Bounds (its own size when empty); selected afterwards.
    TComponent* CreateComponent(const TClassInfo* Class, TWinControl* Parent, const TRect& Bounds);
    // Tells the designer an object it may have selected is going away (a collection item).
    void ItemDeleted(TPersistent* Item);

    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    void SetBaseRegKey(const String& Value) { FBaseRegKey = Value; }

    // IDesigner
    TComponent* GetRoot() const override { return FRoot; }
    void Modified() override;
    TComponent* GetComponent(const String& Name) override;
    void GetComponentNames(const TClassInfo* ClassInfo, const TGetStrProc& Proc) override;
    String UniqueName(const String& BaseName) override;
    void SetSelection(const TDesignerSelections& List) override;
    void GetSelections(TDesignerSelections& List) override { List = FSelection; }
    const TDesignerSelections& Selection() const { return FSelection; }
    void SelectComponent(TPersistent* Instance) override;
    void CutSelection() override;
    void CopySelection() override;
    void PasteSelection() override;
    void DeleteSelection() override;
    bool ClipboardComponents() override;
    String GetBaseRegKey() override { return FBaseRegKey; }
    void ModalEdit(TKeyChar EditKey, TDesignWindow* ReturnWindow) override;
    String GetMethodName(TPersistent* Instance, const TPropInfo* Prop) override;
    void SetMethodName(TPersistent* Instance, const TPropInfo* Prop, const String& Name) override;
    void GetMethods(const TGetStrProc& Proc) override;
    void EditCollection(TPersistent* Owner, const String& PropName, TCollection* Collection) override;

    // IDesignerHook: the surface's handler, when there is one.
    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;

    // The environment's parts hook in here.
    std::function<void()> OnModified;
    std::function<void(const TDesignerSelections& Selection)> OnSelectionChanged;
    std::function<void(TKeyChar EditKey, TDesignWindow* ReturnWindow)> OnModalEdit;
    std::function<void(TPersistent* Owner, const String& PropName, TCollection* Collection)> OnEditCollection;
    std::function<bool(TControl* Sender, TMessage& Message)> OnDesignMessage;

private:
    // Deletes the collection items selected (columns, say); the collection is selected instead.
    void DeleteSelectedItems();
    friend class TDesignerNotifier;
    void Hook(TComponent* Component);
    void HookAll();
    void ComponentGone(TComponent* Component);
    // The handler names the events of a form file name.
    void ReadMethodNames(const String& Text);
    // The text form with the handler names of its objects (the first one is the root when
    // RootFirst).
    String WithMethodNames(const String& Text, bool RootFirst);
    // The selected components that are written to the clipboard: not the root, and not a
    // control whose parent is selected too (it goes with its parent).
    std::vector<TComponent*> ClipboardSet();

    TComponent* FRoot;
    bool FOwnsRoot;
    bool FClosing = false;
    bool FModified = false;
    String FBaseRegKey = "Software\\Vesk\\Vesk Grid Designer";
    TDesignerSelections FSelection;
    std::unique_ptr<TDesignerNotifier> FNotifier;
    std::map<std::pair<TPersistent*, String>, String> FMethods;
};

}  // namespace vesk
