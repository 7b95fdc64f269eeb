// The platform's message texts. Names are the ones the rest of the system refers to.
#pragma once

namespace vesk {

// Conversions
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
// The quotes make an empty or blank input visible in the message. Placeholders must match the
// arguments in number, order and type, so a change to a text here affects the code that formats
// it.
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
// StrToDate fills this with the text as the caller passed it, before trimming, so surrounding
// spaces show between the quotes.
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
// Used by StrToDateTime, which also accepts a date or a time alone; the message therefore appears
// only when no accepted form matches.
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* SInvalidBoolean = "'%s' is not a valid boolean value";
// Has no placeholder, so neither the value nor the types involved can be named.
inline constexpr const char* SInvalidVarCast = "Invalid variant type conversion";
// Plain words rather than message patterns; changing them changes the text wherever they are
// written out or compared.
inline constexpr const char* STextTrue = "True";
inline constexpr const char* STextFalse = "False";

// Classes, lists and components
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
// Takes an integer, unlike the text placeholders around it: index 7 gives "List index out of
// bounds (7)".
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCountError = "List count out of bounds (%d)";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
// The name appears without quotes here, while SInvalidName quotes it, where a blank or odd name
// has to stand out.
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
// The general list wording; SDuplicateString is the one that speaks of string lists.
inline constexpr const char* SDuplicateItem = "List does not allow duplicates";

// Streams and files
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
// File name first, then a second text that follows the full stop and so should read as a sentence
// of its own.
inline constexpr const char* SFCreateError = "Cannot create file \"%s\". %s";
inline constexpr const char* SFOpenError = "Cannot open file \"%s\". %s";
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SInvalidProperty = "Invalid property value";
inline constexpr const char* SInvalidPropertyPath = "Invalid property path";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
// The first three texts are joined with nothing between them, so the caller supplies any
// separator: "Label1", ".", "Caption" and "Number expected" give "Error reading Label1.Caption:
// Number expected".
inline constexpr const char* SPropertyException = "Error reading %s%s%s: %s";
inline constexpr const char* SReadOnlyProperty = "Property is read-only";
inline constexpr const char* SClassNotFound = "Class %s not found";
// Same wording as SInvalidProperty, so the two cannot be told apart by their message text.
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidPropertyType = "Invalid property type: %s";
inline constexpr const char* SInvalidBinary = "Invalid binary value";
inline constexpr const char* SInvalidString = "Invalid string constant";
inline constexpr const char* SLineTooLong = "Line too long";
inline constexpr const char* SParseError = "%s on line %d";
inline constexpr const char* SIdentifierExpected = "Identifier expected";
inline constexpr const char* SStringExpected = "String expected";
inline constexpr const char* SNumberExpected = "Number expected";
inline constexpr const char* SCharExpected = "''%s'' expected";
// Leaves the symbol unquoted, so a word or a description reads naturally in it.
inline constexpr const char* SSymbolExpected = "%s expected";
inline constexpr const char* SUnresolvedReference = "Unresolved reference to component '%s'";

// Data access
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
// Counterpart of SDataSetOpen: this one is for work that needs an open dataset, the other for work
// that needs a closed one.
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SDataSetUnidirectional = "Operation not allowed on a unidirectional dataset";
inline constexpr const char* SCircularDataLink = "Circular data links are not allowed";
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
// Concerns the dataset as a whole; SFieldReadOnly names a single field.
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SFieldTypeMismatch = "Type mismatch for field '%s'";
// The value comes before the field name. Both are text, so swapped arguments would still format
// and only the message would be wrong.
inline constexpr const char* SFieldRangeError = "%s is not a valid value for field '%s'";
inline constexpr const char* SFieldValueError = "Invalid value for field '%s'";
// The text speaks of a record, not a bookmark, so it also reads correctly where a record is sought
// in another way.
inline constexpr const char* SBookmarkNotFound = "Record not found";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SNoFieldDefs = "No fields defined; cannot create dataset";

// Grid and user interface
inline constexpr const char* STooManyColumns = "The grid was asked to show more columns than it can hold";
inline constexpr const char* SGridTooLarge = "Grid too large for operation";
inline constexpr const char* SIndexOutOfRange = "Grid index out of range";
// A question for the user rather than an error text, as is the next one for several records.
inline constexpr const char* SDeleteRecordQuestion = "Delete record?";
inline constexpr const char* SDeleteMultipleRecordsQuestion = "Delete all selected records?";
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SControlParentSetToSelf = "A control cannot have itself as its parent";
inline constexpr const char* SInvalidImageSize = "Invalid image size";
// Unlike SListIndexError it does not report the offending index.
inline constexpr const char* SImageIndexError = "Invalid image list index";
// The parentheses keep the message readable when the extension is empty, as it then ends in "()".
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (%s)";
inline constexpr const char* SMenuIndexError = "Menu index out of range";

}  // namespace vesk
