/*
 * Writes and reads the text form of a group selection and works out what a task's row receives
 * when that selection changes. The change is found by parsing the stored text back into groups and
 * a negation flag, so texts are compared by meaning and not by spelling.
 */
#include "tasks/CreateFromRecipients.h"

#include "memberdb/GroupNames.h"
#include "memberdb/MemberFilters.h"

namespace {

const QString kCreateFrom = QStringLiteral("CREATE-FROM:");
const QString kNot = QStringLiteral("NOT ");

}  // namespace

QString MakeCreateFromRecipients(const QString& Groups, bool Negate) {
  return kCreateFrom + (Negate ? kNot : QString()) + Groups;
}

bool IsCreateFromRecipients(const QString& Text) { return Text.contains(kCreateFrom); }

QString ParseCreateFromRecipients(const QString& Text, bool& Negate) {
  QString groups = Text;
  groups.replace(QLatin1String("\r\n"), QLatin1String(" "));
  groups.replace(u'\r', u' ');
  groups.replace(u'\n', u' ');
  groups = groups.trimmed();
  if (groups.contains(kCreateFrom)) groups.remove(0, kCreateFrom.size());
  // Tested after the marker is gone, so "CREATE-FROM:NOT Staff" gives "Staff" with Negate true.
  Negate = groups.startsWith(kNot);
  if (Negate) groups.remove(0, kNot.size());
  return groups;
}

TCreateFromChange ChangeCreateFromRecipients(const QString& Stored, const QString& Groups, bool Exclude,
                                             int MemberCount) {
  TCreateFromChange change;
  const bool allGroups = !Exclude && IsAllGroupsName(Groups.trimmed(), true);
  const QString groups = allGroups ? QString() : Groups.trimmed();
  change.SendTableFile = MakeCreateFromRecipients(groups, Exclude);
  bool storedExclude = false;
  const QString storedGroups = ParseCreateFromRecipients(Stored, storedExclude);
  const bool storedAll = !storedExclude && IsAllGroupsName(storedGroups, true);
  // Two selections that both mean all groups count as equal even when their texts differ; group
  // texts are compared only when the new choice names particular groups.
  change.Changed = storedExclude != Exclude || (storedAll != allGroups) || (!allGroups && storedGroups != groups);
  change.DisplayRecipients = DescribeGroupSelection(groups, Exclude);
  change.RecipientTotal = allGroups ? MemberCount : -1;
  return change;
}
