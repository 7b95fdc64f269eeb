// A designed form with its surface and an property inspector, and mouse and key messages sent to
// the designed windows the way the display sends them.
#pragma once

#include <gtest/gtest.h>

#include "apps/vesk-designer/DesignSurface.h"
#include "apps/vesk-designer/PropertyPanel.h"
#include "platform/stdctrls/StdCtrls.h"

namespace vesk::test {

class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Designer = TFormDesigner::NewForm();
        Form = static_cast<TForm*>(Designer->GetRoot());
        Form->SetBounds(0, 0, 400, 300);
        Form->HandleNeeded();
        Surface = std::make_unique<TDesignSurface>(Designer.get());
        Designer->OnSelectionChanged = [this](const TDesignerSelections&) { Surface->UpdateHandles(); };
    }
    void TearDown() override {
        ResetKeyState();
        Surface.reset();
        Designer.reset();
    }
    template <typename T>
    T* Add(int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
        return static_cast<T*>(Designer->CreateComponent(T::StaticClass(), Parent, TRect{Left, Top, Left + Width, Top + Height}));
    }
    // Through the window, as the display delivers it (the designer sees it first).
    static LRESULT Send(TWinControl* Target, UINT Msg, TPoint P, WPARAM Keys = 0) {
        return SendMessage(Target->GetHandle(), Msg, Keys, PointToLParam(P));
    }
    // From and To in Target's client coordinates when the drag starts; every message carries
    // the point relative to where Target is then, as the display gives it to a window that moves.
    static void Drag(TWinControl* Target, TPoint From, TPoint To, WPARAM Keys = 0) {
        const TPoint s0 = Target->ClientToScreen(From), s1 = Target->ClientToScreen(To);
        const TPoint mid{(s0.X + s1.X) / 2, (s0.Y + s1.Y) / 2};
        Send(Target, WM_LBUTTONDOWN, From, Keys | MK_LBUTTON);
        Send(Target, WM_MOUSEMOVE, Target->ScreenToClient(mid), Keys | MK_LBUTTON);
        Send(Target, WM_MOUSEMOVE, Target->ScreenToClient(s1), Keys | MK_LBUTTON);
        Send(Target, WM_LBUTTONUP, Target->ScreenToClient(s1), Keys);
    }
    void Key(Word Vk, bool Shift = false) {
        SetKeyDown(VK_SHIFT, Shift);
        SendMessage(Form->GetHandle(), WM_KEYDOWN, Vk, 1);
        SetKeyDown(VK_SHIFT, false);
    }
    std::unique_ptr<TFormDesigner> Designer;
    TForm* Form = nullptr;
    std::unique_ptr<TDesignSurface> Surface;
};

}  // namespace vesk::test
