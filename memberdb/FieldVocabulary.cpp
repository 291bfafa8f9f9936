#include "memberdb/FieldVocabulary.h"

#include <initializer_list>

#include "foundation/AsciiCase.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldCategories.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/CurrentMemberFieldValue.h"
#include "memberdb/TableProgress.h"
#include "foundation/LanguageCodes.h"

namespace {

bool Same(const QString& A, const char* B) { return SameText(A, QLatin1String(B)); }

const TListTableSpec& MemberTable() { return *FindListTable(QStringLiteral("qvt_main.dat")); }

// The member-table field of that name (any case), none when there is none.
const TListFieldSpec* MemberField(const QString& Name) {
  for (const TListFieldSpec& field : MemberTable().Fields)
    if (Same(Name, field.Name)) return &field;
  return nullptr;
}

// The position of a field in its table's schema; -1 when it has none.
int FieldPosition(const char* FileName, const char* Name) {
  const TListTableSpec* table = FindListTable(QLatin1String(FileName));
  if (!table) return -1;
  for (std::size_t i = 0; i < table->Fields.size(); ++i)
    if (Same(QLatin1String(Name), table->Fields[i].Name)) return int(i);
  return -1;
}

struct TAlias {
  const char* Text;
  const char* FieldName;
  bool AnyCase;
};

constexpr TAlias kAliases[] = {
    {"Member ID", "Index", false},
    {"MemberID", "Index", true},
    {"Email Address", "Email", false},
    {"E-mail Address", "Email", false},
    {"E-mail", "Email", false},
    {"Email", "Email", true},
    {"Top Level Domain", "TLD", false},
    {"Custom Fields", "CustomFields", false},
    {"Notes", "Comments", false},
    {"Join Date", "RecordDate", false},
    {"Record Date", "RecordDate", false},
    {"Group Membership", "GroupMembership", false},
    {"Group Membership Count", "GroupMembership", false},
    {"Bounces", "BounceCount", false},
    {"Bounce Count", "BounceCount", false},
    {"Last Bounce", "LastBounce", false},
    {"Last Bounce Date", "LastBounce", false},
    {"Number of Messages Read", "ReadReceiptCount", false},
    {"On Vacation Since", "VacationSince", false},
    {"Last Activity", "LastActivity", false},
    {"Checked", "Tagged", false},
    {"Processing Success", "SUCCESS", false},
    {"Sender Email", "SENDEREMAIL", false},
    {"Sender Full Name", "SENDERNAME", false},
    {"Signature", "Signature", false},
    {"Full Postal Address", "PostalAddress", false},
    {"Birthday (Annual)", "BirthMonthDay", false},
    {"Last Reminder", "LastReminder", false},
    {"Reminders Sent", "ReminderSentCount", false},
};

// One entry of the field list: its text, its field ('' for a pseudo-entry
// that needs only its option bits) and the bits that must be set (0 always).
struct TListEntry {
  const char* Text;
  const char* Field;
  unsigned Bits;
};

constexpr TListEntry kEntriesBeforeHistory[] = {
    {"Email Address", "Email", 0},
    {"Group", "Group", floGroups},
    {"Group Membership Count", "GroupMembership", floGroups},
    {"Full Name", "FullName", 0},
    {"First Name", "FirstName", 0},
    {"Last Name", "LastName", 0},
    {"Title", "Title", 0},
    {"Company", "Company", 0},
    {"Address", "Address", 0},
    {"City", "City", 0},
    {"State/Province", "State", 0},
    {"ZIP/Postcode", "ZIP", 0},
    {"Country", "Country", 0},
    {"Phone", "Phone", 0},
    {"Mobile", "Mobile", 0},
    {"Fax", "Fax", 0},
    {"Gender", "Sex", 0},
    {"Birthday", "Birthday", floDates},
    {"Birthday (Annual)", "BirthMonthDay", floAnnualBirthday},
    {"Language", "Language", 0},
    {"Notes", "Comments", 0},
    {"Join Date", "RecordDate", floDates},
    {"Member ID", "Index", 0},
    {"Last Reminder", "LastReminder", floDates},
    {"Reminders Sent", "ReminderSentCount", floCounters},
};

constexpr TListEntry kEntriesBeforeSentMessages[] = {
    {"New Member", "NewUser", floYesNo},
    {"Activity Count", "ActivityCount", floCounters},
    {"Last Activity", "LastActivity", floDates},
    {"Response Count", "ClickCount", floCounters},
    {"Last Response", "LastClick", floDates},
};

constexpr const char* kSentMessageEntries[] = {"Recipients of Message", "Read Message", "Responded to Message"};

constexpr TListEntry kEntriesAfterSentMessages[] = {
    {"Admin Sent Count", "AdminSentCount", floCounters},
    {"Admin Sent Date", "AdminSentDate", floDates},
    {"Last Admin Message", "AdminSentMsgID", 0},
    {"Vacation", "Vacation", floYesNo},
    {"On Vacation Since", "VacationSince", floDates},
    {"Member Sent Count", "UserSentCount", floCounters},
    {"Member Sent Date", "UserSentDate", floDates},
    {"Sending Rights", "SendRights", floYesNo},
    {"Validated", "Validated", floYesNo},
    {"Undeliverable Message Count", "BounceCount", floCounters},
    {"Last Undeliverable Message", "LastBounce", floDates},
    {"Messages Read Count", "ReadReceiptCount", floCounters},
    {"Last Message Read", "LastReadReceipt", floDates},
    {"Domain", "Domain", 0},
    {"Top Level Domain", "TLD", 0},
    {"Checked", "Tagged", floYesNo},
    {"Custom Fields", "CustomFields", 0},
};

class TFieldListBuilder {
public:
  TFieldListBuilder(QStringList& Strings, unsigned Options, const QString& Category, const QSet<int>& Excluded,
                    bool TitleIsCommon)
      : fStrings(Strings), fOptions(Options), fCategory(Category), fExcluded(Excluded),
        fTitleIsCommon(TitleIsCommon) {}

  template <std::size_t N>
  void AddFields(const TListEntry (&Entries)[N]) {
    for (const TListEntry& entry : Entries) {
      if ((fOptions & entry.Bits) != entry.Bits) continue;
      const bool group = Same(QLatin1String(entry.Field), "Group");
      const int position = group ? FieldPosition("qvt_grps.dat", "Group") : FieldPosition("qvt_main.dat", entry.Field);
      if (position >= 0 && fExcluded.contains(position)) continue;
      if (!fCategory.isEmpty() && !IsFieldInCategory(QLatin1String(entry.Field), fCategory, fTitleIsCommon)) continue;
      Add(QLatin1String(entry.Text));
    }
  }
  // A pseudo-entry, offered without a category or with its own.
  void AddPseudo(const char* Text, unsigned Bits, const char* OwnCategory) {
    if (!(fOptions & Bits)) return;
    if (!fCategory.isEmpty() && fCategory != QLatin1String(OwnCategory)) return;
    Add(QLatin1String(Text));
  }
  void AddCustomFields(TdmML& DM) {
    if (!(fOptions & floCustomFields)) return;
    if (!fCategory.isEmpty() && !IsFieldInCategory(QStringLiteral("CustomFields"), fCategory, fTitleIsCommon)) return;
    for (const QString& name : LoadCustomFieldNames(DM)) Add(name);
  }

private:
  void Add(const QString& Text) {
    if (!fStrings.contains(Text)) fStrings << Text;
  }

  QStringList& fStrings;
  unsigned fOptions;
  const QString& fCategory;
  const QSet<int>& fExcluded;
  bool fTitleIsCommon;
};

}  // namespace

QString GetMainFieldNameFromDisplayName(const QString& DisplayName) {
  for (const TListFieldSpec& field : MemberTable().Fields)
    if (*field.Caption && DisplayName == QLatin1String(field.Caption)) return QLatin1String(field.Name);
  for (const TAlias& alias : kAliases) {
    const bool match = alias.AnyCase ? Same(DisplayName, alias.Text) : DisplayName == QLatin1String(alias.Text);
    if (match) return QLatin1String(alias.FieldName);
  }
  return DisplayName;
}

void FillFieldList(TdmML& DM, QStringList& Strings, unsigned Options, const QString& Category,
                   const QSet<int>& Excluded, bool TitleIsCommon) {
  if (Category.isEmpty()) Strings.clear();
  TFieldListBuilder list(Strings, Options, Category, Excluded, TitleIsCommon);
  list.AddFields(kEntriesBeforeHistory);
  list.AddPseudo("History", floHistory, "Other Fields");
  list.AddFields(kEntriesBeforeSentMessages);
  for (const char* entry : kSentMessageEntries) list.AddPseudo(entry, floSentMessages, "Sending Fields");
  list.AddFields(kEntriesAfterSentMessages);
  list.AddCustomFields(DM);
}

QString GetMemberFieldDisplayName(const QString& FieldName) {
  if (FieldName.isEmpty() || FieldName.contains(u' ')) return FieldName;
  const TListFieldSpec* field = MemberField(FieldName);
  return field && *field->Caption ? QLatin1String(field->Caption) : FieldName;
}

int GetFieldImageIndex(TdmML& DM, const QString& Name) {
  const QString field = GetMainFieldNameFromDisplayName(Name);
  if (field == QLatin1String("Recipients of Message")) return 115;
  if (field == QLatin1String("Responded to Message")) return 241;
  if (Same(field, "SUCCESS")) return 23;
  struct TImage {
    const char* Field;
    int Image;
  };
  static constexpr TImage kImages[] = {
      {"Group", 95},   {"Email", 73},  {"FullName", 188},   {"Country", 45},   {"Company", 125},
      {"Phone", 7},    {"Fax", 8},     {"Mobile", 9},       {"Comments", 30},  {"Language", 85},
      {"Birthday", 37}, {"BirthMonthDay", 37}, {"Validated", 23}, {"NewUser", 90}, {"Vacation", 143},
      {"CustomFields", 196}, {"Any Custom Field", 196},
  };
  for (const TImage& image : kImages)
    if (Same(field, image.Field)) return image.Image;
  return !MemberField(field) && CustomFieldExists(DM, field) ? 196 : -1;
}

QString GetMemberFieldDisplayValue(const QString& FieldName, const QString& Value) {
  if (Same(FieldName, "Sex")) return Same(Value, "M") ? QStringLiteral("Male") : Same(Value, "F") ? QStringLiteral("Female") : QString();
  if (Same(FieldName, "Language")) return LanguageCodeToName(Value);
  if (Same(FieldName, "BirthMonthDay")) {
    if (Value == QLatin1String("0") || Value.size() < 3) return QString();
    return Value.left(Value.size() - 2) + u'/' + Value.right(2);
  }
  return Value;
}

int GetFieldValueKind(TdmML& DM, const QString& FieldName) {
  for (const char* name : {"Recipients of Message", "Responded to Message", "Read Message", "AdminSentMsgID"})
    if (Same(FieldName, name)) return fvkSentMessage;
  if (Same(FieldName, "History")) return fvkText;
  if (Same(FieldName, "Group")) return fvkGroup;
  if (Same(FieldName, "Country")) return fvkCountry;
  if (Same(FieldName, "TLD")) return fvkTopLevelDomain;
  if (Same(FieldName, "Language")) return fvkLanguage;
  if (Same(FieldName, "Sex")) return fvkGender;
  if (IsCustomFieldsFieldName(FieldName)) return fvkCustomFieldsMemo;
  if (Same(FieldName, "BirthMonthDay")) return fvkAnnualDate;
  if (Same(FieldName, "SUCCESS") || Same(FieldName, "Processing Success")) return fvkYesNo;
  if (FieldName.startsWith(QLatin1String("HIST:"), Qt::CaseInsensitive)) return fvkHistoryCode;
  if (const TListFieldSpec* field = MemberField(FieldName)) {
    switch (field->DataType) {
      case ftDate: case ftDateTime: case ftTimeStamp: return fvkDate;
      case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return fvkNumber;
      case ftBoolean: return fvkYesNo;
      default: return fvkText;
    }
  }
  return CustomFieldExists(DM, FieldName) ? fvkCustomField : fvkUnknown;
}

bool GetMemberFieldValue(TdmML& DM, const QString& FieldName, bool Plain, QString& Value, bool AskWhenUnknown) {
  return GetCurrentMemberFieldValue(DM, FieldName, Plain, Value, AskWhenUnknown);
}

bool IsMemberFieldName(const QString& Name) {
  if (Name.isEmpty()) return false;
  return Same(Name, "Group") || Same(Name, "History") || MemberField(Name) != nullptr;
}

bool IsKnownFieldName(TdmML& DM, const QString& Name) {
  if (Name.contains(u'"')) return false;
  return IsMemberFieldName(Name) || CustomFieldExists(DM, Name);
}

QString GetStatsPeriodFieldName(int Period) {
  switch (Period) {
    case 0: return QStringLiteral("Date");
    case 2: return QStringLiteral("Month");
    case 3: return QStringLiteral("Quarter");
    case 4: return QStringLiteral("Year");
    default: return QStringLiteral("Week");
  }
}

QString GetTableDisplayName(const QString& TableName) { return TableDisplayName(TableName); }
