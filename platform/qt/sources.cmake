# platform/qt: the display server on Qt, the only part of the tree that includes Qt headers. These
# sources compile in VeskPlatformQt, which alone sees Qt's include paths and links Qt; it is folded
# into VeskPlatform. A new Qt-backed piece (a file dialog, a native edit or memo widget) joins by
# implementing an interface declared outside platform/qt (as NativeLineEdit.h is for QtLineEdit.cpp),
# registering itself from its own file at load time, and listing that file here or in a
# sources-<piece>.cmake of its own beside this one. Headers in this folder that others include
# (QtApp.h, QtDisplay.h, QtInput.h) name no Qt type.
set(VESK_AREA_SOURCES
  QtApp.cpp
  QtFonts.cpp
  QtImage.cpp
  QtLineEdit.cpp
  QtWindow.cpp
)
