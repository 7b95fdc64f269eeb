// A design package whose registration fails half-way.
#include "platform/classes/Component.h"
#include "platform/design/DesignIntf.h"
#include "platform/design/DesignPackages.h"

using namespace vesk;

VESK_DESIGN_PACKAGE {
    RegisterComponents("Broken", {TComponent::StaticClass()});
    throw EComponentError("the gauge library is missing");
}
