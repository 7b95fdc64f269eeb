// TObject and TPersistent: the roots of the class tree.
#pragma once

#include <functional>

#include "platform/classes/ClassInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace vesk {

class TFiler;
class TPersistent;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo* StaticClass();
    virtual const TClassInfo* ClassType() const;
    String ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(const TClassInfo* c) const { return ClassType()->InheritsFrom(c); }

    // Runs the class's own teardown while the whole object is still alive, then deletes it.
    void Free();
    virtual void BeforeDestruction() {}
};

// Deletes through Free and clears the pointer.
template <typename T>
void FreeAndNil(T*& p) {
    T* q = p;
    p = nullptr;
    if (q) q->Free();
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
    VESK_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; the default asks Source->AssignTo and raises
    // EConvertError when neither side knows the other.
    virtual void Assign(TPersistent* Source);
    // The owner in the sense of the name path (a collection item's collection, …).
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual String GetNamePath() const;
    // Adds properties that are not published to what a filer reads and writes.
    virtual void DefineProperties(TFiler* Filer) { (void)Filer; }

protected:
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(const TPersistent* Source);
};

}  // namespace vesk
