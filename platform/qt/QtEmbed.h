// For Qt programs that embed our controls: the QWidget behind a window handle. A top-level
// window's widget can be given a Qt parent (QWidget::setParent) to sit inside a Qt layout;
// the window manager keeps treating it as a top-level window placed by its owner.
#pragma once

#include <QWidget>

#include "platform/controls/Messages.h"

namespace vesk {

QWidget* WindowWidget(HWND Wnd);

}  // namespace vesk
