// A form file read as it stands, whatever classes it names: each object with its class name,
// its name, its properties and values in order, and its children. Nothing is created, so a
// form of unknown components can be looked into, and one component taken out of it.
//
//   TFormObject form = ReadFormTree(&stream);           // text or binary form
//   const TFormObject* grid = form.Find("DBGrid1");     // the object named DBGrid1, at any depth
//   for (const TFormProperty& p : grid->Properties) ... // "Columns", "Options", "TitleFont.Name"
//   WriteFormObject(*grid, "TVeskDBGrid", &out);        // one object as a binary component stream
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classes/Filer.h"

namespace vesk {

class TStream;
struct TFormProperty;

// One value as the stream holds it.
struct TFormValue {
    TValueType Type = vaNull;
    int64_t Int = 0;                          // integers, and a currency scaled by 10000
    double Float = 0;                         // floats, dates
    String Text;                              // strings, identifiers (also True, False, nil), binary data
    std::vector<String> SetNames;             // sets
    std::vector<TFormValue> List;             // lists
    std::vector<std::vector<TFormProperty>> Items;  // collections: each item's properties

    bool IsIdent() const { return Type == vaIdent; }
};

struct TFormProperty {
    String Name;  // may be dotted: "Title.Font.Name"
    TFormValue Value;
};

struct TFormObject {
    TFilerFlags Flags;
    int ChildPos = 0;
    String ClassName;
    String Name;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;

    // This object or the first one below it with that name (case-insensitive); nullptr if none.
    const TFormObject* Find(const String& ObjectName) const;
    // A property by name (case-insensitive); nullptr if the object has none.
    const TFormProperty* Property(const String& PropName) const;
};

// Reads a whole form, text or binary (told by the signature), from the stream's position.
// EReadError (EParserError for text) when it is damaged.
TFormObject ReadFormTree(TStream* Stream);
// Writes one object, with the given class name and without its children, as a binary
// component stream (signature first), so that a component of our own can read it.
void WriteFormObject(const TFormObject& Object, const String& ClassName, TStream* Stream);

}  // namespace vesk
