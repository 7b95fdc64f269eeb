// The form designer.
//
//   Open → the root's class from the text's first object line → root with csDesigning → read
//   into it → HookAll (free notification of every component, grids report mouse changes)
//   CreateComponent → new component owned by the root → unique name → parent and bounds →
//   ItemInserted → Modified → selected
//   CopySelection → each component of ClipboardSet as text form, one after the other
//   PasteSelection → the clipboard's objects renamed where their names are taken (references
//   among them follow) → read as children of the root → parent → ItemInserted → selected
//   A component freed by anyone → TDesignerNotifier → ComponentGone → off the selection,
//   ItemDeleted to the design windows

#include "platform/design/FormDesigner.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "platform/classes/Collection.h"
#include "platform/classes/FilerStrings.h"
#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/Forms.h"
#include "platform/design/DesignWindows.h"
#include "platform/grids/Grids.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Hears every designed component go.
class TDesignerNotifier : public TComponent {
public:
    // The notifier has no owner: the designer holds it in FNotifier and hands it to each component
    // it hooks. It keeps a plain pointer back, so it must not outlive the designer.
    explicit TDesignerNotifier(TFormDesigner* Designer) : TComponent(nullptr), FDesigner(Designer) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FDesigner->ComponentGone(AComponent);
    }

private:
    TFormDesigner* FDesigner;
};

namespace {

const char* const kBinarySignature = "TPF0";

bool IsBinaryForm(const String& Data) { return Data.size() >= 4 && Data.compare(0, 4, kBinarySignature) == 0; }

// "object Name: TClass" (or inherited / inline) at the start of a line.
const std::regex& ObjectHeader() {
    // Groups: 1 the indent, 2 the keyword, 3 the name, 4 the class. The pattern is anchored only
    // at the start, so whatever follows the class is left in the match's suffix, which a rename
    // has to put back.
    static const std::regex re(R"(^(\s*)(object|inherited|inline)\s+([A-Za-z_][A-Za-z0-9_]*)\s*:\s*([A-Za-z_][A-Za-z0-9_]*))",
                               std::regex::icase);
    return re;
}

// The first line that is not blank decides. Two empty lines and then "object Form1: TForm1" give
// Form1 and TForm1; any other first text answers false, as does blank text. Name and ClassName are
// set only on success.
bool RootHeader(const String& Text, String& Name, String& ClassName) {
    std::smatch m;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == String::npos) end = Text.size();
        const String line = Text.substr(start, end - start);
        if (!Trim(line).empty()) {
            if (!std::regex_search(line, m, ObjectHeader())) return false;
            Name = m[3];
            ClassName = m[4];
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::vector<String> SplitLines(const String& Text) {
    std::vector<String> lines;
    size_t start = 0;
    // The "<=" gives text that ends in a line break one last empty line: "a\nb\n" becomes "a", "b"
    // and "". WithMethodNames relies on this and drops that last line, so that it adds no blank
    // one.
    while (start <= Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == String::npos) end = Text.size();
        String line = Text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsControlOf(TComponent* Component, const std::vector<TComponent*>& Set) {
    auto* c = dynamic_cast<TControl*>(Component);
    // The walk starts at the parent, so a control does not count as its own ancestor. A component
    // that is no control has no parent here and answers false.
    for (TWinControl* p = c ? c->GetParent() : nullptr; p; p = p->GetParent())
        if (std::find(Set.begin(), Set.end(), p) != Set.end()) return true;
    return false;
}

// The component an object belongs to: itself, or the component that owns its collection.
TComponent* OwningComponent(TPersistent* Item) {
    for (TPersistent* p = Item; p; p = p->GetOwner())
        if (auto* c = dynamic_cast<TComponent*>(p)) return c;
    return nullptr;
}

// A reader's error handler that lets only the events' handler names pass: the designed form
// has no methods of its own.
std::function<void(TReader*, const String&, bool&)> HandlerNamesOnly(TComponent* Root) {
    // "Method TForm1.X not found": the text around the method's name.
    const String text = SMethodOfNotFound;
    const size_t first = text.find("%s"), second = text.find("%s", first + 2);
    // Cuts the message template at its two %s. With "Method %s.%s not found" and the class TForm1,
    // before is "Method TForm1." and after is " not found"; a message passes only when both occur
    // in that order. The handler holds these strings and not Root.
    const String before = text.substr(0, first) + Root->ClassName() + text.substr(first + 2, second - first - 2);
    const String after = text.substr(second + 2);
    return [before, after](TReader*, const String& Message, bool& Handled) {
        const size_t at = Message.find(before);
        Handled = at != String::npos && Message.find(after, at + before.size()) != String::npos;
    };
}

}  // namespace

TFormDesigner::TFormDesigner(TComponent* Root, bool OwnsRoot)
    : FRoot(Root), FOwnsRoot(OwnsRoot), FNotifier(std::make_unique<TDesignerNotifier>(this)) {
    // Everything below uses the root, so a null one is refused first. The selection is filled
    // directly, without a SelectionChanged, and the windows hear of the designer last, when it is
    // ready to be asked.
    if (!FRoot) throw EComponentError("A designer needs a component to design");
    FRoot->SetDesigning(true);
    if (auto* form = dynamic_cast<TCustomForm*>(FRoot)) form->SetDesigner(this);
    HookAll();
    FSelection.Add(FRoot);
    DesignNotifyDesignerOpened(this, false);
}

TFormDesigner::~TFormDesigner() {
    // The windows are told while the root and its components still exist, so that they can let go
    // of them.
    DesignNotifyDesignerClosed(this, false);
    // Freeing an owned root frees its components, and each of them reports to the notifier. With
    // this flag set, ComponentGone ignores those reports.
    FClosing = true;
    FSelection.Clear();
    if (auto* form = dynamic_cast<TCustomForm*>(FRoot)) form->SetDesigner(nullptr);
    if (FOwnsRoot && FRoot) {
        TComponent* root = FRoot;
        FRoot = nullptr;
        root->Free();
    } else if (FRoot) {
        // A root that is not owned lives on, so the notifier is taken off it and its components
        // before the notifier itself is destroyed.
        FRoot->RemoveFreeNotification(FNotifier.get());
        for (int i = 0; i < FRoot->GetComponentCount(); ++i) FRoot->GetComponent(i)->RemoveFreeNotification(FNotifier.get());
    }
}

// The designer is made before the name, because UniqueName is asked of it. A root with no
// component of that name becomes Form1. The size applies only when the root is a form.
std::unique_ptr<TFormDesigner> TFormDesigner::NewForm(const TClassInfo* FormClass) {
    const TClassInfo* ci = FormClass ? FormClass : TForm::StaticClass();
    if (!ci->NewComponent) throw EComponentError(Format("Cannot create a form of class %s", ci->Name));
    TComponent* root = ci->NewComponent(nullptr);
    auto designer = std::make_unique<TFormDesigner>(root, true);
    root->SetName(designer->UniqueName("TForm"));
    if (auto* form = dynamic_cast<TCustomForm*>(root)) {
        form->SetCaption(root->GetName());
        form->SetBounds(200, 120, 640, 420);
    }
    designer->FModified = false;
    return designer;
}

std::unique_ptr<TFormDesigner> TFormDesigner::Open(const String& Data) {
    // Both formats pass through text, since the root's class and the event names are read from
    // there. The reader needs binary, so the text is converted back below.
    const String text = IsBinaryForm(Data) ? ObjectBinaryToText(Data) : Data;
    String name, className;
    if (!RootHeader(text, name, className)) throw EReadError("Not a form file: it does not start with an object");
    const TClassInfo* ci = GetClass(className);
    if (!ci || !ci->NewComponent) throw EReadError(Format("Class %s not found", className));
    TComponent* root = ci->NewComponent(nullptr);
    // From here the designer owns the root, so a read that throws frees both.
    auto designer = std::make_unique<TFormDesigner>(root, true);
    root->SetName(name);
    // The designed form has none of the methods its events name: the designer keeps the names.
    // Anything else that does not read stops the reading, so that nothing is dropped unseen.
    TStringStream binary(ObjectTextToBinary(text));
    TReader reader(&binary);
    reader.OnError = HandlerNamesOnly(root);
    reader.ReadRootComponent(root);
    // The constructor hooked the components before the reader had made any, so this has to run
    // again. ReadMethodNames must also wait for the reading, as it looks the components up by
    // name.
    designer->HookAll();
    designer->ReadMethodNames(text);
    designer->FModified = false;
    return designer;
}

namespace {
const std::regex& EventLine() {
    // The value must be a single identifier that fills the rest of the line, so quoted text or a
    // number does not pass as a handler name.
    static const std::regex re(R"(^\s*(On[A-Za-z0-9_]*)\s*=\s*([A-Za-z_][A-Za-z0-9_]*)\s*$)");
    return re;
}
}  // namespace

void TFormDesigner::ReadMethodNames(const String& Text) {
    // The objects the lines are in; collection items count as nothing of their own.
    std::vector<TPersistent*> stack;
    std::smatch m;
    for (const String& line : SplitLines(Text)) {
        const String t = Trim(line);
        if (std::regex_search(line, m, ObjectHeader())) {
            // The outermost object is the root whatever its name; the others are looked up. Under
            // "object Button1: TButton" the line "OnClick = Button1Click" is kept for Button1
            // under the key ONCLICK. An object that is not found is pushed as null, so that its
            // "end" still pops the right entry.
            stack.push_back(stack.empty() ? FRoot : static_cast<TPersistent*>(GetComponent(String(m[3]))));
        } else if (t == "item") {
            stack.push_back(nullptr);
        } else if (t == "end" || t == "end>") {
            if (!stack.empty()) stack.pop_back();
        } else if (!stack.empty() && stack.back() && std::regex_match(line, m, EventLine())) {
            // A name that begins with On is not enough: the property must exist on the object and
            // be of method kind.
            if (const TPropInfo* p = vesk::GetPropInfo(stack.back(), String(m[1])); p && p->Kind == pkMethod)
                SetMethodName(stack.back(), p, String(m[2]));
        }
    }
}

// RootFirst says that the first header is the designed root: it then stands for FRoot without a
// lookup, and its Visible line is dropped. CopySelection passes false, since its text begins with
// an ordinary component that must keep that line.
String TFormDesigner::WithMethodNames(const String& Text, bool RootFirst) {
    // Events are written by name after each object's header line.
    const std::vector<String> lines = SplitLines(Text);
    String out;
    std::smatch m;
    bool first = RootFirst;
    for (const String& line : lines) {
        if (line.empty() && &line == &lines.back()) break;
        // The designer shows the form it designs; that says nothing about the form itself.
        if (RootFirst && line == "  Visible = True") {
            // The line is the root's own only if no other object header stands between the first
            // line and this one.
            bool rootLevel = true;
            for (const String* l = &lines.front() + 1; l != &line && rootLevel; ++l)
                rootLevel = !std::regex_search(*l, m, ObjectHeader());
            if (rootLevel) continue;
        }
        out += line + "\n";
        if (!std::regex_search(line, m, ObjectHeader())) continue;
        TPersistent* owner = first ? FRoot : GetComponent(String(m[3]));
        first = false;
        // Keys hold the property name in upper case, so the spelling written comes from the
        // property info. The indent is the header's plus two spaces, which puts the event among
        // the object's properties.
        for (const auto& [key, method] : FMethods)
            if (key.first == owner)
                if (const TPropInfo* p = vesk::GetPropInfo(owner, key.second))
                    out += String(m[1]) + "  " + p->Name + " = " + method + "\n";
    }
    return out;
}

String TFormDesigner::SaveText() { return WithMethodNames(WriteComponentText(FRoot), true); }

String TFormDesigner::SaveBinary() { return ObjectTextToBinary(SaveText()); }

TComponent* TFormDesigner::CreateComponent(const TClassInfo* Class, TWinControl* Parent, const TRect& Bounds) {
    if (!Class || !Class->NewComponent) throw EComponentError(Format("Cannot create a component of class %s", Class ? Class->Name : "?"));
    // The root becomes the owner at once, so UniqueName already sees the component among the
    // root's. Its own name is not yet the new one and does not block it.
    TComponent* c = Class->NewComponent(FRoot);
    try {
        c->SetName(UniqueName(Class->Name));
        if (auto* control = dynamic_cast<TControl*>(c)) {
            TWinControl* parent = Parent ? Parent : dynamic_cast<TWinControl*>(FRoot);
            // An empty rectangle with a position places the control at its default size:
            // 40,30,40,30 means at 40,30. An empty one at 0,0 leaves the control where its
            // constructor put it.
            if (!Bounds.IsEmpty()) control->SetBoundsRect(Bounds);
            else if (Bounds.Left || Bounds.Top) control->SetBounds(Bounds.Left, Bounds.Top, control->GetWidth(), control->GetHeight());
            // A control without a usable size would be hard to see or click on the form, so it
            // gets 100 by 25.
            if (control->GetWidth() <= 0 || control->GetHeight() <= 0)
                control->SetBounds(control->GetLeft(), control->GetTop(), 100, 25);
            if (control->GetControlStyle().Contains(csSetCaption) && control->GetCaption().empty())
                control->SetCaption(c->GetName());
            control->SetParent(parent);
        }
    } catch (...) {
        // The component is not hooked yet, so freeing it here sends no ItemDeleted for something
        // whose insertion was never announced.
        c->Free();
        throw;
    }
    Hook(c);
    DesignNotifyItemInserted(this, c);
    Modified();
    SelectComponent(c);
    return c;
}

void TFormDesigner::Hook(TComponent* Component) {
    // Asks the component to tell the notifier when it is freed, whoever frees it. Components that
    // enter the form by another way than reading, pasting or CreateComponent are not followed.
    Component->FreeNotification(FNotifier.get());
    if (auto* grid = dynamic_cast<TCustomGrid*>(Component)) grid->OnDesignerModified = [this](TObject*) { Modified(); };
}

void TFormDesigner::HookAll() {
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) Hook(FRoot->GetComponent(i));
}

void TFormDesigner::ComponentGone(TComponent* Component) {
    if (FClosing) return;
    TDesignerSelections kept;
    // Drops the component and also what belongs to it, such as a selected item of its collection.
    // Controls on a freed panel are components themselves and report on their own.
    for (TPersistent* p : FSelection.Items())
        if (p != Component && OwningComponent(p) != Component) kept.Add(p);
    // The keys are raw pointers. An entry left behind could be taken for a new object at the same
    // address.
    for (auto it = FMethods.begin(); it != FMethods.end();)
        it = OwningComponent(it->first.first) == Component ? FMethods.erase(it) : std::next(it);
    DesignNotifyItemDeleted(this, Component);
    if (!(kept == FSelection)) {
        // A selection that runs empty falls back to the root, unless the root is what goes.
        if (kept.Count() == 0 && Component != FRoot) kept.Add(FRoot);
        SetSelection(kept);
    }
}

// For items that are no components, such as those of a collection, which the notifier does not
// hear about: whoever deletes one has to call this. The selection lets go of the item before the
// windows are told.
void TFormDesigner::ItemDeleted(TPersistent* Item) {
    if (FSelection.Contains(Item)) {
        TDesignerSelections kept = FSelection;
        kept.Remove(Item);
        if (kept.Count() == 0) kept.Add(FRoot);
        SetSelection(kept);
    }
    DesignNotifyItemDeleted(this, Item);
}

void TFormDesigner::Modified() {
    // The flag is set first, so windows and the OnModified handler already see the form as
    // changed.
    FModified = true;
    DesignNotifyItemsModified(this);
    if (OnModified) OnModified();
}

TComponent* TFormDesigner::GetComponent(const String& Name) {
    if (Name.empty() || !FRoot) return nullptr;
    if (SameText(Name, FRoot->GetName())) return FRoot;
    return FRoot->FindComponent(Name);
}

void TFormDesigner::GetComponentNames(const TClassInfo* ClassInfo, const TGetStrProc& Proc) {
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) {
        TComponent* c = FRoot->GetComponent(i);
        if (!c->GetName().empty() && (!ClassInfo || c->InheritsFrom(ClassInfo))) Proc(c->GetName());
    }
}

// Drops a leading T before a capital and the digits at the end, then counts up from 1. TButton
// gives Button, and Button3 when Button1 and Button2 exist. When no valid identifier is left, the
// base is Component.
String TFormDesigner::UniqueName(const String& BaseName) {
    String base = BaseName;
    if (base.size() > 1 && base[0] == 'T' && std::isupper(static_cast<unsigned char>(base[1]))) base.erase(0, 1);
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    if (!IsValidIdent(base)) base = "Component";
    for (int i = 1;; ++i) {
        const String name = base + IntToStr(i);
        if (!GetComponent(name)) return name;
    }
}

void TFormDesigner::SetSelection(const TDesignerSelections& List) {
    // An equal selection ends here. A window that answers SelectionChanged by setting the same
    // selection therefore starts no endless round.
    if (List == FSelection) return;
    FSelection = List;
    DesignNotifySelectionChanged(this, FSelection);
    if (OnSelectionChanged) OnSelectionChanged(FSelection);
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
    TDesignerSelections one;
    one.Add(Instance ? Instance : FRoot);
    SetSelection(one);
}

std::vector<TComponent*> TFormDesigner::ClipboardSet() {
    std::vector<TComponent*> all;
    for (TPersistent* p : FSelection.Items())
        if (auto* c = dynamic_cast<TComponent*>(p); c && c != FRoot && c->GetOwner() == FRoot) all.push_back(c);
    std::vector<TComponent*> set;
    for (TComponent* c : all)
        if (!IsControlOf(c, all)) set.push_back(c);
    return set;
}

void TFormDesigner::CopySelection() {
    const std::vector<TComponent*> set = ClipboardSet();
    // With nothing to copy, the clipboard keeps what it had.
    if (set.empty()) return;
    String text;
    for (TComponent* c : set) {
        TStringStream binary;
        TWriter writer(&binary);
        // The root is set so that references are written in relation to the form, not to the
        // single component. The signature comes first because the conversion to text expects a
        // complete binary form.
        writer.SetRoot(FRoot);
        writer.WriteSignature();
        writer.WriteComponent(c);
        text += WithMethodNames(ObjectBinaryToText(binary.GetDataString()), false);
    }
    Clipboard()->SetAsText(text);
}

void TFormDesigner::CutSelection() {
    CopySelection();
    DeleteSelection();
}

void TFormDesigner::DeleteSelection() {
    const std::vector<TComponent*> set = ClipboardSet();
    if (set.empty()) {
        DeleteSelectedItems();
        return;
    }
    // Freeing one may free others (a panel its controls): free only what is still there.
    for (TComponent* c : set) {
        bool alive = false;
        for (int i = 0; i < FRoot->GetComponentCount() && !alive; ++i) alive = FRoot->GetComponent(i) == c;
        if (alive) c->Free();
    }
    SelectComponent(FRoot);
    Modified();
}

void TFormDesigner::DeleteSelectedItems() {
    std::vector<TCollectionItem*> items;
    for (TPersistent* p : FSelection.Items())
        if (auto* item = dynamic_cast<TCollectionItem*>(p); item && item->GetCollection()) items.push_back(item);
    if (items.empty()) return;
    TCollection* collection = items.front()->GetCollection();
    // The inspector leaves the items before they go.
    SetSelection(TDesignerSelections{collection});
    {
        TUpdateGuard<TCollection> update(*collection);
        for (TCollectionItem* item : items) {
            const int index = item->GetCollection() == collection ? item->GetIndex() : -1;
            if (index >= 0 && index < collection->GetCount() && collection->GetItem(index) == item) collection->Delete(index);
        }
    }
    Modified();
}

bool TFormDesigner::ClipboardComponents() {
    String name, className;
    return RootHeader(Clipboard()->GetAsText(), name, className);
}

void TFormDesigner::PasteSelection() {
    const String clip = Clipboard()->GetAsText();
    String firstName, firstClass;
    if (!RootHeader(clip, firstName, firstClass)) return;

    // New names where a name is taken; the objects' references to each other follow.
    std::vector<String> lines = SplitLines(clip);
    std::map<String, String> renamed;  // upper-case old name → new name
    // Names given so far in this paste, in upper case because names ignore case. GetComponent
    // cannot know them, as none of these objects exists yet.
    std::set<String> taken;
    std::smatch m;
    for (String& line : lines) {
        if (!std::regex_search(line, m, ObjectHeader())) continue;
        const String old = m[3];
        String name = old;
        // If the form has Button1 and the clipboard holds Button1 and Button2, the first becomes
        // Button2. The second then finds that name taken and becomes Button3.
        if (GetComponent(name) || taken.count(UpperCase(name))) {
            for (int i = 1;; ++i) {
                String base = old;
                while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
                name = base + IntToStr(i);
                if (!GetComponent(name) && !taken.count(UpperCase(name))) break;
            }
            renamed[UpperCase(old)] = name;
            line = String(m[1]) + String(m[2]) + " " + name + ": " + String(m[4]) + String(m.suffix());
        }
        taken.insert(UpperCase(name));
    }
    // Matches a value that is one bare identifier, as in "FocusControl = Edit1". A caption in
    // quotes does not match and keeps its text.
    static const std::regex reference(R"(^(\s*[A-Za-z_][A-Za-z0-9_.]*\s*=\s*)([A-Za-z_][A-Za-z0-9_]*)\s*$)");
    for (String& line : lines) {
        if (!std::regex_match(line, m, reference)) continue;
        // Looks up the old name once for each line, so in the example above a reference to Button1
        // becomes Button2 and is not carried on to Button3.
        auto it = renamed.find(UpperCase(String(m[2])));
        if (it != renamed.end()) line = String(m[1]) + it->second;
    }

    // Read as children of the root, so that references to the form's components resolve.
    String wrapped = "object " + FRoot->GetName() + ": " + FRoot->ClassName() + "\n";
    for (const String& line : lines) wrapped += line + "\n";
    wrapped += "end\n";
    // The reader adds to the root's existing components. This list is how the new ones are told
    // apart afterwards.
    std::vector<TComponent*> before;
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) before.push_back(FRoot->GetComponent(i));
    TStringStream binary(ObjectTextToBinary(wrapped));
    TReader reader(&binary);
    reader.OnError = HandlerNamesOnly(FRoot);
    reader.ReadRootComponent(FRoot);

    // Taken from the selection before the paste replaces it. Only a single selected control that
    // accepts others serves as target; otherwise the objects stay on the root.
    TWinControl* target = nullptr;
    if (FSelection.Count() == 1)
        if (auto* w = dynamic_cast<TWinControl*>(FSelection[0]); w && w->GetControlStyle().Contains(csAcceptsControls))
            target = w;
    TDesignerSelections pasted;
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) {
        TComponent* c = FRoot->GetComponent(i);
        if (std::find(before.begin(), before.end(), c) != before.end()) continue;
        Hook(c);
        auto* control = dynamic_cast<TControl*>(c);
        // Controls inside a pasted panel already have it as parent. They keep it and are not
        // selected, while outermost controls and components without a parent are.
        const bool top = !control || control->GetParent() == FRoot;
        if (top && control && target && target != FRoot) control->SetParent(target);
        if (top) pasted.Add(c);
        DesignNotifyItemInserted(this, c);
    }
    // Uses the text with the new names, so that each handler name reaches the pasted object and
    // not the one it was copied from.
    ReadMethodNames(wrapped);
    if (pasted.Count() > 0) SetSelection(pasted);
    Modified();
}

void TFormDesigner::ModalEdit(TKeyChar EditKey, TDesignWindow* ReturnWindow) {
    if (OnModalEdit) OnModalEdit(EditKey, ReturnWindow);
}

String TFormDesigner::GetMethodName(TPersistent* Instance, const TPropInfo* Prop) {
    // The property name is put in upper case as in SetMethodName, or the lookup would miss. No
    // entry answers an empty name.
    auto it = FMethods.find({Instance, UpperCase(Prop->Name)});
    return it == FMethods.end() ? String() : it->second;
}

void TFormDesigner::SetMethodName(TPersistent* Instance, const TPropInfo* Prop, const String& Name) {
    const auto key = std::make_pair(Instance, UpperCase(Prop->Name));
    // An empty name removes the entry, so FMethods holds only events that have a handler and no
    // blank ones are saved.
    if (Name.empty()) FMethods.erase(key);
    else FMethods[key] = Name;
}

void TFormDesigner::GetMethods(const TGetStrProc& Proc) {
    // The set gives each name once and in order, even when several events share a handler. Proc
    // runs on this copy, so it may change the assignments.
    std::set<String> names;
    for (const auto& [key, name] : FMethods) names.insert(name);
    for (const String& n : names) Proc(n);
}

void TFormDesigner::EditCollection(TPersistent* Owner, const String& PropName, TCollection* Collection) {
    if (OnEditCollection) OnEditCollection(Owner, PropName, Collection);
}

bool TFormDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
    // Without a handler the answer is false, so the designer claims no message by itself.
    return OnDesignMessage && OnDesignMessage(Sender, Message);
}

}  // namespace vesk
