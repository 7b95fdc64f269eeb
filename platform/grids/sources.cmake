set(VESK_AREA_SOURCES
  GridAxis.cpp
  CustomGrid.cpp
  GridPaint.cpp
  GridInput.cpp
  InplaceEdit.cpp
  DrawGrid.cpp
)
