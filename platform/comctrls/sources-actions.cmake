set(VESK_AREA_SOURCES ToolButtonActions.cpp)
