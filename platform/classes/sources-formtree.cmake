set(VESK_AREA_SOURCES FormTree.cpp)
