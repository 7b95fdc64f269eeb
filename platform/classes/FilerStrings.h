// Message texts of the property registry, the filers and the text form format.
#pragma once

namespace vesk {

// Texts with %s or %d are patterns for Format: changing the number, order or kind of their
// placeholders means changing the calls that fill them.
inline constexpr const char* SInvalidPropertyElement = "Invalid property element: %s";
inline constexpr const char* SPropertyReadOnly = "Property %s is read-only";
inline constexpr const char* SBadSignature = "Invalid stream format: the stream does not start with a component signature";
inline constexpr const char* SReadPastEnd = "Invalid stream format: unexpected end of the stream";
inline constexpr const char* SBadValueTag = "Invalid stream format: unknown value type %d";
inline constexpr const char* SBadLength = "Invalid stream format: a length of %s is larger than the rest of the stream";
// What was expected comes first, what was found second; TBinaryToText passes "property value" and
// "end of list" when a null tag stands in place of a value.
inline constexpr const char* SUnexpectedValue = "Invalid property value: %s expected, found %s";
inline constexpr const char* SBadFlags = "Invalid stream format: bad object flags";
// Raised for values too: both text converters count nested lists and collections together with
// objects against one limit.
inline constexpr const char* SNestingTooDeep = "Invalid stream format: objects nested too deeply";
inline constexpr const char* SNoComponentClass = "Class %s is not a component class";
inline constexpr const char* SNoItemClass = "Class %s cannot be created as a collection item";
inline constexpr const char* SUnknownPropertyOf = "Error reading %s.%s: Property %s does not exist";
inline constexpr const char* SErrorReadingProp = "Error reading %s.%s: %s";
inline constexpr const char* SRootMismatch = "Invalid stream format: root component is of class %s, expected %s";
// CheckIdent cuts the name to 64 bytes before it goes in here, so a long damaged name cannot fill
// the message.
inline constexpr const char* SInvalidIdentValue = "Invalid stream format: '%s' is not a valid identifier";

inline constexpr const char* SAncestorNotFound = "Ancestor for '%s' not found";
inline constexpr const char* SNoReferenceClass = "Error reading %s: '%s' is not a %s";
inline constexpr const char* SMethodNotFound = "Method %s not found";
inline constexpr const char* SMethodOfNotFound = "Method %s.%s not found";
inline constexpr const char* SMethodDoesNotFit = "Method %s does not fit event %s";
inline constexpr const char* SFieldClassMismatch = "Field %s.%s is a %s, but the component %s is a %s";
inline constexpr const char* SFieldNotInResource = "Field %s.%s has no component in the form resource";
// ReadOne passes the class the resource is registered for first, then the class its root object
// names.
inline constexpr const char* SResourceClassMismatch = "The form resource of %s holds a %s";
inline constexpr const char* SNoFormResource = "Resource %s not found";
inline constexpr const char* SStrTooLong = "Name too long to be written: %s";

// The quotes belong to the pattern, so callers pass the bare character or word, such as ] or end.
inline constexpr const char* SCharExpectedQ = "'%s' expected";
inline constexpr const char* SEndOfTextExpected = "End of text expected after the last 'end'";
inline constexpr const char* SPropertyValueExpected = "Property value expected";

}  // namespace vesk
