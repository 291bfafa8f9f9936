/*
 * Supplies the statistics view's group list with its filter, column sets, cell texts, footers and
 * export texts. FilterGroupList is the one entry that changes shared state: it turns a request
 * into a filter text, sets it on tblGroups_Display and walks the filtered rows to make the pie's
 * slices. The column and cell routines only map their arguments to texts and are tied together by
 * the "dxGroups..." names, so a renamed column has to be changed in each of them. The export works
 * with field names instead and has its own wording for the Send... values.
 */
#include "memberdb/StatsGroupList.h"

#include <QHash>

#include "foundation/BoolRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/NumberRoutines.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlDateText.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The escape character of the find condition's LIKE.
constexpr QChar kFindEscape = QLatin1Char('\\');

QString OneLine(QString Text) {
  // The pair has to go first; replacing single characters first would turn one line break into ",
  // , ".
  Text.replace(QLatin1String("\r\n"), QLatin1String(", "));
  Text.replace(QLatin1Char('\r'), QLatin1String(", "));
  Text.replace(QLatin1Char('\n'), QLatin1String(", "));
  return Text;
}

// The program-wide switch a Send... column follows; false for another column.
bool SendSwitch(const QString& Column, const TGroupCellSettings& S, bool& Known, bool& DoubleOpt) {
  static const QHash<QString, int> kinds = {{QStringLiteral("dxGroupsSendSubscribeAck"), 0},
                                            {QStringLiteral("dxGroupsSendUnsubscribeAck"), 1},
                                            {QStringLiteral("dxGroupsSendWelcomeMessage"), 2},
                                            {QStringLiteral("dxGroupsSendReminder"), 3},
                                            {QStringLiteral("dxGroupsSendDoubleOptIn"), 4},
                                            {QStringLiteral("dxGroupsSendDoubleOptOut"), 5}};
  // A column that is not listed gives -1 and so Known = false, which lets the caller tell "not a
  // Send... column" from "switched off".
  const int kind = kinds.value(Column, -1);
  Known = kind >= 0;
  // Relies on the numbering above: the two double opt-in and opt-out kinds must stay the highest.
  DoubleOpt = kind >= 4;
  switch (kind) {
    case 0: return S.SubscribeAck;
    case 1: return S.UnsubscribeAck;
    case 2: return S.Welcome;
    case 3: return S.Reminder;
    case 4: return S.DoubleOptIn;
    case 5: return S.DoubleOptOut;
    default: return false;
  }
}

}  // namespace

// The order must match TGroupListFilter, because GroupPieTitle uses the filter's number as an
// index into this list.
QStringList GroupListFilterEntries() {
  return {QStringLiteral("All Groups"),     QStringLiteral("Top Ten Groups"),   QStringLiteral("Bottom Ten Groups"),
          QStringLiteral("Popular Groups"), QStringLiteral("Unpopular Groups"), QStringLiteral("Active Groups"),
          QStringLiteral("Inactive Groups"), QStringLiteral("Find Group")};
}

const QString& TTopGroupLists::IDs(TdmML& DM, bool Bottom) {
  std::optional<QString>& list = Bottom ? fBottom : fTop;
  // The optional tells "not asked yet" from an empty answer, so an empty list is kept as well and
  // not fetched again. Member counts that change later do not alter a list already held; a new
  // owner object is needed for that.
  if (!list) list = GetTopGroupIDs(DM, 10, Bottom);
  return *list;
}

QString FindGroupCondition(const QString& SearchText) {
  // The typed text is a literal prefix: LIKE's wildcards and the escape
  // character are escaped, and the one "%" added is the only wildcard.
  QString pattern;
  // The text is compared in upper case on both sides, so case does not matter. Typing a_b gives
  // the pattern A\_B%, which finds "a_banner" but not "axb".
  for (const QChar c : SearchText.toUpper()) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kFindEscape) pattern += kFindEscape;
    pattern += c;
  }
  // Without this case the pattern would be a lone "%", which matches every name.
  if (SearchText.isEmpty()) pattern = QStringLiteral("!NIL!");  // matches no group
  else pattern += QLatin1Char('%');
  // The three texts are filled in by one call, since a typed "%1" would be taken for a placeholder
  // by a following arg call. For the same reason GroupListFilterText joins the finished condition
  // with + and does not pass it through arg.
  return QStringLiteral("(UPPER(%1) LIKE %2 ESCAPE %3)")
      .arg(SqlName(QStringLiteral("Group")), SqlText(pattern), SqlText(QString(kFindEscape)));
}

QString GroupListFilterText(const TGroupFilterRequest& R) {
  // A twentieth of the unique members, rounded down: 250 members give 12, so a group of 12 is
  // popular and one of 11 is not. Below 20 members the boundary is 0 and no group is unpopular.
  const int boundary = R.UniqueMembers / 20;
  // Active means a last join within the 365 days before Now; the active and inactive filters split
  // at this same date.
  const QString since = DateToSQLStr(true, R.Now - 365);
  QString condition;
  switch (R.Filter) {
    case glfTopTen:
    case glfBottomTen:
      condition = QStringLiteral("(%1 IN (%2))")
                      .arg(SqlName(QStringLiteral("Index")), R.Filter == glfTopTen ? R.TopTenIDs : R.BottomTenIDs);
      break;
    case glfPopular: condition = QStringLiteral("(%1 >= %2)").arg(SqlName(QStringLiteral("MemberCount"))).arg(boundary); break;
    case glfUnpopular: condition = QStringLiteral("(%1 < %2)").arg(SqlName(QStringLiteral("MemberCount"))).arg(boundary); break;
    case glfActive: condition = QStringLiteral("(%1 >= %2)").arg(SqlName(QStringLiteral("LastJoinDate")), since); break;
    case glfInactive: condition = QStringLiteral("(%1 < %2)").arg(SqlName(QStringLiteral("LastJoinDate")), since); break;
    // Trimmed first, so a search text of spaces counts as empty and finds nothing.
    case glfFindGroup: condition = FindGroupCondition(R.SearchText.trimmed()); break;
    // The "All Groups" entry and unknown filter numbers add no condition of their own.
    default: break;
  }
  QString text = condition.isEmpty() ? QString() : condition + QStringLiteral(" AND ");
  // Added for each filter, so deleted groups stay out and the filter text is never empty.
  text += QStringLiteral("(%1 = FALSE)").arg(SqlName(QStringLiteral("GroupDeleted")));
  if (R.HideEmpty) text += QStringLiteral(" AND (%1 > 0)").arg(SqlName(QStringLiteral("MemberCount")));
  return text;
}

QString GroupPieTitle(int Filter) {
  const QStringList entries = GroupListFilterEntries();
  // A number outside the list falls back to "All Groups".
  return QStringLiteral("Membership of ") + entries.value(Filter, entries.first());
}

std::vector<TPieSlice> FilterGroupList(TdmML& DM, TGroupFilterRequest Request, TTopGroupLists& Lists) {
  // Request is a copy, so the ID lists can be filled in here without touching the caller's. Each
  // list is fetched only when its own filter is chosen.
  if (Request.Filter == glfTopTen) Request.TopTenIDs = Lists.IDs(DM, false);
  if (Request.Filter == glfBottomTen) Request.BottomTenIDs = Lists.IDs(DM, true);
  // Nothing is caught in this routine: an exception from the table goes on to the caller, unlike
  // in BuildGroupsPieSlices.
  TLORNEXTable& g = *DM.tblGroups_Display;
  if (!g.Active()) g.Open();
  g.SetFilterOptions(foCaseInsensitive);
  g.SetFilter(GroupListFilterText(Request));
  g.SetFiltered(true);
  LogFilterOptimization(g);
  // The pie walks the shown groups in member-count order, largest first.
  std::vector<std::pair<QString, int>> groups;
  // The walk needs this order because GroupsPieSlices expects falling counts. The index stays set
  // afterwards, so the table itself is left in member-count order too.
  g.SetIndexName(QStringLiteral("ByMemberCount"));  // largest first
  for (g.First(); !g.Eof(); g.Next())
    groups.emplace_back(g.FieldByName("Group")->AsString(), g.FieldByName("MemberCount")->AsInteger());
  // The walk ends behind the last row; this puts the table back on its first shown group.
  g.First();
  const bool lump = Request.Filter != glfTopTen && Request.Filter != glfBottomTen && Request.Filter != glfFindGroup;
  // The 3% limit is taken from all member rows of the database, not from the groups that passed
  // the filter. With 0 for the slice limit, "Other Groups" is the sum of the small groups only.
  return GroupsPieSlices(groups, DM.DatabaseProperties.DBRecords, lump, 0);
}

const std::vector<TGroupColumn>& GroupListColumns() {
  // Field names are not unique, as the glyph shares "Group" with the name column, so a column has
  // to be looked up by Name. The Footer flag decides which columns GroupFooterText gives a sum.
  static const std::vector<TGroupColumn> columns = {
      {"dxGroupsGlyph", "Group", false, ""},
      {"dxGroupsGroup", "Group", true, "Group"},
      {"dxGroupsDescription", "Description", false, "Description"},
      {"dxGroupsMemberCount", "MemberCount", true, "Members"},
      {"dxGroupsCreationDate", "CreationDate", false, "Creation Date"},
      {"dxGroupsJoinCount", "JoinCount", true, "Subscribes"},
      {"dxGroupsLastJoinDate", "LastJoinDate", false, "Last Join Date"},
      {"dxGroupsUnsubscribeCount", "UnsubscribeCount", true, "Unsubscribes"},
      {"dxGroupsLastUnsubscribeDate", "LastUnsubscribeDate", false, "Last Unsubscribe"},
      {"dxGroupsBounceCount", "BounceCount", true, "Bounce Removals"},
      {"dxGroupsLastBounceDate", "LastBounceDate", false, "Last Bounce Removal"},
      {"dxGroupsDeleteCount", "DeleteCount", true, "Deletes"},
      {"dxGroupsLastDeleteDate", "LastDeleteDate", false, "Last Delete"},
      {"dxGroupsAdminSentCount", "AdminSentCount", true, "Admin Sent"},
      {"dxGroupsAdminSentDate", "AdminSentDate", false, "Admin Sent Date"},
      {"dxGroupsUserSentCount", "UserSentCount", true, "Member Sent"},
      {"dxGroupsUserSentDate", "UserSentDate", false, "Member Sent Date"},
      {"dxGroupsSendSubscribeAck", "SendSubscribeAck", false, "Subscribe Ack"},
      {"dxGroupsSendUnsubscribeAck", "SendUnsubscribeAck", false, "Unsubscribe Ack"},
      {"dxGroupsSendWelcomeMessage", "SendWelcomeMessage", false, "Welcome Message"},
      {"dxGroupsSendReminder", "SendReminder", false, "Reminder"},
      {"dxGroupsSendDoubleOptIn", "SendDoubleOptIn", false, "Subscribe Opt-In"},
      {"dxGroupsSendDoubleOptOut", "SendDoubleOptOut", false, "Unsubscribe Opt-Out"},
      {"dxGroupsUsersCanSendTo", "UsersCanSendTo", false, "Member Sending"},
      {"dxGroupsReplyEmail", "ReplyEmail", false, "Reply Email"},
      {"dxGroupsReplyName", "ReplyName", false, "Reply Name"},
      {"dxGroupsSendingProfile", "ExtraInt", false, "Sending Profile"},
      // Never shown: it carries the lock state to the export's field set.
      {"dxGroupsLocked", "Locked", false, "Locked"},
  };
  return columns;
}

std::optional<bool> GroupColumnVisible(int Set, const QString& Column, bool MemberSending) {
  // Answered before the name is looked at, so the custom set never forces a column on or off.
  if (Set == gcsCustom) return std::nullopt;
  const QString c = Column.mid(8);  // after "dxGroups"
  const bool all = Set == gcsAll;
  if (c == QLatin1String("Glyph") || c == QLatin1String("Group")) return true;
  if (c == QLatin1String("Locked")) return false;
  if (c == QLatin1String("Description") || c == QLatin1String("ReplyName")) return all;
  if (c == QLatin1String("MemberCount") || c == QLatin1String("CreationDate") || c == QLatin1String("LastJoinDate"))
    return all || Set == gcsMembership;
  if (c == QLatin1String("JoinCount") || c == QLatin1String("UnsubscribeCount") || c == QLatin1String("BounceCount") ||
      c == QLatin1String("DeleteCount") || c == QLatin1String("AdminSentCount"))
    return all || Set == gcsStatistics;
  // The three member-sending columns stay hidden while member sending is off, even in the set of
  // all columns.
  if (c == QLatin1String("UserSentCount")) return MemberSending && (all || Set == gcsStatistics);
  if (c == QLatin1String("UserSentDate")) return MemberSending && all;
  if (c == QLatin1String("UsersCanSendTo")) return MemberSending && (all || Set == gcsSettings);
  // The prefix test also takes in "SendingProfile", which is how that column joins the settings
  // set.
  if (c.startsWith(QLatin1String("Send")) || c == QLatin1String("ReplyEmail")) return all || Set == gcsSettings;
  // An unknown column name ends up here as well and is shown in the full set only.
  return all;  // the last-date columns
}

TGroupCellText GroupCellText(const QString& Column, const QString& Value,
                             const std::function<QString(const QString&)>& Row, const TGroupCellSettings& S) {
  bool send = false, doubleOpt = false;
  const bool on = SendSwitch(Column, S, send, doubleOpt);
  if (send) {
    // 1 is a custom message and 2 is disabled; anything else, an empty or unreadable text
    // included, follows the program-wide switch.
    int v = Value.toInt();
    // With the switch off, a double opt-in or opt-out column ignores even a custom setting: "1"
    // shows a grey "-", whereas "1" under the reminder column still shows "Custom".
    if (doubleOpt && !on) v = 0;
    // Disabling something that is off program-wide changes nothing, so "2" is then shown as a grey
    // "-" like the default.
    if (v == 2 && !on) v = 0;
    if (v == 1) return {QStringLiteral("Custom"), false};
    if (v == 2) return {QStringLiteral("Disabled"), false};
    return {on ? QStringLiteral("Default") : QStringLiteral("-"), true};
  }
  if (Column == QLatin1String("dxGroupsGlyph")) return {};
  if (Column == QLatin1String("dxGroupsDescription")) return {OneLine(Value), false};
  if (Column == QLatin1String("dxGroupsUsersCanSendTo")) {
    // While member sending is off the cell stays blank, whatever the row holds.
    if (!S.MemberSending) return {};
    return {StrToBoolean(Value, false) ? QStringLiteral("Enabled") : QStringLiteral("Disabled"), false};
  }
  if (Column == QLatin1String("dxGroupsReplyEmail")) {
    // The name is put together with the address only while the ReplyName column is hidden, so it
    // does not appear twice in a row. Row may be left unset; calling an empty std::function would
    // throw, hence the test.
    const QString text = S.ReplyNameShown ? Value.trimmed()
                                          : CombineNameAndEmail(Value, Row ? Row(QStringLiteral("ReplyName")) : QString());
    // Grey marks a value taken from the defaults, here the default sender when the row gives
    // neither name nor address.
    if (text.isEmpty()) return {OneLine(S.DefaultSenderAddress), true};
    return {OneLine(text), false};
  }
  if (Column == QLatin1String("dxGroupsReplyName")) {
    // Trimming serves the test only: a name of spaces counts as empty, any other is shown with its
    // spaces.
    if (Value.trimmed().isEmpty()) return {S.DefaultSenderName, true};
    return {OneLine(Value), false};
  }
  if (Column == QLatin1String("dxGroupsSendingProfile")) {
    const int id = Value.toInt();
    // Text that is not a number reads as 0 and so also shows the default profile.
    if (id <= 0) return {S.DefaultProfileName, true};
    return {S.ProfileName ? S.ProfileName(id) : QString(), false};
  }
  if (Column == QLatin1String("dxGroupsLocked")) return {BoolToText(StrToBoolean(Value, false)), false};
  if (Column == QLatin1String("dxGroupsMemberCount")) {
    // The flag keeps an empty or unreadable count blank; without it the cell would show 0.
    bool ok = false;
    const qint64 n = Value.toLongLong(&ok);
    return {ok ? IntToStrSep(n) : QString(), false};
  }
  // The group name, the other counts and the dates come through here with only their line breaks
  // replaced.
  return {OneLine(Value), false};
}

QString GroupFooterText(const QString& Column, qint64 Rows, qint64 Sum) {
  // Must come before the loop: the Group column has its Footer flag set as well and would
  // otherwise show Sum instead of the row count.
  if (Column == QLatin1String("dxGroupsGroup")) return QStringLiteral("%1 Groups").arg(Rows);
  for (const TGroupColumn& c : GroupListColumns())
    if (c.Footer && Column == QLatin1String(c.Name)) return QString::number(Sum);
  return QString();
}

QString GroupCountDateField(const QString& CountField) {
  // A table is needed because the names follow no single pattern: JoinCount goes with
  // LastJoinDate, but AdminSentCount with AdminSentDate. MemberCount has no date and gives ''.
  static const QHash<QString, QString> dates = {{QStringLiteral("JoinCount"), QStringLiteral("LastJoinDate")},
                                                {QStringLiteral("UnsubscribeCount"), QStringLiteral("LastUnsubscribeDate")},
                                                {QStringLiteral("BounceCount"), QStringLiteral("LastBounceDate")},
                                                {QStringLiteral("DeleteCount"), QStringLiteral("LastDeleteDate")},
                                                {QStringLiteral("AdminSentCount"), QStringLiteral("AdminSentDate")},
                                                {QStringLiteral("UserSentCount"), QStringLiteral("UserSentDate")}};
  return dates.value(CountField);
}

const QStringList& GroupExportFields() {
  // Each of these fields also stands in GroupListColumns; of the fields there, only ExtraInt, the
  // sending profile, is not exported.
  static const QStringList fields = {
      QStringLiteral("Group"),           QStringLiteral("Description"),        QStringLiteral("CreationDate"),
      QStringLiteral("Locked"),          QStringLiteral("MemberCount"),        QStringLiteral("LastJoinDate"),
      QStringLiteral("JoinCount"),       QStringLiteral("UnsubscribeCount"),   QStringLiteral("LastUnsubscribeDate"),
      QStringLiteral("BounceCount"),     QStringLiteral("LastBounceDate"),     QStringLiteral("DeleteCount"),
      QStringLiteral("LastDeleteDate"),  QStringLiteral("AdminSentDate"),      QStringLiteral("AdminSentCount"),
      QStringLiteral("UserSentDate"),    QStringLiteral("UserSentCount"),      QStringLiteral("UsersCanSendTo"),
      QStringLiteral("SendWelcomeMessage"), QStringLiteral("SendSubscribeAck"), QStringLiteral("SendUnsubscribeAck"),
      QStringLiteral("SendDoubleOptIn"), QStringLiteral("SendDoubleOptOut"),   QStringLiteral("SendReminder"),
      QStringLiteral("ReplyEmail"),      QStringLiteral("ReplyName")};
  return fields;
}

QString GroupExportCellText(const QString& Field, const QString& Text) {
  static const QStringList send = {QStringLiteral("SendWelcomeMessage"), QStringLiteral("SendSubscribeAck"),
                                   QStringLiteral("SendUnsubscribeAck"), QStringLiteral("SendDoubleOptIn"),
                                   QStringLiteral("SendDoubleOptOut"),   QStringLiteral("SendReminder")};
  // Field names are compared without regard to case here, while GroupCellText needs the exact
  // column name.
  if (!send.contains(Field, Qt::CaseInsensitive)) return Text;
  const int v = Text.trimmed().toInt();
  // The program-wide switches play no part: a stored 2 is written as "None" even where the list
  // shows "-". Empty or unreadable text reads as 0 and gives "Default".
  return v == 1 ? QStringLiteral("Custom") : v == 2 ? QStringLiteral("None") : QStringLiteral("Default");
}
