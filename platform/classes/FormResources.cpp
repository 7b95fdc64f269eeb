/*
 * Keeps one table of layout texts by upper-cased class name and applies them to a live component.
 * Reading walks the class chain from base to derived, turns each text into a binary stream, checks
 * the class its root names and lets a TReader fill the instance. A last pass over the same chain
 * raises EReadError when a field declared by one of the classes is still null. A text must be
 * registered before the first read that needs it.
 */
#include "platform/classes/FormResources.h"

#include <map>

#include "platform/classes/Filer.h"
#include "platform/classes/FilerStrings.h"
#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

struct TResourceText {
    const unsigned char* Text;
    size_t Size;
};

std::map<String, TResourceText>& Resources() {
    // Built on first use, so registrars that run as static initializers of other source files find
    // the table ready in whatever order they run.
    static std::map<String, TResourceText> r;
    return r;
}

// The class the resource's root object names.
String RootClassName(const String& Binary) {
    TMemoryStream ms;
    ms.WriteBuffer(Binary.data(), static_cast<int64_t>(Binary.size()));
    ms.SetPosition(0);
    // This reader is spent on the header alone; ReadOne starts a second one at position 0 for the
    // real read.
    TReader reader(&ms);
    reader.ReadSignature();
    TFilerFlags flags;
    int childPos = 0;
    reader.ReadPrefix(flags, childPos);
    return reader.ReadStr();
}

void ReadOne(TComponent* Instance, const TClassInfo* Class, const String& Text) {
    const String binary = ObjectTextToBinary(Text);
    const String rootClass = RootClassName(binary);
    if (!SameText(rootClass, Class->Name)) throw EReadError(Format(SResourceClassMismatch, Class->Name, rootClass));
    TMemoryStream ms;
    ms.WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
    ms.SetPosition(0);
    TReader reader(&ms);
    reader.ReadRootComponent(Instance);
}

}  // namespace

void RegisterFormResource(const char* ClassName, const unsigned char* Text, size_t Size) {
    Resources()[UpperCase(ClassName)] = {Text, Size};
}

String FindFormResource(const String& ClassName) {
    const auto it = Resources().find(UpperCase(ClassName));
    if (it == Resources().end()) return String();
    return String(reinterpret_cast<const char*>(it->second.Text), it->second.Size);
}

const TClassInfo* ReadFormResources(TComponent* Instance, const TClassInfo* Done) {
    const TClassInfo* own = Instance->ClassType();
    std::vector<const TClassInfo*> chain;
    // Inserting at the front turns the derived-to-base walk into base-first order.
    for (const TClassInfo* ci = own; ci && ci != Done; ci = ci->Parent) chain.insert(chain.begin(), ci);
    for (const TClassInfo* ci : chain) {
        const String text = FindFormResource(ci->Name);
        if (!text.empty()) ReadOne(Instance, ci, text);
    }
    for (const TClassInfo* ci : chain)
        for (const TFieldInfo* f : GetFieldList(ci)) {
            if (f->Owner != ci || f->Get(Instance)) continue;
            if (FindFormResource(ci->Name).empty()) throw EReadError(Format(SNoFormResource, ci->Name));
            throw EReadError(Format(SFieldNotInResource, ci->Name, f->Name));
        }
    return own;
}

}  // namespace vesk
