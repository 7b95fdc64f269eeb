// Form resources: the layout of a form class as a text form file compiled into the library
// (vesk_add_form_resources in FormResources.cmake), registered under the class's name and read
// into each new instance of the class. TypInfo.h shows a form class with its resource.
//
// ReadFormResources → for each class from the root's ancestors down to its own class that has a
// resource: ObjectTextToBinary → the resource's root class must be that class → TReader::
// ReadRootComponent (creates and names the components, binds the root's published fields and
// the events' methods, resolves references, runs Loaded root first) → every published field of
// the class is bound.
#pragma once

#include <cstddef>

#include "platform/classes/Component.h"

namespace vesk {

// Registers the text of ClassName's form resource (the bytes stay owned by the caller; compiled
// resources are static arrays).
void RegisterFormResource(const char* ClassName, const unsigned char* Text, size_t Size);
// The text of a class's resource; empty when the class has none.
String FindFormResource(const String& ClassName);

// Reads into Instance the resources of its classes below Done (nullptr: all of them) down to its
// own class, base classes first, and answers its own class. Raises EReadError for a damaged or
// mismatched resource: an unknown class, a field the resource has no component for or whose
// component is of another class, an event naming a method the class does not publish, or a
// class with published fields but no resource.
const TClassInfo* ReadFormResources(TComponent* Instance, const TClassInfo* Done);

namespace detail {
struct TFormResourceRegistrar {
    TFormResourceRegistrar(const char* ClassName, const unsigned char* Text, size_t Size) {
        RegisterFormResource(ClassName, Text, Size);
    }
};
}  // namespace detail

}  // namespace vesk
