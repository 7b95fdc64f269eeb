set(VESK_AREA_SOURCES ControlEnums.cpp Windows.cpp Controls.cpp ControlGeometry.cpp ControlAlign.cpp
    WinControlHandles.cpp ControlPaint.cpp ControlInput.cpp ControlDocking.cpp ControlFocus.cpp Forms.cpp Menus.cpp ShortCuts.cpp)
