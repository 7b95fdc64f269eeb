// Image lists: equally sized images kept side by side, each with a mask, drawn by index.
#pragma once

#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Graphics.h"

namespace vesk {

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
extern const TEnumInfo kDrawingStyleInfo;
extern const TEnumInfo kImageTypeInfo;

class TCustomImageList : public TComponent {
    VESK_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, Integer AWidth, Integer AHeight);
    ~TCustomImageList() override;
    void Assign(TPersistent* Source) override;

    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer v);    // changing the size clears the list
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer v);
    Integer GetCount() const { return static_cast<Integer>(FImages.size()); }

    // Adds the images of a strip (its width divided by Width, at least one when it is not
    // empty); mask pixels that are white are transparent (no mask: every pixel shows).
    // Answers the index of the first image added, -1 when nothing was added.
    Integer Add(TBitmap* image, TBitmap* mask);
    // Adds a strip whose pixels of maskColor are transparent (clDefault: the bottom-left pixel).
    Integer AddMasked(TBitmap* image, TColor maskColor);
    void Delete(Integer index);
    void Clear();
    void Replace(Integer index, TBitmap* image, TBitmap* mask);

    // Draws image index at (x, y) with DrawingStyle and ImageType; disabled draws it greyed.
    // An index outside the list draws nothing.
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, TDrawingStyle style, TImageType type,
              bool enabled = true);
    // Sizes bitmap to Width x Height and copies image index into it; transparent pixels keep
    // the colour they had in the strip (the mask colour for AddMasked).
    void GetBitmap(Integer index, TBitmap* bitmap);

    // clNone: masked pixels show what is below; a colour fills them (unless dsTransparent).
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor v);
    // Mixed into the image for dsFocus (25%) and dsSelected (50%); clNone mixes with what is
    // below, clDefault is clHighlight.
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor v) { FBlendColor = v; }
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle v);
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType v);
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool v);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

    // The images, as a "Bitmap" binary property: a PNG strip whose alpha is the mask.
    void DefineProperties(TFiler* Filer) override;
    void WriteImages(TStream* stream) const;
    void ReadImages(TStream* stream);

protected:
    virtual void Change();

private:
    struct TImage {
        TRasterImage Pixels;  // alpha 0 where the mask hides the pixel
    };
    TImage Cut(const TRasterImage& strip, Integer col, const TRasterImage* mask, bool useColor, TPixel maskPixel) const;

    Integer FWidth = 16;
    Integer FHeight = 16;
    std::vector<TImage> FImages;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
    Integer FUpdateCount = 0;
    bool FChanged = false;
};

class TImageList : public TCustomImageList {
    VESK_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};

// Fills List from the bytes of a bitmap file holding square images side by side (a strip, the
// way built-in images are embedded): the images take the strip's height as their size, and
// MaskColor is transparent. Work, when given, is the bitmap the file is read into. False when
// the bytes are not a bitmap (the list is then left empty).
bool LoadImageStrip(TCustomImageList* List, const unsigned char* Data, size_t Size, TColor MaskColor,
                    TBitmap* Work = nullptr);

}  // namespace vesk
