set(VESK_AREA_SOURCES FormStreaming.cpp FormKeys.cpp DragDrop.cpp ControlActions.cpp)
