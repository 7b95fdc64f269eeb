set(VESK_AREA_SOURCES ActnList.cpp)
