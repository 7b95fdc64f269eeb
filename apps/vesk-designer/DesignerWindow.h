// The designer's main window: the menu, the component palette by page, the tray of the form's
// non-visual components and the status line; it owns the form designer, its surface and the
// property inspector, and opens and saves form files.
#pragma once

#include <memory>

#include "apps/vesk-designer/DesignSurface.h"
#include "apps/vesk-designer/PropertyPanel.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

namespace vesk {

class TLabel;
class TListBox;
class TPanel;

class TDesignerWindow : public TForm {
public:
    explicit TDesignerWindow(TComponent* AOwner);
    ~TDesignerWindow() override;

    void NewForm();
    // Opens a form file (text or binary); a file that does not exist yet starts a new form
    // that Save writes there. False (and the message shown) when it does not read.
    bool OpenFile(const String& FileName);
    bool Save();
    bool SaveAs(const String& FileName, bool Binary);
    // The palette again (after packages came or went).
    void FillPalette();
    void SelectPage(const String& Page);

    TFormDesigner* Designer() const { return FDesigner.get(); }
    TDesignSurface* Surface() const { return FSurface.get(); }
    TPropertyPanel* Inspector() const { return FInspector; }
    void SetStatus(const String& Text);

private:
    void CloseForm();
    void Attach(std::unique_ptr<TFormDesigner> Designer);
    void FillTray();
    TPopupMenu* NewMenu(const char* Caption, int Left);
    void AddItem(TPopupMenu* Menu, const String& Caption, std::function<void()> Action);
    void Run(const std::function<void()>& Action);

    std::unique_ptr<TFormDesigner> FDesigner;
    std::unique_ptr<TDesignSurface> FSurface;
    TPropertyPanel* FInspector = nullptr;
    TPanel* FMenuBar = nullptr;
    TPanel* FPages = nullptr;
    TPanel* FItems = nullptr;
    TListBox* FTray = nullptr;
    TLabel* FStatus = nullptr;
    TPopupMenu* FComponentMenu = nullptr;
    std::vector<TComponent*> FTrayComponents;
    String FPage;
    String FFileName;
    bool FBinary = false;
};

}  // namespace vesk
