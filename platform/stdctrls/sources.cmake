set(VESK_AREA_SOURCES StdCtrlsEnums.cpp RowList.cpp Label.cpp Button.cpp GroupBox.cpp ListBox.cpp CheckLst.cpp Edit.cpp ComboBox.cpp)
