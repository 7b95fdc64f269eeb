set(VESK_AREA_SOURCES DbStreaming.cpp)
