// TVeskGridStyle: the spacings that row heights and title margins are built from, with presets.
#pragma once

#include "platform/classes/Persistent.h"
#include "runtime/grid/VeskDBGridTypes.h"

namespace vesk {

class TVeskCustomDBGrid;

class TVeskGridStyle : public TPersistent {
    VESK_CLASS(TVeskGridStyle, TPersistent)
public:
    explicit TVeskGridStyle(TVeskCustomDBGrid* AGrid);

    int GetDataRowSpace() const { return FDataRowSpace; }
    void SetDataRowSpace(int Value);
    int GetHeaderRowSpace() const { return FHeaderRowSpace; }
    void SetHeaderRowSpace(int Value);
    int GetTitleColMargin() const { return FTitleColMargin; }
    void SetTitleColMargin(int Value);
    int GetTitleRowSpace() const { return FTitleRowSpace; }
    void SetTitleRowSpace(int Value);
    TVisualStyle GetVisualStyle() const { return FVisualStyle; }
    void SetVisualStyle(TVisualStyle Value);
    bool IsStyleStored() const { return FVisualStyle == vsCustom; }
    TPersistent* GetOwner() const override;

    // Copies the four spacings and the style without running the presets (the grid's
    // GridStyle writer).
    void CopyFrom(const TVeskGridStyle* Source);

private:
    void SetSpacing(int& Field, int Value);

    TVeskCustomDBGrid* FGrid;
    int FDataRowSpace = 3;
    int FHeaderRowSpace = 4;
    int FTitleColMargin = 0;
    int FTitleRowSpace = 4;
    TVisualStyle FVisualStyle = vsDefault;
};

}  // namespace vesk
