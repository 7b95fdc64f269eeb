set(VESK_AREA_SOURCES ListView.cpp)
