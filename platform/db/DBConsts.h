// Message texts of the data-access classes that the shared resource strings do not hold.
#pragma once

namespace vesk {

// Raised when an exact reposition, by bookmark or by record number, finds no record at the target.
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SFieldNameMissing = "Field name missing";
inline constexpr const char* SFieldIndexError = "Field index out of range";
inline constexpr const char* SFieldDefNotFound = "Field definition '%s' not found";
// The arguments go in this order: the field's full name, the type its definition asks for, the
// type the field object has. BindFields passes them so, and reordering the text would swap the two
// types without a compile error.
inline constexpr const char* SFieldTypeChanged = "Type mismatch for field '%s', expecting: %s actual: %s";
inline constexpr const char* SNoDataSet = "Missing data set";
inline constexpr const char* SNotBrowsing = "Dataset not in browse mode";
// BindFields raises it at opening when a lookup field lacks its dataset, its key fields, the key
// fields on the lookup side or the result field.
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr const char* SCircularDataSource = "Circular datalinks are not allowed";
inline constexpr const char* SNoSQLStatement = "No SQL statement available";
inline constexpr const char* SNoDatabase = "No database file name given";
inline constexpr const char* SParamNotFound = "Parameter '%s' not found";
inline constexpr const char* SSQLiteError = "%s (%s)";
inline constexpr const char* SNotSingleTable = "The result of this query cannot be modified";
inline constexpr const char* SRecordGone = "The record is no longer in the database: another user deleted it or changed its key";
inline constexpr const char* SDatabaseGone = "The database file \"%s\" no longer exists";
inline constexpr const char* SDatabaseFileError = "%s (database file \"%s\")";
inline constexpr const char* SNotOneRow = "A query that returns no rows cannot be opened";

}  // namespace vesk
