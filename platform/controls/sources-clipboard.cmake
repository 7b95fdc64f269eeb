set(VESK_AREA_SOURCES Clipbrd.cpp)
