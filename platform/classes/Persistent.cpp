/*
 * Keeps a table of class descriptions that is searched by name without regard to case, and defines
 * how objects are freed, copied and named. Copying starts at the target: Assign hands over to the
 * source's AssignTo, and when neither is overridden the call returns to the target's AssignError,
 * which throws with both class names.
 */
#include "platform/classes/Persistent.h"

#include <map>
#include <mutex>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
struct ClassRegistry {
    std::map<String, const TClassInfo*> ByName;  // upper-case names
};
// Built on first use, so classes can register during static initialisation in any order.
ClassRegistry& Registry() {
    static ClassRegistry r;
    return r;
}
}  // namespace

void RegisterClassInfo(const TClassInfo* info) { Registry().ByName[UpperCase(info->Name)] = info; }

void UnregisterClassInfo(const TClassInfo* info) {
    auto& m = Registry().ByName;
    auto it = m.find(UpperCase(info->Name));
    // If another description has since taken this name, that one stays registered.
    if (it != m.end() && it->second == info) m.erase(it);
}

const TClassInfo* GetClass(const String& name) {
    auto& m = Registry().ByName;
    auto it = m.find(UpperCase(name));
    return it == m.end() ? nullptr : it->second;
}

std::vector<const TClassInfo*> RegisteredClasses() {
    std::vector<const TClassInfo*> out;
    for (auto& [k, v] : Registry().ByName) out.push_back(v);
    return out;
}

const TClassInfo* TObject::StaticClass() {
    static const TClassInfo info{"TObject", nullptr, nullptr, nullptr};
    return &info;
}
const TClassInfo* TObject::ClassType() const { return StaticClass(); }

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

VESK_IMPLEMENT_CLASS(TPersistent);

void TPersistent::Assign(TPersistent* Source) {
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) {
    const String from = Source ? Source->ClassName() : String("nil");
    throw EConvertError(Format(SAssignError, from, ClassName()));
}

String TPersistent::GetNamePath() const {
    TPersistent* owner = GetOwner();
    // An owner path of Grid1 and the class TItem give Grid1.TItem; without an owner the class name
    // stands alone.
    const String s = owner ? owner->GetNamePath() : String();
    return s.empty() ? ClassName() : s + "." + ClassName();
}

}  // namespace vesk
