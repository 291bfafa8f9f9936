/*
 * Decides whether a group name typed or received may be used, and asks the user when the group is
 * unknown. CheckGroupSupported_GroupsText splits a text into names and passes them to CheckGroup,
 * which first tries SupportedGroup and then turns to the chooser or a yes/no question. Names
 * travel through reference parameters that are written only on success, so a refusal leaves the
 * caller's text as it was.
 */
#include "memberdb/GroupChecks.h"


#include "foundation/DebugLogHook.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SubscribeServices.h"

namespace {

void Inform(const QString& Text) { ShowUserMessage(TMessageKind::Information, Text); }

bool AskYes(const QString& Text) {
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

}  // namespace

bool SupportedGroup(TdmML& DM, const QString& Group) {
  // The name is trimmed for both tests, so a text of blanks is never a supported group.
  return !Group.trimmed().isEmpty() && GroupExists(DM, Group.trimmed(), false);
}

QString CheckGroupQuestion(const QString& Group, int Kind) {
  if (!Group.isEmpty()) {
    switch (Kind) {
      case gkUnsubscribe:
        return QStringLiteral("A member unsubscribing from your mailing list has specified an unknown group, \"%1\". "
                              "From which group should they be removed?")
            .arg(Group);
      case gkSubscribe:
        return QStringLiteral("A member subscribing to your mailing list has specified an unknown group, \"%1\". "
                              "Add this group to your mailing list?")
            .arg(Group);
      default:
        return QStringLiteral("You have specified an unknown group, \"%1\". Add this group to your mailing list?")
            .arg(Group);
    }
  }
  switch (Kind) {
    case gkUnsubscribe:
      return QStringLiteral("A member unsubscribing from your mailing list has not specified a group. From which "
                            "group should they be removed?");
    case gkSubscribe:
      return QStringLiteral("A member subscribing to your mailing list has not specified a group. Select the group "
                            "to subscribe them to:");
    default: return QStringLiteral("You have not specified a group. Choose a group from your mailing list:");
  }
}

bool CheckGroup(TdmML& DM, QString& Group, bool ConfirmOnly, int Kind, TSmtpAddress& Address, bool ShowAddress) {
  const QString tag = QStringLiteral("CheckGroup");
  AddToDebugLog(tag, "Start, Group=" + Group, false);
  // A known group returns before any trimming, so Group keeps the blanks it came with.
  if (SupportedGroup(DM, Group)) return true;
  bool answer = false;
  QString group = Group.trimmed();
  if (!ConfirmOnly) {
    AddToDebugLog(tag, QStringLiteral("GetGroup_bool"), false);
    if (Kind == gkSubscribe) group = CapitalizeWords(group, true);
    // The local copy goes into the chooser as the suggestion and comes back as the choice; the
    // caller's Group is still untouched.
    answer = ChooseGroup(CheckGroupQuestion(group, Kind), group, ShowAddress ? &Address : nullptr);
  } else if (!group.isEmpty()) {
    answer = AskYes(
        QStringLiteral("You have specified an unknown group: \"%1\". Are you sure you want to continue?").arg(group));
  } else {
    Inform(QStringLiteral("You have not specified a group."));
  }
  group = group.trimmed();
  // Agreeing without a name counts as a refusal.
  if (answer && group.isEmpty()) answer = false;
  // The order matters: CreateGroup runs only for a name that ValidateGroupName accepted, and a
  // result above 0 means the group was made. An unsubscribe skips this, as it must not bring a new
  // group into being.
  if (answer && Kind != gkUnsubscribe && !SupportedGroup(DM, group))
    answer = ValidateGroupName(group, true, false, true) && CreateGroup(DM, true, group, TGroupProperties{}) > 0;
  if (answer) Group = group;
  AddToDebugLog(tag, QStringLiteral("End"), false);
  return answer;
}

bool CheckGroupSupported_GroupsText(TdmML& DM, QString& Text, bool AllowAllGroups, bool AllowSeveral,
                                    bool ConfirmOnly) {
  const QString tag = QStringLiteral("CheckGroup_Tcombo");
  const QString text = Text.trimmed();
  // Only fills the reference parameter of CheckGroup; with ShowAddress false the chooser would get
  // a null pointer instead.
  TSmtpAddress none;
  if (IsAllGroupsName(text, false)) {
    if (AllowAllGroups) return true;
    Inform(QStringLiteral("You cannot specify \"ALL\" as a group."));
    return false;
  }
  // A yes leaves Text blank, so the caller must read a blank text with a True result as all
  // groups.
  if (text.isEmpty()) {
    if (AllowAllGroups)
      return AskYes(QStringLiteral("You have not specified a group. Do you want to process as \"All Groups\"?"));
    Inform(QStringLiteral("You have not specified a group."));
    return false;
  }
  // A comma or an apostrophe marks list syntax: "News" is one name, while "News, Tips" goes to
  // SplitGroupList below.
  const bool plain = !text.contains(u',') && !text.contains(u'\'');
  if (plain) {
    AddToDebugLog(tag, QStringLiteral("Calling CheckGroup 2"), false);
    QString group = text;
    if (!CheckGroup(DM, group, true, gkOwnEntry, none, false)) return false;
    Text = group;
    return true;
  }
  if (!AllowSeveral) {
    Inform(QStringLiteral("Group names cannot contain commas or apostrophes."));
    return false;
  }
  QStringList names;
  for (const QString& item : SplitGroupList(text)) {
    QString group = item.trimmed();
    if (group.isEmpty()) continue;
    AddToDebugLog(tag, QStringLiteral("Calling CheckGroup"), false);
    // The first refusal ends the whole check with Text unchanged, but groups already created for
    // earlier names stay.
    if (!CheckGroup(DM, group, ConfirmOnly, gkOwnEntry, none, false)) return false;
    names << group;
  }
  Text = JoinGroupList(names);
  return true;
}
