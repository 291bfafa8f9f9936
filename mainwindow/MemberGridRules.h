#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "foundation/DateRoutines.h"

struct TDisplaySettings;

// The display rules of the member grid's cells and the member status that
// its icon column and row hint show; plain logic, no widgets.

enum class TMemberStatus {
  Vacation,
  FrequentlyUndeliverable,
  Inactive,
  NewMember,
  SuperStar,
  DoubleStar,
  Star,
  Member,
};

// The fields of a member row the status is graded on.
struct TMemberStatusValues {
  bool Vacation = false;
  int BounceCount = 0;
  TDateTime LastActivity = 0;  // 0: never
  int AdminSentCount = 0;
  int UserSentCount = 0;
  TDateTime RecordDate = 0;  // 0: now
  int ActivityCount = 0;
  int ResponseCount = 0;  // the table's ClickCount
};

// The first status that applies: vacation, more than 5 bounces, no
// activity for GrayStatus months (LastActivity set), no message sent yet,
// then the star grades of the StarStatusCriteria value.
TMemberStatus MemberStatus(const TMemberStatusValues& Values, const TDisplaySettings& Settings, TDateTime Now);
QString MemberStatusText(TMemberStatus Status);

// "UID" and the stored member ID; an empty value stays empty.
QString MemberIDText(const QString& Stored);
// The group-membership column: "1" shows the last joined group's name, else
// the first linked group's name, else "1 Group"; above 1 "%s Groups"; 0,
// negatives and non-numbers "Unknown". The names are asked for only when
// needed.
QString GroupMembershipText(const QString& Stored, const std::function<QString()>& LastJoinedName,
                            const std::function<QString()>& FirstLinkedName);
// The last joined group's name, "Unknown" when it is empty.
QString LastGroupJoinedText(const QString& GroupName);
// "M" Male, "F" Female, anything else nothing.
QString SexText(const QString& Stored);
// "TRUE" (any case) "Passed", "FALSE" "Failed" with Failed set, other
// values as stored.
QString ValidatedText(const QString& Stored, bool& Failed);
// The memo's lines trimmed, empty ones left out, joined with ", ".
QString AddressText(const QString& Stored);

// The index fields a header click on the column sorts by: "" (the table's
// own order) for dxgMainRecordDate, "FullName" for dxgMainFirstName,
// "MobileRaw" for dxgMainMobile, else FieldName when it is the field list
// of one of the indexes (any case); none when no index fits.
std::optional<QString> MemberSortIndexFields(const QString& ColumnName, const QString& FieldName,
                                             const QStringList& IndexFieldLists);

// The filter of the All Members box: a text search for address words that
// begin with Text, the text quoted by the one quoting routine; none for a
// text holding control characters, which a filter cannot carry.
std::optional<QString> AllMembersFilterText(const QString& Text);

// The filter on the group marker: shown members of the listed groups (or,
// with ShowMembers off, the members outside them). "ALL GROUPS" stands for
// every group, an empty list for none.
QString GroupFilterText(const QString& GroupIDs, int Marker, bool ShowMembers);

// Whether the column selector offers a custom-field column: not while it
// shows no field (empty caption) or the legacy custom-fields memo
// (LegacyName, that field's display name).
bool CustomFieldColumnOffered(const QString& Caption, const QString& LegacyName);

// The custom fields shown as the grid's six custom-field columns, in the
// order they were added.
class TCustomFieldColumns {
public:
  static constexpr int kColumns = 6;

  const QStringList& Shown() const { return fShown; }
  bool IsShown(const QString& Name) const { return fShown.contains(Name); }
  // Appends the name and drops the oldest ones beyond six.
  void Show(const QString& Name);
  // False when the name was not shown.
  bool Hide(const QString& Name);
  // The caption of each column (index 0..5) for the current custom fields:
  // the shown name, or "" (column hidden) beyond the list or for a name that
  // is no longer a custom field.
  QStringList ColumnCaptions(const QStringList& CustomFieldNames) const;

private:
  QStringList fShown;
};
