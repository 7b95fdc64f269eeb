set(VESK_AREA_SOURCES QtWindow.cpp)
