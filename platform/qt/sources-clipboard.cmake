set(VESK_AREA_SOURCES QtClipboard.cpp)
