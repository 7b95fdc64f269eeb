// TStatusBar: panels of text along the bottom of a form, or one simple text across it.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/controls/Controls.h"

namespace vesk {

// Needed early because the panel collection and the draw event both mention the bar before its
// class is defined.
class TStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };
extern const TEnumInfo kStatusPanelBevelInfo;
extern const TEnumInfo kStatusPanelStyleInfo;

// One panel of the bar. Setters do nothing when the value is unchanged, so assigning the same text
// repeatedly, as a progress display might, causes no repaint.
class TStatusPanel : public TCollectionItem {
    VESK_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;
    String GetText() const { return FText; }
    void SetText(const String& v);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer v);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TStatusPanelBevel GetBevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel v);
    TStatusPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(TStatusPanelStyle v);

private:
    String FText;
    // Has no effect on screen while the panel is the last one, which stretches to the right edge
    // or the grip. It counts again once another panel follows.
    Integer FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

// The typed panel collection. It reports changes straight to its bar through FBar, which must
// therefore never be null.
class TStatusPanels : public TOwnedCollection {
    VESK_CLASS(TStatusPanels, TOwnedCollection)
public:
    explicit TStatusPanels(TStatusBar* AOwner);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* GetItem(int Index) const { return static_cast<TStatusPanel*>(TCollection::GetItem(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    // Not owned: the bar owns this collection through FPanels and passes itself in.
    TStatusBar* FBar;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// Keeps the panels and the simple text side by side, with FSimplePanel choosing which is drawn, so
// switching modes loses neither.
class TStatusBar : public TCustomControl {
    VESK_CLASS(TStatusBar, TCustomControl)
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* GetPanels() const { return FPanels.get(); }
    // Assigns into the bar's own collection; the one passed in is not taken over.
    void SetPanels(TStatusPanels* v) { FPanels->Assign(v); }
    // One text across the whole bar instead of the panels.
    bool GetSimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool v);
    String GetSimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& v);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool v);
    // The rectangle of a panel; the last one reaches the right edge.
    TRect PanelRect(Integer Index);
    // The panel under a client point, or -1.
    Integer PanelAt(TPoint Pos);

    // Called from Paint for panels whose style is psOwnerDraw, with the rectangle inside the
    // bevel. The handler runs during painting, so changing a panel from it would ask for yet
    // another repaint.
    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;
    // A derived bar can override this to draw such panels itself; the event then fires only if the
    // override calls this version.
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

private:
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    String FSimpleText;
    bool FSizeGrip = true;
};

}  // namespace vesk
