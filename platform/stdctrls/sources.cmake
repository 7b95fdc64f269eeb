set(VESK_AREA_SOURCES StdCtrlsEnums.cpp Label.cpp Button.cpp GroupBox.cpp ListBox.cpp CheckLst.cpp)
