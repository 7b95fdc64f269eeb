set(VESK_AREA_SOURCES Registry.cpp Clipbrd.cpp)
