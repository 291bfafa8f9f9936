/*
 * Turns stored member values into cell texts, a status grade, sort fields and filter expressions.
 * The functions work only on their arguments and touch neither table nor widget, so callers read
 * the fields first and apply the result themselves. The status is graded by a chain of early
 * returns, which makes the order of the tests the rule. An empty optional means that nothing can
 * be sorted or filtered, which differs from an optional holding an empty string. The custom-field
 * list is the one piece of state kept here.
 */
#include "mainwindow/MemberGridRules.h"

#include <QDateTime>

#include "mainwindow/SettingsRecords.h"
#include "memberdb/SqlText.h"

namespace {

constexpr int kBounceLimit = 5;

TDateTime MonthsBefore(TDateTime Now, int Months) {
  const QDateTime now = DateTimeToQDateTime(Now);
  // QDate::addMonths clamps to the end of a shorter month: 31 March less one month is 28 or 29
  // February. The time of day is kept.
  return QDateTimeToDateTime(QDateTime(now.date().addMonths(-Months), now.time()));
}

// Whole months from Since to Now.
int WholeMonths(TDateTime Since, TDateTime Now) {
  const QDate from = DateOfDateTime(Since), to = DateOfDateTime(Now);
  int months = (to.year() - from.year()) * 12 + to.month() - from.month();
  // A month counts only once its day is reached: 20 January to 19 March gives 2, less 1, so 1. A
  // start date in the future ends at 0.
  if (to.day() < from.day()) --months;
  return std::max(0, months);
}

}  // namespace

TMemberStatus MemberStatus(const TMemberStatusValues& Values, const TDisplaySettings& Settings, TDateTime Now) {
  if (Values.Vacation) return TMemberStatus::Vacation;
  // Five bounces still pass; the sixth changes the status.
  if (Values.BounceCount > kBounceLimit) return TMemberStatus::FrequentlyUndeliverable;
  // A LastActivity of 0 means never and skips this test, so such a member is graded by the later
  // ones.
  if (Values.LastActivity > 0 && Values.LastActivity < MonthsBefore(Now, Settings.GrayStatus))
    return TMemberStatus::Inactive;
  if (Values.AdminSentCount == 0) return TMemberStatus::NewMember;
  // The admin count is the default criterion, so a StarStatusCriteria outside 1 to 4 grades by
  // messages sent.
  int graded = Values.AdminSentCount;
  switch (Settings.StarStatusCriteria) {
    case 1:
      graded = Values.UserSentCount;
      break;
    case 2:
      // Without a record date the span is from Now to Now, giving 0 months.
      graded = WholeMonths(Values.RecordDate > 0 ? Values.RecordDate : Now, Now);
      break;
    case 3:
      graded = Values.ActivityCount;
      break;
    case 4:
      graded = Values.ResponseCount;
      break;
    default:
      break;
  }
  // Tested from the highest threshold down, as the first match wins. With thresholds 5, 10 and 20,
  // a value of 12 fails 20, meets 10 and gives DoubleStar.
  if (graded >= Settings.StarStatus3Star) return TMemberStatus::SuperStar;
  if (graded >= Settings.StarStatus2Star) return TMemberStatus::DoubleStar;
  if (graded >= Settings.StarStatus1Star) return TMemberStatus::Star;
  return TMemberStatus::Member;
}

QString MemberStatusText(TMemberStatus Status) {
  switch (Status) {
    case TMemberStatus::Vacation:
      return QStringLiteral("Vacation (Sending Disabled)");
    case TMemberStatus::FrequentlyUndeliverable:
      return QStringLiteral("Frequently Undeliverable");
    case TMemberStatus::Inactive:
      return QStringLiteral("Inactive Member");
    case TMemberStatus::NewMember:
      return QStringLiteral("New Member");
    case TMemberStatus::SuperStar:
      return QStringLiteral("Super Star Member");
    case TMemberStatus::DoubleStar:
      return QStringLiteral("Double Star Member");
    case TMemberStatus::Star:
      return QStringLiteral("Star Member");
    case TMemberStatus::Member:
      break;
  }
  return QStringLiteral("Member");
}

QString MemberIDText(const QString& Stored) {
  return Stored.isEmpty() ? QString() : QStringLiteral("UID") + Stored;
}

QString GroupMembershipText(const QString& Stored, const std::function<QString()>& LastJoinedName,
                            const std::function<QString()>& FirstLinkedName) {
  bool ok = false;
  const int count = Stored.trimmed().toInt(&ok);
  // toInt rejects empty or mixed text such as "2a" as a whole, so these join zero and negatives
  // here.
  if (!ok || count <= 0) return QStringLiteral("Unknown");
  if (count > 1) return QStringLiteral("%1 Groups").arg(count);
  // Each callback may be empty. The second runs only if the first gave no name, and neither runs
  // for other counts.
  QString name = LastJoinedName ? LastJoinedName() : QString();
  if (name.isEmpty() && FirstLinkedName) name = FirstLinkedName();
  return name.isEmpty() ? QStringLiteral("1 Group") : name;
}

QString LastGroupJoinedText(const QString& GroupName) {
  return GroupName.isEmpty() ? QStringLiteral("Unknown") : GroupName;
}

QString SexText(const QString& Stored) {
  if (Stored == QLatin1String("M")) return QStringLiteral("Male");
  if (Stored == QLatin1String("F")) return QStringLiteral("Female");
  return QString();
}

QString ValidatedText(const QString& Stored, bool& Failed) {
  Failed = false;
  if (Stored.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return QStringLiteral("Passed");
  if (Stored.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
    Failed = true;
    return QStringLiteral("Failed");
  }
  return Stored;
}

QString AddressText(const QString& Stored) {
  QStringList parts;
  for (const QString& line : Stored.split(QChar(u'\n'))) {
    // Trimming also removes the CR left over from a CRLF break: "1 High St\r\n\r\nLeeds" becomes
    // "1 High St, Leeds".
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) parts << trimmed;
  }
  return parts.join(QStringLiteral(", "));
}

std::optional<QString> MemberSortIndexFields(const QString& ColumnName, const QString& FieldName,
                                             const QStringList& IndexFieldLists) {
  // The empty string is a valid answer, so callers must test has_value() and not emptiness.
  if (ColumnName == QLatin1String("dxgMainRecordDate")) return QString();
  if (ColumnName == QLatin1String("dxgMainFirstName")) return QStringLiteral("FullName");
  if (ColumnName == QLatin1String("dxgMainMobile")) return QStringLiteral("MobileRaw");
  // Whole entries are compared, so a field that is only part of a longer index field list does not
  // match.
  if (FieldName.isEmpty() || !IndexFieldLists.contains(FieldName, Qt::CaseInsensitive)) return std::nullopt;
  return FieldName;
}

std::optional<QString> AllMembersFilterText(const QString& Text) {
  for (const QChar c : Text)
    if (c.category() == QChar::Other_Control) return std::nullopt;
  // The asterisk is added before quoting, so it ends up inside the SQL literal as part of the
  // search text.
  return QStringLiteral("TEXTSEARCH(%1 IN %2)").arg(SqlText(Text + u'*'), SqlName(QStringLiteral("Email")));
}

QString GroupFilterText(const QString& GroupIDs, int Marker, bool ShowMembers) {
  const QString field = SqlName(QStringLiteral("GroupHit"));
  const bool all = GroupIDs == QLatin1String("ALL GROUPS");
  const bool none = GroupIDs.isEmpty();
  if (ShowMembers) {
    if (all) return QStringLiteral("%1<>-12345").arg(field);
    if (none) return QStringLiteral("%1=-12345").arg(field);
    return QStringLiteral("%1=%2").arg(field).arg(Marker);
  }
  // Each case here is the one above with its operator reversed. With Marker 7, the listed groups
  // give =7 above and <>7 here. "ALL GROUPS" and the empty list ignore Marker.
  if (all) return QStringLiteral("%1=-12345").arg(field);
  if (none) return QStringLiteral("%1<>-12345").arg(field);
  return QStringLiteral("%1<>%2").arg(field).arg(Marker);
}

void TCustomFieldColumns::Show(const QString& Name) {
  // Showing a name again keeps its old place, so it does not become newer and can still be the
  // first one dropped.
  if (Name.isEmpty() || fShown.contains(Name)) return;
  fShown.append(Name);
  while (fShown.size() > kColumns) fShown.removeFirst();
}

bool TCustomFieldColumns::Hide(const QString& Name) { return fShown.removeAll(Name) > 0; }

QStringList TCustomFieldColumns::ColumnCaptions(const QStringList& CustomFieldNames) const {
  QStringList captions;
  for (int i = 0; i < kColumns; ++i) {
    const QString name = i < fShown.size() ? fShown[i] : QString();
    // A name that is no longer a custom field blanks its own column only; the names after it keep
    // their positions.
    captions << (CustomFieldNames.contains(name) ? name : QString());
  }
  return captions;
}

bool CustomFieldColumnOffered(const QString& Caption, const QString& LegacyName) {
  return !Caption.isEmpty() && Caption != LegacyName;
}
