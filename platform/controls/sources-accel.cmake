set(VESK_AREA_SOURCES AccelChar.cpp)
