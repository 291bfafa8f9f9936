#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TdmML;
class TXStringGrid;

// User-defined member fields: definitions in "qvt_cust.dat"
// (tblCustomFieldList), at most one value per member and field in
// "qvt_clnk.dat" (tblAssignedCustomFields). These routines are the only code
// that reads and writes the two tables. "The current member" is the current
// record of tblMain.

// Field types.
constexpr int cftText = 0;
constexpr int cftNumber = 5;
constexpr int cftDate = 10;
constexpr int cftCheckbox = 20;
// ValueFlo of a value without a number.
constexpr double NoCustomFieldNumber = -12345.0;

// Write modes and flags.
constexpr int cfmSet = 0;
constexpr int cfmFromField = 3;
constexpr int cfmReplace = 1;
constexpr unsigned cffMatchCase = 1;
constexpr unsigned cffWholeValue = 2;

QString GetCustomFieldTypeName(int FieldType);
int GetCustomFieldTypeImageIndex(int FieldType);
// The definition's ID; -1 when not found, for an empty name or a closed table.
int GetCustomFieldID(TdmML& DM, const QString& Name, bool ShowError, bool UseCache, bool IncludeDeleted);
// The name with " (Deleted)" removed; empty when not found.
QString GetCustomFieldName(TdmML& DM, int FieldID, bool UseCache);
int GetCustomFieldType(TdmML& DM, const QString& Name);
int GetCustomFieldTypeByID(TdmML& DM, int FieldID);
bool CustomFieldExists(TdmML& DM, const QString& Name);
// The live definition's ID, appended when there is none; -1 when that fails.
int CreateCustomField(TdmML& DM, const QString& Name, int FieldType, const QString& Description);
// False, after a message, for a name holding "=", a double quote, "%" or "'".
bool ValidateCustomFieldName(const QString& Name);
// Deletes the definition and its values; a definition whose values cannot be
// deleted is kept and marked deleted instead.
void DeleteCustomField(TdmML& DM, int FieldID);
void MarkCustomFieldDeleted(TdmML& DM);

// The member's value of the field (False and '' when there is none).
bool GetACustomFieldOfCurrentMember(TdmML& DM, int MemberID, int FieldID, QString& Value, bool Log);
bool GetCurrentMemberCustomFieldByID(TdmML& DM, int FieldID, QString& Value, bool Log);
// By name; a name with blanks also finds the field named with "_" for them.
bool GetMemberCustomFieldByName(TdmML& DM, int MemberID, const QString& FieldName, QString& Value, bool Log);
QString GetMemberCustomFieldText(TdmML& DM, int MemberID, const QString& FieldName);
bool GetCustomFieldValueByName(TdmML& DM, const QString& FieldName, QString& Value, bool Log);
// The current member's value, empty when there is none.
QString GetCustomFieldValueText(TdmML& DM, const QString& FieldName);
// "name=value" lines of the current member's values (line breaks as "|").
bool GetCurrentMemberCustomFields(TdmML& DM, QStringList& List);
QString GetCurrentMemberCustomFieldsText(TdmML& DM);

// Writes (empty: deletes) the current member's value. Mode 0 sets Value,
// mode 3 takes the value of the member field named by Value, other modes
// replace OldValue. "TODAY", "TODAY+n" ... on a Date field give that date;
// "+n"/"-n" on a Number field add to the stored number. Raises EError
// "Error encountered setting the custom field: %s" when the write fails.
void SetCustomFieldValue(TdmML& DM, int FieldID, const QString& Value, int FieldType, int Mode,
                         const QString& OldValue, unsigned Flags);
// By name; an unknown name becomes a new Text field.
void SetCurrentMemberCustomField(TdmML& DM, const QString& FieldName, const QString& Value, int Mode = cfmSet,
                                 const QString& OldValue = QString(), unsigned Flags = 0);
// Many values at once: Names as "name=value" lines, or names with Values
// beside them; ReplaceAll deletes the member's values first.
bool SetCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& Names, const QStringList* Values, bool ReplaceAll);
// The member-record service behind the list commands' custom values
// ("name=value" lines): non-empty values are written as above; with
// OverwriteEmpty a name whose (first) value is empty loses its stored value.
void StoreCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& CustomFields, bool OverwriteEmpty);
void DeleteCurrentMemberCustomField(TdmML& DM, const QString& FieldName);
bool DeleteMemberCustomFieldValues(TdmML& DM, int MemberID);

// The sorted names of the live definitions, filled on first use.
const QStringList& LoadCustomFieldNames(TdmML& DM);
// Empties the name list and the one-entry name cache.
void ClearCustomFieldCaches();
// Name is "CustomFields" in any case.
bool IsCustomFieldsFieldName(const QString& Name);

// The "Edit Custom Field List" dialog over the open database, optionally
// keeping a grid of custom field names (first column) in step; true when
// definitions were changed. The dialog layer installs it at start-up;
// without it nothing is shown and the answer is false.
using TCustomFieldListDialogHook = std::function<bool(TdmML& DM, TXStringGrid* Grid)>;
void SetCustomFieldListDialogHook(TCustomFieldListDialogHook Hook);
bool CustomFieldListDialogHookInstalled();
bool ShowCustomFieldListDialog(TdmML& DM, TXStringGrid* Grid);
