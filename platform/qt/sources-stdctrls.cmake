set(VESK_AREA_SOURCES QtNativeEdit.cpp)
