// Components for the design layer's tests, a registration scope that drops what a test
// registered, and a temporary folder of a test's own.
#pragma once

#include <gtest/gtest.h>

#include "platform/classes/Collection.h"
#include "platform/controls/Forms.h"
#include "platform/design/DesignEditors.h"
#include "platform/design/DesignWindows.h"
#include "platform/design/FormDesigner.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/SysUtils.h"

namespace vesk::test {

enum TShade { shLight, shDark, shNone };
extern const TEnumInfo kShadeInfo;
using TShades = TSet<TShade, 3>;

// Every kind of published property, and a reference to another sample.
class TSample : public TComponent {
    VESK_CLASS(TSample, TComponent)
public:
    explicit TSample(TComponent* AOwner);
    ~TSample() override;
    int16_t GetCount() const { return FCount; }
    void SetCount(int16_t v) { FCount = v; }
    TShade GetShade() const { return FShade; }
    void SetShade(TShade v) { FShade = v; }
    TShades GetShades() const { return FShades; }
    void SetShades(TShades v) { FShades = v; }
    bool GetFlag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    String GetCaption() const { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    double GetRatio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    Integer GetLetter() const { return FLetter; }
    void SetLetter(Integer v) { FLetter = v; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* v) { FFont->Assign(v); }
    TSample* GetBuddy() const { return FBuddy; }
    void SetBuddy(TSample* v);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int16_t FCount = 0;
    TShade FShade = shLight;
    TShades FShades;
    bool FFlag = false;
    String FCaption;
    double FRatio = 0;
    Integer FLetter = 'A';
    TColor FColor = clWindow;
    std::unique_ptr<TFont> FFont;
    TSample* FBuddy = nullptr;
};

class TSampleChild : public TSample {
    VESK_CLASS(TSampleChild, TSample)
public:
    using TSample::TSample;
};

// An unrelated class with a Count of its own.
class TOther : public TComponent {
    VESK_CLASS(TOther, TComponent)
public:
    using TComponent::TComponent;
    Integer GetCount() const { return FCount; }
    void SetCount(Integer v) { FCount = v; }

private:
    Integer FCount = 0;
};

// Registrations made inside belong to a package of their own, dropped on destruction.
class TRegistrationScope {
public:
    TRegistrationScope();
    ~TRegistrationScope();

private:
    int FSaved;
    int FPackage;
};

// A folder of the test's own, removed afterwards; XDG_CONFIG_HOME points into it meanwhile.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    const String& Path() const { return FPath; }

private:
    String FPath;
    String FOldConfig;
    bool FHadConfig = false;
};

// The editors GetComponentProperties gives, by name.
std::map<String, IProperty> PropertiesOf(const TDesignerSelections& Selection, IDesigner* Designer,
                                         TPropKinds Filter = tkProperties);

// A design window that writes down what it heard.
class TRecordingWindow : public TDesignWindow {
public:
    explicit TRecordingWindow(IDesigner* ADesigner);
    std::vector<String> Log;
    void ItemDeleted(IDesigner* ADesigner, TPersistent* Item) override;
    void ItemInserted(IDesigner* ADesigner, TPersistent* Item) override;
    void ItemsModified(IDesigner* ADesigner) override;
    void SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) override;
    void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;
};

}  // namespace vesk::test
