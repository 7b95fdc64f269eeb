set(VESK_AREA_SOURCES Panel.cpp Splitter.cpp)
