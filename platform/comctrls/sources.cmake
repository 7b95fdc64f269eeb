set(VESK_AREA_SOURCES ListView.cpp ToolBar.cpp StatusBar.cpp)
