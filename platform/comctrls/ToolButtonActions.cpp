// Tool buttons linked to an action also show its image and its checked state (as Down).
#include "platform/actnlist/ActnList.h"
#include "platform/comctrls/ToolBar.h"

namespace vesk {

namespace {

// FButton is the same object as the client handed to the base link, kept under its own type so
// that the tool button's setters can be called without a cast.
class TToolButtonActionLink : public TControlActionLink {
public:
    explicit TToolButtonActionLink(TToolButton* AClient) : TControlActionLink(AClient), FButton(AClient) {}
    void SetImageIndex(Integer Value) override { FButton->SetImageIndex(Value); }
    void SetChecked(bool Value) override { FButton->SetDown(Value); }

private:
    TToolButton* FButton;
};

// Registered during static initialisation; the comma expression only supplies a value for the
// constant. The static_cast holds because NewControlLink picks this factory only for TToolButton
// and classes derived from it.
[[maybe_unused]] const bool GRegistered = (RegisterControlActionLink(TToolButton::StaticClass(),
                                                    [](TControl* c) -> std::unique_ptr<TBasicActionLink> {
                                                        return std::make_unique<TToolButtonActionLink>(
                                                            static_cast<TToolButton*>(c));
                                                    }),
                          true);

}  // namespace

}  // namespace vesk
