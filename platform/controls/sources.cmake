set(VESK_AREA_SOURCES ControlEnums.cpp Windows.cpp Controls.cpp Forms.cpp Menus.cpp)
