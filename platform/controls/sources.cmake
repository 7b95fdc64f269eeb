set(VESK_AREA_SOURCES Windows.cpp Controls.cpp Forms.cpp Menus.cpp)
