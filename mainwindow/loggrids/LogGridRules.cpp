/*
 * Holds the decisions of the log pages as functions of their arguments: titles, status text, SQL
 * filters, glyph numbers, cell texts, month stepping and the state of commands. The filter
 * functions only build text, which a caller must apply. An empty filter means no restriction,
 * while an unusable search yields a condition meant to match nothing or, for the sending log, no
 * value at all. The same action and type codes recur in filters, texts and glyphs and must agree.
 */
#include "mainwindow/loggrids/LogGridRules.h"

#include <QDateTime>

#include <array>

#include "foundation/DateRoutines.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/SqlText.h"

namespace {

// These three tables are indexed by page number, so their entries must stay in the order of the
// page constants.
const std::array<const char*, lpCount> kTitles{"Errors",          "Pending Opt-In",   "On Vacation",         "Removed Members",
                                               "Group Subscribes", "Sending History", "Mailing List History"};
const std::array<const char*, lpCount> kLayouts{"Errors_Errors",     "Errors_Optin",   "Errors_Vacation", "Errors_Removals",
                                                "Errors_Subscribes", "Errors_SendLog", "Errors_Log"};
const std::array<const char*, lpCount> kNouns{"Processing Error", "Pending Confirmation", "Vacationing Member",
                                              "Removed Member",  "Subscribes",           "Message",
                                              "History Item"};

QString Field(const char* Name) { return SqlName(QLatin1String(Name)); }

// Matches no row: the key counts up from 1.
QString NoRows() { return Field("Index") + QStringLiteral(" = -1"); }

// "Email" = '<text>*', or no rows for an empty or unusable text.
QString AddressFilter(const QString& Search) {
  const std::optional<QString> literal = Search.isEmpty() ? std::nullopt : SearchLiteral(Search);
  return literal ? QStringLiteral("%1 = %2").arg(Field("Email"), *literal) : NoRows();
}

// A comma list of whole numbers written back; '' when it holds none or
// anything else.
QString NumberList(const QString& List) {
  // One bad item discards the whole list instead of being skipped: "3, 7,,9" gives "3,7,9", but
  // "3,x" gives an empty text, as does a number too large for int.
  QStringList numbers;
  for (const QString& item : List.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    if (!ok) return QString();
    numbers << QString::number(n);
  }
  return numbers.join(u',');
}

// The outer parentheses let the result be combined with another condition; an empty list would
// give "()", so at least one code is needed.
QString Exclusion(std::initializer_list<int> Codes) {
  QStringList terms;
  for (int code : Codes) terms << QStringLiteral("(%1 <> %2)").arg(Field("HistoryCode")).arg(code);
  return QStringLiteral("(") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

bool ToInt(const QString& Text, int& Value) {
  bool ok = false;
  Value = Text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

QString LogPageTitle(int Page) { return Page >= 0 && Page < lpCount ? QLatin1String(kTitles[Page]) : QString(); }

QString LogLayoutName(int Page) { return Page >= 0 && Page < lpCount ? QLatin1String(kLayouts[Page]) : QString(); }

QString LogStatusText(int Page, int RecordCount, int SelectedCount) {
  if (Page < 0 || Page >= lpCount) return QString();
  // One selected row does not count as a selection: on the errors page 40 records with 1 selected
  // give "40 Processing Errors", with 3 selected "3 Selected Processing Errors".
  const bool selection = SelectedCount >= 2;
  return QStringLiteral("%1 %2%3%4")
      .arg(IntToStrSep(selection ? SelectedCount : RecordCount), selection ? QStringLiteral("Selected ") : QString(),
           QLatin1String(kNouns[Page]), RecordCount == 1 ? QString() : QStringLiteral("s"));
}

// The star is added before quoting so that it lies inside the literal: "ann" becomes 'ann*', which
// asks for values beginning with the text. A control character, such as a pasted tab or line
// break, makes the text unusable.
std::optional<QString> SearchLiteral(const QString& Text) {
  for (const QChar c : Text)
    if (c.category() == QChar::Other_Control) return std::nullopt;
  return SqlText(Text + u'*');
}

QString ErrorsFilterText(int Entry, const QString& Search) {
  const QString action = Field("Action");
  switch (Entry) {
    // The code groups follow the wording in ErrorTypeText; imports, code 102, are listed with the
    // subscribes.
    case efSubscribe: return action + QStringLiteral(" in (100,101,102)");
    case efUnsubscribe: return action + QStringLiteral(" in (120,121)");
    case efUpdate: return action + QStringLiteral(" in (140,141)");
    case efUnknown: return action + QStringLiteral("=-111");
    case efFindAddress: return AddressFilter(Search);
    default: return QString();
  }
}

QString PendingFilterText(bool Vacation, const QString& Search) {
  // Action -3 divides the rows between the two pages. Without a search the whole page is shown,
  // whereas an empty text in the other address filters matches nothing.
  const QString action = Field("Action") + (Vacation ? QStringLiteral(" = -3") : QStringLiteral(" <> -3"));
  if (Search.isEmpty()) return action;
  return QStringLiteral("(%1) and (%2)").arg(action, AddressFilter(Search));
}

QString RemovalsFilterText(int Entry, const QString& Search, int GroupID) {
  const QString bounce = Field("WasBounce");
  switch (Entry) {
    case rfUnsubscribed: return bounce + QStringLiteral(" = FALSE");
    case rfUndeliverable: return bounce + QStringLiteral(" = TRUE");
    case rfDeleted: return bounce + QStringLiteral(" = NULL");
    case rfGroup: return QStringLiteral("%1 = %2").arg(Field("WasInGroup")).arg(GroupID);
    case rfFindAddress: return AddressFilter(Search);
    default: return QString();
  }
}

QString SubscribesFilterText(int Entry, int GroupID, const QString& ReminderGroupIDs, const QString& MemberIDs) {
  switch (Entry) {
    // A group ID below 1 lifts the restriction.
    case sfGroup: return GroupID > 0 ? QStringLiteral("%1 = %2").arg(Field("GroupID")).arg(GroupID) : QString();
    case sfReminders: {
      // An empty or unreadable list becomes a test for -99, since "in ()" is not standard SQL and
      // an empty filter would lift the restriction.
      const QString ids = NumberList(ReminderGroupIDs);
      return ids.isEmpty() ? Field("GroupID") + QStringLiteral(" = -99")
                           : QStringLiteral("%1 in (%2)").arg(Field("GroupID"), ids);
    }
    case sfFindAddress: {
      const QString ids = NumberList(MemberIDs);
      return ids.isEmpty() ? Field("UserID") + QStringLiteral(" = -99")
                           : QStringLiteral("%1 in (%2)").arg(Field("UserID"), ids);
    }
    default: return QString();
  }
}

// No value means that the search text cannot be used, which differs from the empty text of code 0,
// where all messages are shown.
std::optional<QString> SendLogFilterText(int Code, const QString& Search) {
  const QString admin = Field("SenderIsAdmin"), type = Field("ExtraInt");
  switch (Code) {
    case 1: return QStringLiteral("(%1 = TRUE) and (%2 = 1)").arg(admin, type);
    case 2: return QStringLiteral("(%1 = 4)").arg(type);
    case 3: return admin + QStringLiteral(" = FALSE");
    case 4: return QStringLiteral("(%1 = TRUE) and (%2 = 3)").arg(admin, type);
    case 5: return QStringLiteral("(%1 = TRUE) and (%2 = 2)").arg(admin, type);
    case 6: {
      const std::optional<QString> literal = Search.isEmpty() ? std::nullopt : SearchLiteral(Search);
      if (!literal) return std::nullopt;
      // Passing the three arguments in one call replaces them in a single pass, so a "%2" typed by
      // the user stays as it is.
      return QStringLiteral("TEXTSEARCH(%1 IN %2) OR TEXTSEARCH(%1 IN %3)")
          .arg(*literal, Field("Subject"), Field("PlainTextBody"));
    }
    default: return QString();
  }
}

QString SendLogFilterCaption(int Code) {
  static const char* const captions[] = {"All Messages", "My Messages",  "Automated Messages", "Members' Messages",
                                         "My Letters",   "My SMS Texts", "Find Message"};
  return Code >= 0 && Code <= 6 ? QLatin1String(captions[Code]) : QString();
}

int SendLogFilterImage(int Code) {
  static const int images[] = {122, 73, 145, 22, 171, 9, 13};
  return Code >= 0 && Code <= 6 ? images[Code] : -1;
}

QStringList SendLogFilterCodes(bool SmsSending) {
  QStringList codes{"0", "1", "2", "3", "4"};
  // Code 5 is left out without SMS sending, but code 6 keeps its number. The entry at position 5
  // is then code 6, so a list position must not be used as a code.
  if (SmsSending) codes << "5";
  codes << "6";
  return codes;
}

bool SendLogSenderShown(int Code) { return Code == 0 || Code == 3 || Code == 6; }

QString HistoryExclusionA() { return Exclusion({6005, 5007, 6014, 6017, 6019, 8005}); }

QString HistoryExclusionB() { return Exclusion({5008, 6020, 6002, 6021, 6022, 6023, 8005}); }

// An address is compared with the start of Email. Other text is found through SearchHit, so
// HistorySearchStatement must first have been run with the same Mark; a mark below 1, such as the
// -1 of a failed search, gives no rows.
QString HistoryFindFilterText(const QString& Search, bool IsAddress, int Mark) {
  if (Search.isEmpty()) return NoRows();
  if (IsAddress) return QStringLiteral("(%1) AND %2").arg(AddressFilter(Search), HistoryExclusionB());
  if (Mark < 1) return NoRows();
  return QStringLiteral("(%1 = %2) AND %3").arg(Field("SearchHit")).arg(Mark).arg(HistoryExclusionB());
}

// Both sides are upper-cased, so "smith" with mark 4 sets SearchHit to 4 wherever Email holds it,
// in any case and at any position. TablePath goes in as given and must already be in SQL form.
QString HistorySearchStatement(const QString& TablePath, const QString& Text, int Mark) {
  return QStringLiteral("UPDATE %1 SET %2=%3 WHERE (OCCURS(%4 IN UPPER(%5)) > 0)")
      .arg(TablePath, Field("SearchHit"), QString::number(Mark), SqlText(Text.toUpper()), Field("Email"));
}

QString ErrorTypeText(const QString& Action) {
  int a = 0;
  if (!ToInt(Action, a)) return QStringLiteral("Unknown");
  switch (a) {
    case 1:
    case 100: return QStringLiteral("Subscribe");
    case 5:
    case 140: return QStringLiteral("Update");
    case 101: return QStringLiteral("Subscribe (Admin)");
    case 102: return QStringLiteral("Import");
    case 120:
    case -1: return QStringLiteral("Unsubscribe");
    case 121: return QStringLiteral("Unsubscribe (Admin)");
    case 141: return QStringLiteral("Update (Admin)");
    default: return QStringLiteral("Unknown");
  }
}

int ErrorGlyph(const QString& Action) {
  int a = 0;
  if (!ToInt(Action, a)) return 222;
  switch (a) {
    case 1:
    case 100:
    case 101: return 90;
    case 5:
    case 140:
    case 141: return 88;
    case 102: return 220;
    case 120:
    case 121:
    case -1: return 89;
    default: return 222;
  }
}

int PendingGlyph(const QString& Action) {
  int a = 0;
  // An unreadable action leaves 0 here and so gets 90, like any code other than -1 and -3.
  ToInt(Action, a);
  return a == -1 ? 89 : a == -3 ? 143 : 90;
}

int RemovalGlyph(const QString& WasBounce) {
  const QString v = WasBounce.trimmed().toUpper();
  if (v.isEmpty()) return 20;
  if (v == QLatin1String("TRUE")) return 92;
  if (v == QLatin1String("FALSE")) return 89;
  return -1;
}

int SubscriptionGlyph(const QString& InsertionInfo) {
  int code = -1;
  DescribeInsertionInfo(InsertionInfo, code);
  switch (code) {
    case -1: return -1;
    case 105: return 262;
    case 100:
    case 102:
    case 103:
    case 118: return 264;
    case 108: return 266;
    case 107: return 263;
    case 101: return 267;
    default: return 265;
  }
}

int SendLogGlyph(bool SenderIsAdmin, int TaskType) {
  if (!SenderIsAdmin) return 22;
  // Types 2, 3 and 4 get the images of filter codes 5, 4 and 2 in SendLogFilterImage, so the two
  // must be changed together.
  switch (TaskType) {
    case 2: return 9;
    case 3: return 171;
    case 4: return 145;
    default: return 73;
  }
}

QString OneLineText(const QString& Text) {
  QString t = Text;
  // The pair must go first: replaced one by one, its two characters would give ", , ".
  t.replace(QLatin1String("\r\n"), QLatin1String(", "));
  t.replace(u'\n', QLatin1String(", "));
  t.replace(u'\r', QLatin1String(", "));
  return t;
}

QString RecipientsText(const QString& Count, const QString& Info, bool InfoColumnHidden) {
  int n = 0;
  if (!ToInt(Count, n)) return QString();
  const QString count = IntToStrSep(n);
  // Info joins the count only while its own column is hidden: "Staff" with 12 recipients gives
  // "Staff (12)", with 1 just "Staff".
  if (!InfoColumnHidden || Info.trimmed().isEmpty()) return count;
  if (n == 1) return Info;
  return QStringLiteral("%1 (%2)").arg(Info, count);
}

QString VacationExpiryText(const QString& Expiry, const QDateTime& Date, int MaximumVacationDays) {
  // A stored expiry wins, with "0" counting as none. Otherwise the maximum is added to the date:
  // 10 March with 30 days gives 9 April. A maximum below 1 or an invalid date gives an empty text.
  if (!Expiry.isEmpty() && Expiry != QLatin1String("0")) return Expiry;
  if (MaximumVacationDays < 1 || !Date.isValid()) return QString();
  return DateToShortText(QDateTimeToDateTime(Date.date().addDays(MaximumVacationDays).startOfDay()));
}

// Folds the detailed codes onto the short ones: 121 gives -1 and 141 gives 5, while others, such
// as -111, pass unchanged. LogActionRules can thus cover -1, 120 and 121 with one test.
int ErrorActionGroup(int Action) {
  if (Action >= 100 && Action <= 102) return 1;
  if (Action == 120 || Action == 121) return -1;
  if (Action == 140 || Action == 141) return 5;
  return Action;
}

QStringList LogYearList(const QDate& Today) {
  QStringList years;
  for (int y = 2000; y <= Today.year(); ++y) years << QString::number(y);
  return years;
}

// Month runs from 0 to 11, and YearIndex is a position among YearCount years. With 5 years, month
// 11 of index 3 steps forward to month 0 of index 4; from month 11 of index 4 the result is false
// and neither value changes.
bool StepMonth(int& Month, int& YearIndex, int YearCount, bool Forward) {
  if (Forward) {
    if (Month < 11) {
      ++Month;
      return true;
    }
    if (YearIndex + 1 >= YearCount) return false;
    Month = 0;
    ++YearIndex;
    return true;
  }
  if (Month > 0) {
    --Month;
    return true;
  }
  if (YearIndex <= 0) return false;
  Month = 11;
  --YearIndex;
  return true;
}

TLogActionChanges LogActionRules(const TLogActionState& S) {
  TLogActionChanges c;
  const bool sel = S.Selected;
  // An empty optional leaves that property without a value. Caption is not touched, so it can be
  // set on the same entry afterwards.
  auto set = [&](const char* Name, std::optional<bool> Visible, std::optional<bool> Enabled) {
    TLogActionChange& change = c[QLatin1String(Name)];
    change.Visible = Visible;
    change.Enabled = Enabled;
  };
  const int p = S.Page;
  set("actErrorEditAndReprocess", p == lpErrors, sel && S.ErrorAction != -111);
  set("actErrorAddToUnsub", p == lpErrors, ErrorActionGroup(S.ErrorAction) == -1);
  for (const char* n : {"actErrorReprocessAll", "actErrorReprocess"}) set(n, p == lpErrors, sel);
  for (const char* n : {"actDoubleOptReprocess", "actDoubleOptProcess", "actDoubleOptResendConfirmation", "actDoubleOptEdit"})
    set(n, p == lpDoubleOpt, sel);
  for (const char* n : {"actRemovedReprocess", "actRemovedRestore", "actRemovedRemoveAgain", "actRemovedRemoveFromAll",
                        "actRemovedViewRemoval"})
    set(n, p == lpRemovals, sel);
  for (const char* n : {"actSubscribesReminder", "actHistorySubInfo"}) set(n, p == lpSubscribes, sel);
  // Stepping is enabled only in the month view, and forward stops once the current month is shown.
  const bool month = p == lpHistory && S.HistoryView == hvMonth;
  set("actHistoryPreviousMonth", std::nullopt, month);
  set("actHistoryNextMonth", std::nullopt, month && !S.CurrentMonth);
  for (const char* n : {"actVacationLogMode", "actVacationLogTurnOff", "actVacationLogTurnOn", "actVacationLogSetExpiry"})
    set(n, p == lpVacation, sel);
  set("actHistoryViewMessage",
      p == lpSendLog || (p == lpErrors && S.ErrorAction == -111) || (p == lpHistory && S.HistoryMessageID > 0), sel);
  set("actSendLogResendMessage", false, sel);
  for (const char* n : {"actSendLogFindRecipients", "actSendLogFindResponses"}) set(n, p == lpSendLog, sel);
  set("actHistoryViewEntry", p == lpHistory, sel);
  set("actHistoryEditEntry", p == lpHistory && S.HistoryAccess,
      sel && S.HistoryCode >= 14000 && S.HistoryCode <= 14012);
  for (const char* n : {"actHistoryEditMember", "actHistoryFilterByEmail"}) set(n, true, S.HasAddress);
  set("actHistoryDelete", std::nullopt, sel && p != lpVacation);
  set("actPrintHistory", true, std::nullopt);
  c[QStringLiteral("actPrintHistory")].Caption = QStringLiteral("Print %1...").arg(S.PageTitle);
  set("actExportHistory", true, std::nullopt);
  c[QStringLiteral("actExportHistory")].Caption = QStringLiteral("Export %1...").arg(S.PageTitle);
  for (const char* n : {"actImportUnsubscribers", "actImportUndeliverables"}) set(n, p == lpRemovals, std::nullopt);
  set("actImportHistory", p == lpHistory, std::nullopt);
  set("actImportVacations", p == lpVacation, std::nullopt);
  set("actHistoryCopyRecords", p == lpSendLog || p == lpHistory, sel);
  set("actHistoryCopyAddresses", true, sel);
  return c;
}
