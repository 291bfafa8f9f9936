/*
 * Keeps members' custom fields in two tables: tblCustomFieldList holds the definitions,
 * tblAssignedCustomFields the values, one row per member and field. A name is first resolved to an
 * ID by GetCustomFieldID, then LocateAssigned finds the value row to read, write or delete; the
 * current member is the one on which tblMain stands. Writing by name goes through
 * SetCurrentMemberCustomField, which creates a missing definition, to SetCustomFieldValue. The
 * routines share both cursors and move them, so check what a called routine does to a position
 * before relying on it.
 */
#include "memberdb/CustomFields.h"

#include <QLocale>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListQuery.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr const char* kDeletedSuffix = " (Deleted)";

// The definition looked up last. The database folder is part of the key, because an ID from one
// database means nothing in another. ID -1 marks the empty cache.
struct TCustomFieldNameCache {
  QString Name;
  int ID = -1;
  QString DatabaseFolder;
} gCache;

// Names of the fields not marked deleted, filled by LoadCustomFieldNames. Unlike gCache it carries
// no database folder; it holds what was loaded until ClearCustomFieldCaches empties it.
QStringList gNames;

QString Folder(TdmML& DM) { return DM.DatabaseFolder(); }

void Remember(TdmML& DM, const QString& Name, int ID) { gCache = {Name, ID, Folder(DM)}; }

// Text cut to a string field's size in UTF-8 bytes, at a character boundary.
QString FitBytes(const QString& Text, int Bytes) {
  if (Text.toUtf8().size() <= Bytes) return Text;
  // Each UTF-16 unit needs at least one byte in UTF-8, so more than Bytes units can never fit.
  // With Bytes 80, a text of 100 "é" is first cut to 80 (160 bytes) and then chopped down to 40.
  QString Result = Text.left(Bytes);
  while (Result.toUtf8().size() > Bytes) Result.chop(1);
  // The cut may have split a surrogate pair; its first half alone is no character and is dropped.
  if (!Result.isEmpty() && Result.back().isHighSurrogate()) Result.chop(1);
  return Result;
}

void ResetListIndex(TLORNEXTable& List) {
  List.SetFiltered(false);
  if (List.IndexName() != QLatin1String("ByName")) List.SetIndexName(QStringLiteral("ByName"));
}

bool LocateFieldByID(TLORNEXTable& List, int FieldID) {
  List.SetFiltered(false);
  return List.Locate("Index", FieldID, 0);
}

// The filter must go off first: GetCurrentMemberCustomFields leaves one on this table, under which
// the rows of other members would not be found.
bool LocateAssigned(TdmML& DM, int MemberID, int FieldID) {
  TLORNEXTable& Values = *DM.tblAssignedCustomFields;
  Values.SetFiltered(false);
  return Values.Locate("UserID;FieldID", QVariantList{MemberID, FieldID}, 0);
}

int CurrentMember(TdmML& DM) { return DM.tblMain->FieldByName("Index")->AsInteger(); }

// The sign has to follow directly: " today+7" is a code, "Todays" and "TODAY 7" are plain text.
bool IsDateCode(const QString& S) {
  const QString U = S.trimmed().toUpper();
  return U == QLatin1String("TODAY") || U.startsWith(QLatin1String("TODAY+")) || U.startsWith(QLatin1String("TODAY-"));
}

// Cuts off the five letters of TODAY, so "today+7" leaves "+7" to apply to the present moment.
// Call it only with text that IsDateCode accepts.
TDateTime DateCodeToDate(const QString& S) { return ApplyRelativeDate(S.trimmed().mid(5), CurrentDateTime()); }

bool TextToNumber(const QString& Text, double& Value) {
  bool Ok = false;
  // The decimal point is tried first, the locale second. Under a German locale "1,5" fails here
  // and is read as 1.5 below, but "1.234" is already taken as 1.234 and not as 1234.
  Value = Text.trimmed().toDouble(&Ok);
  if (!Ok) Value = QLocale().toDouble(Text.trimmed(), &Ok);
  return Ok;
}

bool TextToDate(const QString& Text, double& Value) {
  const QString T = Text.trimmed();
  QDate D = QDate::fromString(T, ShortDateFormat());
  if (D.isValid()) {
    Value = EncodeDateTime(D);
    return true;
  }
  // Text that is not in the short date format may still be ISO text; NoCustomFieldNumber as the
  // default tells a failure from a date.
  Value = IsoTextToDateTimeDef(T, NoCustomFieldNumber);
  return Value != NoCustomFieldNumber;
}

// The number stored beside the text. NoCustomFieldNumber stands for "no number": for text and
// checkbox fields always, for others when the text cannot be read. Every type but these two and
// date is parsed as a number.
double ValueNumber(int FieldType, const QString& Text) {
  double V = NoCustomFieldNumber;
  if (FieldType == cftText || FieldType == cftCheckbox) return NoCustomFieldNumber;
  const bool Ok = FieldType == cftDate ? TextToDate(Text, V) : TextToNumber(Text, V);
  return Ok ? V : NoCustomFieldNumber;
}

// The value of another member field (mode 3); false when the user refused an
// unknown field name.
bool MemberFieldValue(TdmML& DM, const QString& FieldName, QString& Value) {
  TLORNEXTable& Members = *DM.tblMain;
  // Columns of the member table go first, so a custom field of the same name is not reached.
  if (TField* F = Members.FindField(FieldName.trimmed())) {
    Value = F->AsString();
    return true;
  }
  if (GetCustomFieldID(DM, FieldName, false, true, false) > 0) {
    GetMemberCustomFieldByName(DM, CurrentMember(DM), FieldName, Value, false);
    return true;
  }
  const TMessageAnswer Answer = ShowUserMessage(
      TMessageKind::Question,
      QStringLiteral("The field \"%1\" does not appear to be valid. Are you sure you want to continue?").arg(FieldName),
      TMessageButtons::YesNo);
  // After Yes the caller goes on with an empty value, and an empty new value makes
  // SetCustomFieldValue delete the member's row.
  Value.clear();
  return Answer == TMessageAnswer::Yes;
}

bool EqualText(const QString& A, const QString& B, bool MatchCase) {
  return A.compare(B, MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

QString GetCustomFieldTypeName(int FieldType) {
  switch (FieldType) {
    case cftText: return QStringLiteral("Text");
    case cftNumber: return QStringLiteral("Number");
    case cftDate: return QStringLiteral("Date");
    case cftCheckbox: return QStringLiteral("Checkbox");
    default: return QString();
  }
}

int GetCustomFieldTypeImageIndex(int FieldType) {
  switch (FieldType) {
    case cftText: return 103;
    case cftNumber: return 251;
    case cftDate: return 252;
    case cftCheckbox: return 250;
    default: return -1;
  }
}

// Gives -1 for an empty name, a closed list or no match. A lookup in the table leaves the list
// cursor on the definition, a cache hit does not; pass UseCache false when other columns are to be
// read from the row afterwards.
int GetCustomFieldID(TdmML& DM, const QString& Name, bool ShowError, bool UseCache, bool IncludeDeleted) {
  const QString Trimmed = Name.trimmed();
  TLORNEXTable& List = *DM.tblCustomFieldList;
  if (Trimmed.isEmpty() || !List.Active()) return -1;
  ResetListIndex(List);
  // This comparison minds the case while the table lookup ignores it: "shoe size" misses a cached
  // "Shoe size" and is then found in the table.
  if (UseCache && gCache.ID >= 1 && !gCache.Name.isEmpty() && gCache.Name == Trimmed &&
      gCache.DatabaseFolder == Folder(DM))
    return gCache.ID;
  // The current row is tested first, which saves the Locate when the same field is asked for
  // again.
  bool Found = !List.IsEmpty() && List.FieldByName("Name")->AsString().compare(Trimmed, Qt::CaseInsensitive) == 0;
  if (!Found) Found = List.Locate("Name", Trimmed, loCaseInsensitive);
  // MarkCustomFieldDeleted renames the field, so "Size" is then stored as "Size (Deleted)".
  if (!Found && IncludeDeleted) Found = List.Locate("Name", Trimmed + kDeletedSuffix, loCaseInsensitive);
  if (Found) {
    const int ID = List.FieldByName("Index")->AsInteger();
    Remember(DM, List.FieldByName("Name")->AsString(), ID);
    return ID;
  }
  if (ShowError)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The Custom Field \"%1\" could not be found").arg(Trimmed));
  return -1;
}

QString GetCustomFieldName(TdmML& DM, int FieldID, bool UseCache) {
  if (UseCache && !gCache.Name.isEmpty() && FieldID > 0 && gCache.ID == FieldID && gCache.DatabaseFolder == Folder(DM))
    return gCache.Name;
  TLORNEXTable& List = *DM.tblCustomFieldList;
  if (!List.Active() || !LocateFieldByID(List, FieldID)) return QString();
  QString Name = List.FieldByName("Name")->AsString();
  // Values that outlived their field are thus still listed under the plain name.
  Name.remove(QLatin1String(kDeletedSuffix), Qt::CaseInsensitive);
  Remember(DM, Name, FieldID);
  return Name;
}

int GetCustomFieldType(TdmML& DM, const QString& Name) {
  const QString Trimmed = Name.trimmed();
  TLORNEXTable& List = *DM.tblCustomFieldList;
  if (Trimmed.isEmpty() || !List.Active()) return -1;
  ResetListIndex(List);
  bool Found = !List.IsEmpty() && List.FieldByName("Name")->AsString().compare(Trimmed, Qt::CaseInsensitive) == 0;
  if (!Found) Found = List.Locate("Name", Trimmed, loCaseInsensitive);
  if (!Found) return -1;
  Remember(DM, List.FieldByName("Name")->AsString(), List.FieldByName("Index")->AsInteger());
  return List.FieldByName("Type")->AsInteger();
}

int GetCustomFieldTypeByID(TdmML& DM, int FieldID) {
  TLORNEXTable& List = *DM.tblCustomFieldList;
  if (FieldID <= 0 || !List.Active()) return -1;
  const bool Current = !List.IsEmpty() && List.FieldByName("Index")->AsInteger() == FieldID;
  if (!Current && !LocateFieldByID(List, FieldID)) return -1;
  Remember(DM, List.FieldByName("Name")->AsString(), FieldID);
  return List.FieldByName("Type")->AsInteger();
}

bool CustomFieldExists(TdmML& DM, const QString& Name) { return GetCustomFieldID(DM, Name, false, true, false) > 0; }

int CreateCustomField(TdmML& DM, const QString& Name, int FieldType, const QString& Description) {
  // An existing field is returned as it is; FieldType and Description are then ignored.
  const int Existing = GetCustomFieldID(DM, Name, false, true, false);
  if (Existing > 0) return Existing;
  TLORNEXTable& List = *DM.tblCustomFieldList;
  try {
    List.Append();
    List.FieldByName("Name")->SetAsString(FitBytes(Name.trimmed(), 120));
    List.FieldByName("Type")->SetAsInteger(FieldType);
    List.FieldByName("CategoryIndex")->SetAsInteger(0);
    List.FieldByName("Description")->SetAsString(Description);
    List.FieldByName("CreationDate")->SetAsVariant(QDateTime::currentDateTime());
    List.FieldByName("Deleted")->SetAsBoolean(false);
    List.FieldByName("Locked")->SetAsBoolean(false);
    List.Post();
    ClearCustomFieldCaches();
    // Index is not set above, so the new ID is read back from the posted row.
    return List.FieldByName("Index")->AsInteger();
  } catch (const std::exception& e) {
    // Cancel ends the insert mode. Should it fail too, that is swallowed so that the first error
    // is still logged and -1 returned.
    try {
      List.Cancel();
    } catch (...) {
    }
    AddToDebugLog(QStringLiteral("CreateCustomField"), "Error: " + ExceptionMessage(e));
    return -1;
  }
}

bool ValidateCustomFieldName(const QString& Name) {
  // The "name=value" lines are split at the first "=", so a field "A=B" with value 1 would be read
  // back as field A with value "B=1".
  for (QChar C : {QChar(u'='), QChar(u'"'), QChar(u'%'), QChar(u'\'')})
    if (Name.contains(C)) {
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("The field \"%1\" is not valid and could not be added.\r\n\r\n"
                                     "Field names cannot contain the following characters: = \" % '")
                          .arg(Name));
      return false;
    }
  return true;
}

// Works on the row where the list stands, so the definition must be located first, as
// DeleteCustomField does.
void MarkCustomFieldDeleted(TdmML& DM) {
  TLORNEXTable& List = *DM.tblCustomFieldList;
  List.Edit();
  const QString Name = List.FieldByName("Name")->AsString();
  if (!Name.contains(QLatin1String(kDeletedSuffix), Qt::CaseInsensitive)) {
    // The suffix takes 10 of the 120 bytes, so at most 110 bytes of the old name remain.
    QString Base = Name;
    while ((Base + kDeletedSuffix).toUtf8().size() > 120) Base.chop(1);
    List.FieldByName("Name")->SetAsString(Base + kDeletedSuffix);
  }
  List.FieldByName("Deleted")->SetAsBoolean(true);
  List.Post();
  ClearCustomFieldCaches();
}

void DeleteCustomField(TdmML& DM, int FieldID) {
  try {
    TLORNEXTable& List = *DM.tblCustomFieldList;
    if (!LocateFieldByID(List, FieldID)) throw EError(QStringLiteral("Cannot locate field"));
    // The values go before the definition, because a value row has only the field ID and would
    // lose its name and type. If emptying fails, the definition is kept and marked deleted for the
    // rows that remain.
    const bool Emptied = DM.EmptyTable(*DM.tblAssignedCustomFields,
                                       QStringLiteral("%1=%2").arg(SqlName("FieldID")).arg(FieldID), false);
    DM.qryOtherExec->Close();
    // Located anew, so that the deletion or the marking below hits this definition wherever the
    // cursor stands after the emptying.
    if (!LocateFieldByID(List, FieldID)) throw EError(QStringLiteral("Cannot locate field"));
    if (Emptied) {
      List.Delete();
      ClearCustomFieldCaches();
    } else {
      MarkCustomFieldDeleted(DM);
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, "Error encountered deleting your custom field: " + ExceptionMessage(e));
  }
}

// Takes any MemberID, not just that of tblMain's record. Value is empty and the result False when
// the member has no row for the field. Log also decides whether an error is shown: without it, a
// failed read looks like a missing value.
bool GetACustomFieldOfCurrentMember(TdmML& DM, int MemberID, int FieldID, QString& Value, bool Log) {
  const QString Tag = QStringLiteral("GetACustomFieldOfCurrentMember");
  Value.clear();
  if (FieldID <= 0) return false;
  AddToDebugLog(Tag, "Field ID: " + QString::number(FieldID), Log);
  bool Result = false;
  try {
    if (LocateAssigned(DM, MemberID, FieldID)) {
      Value = DM.tblAssignedCustomFields->FieldByName("Value")->AsString();
      Result = true;
    }
  } catch (const std::exception&) {
    Result = false;
    if (Log) ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered retrieving your custom field"));
  }
  AddToDebugLog(Tag, "Value: " + Value, Log);
  return Result;
}

bool GetCurrentMemberCustomFieldByID(TdmML& DM, int FieldID, QString& Value, bool Log) {
  return GetACustomFieldOfCurrentMember(DM, CurrentMember(DM), FieldID, Value, Log);
}

bool GetMemberCustomFieldByName(TdmML& DM, int MemberID, const QString& FieldName, QString& Value, bool Log) {
  int ID = GetCustomFieldID(DM, FieldName, false, true, false);
  // Second attempt with underscores: "Shoe size" finds "Shoe_size".
  if (ID <= 0) ID = GetCustomFieldID(DM, QString(FieldName).replace(u' ', u'_'), false, true, false);
  if (ID <= 0) {
    Value.clear();
    return false;
  }
  return GetACustomFieldOfCurrentMember(DM, MemberID, ID, Value, Log);
}

QString GetMemberCustomFieldText(TdmML& DM, int MemberID, const QString& FieldName) {
  QString Value;
  GetMemberCustomFieldByName(DM, MemberID, FieldName, Value, false);
  return Value;
}

bool GetCustomFieldValueByName(TdmML& DM, const QString& FieldName, QString& Value, bool Log) {
  return GetMemberCustomFieldByName(DM, CurrentMember(DM), FieldName, Value, Log);
}

QString GetCustomFieldValueText(TdmML& DM, const QString& FieldName) {
  QString Value;
  GetCustomFieldValueByName(DM, FieldName, Value, false);
  return Value;
}

bool GetCurrentMemberCustomFields(TdmML& DM, QStringList& List) {
  List.clear();
  try {
    TLORNEXTable& Values = *DM.tblAssignedCustomFields;
    Values.SetFilter(QStringLiteral("%1=%2").arg(SqlName("UserID")).arg(CurrentMember(DM)));
    // The filter is still on after the return; the routines here that search or empty this table
    // switch it off themselves.
    Values.SetFiltered(true);
    std::vector<std::pair<int, QString>> Rows;
    for (Values.First(); !Values.Eof(); Values.Next())
      Rows.emplace_back(Values.FieldByName("FieldID")->AsInteger(), Values.FieldByName("Value")->AsString());
    // CR LF is replaced before the single LF, or a CR would stay behind.
    // SetCustomFieldsOfCurrentUser turns each "|" back into CR LF, so a bar typed by the user also
    // comes back as a line break.
    for (const auto& [FieldID, Value] : Rows)
      List << GetCustomFieldName(DM, FieldID, true) + "=" + QString(Value).replace("\r\n", "|").replace(u'\n', u'|');
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, "Unable to retrieve custom fields of member: " + ExceptionMessage(e));
    return false;
  }
}

QString GetCurrentMemberCustomFieldsText(TdmML& DM) {
  QStringList Lines;
  if (!GetCurrentMemberCustomFields(DM, Lines)) return QString();
  return Lines.join("\r\n");
}

// First works out the new text, then touches the row: an empty text deletes the row or adds none,
// any other is inserted or updated. Nothing is written when a replacement finds no match or the
// user refuses an unknown source field.
void SetCustomFieldValue(TdmML& DM, int FieldID, const QString& Value, int FieldType, int Mode,
                         const QString& OldValue, unsigned Flags) {
  TLORNEXTable& Values = *DM.tblAssignedCustomFields;
  const int MemberID = CurrentMember(DM);
  const bool Exists = LocateAssigned(DM, MemberID, FieldID);
  const QString Present = Exists ? Values.FieldByName("Value")->AsString() : QString();
  // Looks up a type given as -1 only when it is needed, and keeps the answer in the parameter for
  // the next call.
  auto Type = [&] {
    if (FieldType == -1) FieldType = GetCustomFieldTypeByID(DM, FieldID);
    return FieldType;
  };
  QString NewValue;
  if (Mode == cfmSet || Mode == cfmFromField) {
    NewValue = Value;
    if (Mode == cfmFromField && !MemberFieldValue(DM, Value, NewValue)) return;
    // On a field that is no date the code is stored as typed.
    if (IsDateCode(Value)) {
      if (Type() == cftDate) NewValue = DateToShortText(DateCodeToDate(Value));
    } else if ((Value.startsWith(u'+') || Value.startsWith(u'-')) && Type() == cftNumber) {
      bool Ok = false;
      // A leading sign on a number field is a step, not a value: with 10 stored, "+5" gives 15 and
      // "-3" gives 7; with nothing stored, "-3" gives -3. Only whole steps are accepted, so "+1.5"
      // raises the error below.
      const qint64 Step = Value.mid(1).trimmed().toLongLong(&Ok);
      if (!Ok) throw EError(QStringLiteral("'%1' is not a valid integer value").arg(Value.mid(1).trimmed()));
      double Base = Exists ? Values.FieldByName("ValueFlo")->AsFloat() : 0;
      // The stored text was no number, so counting starts at 0.
      if (Base == NoCustomFieldNumber) Base = 0;
      NewValue = QString::number(Value.startsWith(u'+') ? Base + double(Step) : Base - double(Step), 'g',
                                 QLocale::FloatingPointShortest);
    }
  } else {
    const bool MatchCase = Flags & cffMatchCase;
    if (Flags & cffWholeValue) {
      // A member without a row counts as having an empty text, so an empty OldValue gives Value to
      // those who have none.
      if (!EqualText(Present, OldValue, MatchCase)) return;
      NewValue = Value;
    } else {
      // An empty search text would match at every position, so it changes nothing. Otherwise every
      // occurrence is replaced: "red, red" with red to blue becomes "blue, blue".
      if (OldValue.isEmpty()) return;
      NewValue = Present;
      NewValue.replace(OldValue, Value, MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
      if (NewValue == Present) return;
    }
  }
  try {
    // Searched again because MemberFieldValue may have moved this cursor to the row of another
    // custom field.
    if (!LocateAssigned(DM, MemberID, FieldID)) {
      if (NewValue.isEmpty()) return;
      Values.Append();
      Values.FieldByName("InsertionDate")->SetAsVariant(QDateTime::currentDateTime());
      Values.FieldByName("UserID")->SetAsInteger(MemberID);
      Values.FieldByName("FieldID")->SetAsInteger(FieldID);
    } else if (NewValue.isEmpty()) {
      Values.Delete();
      return;
    } else {
      Values.Edit();
    }
    Values.FieldByName("EditDate")->SetAsVariant(QDateTime::currentDateTime());
    Values.FieldByName("Value")->SetAsString(NewValue);
    // Value keeps the full text; ValueStr and ValueFlo are derived from it and have to be
    // rewritten with every change of it.
    Values.FieldByName("ValueStr")->SetAsString(FitBytes(NewValue, 80));
    Values.FieldByName("ValueFlo")->SetAsFloat(ValueNumber(Type(), NewValue));
    Values.Post();
  } catch (const std::exception& e) {
    // Takes the table out of edit or insert mode before the error goes on to the caller.
    try {
      Values.Cancel();
    } catch (...) {
    }
    throw EError(QStringLiteral("Error encountered setting the custom field: %1").arg(ExceptionMessage(e)));
  }
}

void SetCurrentMemberCustomField(TdmML& DM, const QString& FieldName, const QString& Value, int Mode,
                                 const QString& OldValue, unsigned Flags) {
  // Without the cache, because a cache hit would leave the list on some other row, and the type is
  // read from the current row below.
  int ID = GetCustomFieldID(DM, FieldName, false, false, false);
  if (ID < 1) {
    ID = CreateCustomField(DM, FieldName, cftText, QString());
    // CreateCustomField only logs its failure and returns -1; here it becomes an error, so that
    // the value is not lost silently.
    if (ID < 1) throw EError(QStringLiteral("Error encountered setting the custom field: %1").arg(FieldName));
    MemberDbServices().LoadSearchFieldCombo();
  }
  const int Type = DM.tblCustomFieldList->FieldByName("Type")->AsInteger();
  SetCustomFieldValue(DM, ID, Value, Type, Mode, OldValue, Flags);
}

// With Values the two lists are matched by position, and missing entries count as empty. Without
// it, Names holds "name=value" lines. An error stops the loop, and what was written before stays.
bool SetCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& Names, const QStringList* Values, bool ReplaceAll) {
  const int Before = DM.tblCustomFieldList->RecordCount();
  bool Result = true;
  try {
    if (ReplaceAll) DeleteMemberCustomFieldValues(DM, CurrentMember(DM));
    if (!(ReplaceAll && Names.isEmpty())) {
      for (qsizetype i = 0; i < Names.size(); ++i) {
        QString Name = Names[i];
        QString Value;
        if (Values) {
          Value = i < Values->size() ? (*Values)[i] : QString();
        } else {
          const qsizetype Eq = Name.indexOf(u'=');
          // For "A=1" and "a=2" both passes find the first line, so A is written twice with 1 and
          // the 2 is ignored.
          const QString Key = Eq < 0 ? Name : Name.left(Eq);
          // The first line of a name gives its value.
          for (const QString& Line : Names)
            if (Line.section(u'=', 0, 0).compare(Key, Qt::CaseInsensitive) == 0) {
              Value = Line.indexOf(u'=') < 0 ? QString() : Line.mid(Line.indexOf(u'=') + 1);
              break;
            }
          Name = Key;
        }
        // An empty value leaves the stored one alone; StoreCustomFieldsOfCurrentUser is the
        // routine that removes it.
        if (Value.isEmpty()) continue;
        // The mode is cfmSet, so TODAY codes and signed steps work here too.
        SetCurrentMemberCustomField(DM, Name, Value.replace(u'|', QStringLiteral("\r\n")), cfmSet);
      }
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Error encountered writing your custom fields"));
    AddToDebugLog(QStringLiteral("SetCustomFieldsOfCurrentUser"), "Error: " + ExceptionMessage(e));
    Result = false;
  }
  if (DM.tblCustomFieldList->RecordCount() != Before) MemberDbServices().LoadSearchFieldCombo();
  return Result;
}

void StoreCustomFieldsOfCurrentUser(TdmML& DM, const QStringList& CustomFields, bool OverwriteEmpty) {
  // The filled values are written first; removing the empty ones follows only if that succeeded
  // and OverwriteEmpty is set.
  if (!SetCustomFieldsOfCurrentUser(DM, CustomFields, nullptr, false) || !OverwriteEmpty) return;
  QStringList Seen;
  try {
    for (const QString& Line : CustomFields) {
      const QString Name = Line.section(u'=', 0, 0);
      // Only the first line of a name counts, as in SetCustomFieldsOfCurrentUser: after "A=1" a
      // later "A=" does not delete the value just stored.
      if (Name.isEmpty() || Seen.contains(Name, Qt::CaseInsensitive)) continue;
      Seen << Name;
      if (Line.section(u'=', 1).isEmpty()) DeleteCurrentMemberCustomField(DM, Name);
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Error encountered writing your custom fields"));
    AddToDebugLog(QStringLiteral("StoreCustomFieldsOfCurrentUser"), "Error: " + ExceptionMessage(e));
  }
}

void DeleteCurrentMemberCustomField(TdmML& DM, const QString& FieldName) {
  const int ID = GetCustomFieldID(DM, FieldName, false, true, false);
  if (ID > 0 && LocateAssigned(DM, CurrentMember(DM), ID)) DM.tblAssignedCustomFields->Delete();
}

bool DeleteMemberCustomFieldValues(TdmML& DM, int MemberID) {
  DM.tblAssignedCustomFields->SetFiltered(false);
  const bool Result = DM.EmptyTable(*DM.tblAssignedCustomFields,
                                    QStringLiteral("%1=%2").arg(SqlName("UserID")).arg(MemberID), false);
  // The finished statement would keep locks on the rows it deleted.
  DM.qryOtherExec->Close();
  return Result;
}

// Returns the shared list itself, so take a copy to keep the names beyond the next
// ClearCustomFieldCaches. An empty list is not taken as loaded, and the table is read again on the
// next call.
const QStringList& LoadCustomFieldNames(TdmML& DM) {
  if (!gNames.isEmpty() && !gNames.first().isEmpty()) return gNames;
  gNames.clear();
  try {
    TLORNEXTable& List = *DM.tblCustomFieldList;
    ResetListIndex(List);
    for (List.First(); !List.Eof(); List.Next()) {
      const QString Name = List.FieldByName("Name")->AsString();
      if (!Name.isEmpty() && !List.FieldByName("Deleted")->AsBoolean()) gNames << Name;
    }
  } catch (...) {
  }
  return gNames;
}

// Has to run after a definition is added, renamed or removed; otherwise lookups go on returning
// the old name or ID.
void ClearCustomFieldCaches() {
  gNames.clear();
  gCache = TCustomFieldNameCache{};
}

bool IsCustomFieldsFieldName(const QString& Name) {
  return Name.compare(QLatin1String("CustomFields"), Qt::CaseInsensitive) == 0;
}

namespace {
TCustomFieldListDialogHook gCustomFieldListDialog;
// Keeps the missing dialog to one log entry, however often it is asked for.
bool gCustomFieldListDialogMissingLogged = false;
}  // namespace

void SetCustomFieldListDialogHook(TCustomFieldListDialogHook Hook) { gCustomFieldListDialog = std::move(Hook); }

bool CustomFieldListDialogHookInstalled() { return static_cast<bool>(gCustomFieldListDialog); }

// The dialog itself is supplied through the hook; with none installed the result is False.
bool ShowCustomFieldListDialog(TdmML& DM, TXStringGrid* Grid) {
  if (gCustomFieldListDialog) return gCustomFieldListDialog(DM, Grid);
  if (!gCustomFieldListDialogMissingLogged) {
    gCustomFieldListDialogMissingLogged = true;
    AddToDebugLog(QStringLiteral("ShowCustomFieldListDialog"), QStringLiteral("No custom field list dialog installed"));
  }
  return false;
}
