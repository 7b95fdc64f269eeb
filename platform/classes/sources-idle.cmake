set(VESK_AREA_SOURCES IdleWork.cpp)
