#include "dialogs/CustomFilters.h"

#include <algorithm>
#include <initializer_list>

#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"

namespace {

struct TNamedFilter {
  int Index;
  const char* Name;
};

// Headings first, then the filters, each with its index.
constexpr TNamedFilter kHeadings[] = {
    {0, "Membership"},          {6, "Star Status"},      {13, "Delivery Type"},       {21, "Sending"},
    {31, "Undeliverable"},      {37, "Activity"},        {41, "Member Sending"},      {48, "Selection"},
    {52, "Reminder Messages"},  {57, "Birthday"},        {61, "Message Tracking"},    {71, "Address Validation"},
    {75, "Other"},
};

constexpr TNamedFilter kFilters[] = {
    {1, "Joined in the last seven days"},
    {2, "Joined in the last:"},
    {3, "Did not join in the last:"},
    {4, "Subscribed to multiple groups:"},
    {7, "No \"Star\" status"},
    {8, "Have \"Star\" status"},
    {9, "Have \"Double Star\" status"},
    {10, "Have \"Super Star\" status"},
    {11, "Have \"Grayed\" status"},
    {14, "Have email address"},
    {15, "Have email address but no mobile phone number"},
    {16, "Have mobile phone number"},
    {17, "Have mobile phone number but no email address"},
    {18, "Have postal address"},
    {19, "Have postal address only"},
    {22, "Have never been emailed"},
    {23, "Were emailed the last message"},
    {24, "Were emailed the last message (excluding undeliverable)"},
    {25, "Were emailed in the last:"},
    {26, "Not emailed in the last:"},
    {27, "Have been sent multiple messages:"},
    {28, "On vacation (sending is disabled)"},
    {29, "On vacation for more than:"},
    {32, "Undeliverable for the last message"},
    {33, "Undeliverable for every message"},
    {34, "Frequently undeliverable. Number of messages returned:"},
    {35, "Not undeliverable in the last:"},
    {38, "Have been active in the last:"},
    {39, "Not active in the last:"},
    {42, "Sending rights enabled"},
    {43, "Sending rights disabled"},
    {44, "Have sent multiple messages to the mailing list:"},
    {45, "Have sent messages in the last:"},
    {46, "Have not sent messages in the last:"},
    {49, "Checked"},
    {50, "Unchecked"},
    {53, "Have been sent any reminder"},
    {54, "Were sent a reminder in the last:"},
    {55, "Were not sent a reminder in the last:"},
    {58, "Have a birthday this month"},
    {59, "Have a birthday in the month of:"},
    {62, "Responded to the last message"},
    {63, "Responded to a message in the last:"},
    {64, "Have not responded to a message in the last:"},
    {65, "Have responded to multiple messages:"},
    {66, "Read the last message"},
    {67, "Read a message in the last:"},
    {68, "Have not read a message in the last:"},
    {69, "Have read multiple messages:"},
    {72, "Have been validated"},
    {73, "Have failed validation"},
    {76, "Have been edited in the last:"},
    {77, "Checked custom fields"},
    {78, "Members with duplicate email addresses"},
    {79, "Custom Filter:"},
};

constexpr int kSeparators[] = {5, 12, 20, 30, 36, 40, 47, 51, 56, 60, 70, 74};
constexpr int kNumberFilters[] = {2,  3,  4,  25, 26, 27, 29, 34, 35, 38, 39, 44,
                                  45, 46, 54, 55, 59, 63, 64, 65, 67, 68, 69, 76};
constexpr int kUnitFilters[] = {2, 3, 25, 26, 29, 35, 38, 39, 45, 46, 54, 55, 63, 64, 67, 68, 76};
constexpr int kLabelFilters[] = {4, 27, 44, 65, 69};
constexpr int kButtonFilters[] = {22, 28, 29, 32, 33, 34, 42, 43, 49, 50, 72, 73, 77, 78};

template <class List>
bool Contains(const List& Items, int Index) {
  return std::find(std::begin(Items), std::end(Items), Index) != std::end(Items);
}

QString NameIn(const TNamedFilter* First, const TNamedFilter* Last, int Index) {
  const auto* found = std::find_if(First, Last, [Index](const TNamedFilter& f) { return f.Index == Index; });
  return found == Last ? QString() : QString::fromUtf8(found->Name);
}

QString F(const char* Name) { return SqlName(QLatin1String(Name)); }
QString D(TDateTime Value) { return DateTimeToSQLStr(true, Value); }

QString Compare(const char* Field, const char* Operator, const QString& Value) {
  return QStringLiteral("%1 %2 %3").arg(F(Field), QLatin1String(Operator), Value);
}

// The member table's date-only fields take a date literal; the engine
// refuses a date and time there.
bool IsDateOnlyField(const char* Field) {
  for (const char* f : {"LastBounce", "LastReadReceipt", "VacationSince"})
    if (qstrcmp(f, Field) == 0) return true;
  return false;
}

QString CompareDate(const char* Field, const char* Operator, TDateTime Value) {
  return Compare(Field, Operator, IsDateOnlyField(Field) ? DateToSQLStr(true, Value) : D(Value));
}
// "Not ... in the last" keeps the members it never happened to: a comparison
// with NULL matches nothing, so they are named by IS NULL.
QString NeverOrBefore(const char* Field, const QString& Value) {
  return QStringLiteral("(%1 IS NULL) or (%1 < %2)").arg(F(Field), Value);
}
QString AtLeast(const char* Field, int Number) { return QStringLiteral("%1 >= %2").arg(F(Field)).arg(Number); }
QString IsTrue(const char* Field) { return F(Field) + QStringLiteral(" = TRUE"); }
QString IsFalse(const char* Field) { return F(Field) + QStringLiteral(" = FALSE"); }

TDateTime YearsBefore(TDateTime Now, int Years) { return CustomFilterSpanDate(Now, Years, 3); }
TDateTime MonthsBefore(TDateTime Now, int Months) { return CustomFilterSpanDate(Now, Months, 2); }

// The star grade with Operator against Lower (and below Upper when Upper
// is given), always within the gray period of activity.
QString StarCondition(const TCustomFilterContext& C, const char* Operator, int Lower, const int* Upper) {
  QString result;
  if (C.StarStatusCriteria == 2) {
    result = QStringLiteral("(%1 %2 %3)").arg(D(YearsBefore(C.Now, Lower)), QLatin1String(Operator), F("RecordDate"));
    if (Upper)
      result = QStringLiteral("%1 and (%2 < %3)").arg(result, D(YearsBefore(C.Now, *Upper)), F("RecordDate"));
  } else {
    const char* field = C.StarStatusCriteria == 1   ? "UserSentCount"
                        : C.StarStatusCriteria == 3 ? "ActivityCount"
                        : C.StarStatusCriteria == 4 ? "ClickCount"
                                                    : "AdminSentCount";
    result = QStringLiteral("(%1 %2 %3)").arg(F(field), QLatin1String(Operator)).arg(Lower);
    if (Upper) result = QStringLiteral("%1 and (%2 < %3)").arg(result, F(field)).arg(*Upper);
  }
  return QStringLiteral("%1 and (%2 >= %3)").arg(result, F("LastActivity"), D(MonthsBefore(C.Now, C.GrayStatus)));
}

QString BirthMonthCondition(int Month) {
  return QStringLiteral("(%1 >= %2) and (%1 < %3)").arg(F("BirthMonthDay")).arg(Month * 100).arg(Month * 100 + 100);
}

}  // namespace

void FillCustomFilterItems(QStringList& Items) {
  Items.clear();
  Items.reserve(kCustomFilterCount);
  for (int i = 0; i < kCustomFilterCount; ++i) Items << QString::number(i);
}

QString GetCustomFilterName(int Index) {
  const QString heading = NameIn(std::begin(kHeadings), std::end(kHeadings), Index);
  return heading.isEmpty() ? NameIn(std::begin(kFilters), std::end(kFilters), Index) : heading;
}

bool IsCustomFilterHeading(int Index) {
  return std::any_of(std::begin(kHeadings), std::end(kHeadings), [Index](const TNamedFilter& f) { return f.Index == Index; });
}

bool IsCustomFilterSeparator(int Index) { return Contains(kSeparators, Index); }

QString GetCustomFilterNumberLabel(int Index) {
  if (Index == 4) return QStringLiteral("Groups");
  if (Index == 27 || Index == 44 || Index == 65 || Index == 69) return QStringLiteral("Messages");
  return QString();
}

bool CustomFilterHasNumber(int Index) { return Contains(kNumberFilters, Index); }
bool CustomFilterHasUnit(int Index) { return Contains(kUnitFilters, Index); }
bool CustomFilterHasLabel(int Index) { return Contains(kLabelFilters, Index); }
bool CustomFilterHasText(int Index) { return Index == kTypedCustomFilter; }
bool CustomFilterHasButtons(int Index) { return Contains(kButtonFilters, Index); }

QStringList CustomFilterUnits() {
  return {QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"), QStringLiteral("years")};
}

QString CustomFilterTextHint() {
  return QStringLiteral("Specify a custom filter, e.g. (\"Country\"='USA') and (\"State\"='CA')");
}

bool GetOtherFilterButtonTexts(int Index, TOtherFilterButtonTexts& T) {
  auto set = [&T](const char* SC, const char* SH, const char* AC, const char* AH) {
    T.SelectedCaption = QString::fromUtf8(SC);
    T.SelectedHint = QString::fromUtf8(SH);
    T.AllCaption = QString::fromUtf8(AC);
    T.AllHint = QString::fromUtf8(AH);
    T.SelectedShown = true;
    return true;
  };
  switch (Index) {
    case 22:
      return set("Mark Mailed",
                 "Mark the selected members as having been sent a message (has the same effect as sending them a "
                 "message)",
                 "Mark All Mailed",
                 "Mark all members as having been sent a message (has the same effect as sending them a message)");
    case 28:
    case 29:
      return set("Enable Selected", "Enables message sending for the selected members (disables Vacation mode)",
                 "Enable All", "Enable message sending for all members (disables Vacation mode)");
    case 32:
    case 33:
    case 34:
      return set("Delete Member", "Delete the selected members from your database", "Delete All",
                 "Delete all displayed members from the database");
    case 42:
      return set("Disallow Sending", "Do not allow the selected members to send messages to your groups",
                 "Disallow All", "Do not allow any members to send messages to your groups");
    case 43:
      return set("Allow to Send", "Allow the selected members to send messages to your groups", "Allow All",
                 "Allow all members to send messages to your groups");
    case 49:
      return set("Uncheck Selected", "Clear the checkbox of the selected members", "Uncheck All",
                 "Clear the checkbox of all displayed members");
    case 50:
      return set("Check Selected", "Set the checkbox of the selected members", "Check All",
                 "Set the checkbox of all displayed members");
    case 72:
    case 73:
      set("", "", "Validate...", "Check addresses to determine if they are valid");
      T.SelectedShown = false;
      return true;
    case 77:
      return set("Show Counts", "Show counts of each checked field", "Uncheck All", "Clear all checkboxes");
    case 78:
      return set("Refresh", "Refresh the list of duplicate addresses", "Copy to Clipboard",
                 "Copy all duplicates to the clipboard");
    default:
      return false;
  }
}

TDateTime CustomFilterSpanDate(TDateTime Now, int Number, int Unit) {
  const QDate day = DateOfDateTime(Now);
  if (!day.isValid()) return Now;
  QDate back;
  switch (Unit) {
    case 0:
      back = day.addDays(-qint64(Number));
      break;
    case 1:
      back = day.addDays(-7 * qint64(Number));
      break;
    case 3:
      back = day.addYears(-Number);
      break;
    default:
      back = day.addMonths(-Number);
      break;
  }
  return back.isValid() ? EncodeDateTime(back, TimeOfDateTime(Now)) : Now;
}

QString BuildCustomFilterCondition(int Index, int N, const QString& Text, int Unit, const TCustomFilterContext& C) {
  const TDateTime spanDate = CustomFilterSpanDate(C.Now, N, Unit);
  const QString span = D(spanDate);
  const QString last = D(C.LastMessageSentDate);
  const QString lastDay = DateToSQLStr(true, C.LastMessageSentDate);
  const int star1 = C.StarStatus1Star, star2 = C.StarStatus2Star, star3 = C.StarStatus3Star;
  switch (Index) {
    case 1: return Compare("RecordDate", ">", D(CustomFilterSpanDate(C.Now, 7, 0)));
    case 2: return Compare("RecordDate", ">=", span);
    case 3: return Compare("RecordDate", "<", span);
    case 4: return AtLeast("GroupMembership", N);
    case 7: return StarCondition(C, "<", star1, nullptr);
    case 8: return StarCondition(C, ">=", star1, &star2);
    case 9: return StarCondition(C, ">=", star2, &star3);
    case 10: return StarCondition(C, ">=", star3, nullptr);
    case 11: return Compare("LastActivity", "<", D(MonthsBefore(C.Now, C.GrayStatus)));
    case 14: return F("Email") + QStringLiteral(" IS NOT NULL");
    case 15: return QStringLiteral("(%1 IS NOT NULL) and (%2 IS NULL)").arg(F("Email"), F("MobileRaw"));
    case 16: return F("MobileRaw") + QStringLiteral(" IS NOT NULL");
    case 17: return QStringLiteral("(%1 IS NOT NULL) and (%2 IS NULL)").arg(F("MobileRaw"), F("Email"));
    case 18: return QStringLiteral("(%1 IS NOT NULL) and (%2 IS NOT NULL)").arg(F("Address"), F("City"));
    case 19:
      return QStringLiteral("(%1 IS NOT NULL) and (%2 IS NOT NULL) and (%3 IS NULL) and (%4 IS NULL)")
          .arg(F("Address"), F("City"), F("Email"), F("MobileRaw"));
    case 22: return IsTrue("NewUser");
    case 23: return Compare("AdminSentDate", ">=", last);
    // Undeliverable for the last message leaves a member out; never undeliverable keeps it.
    case 24:
      return QStringLiteral("(%1 >= %2) AND ((%3 IS NULL) or (%3 < %4))")
          .arg(F("AdminSentDate"), last, F("LastBounce"), lastDay);
    case 25: return Compare("AdminSentDate", ">=", span);
    case 26: return NeverOrBefore("AdminSentDate", span);
    case 27: return AtLeast("AdminSentCount", N);
    case 28: return IsTrue("Vacation");
    case 29: return CompareDate("VacationSince", "<", spanDate);
    case 32: return CompareDate("LastBounce", ">=", C.LastMessageSentDate);
    case 33:
      return QStringLiteral("(%1 > 2) AND (%1 >= %2+%3)").arg(F("BounceCount"), F("AdminSentCount"), F("UserSentCount"));
    case 34: return AtLeast("BounceCount", N);
    case 35: return NeverOrBefore("LastBounce", DateToSQLStr(true, spanDate));
    case 38: return Compare("LastActivity", ">=", span);
    case 39: return NeverOrBefore("LastActivity", span);
    case 42: return IsTrue("SendRights");
    case 43: return IsFalse("SendRights");
    case 44: return AtLeast("UserSentCount", N);
    case 45: return Compare("UserSentDate", ">=", span);
    case 46: return NeverOrBefore("UserSentDate", span);
    case 49: return IsTrue("Tagged");
    case 50: return IsFalse("Tagged");
    case 53: return Compare("LastReminder", ">", F("RecordDate"));
    case 54: return Compare("LastReminder", ">=", span);
    case 55: return NeverOrBefore("LastReminder", span);
    case 58: return BirthMonthCondition(DateOfDateTime(C.Now).month());
    case 59: return BirthMonthCondition(N);
    case 62: return Compare("LastClick", ">", last);
    case 63: return Compare("LastClick", ">=", span);
    case 64: return NeverOrBefore("LastClick", span);
    case 65: return AtLeast("ClickCount", N);
    case 66: return CompareDate("LastReadReceipt", ">", C.LastMessageSentDate);
    case 67: return CompareDate("LastReadReceipt", ">=", spanDate);
    case 68: return NeverOrBefore("LastReadReceipt", DateToSQLStr(true, spanDate));
    case 69: return AtLeast("ReadReceiptCount", N);
    case 72: return IsTrue("Validated");
    case 73: return IsFalse("Validated");
    case 76: return Compare("ModifyDate", ">=", span);
    case 77:
    case 78: return IsTrue("Tagged");
    case kTypedCustomFilter: return Text;
    default: return QString();
  }
}
