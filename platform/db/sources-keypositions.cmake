set(VESK_AREA_SOURCES datasets/KeyPositions.cpp)
