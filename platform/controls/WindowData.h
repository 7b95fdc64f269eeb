// The window manager's record of one window handle. Only the window manager and the display
// bridge (platform/qt) look inside; everyone else holds an HWND.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/DisplayServer.h"
#include "platform/controls/Windows.h"
#include "platform/graphics/RasterImage.h"
#include "platform/graphics/Region.h"

namespace vesk {

struct TScrollBarData {
    TScrollInfo Info;
    bool Visible = false;
    bool Enabled = true;
};

struct TWndData {
    TWndProc Proc;
    void* Owner = nullptr;
    HWND Parent = nullptr;
    std::vector<HWND> Children;  // in z order, bottom first
    DWORD Style = 0;
    DWORD ExStyle = 0;
    DWORD ClassStyle = 0;
    TRect Bounds;  // outer bounds: parent client coordinates, or screen for top-level windows
    String Text;
    bool Alive = true;

    TRegion Invalid;    // client coordinates
    bool Erase = false; // the invalid part still needs its background
    // The client area's pixels, made when the window first paints (empty until then), so that a
    // window its children cover never has one and a new window gets it at its laid-out size.
    TRasterImage Buffer;
    // Invalid parts validated without painting because child windows covered them; painted when
    // a child stops covering them.
    TRegion Unpainted;
    TScrollBarData Bars[2];  // SB_HORZ, SB_VERT
    std::unique_ptr<IWindowPeer> Peer;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    Integer BorderWidth() const;
    TPoint ClientOrigin() const;
    TSize ClientSize() const;
};

// Every live window, in creation order.
const std::vector<HWND>& AllWindows();
// Top-level windows in z order, bottom first.
const std::vector<HWND>& TopLevelWindows();

}  // namespace vesk
