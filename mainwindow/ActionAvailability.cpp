/*
 * Turns a snapshot of the main window into property changes for its commands, without touching a
 * widget. The rule functions read a TActionState and write through TRules into a map keyed by
 * object name, where a later write to the same property replaces an earlier one.
 * ToolbarButtonRules is the widest entry point: it merges FileMenuRules and ActionListUpdateRules
 * into its own map, and the latter runs the member, group and remaining rules. While the window is
 * not visible these three return an empty map, so applying the result changes nothing.
 */
#include "mainwindow/ActionAvailability.h"

#include <QLocale>

#include <initializer_list>

#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "mainwindow/ModeTree.h"

namespace {

// Collects the changes of one update under short names.
class TRules {
public:
  explicit TRules(TActionChanges& Changes) : fChanges(Changes) {}
  void Enabled(std::initializer_list<const char*> Names, bool Value) {
    for (const char* n : Names) fChanges[QLatin1String(n)].Enabled = Value;
  }
  void Visible(std::initializer_list<const char*> Names, bool Value) {
    for (const char* n : Names) fChanges[QLatin1String(n)].Visible = Value;
  }
  void Checked(const char* Name, bool Value) { fChanges[QLatin1String(Name)].Checked = Value; }
  void Caption(const char* Name, const QString& Value) { fChanges[QLatin1String(Name)].Caption = Value; }
  void Hint(const char* Name, const QString& Value) { fChanges[QLatin1String(Name)].Hint = Value; }
  void Tag(std::initializer_list<const char*> Names, int Value) {
    for (const char* n : Names) fChanges[QLatin1String(n)].Tag = Value;
  }

private:
  TActionChanges& fChanges;
};

// Tests whether a value is present, not whether it is true: a later Enabled of false still
// replaces an earlier true, while an unset one leaves it.
void MergeOptional(auto& Target, const auto& Source) {
  if (Source) Target = Source;
}

void MemberRules(const TActionState& S, TRules& R) {
  const bool open = S.Open;
  const bool memberView = IsMemberMode(S.Mode);
  const bool taskView = IsSendingTaskMode(S.Mode);
  // Rows may still count a selection when another view is shown, so sel counts it only in a member
  // view. With Rows at 3 outside a member view, sel is 0 and the commands that depend on any stay
  // disabled.
  const int sel = memberView ? S.Rows : 0;
  const bool one = sel == 1, any = sel >= 1, several = sel >= 2;
  const int rows = S.Rows;

  R.Enabled({"actCheckForNew", "actAddAddresses"}, open);
  R.Enabled({"actAddFromOutlook"}, open && S.EmailSoftware != 0);
  R.Enabled({"actPasteAddresses"}, open && S.ClipboardHasText);
  R.Enabled({"actEmailToSelection"}, any);
  R.Caption("actEmailToSelection",
            rows == 1 ? QStringLiteral("Email Member...") : QStringLiteral("New Email to Selection..."));
  R.Enabled({"actSMSToSelection"}, any);
  R.Visible({"actSMSToSelection"}, S.EnableSMSSending);
  R.Caption("actSMSToSelection", rows == 1 ? QStringLiteral("SMS to Member...") : QStringLiteral("New SMS to Selection..."));
  R.Enabled({"actPhoneMember"}, open && memberView && one && S.CurrentPhoneValid);
  // Member and task views start with the grid commands on; history and statistics modes replace
  // that answer with whether their panel currently has a grid.
  bool gridCommands = memberView || taskView;
  if (IsHistoryMode(S.Mode)) gridCommands = S.HistoryFrameHasGrid;
  else if (IsStatisticsMode(S.Mode)) gridCommands = S.StatisticsFrameHasGrid;
  R.Enabled({"actGridSorting", "actGridColumns"}, gridCommands);
  R.Visible({"actGroupPanelPosition"}, S.Mode == 4);
  // In mode 3 the command is checked but disabled: the bar is shown there whatever the flag says,
  // as AlphabetBarVisible decides, so there is nothing to toggle.
  R.Enabled({"actShowAlphabetToolbar"}, S.Mode >= 4 && S.Mode <= 6);
  R.Checked("actShowAlphabetToolbar", S.Mode == 3 || S.AlphabetBarShown);
  R.Enabled({"actShowMemberProperties"}, memberView);
  R.Checked("actShowMemberProperties", S.MemberPropertiesShown);
  R.Enabled({"actShowTaskProperties"}, taskView);
  R.Checked("actShowTaskProperties", S.TaskPropertiesShown);
  R.Enabled({"actShowGroupProperties"}, S.Mode == 21);
  R.Checked("actShowGroupProperties", S.GroupPropertiesShown);
  R.Enabled({"actBlockMember", "actBlockDomain", "actEditMember", "actGroupMembership", "actSendingRights",
             "actVacationMode"},
            any);
  R.Caption("actBlockMember", BlockMemberCaption(sel, S.CurrentEmail));
  R.Caption("actBlockDomain", BlockDomainCaption(sel, S.CurrentEmail));
  R.Enabled({"actAddHistory", "actSendingResultHeader", "actSetUndeliverable", "actSetReadMessage",
             "actSetResponseReceived", "actSendMessageFromFile", "actRemoveMember", "actCopyAddresses",
             "actAddMemberToContacts", "actFindMemberInOutlook", "actMemberMoreFunctions"},
            any);
  R.Visible({"actResetBounces"}, several && S.ShowAdvancedMenuItems);
  R.Enabled({"actSendWelcomeMessage", "actSendBirthdayGreeting", "actSendSubscriptionReminder"}, any);
  R.Visible({"actSendWelcomeMessage"}, S.SendWelcomeMessageForUnassignedGroups);
  R.Visible({"actSendBirthdayGreeting"}, S.SendBirthdayGreetings);
  R.Visible({"actSendSubscriptionReminder"}, S.SendReminderForUnassignedGroups);
  R.Visible({"actCapitalizeNames", "actUpdateField"}, several);
  R.Enabled({"actFindDuplicates"}, several);
  R.Visible({"actFindDuplicates"}, S.AllowDuplicateEmailAddresses);
  R.Visible({"actSendingRights"}, memberView && S.AllowMemberSending);
  R.Visible({"actGroupMembership", "actVacationMode", "actMemberMoreFunctions", "actEditMember", "actRemoveMember",
             "sepMemberPanel"},
            memberView);
  // Each opposite pair is set only for exactly one selected row. With none or several, both are
  // unchecked, since one record's flags cannot speak for the whole selection.
  R.Checked("actMemberCanSend", rows == 1 && S.CurrentSendRights);
  R.Checked("actMemberCannotSend", rows == 1 && !S.CurrentSendRights);
  R.Checked("actVacationModeOn", rows == 1 && S.CurrentVacation);
  R.Checked("actVacationModeOff", rows == 1 && !S.CurrentVacation);
  R.Checked("actVacationMode", rows == 1 && S.CurrentVacation);
}

void GroupRules(const TActionState& S, TRules& R) {
  // At most one of the three branches below supplies the scope; with no tree, grid or statistics
  // panel these flags stay false and the commands that need a group are disabled.
  bool treeUsable = false, groupSelected = false, severalGroups = false, statisticsGroup = false;
  if (S.HasGroupTree) {
    // The Groups view's own tree counts only in mode 4; in another mode its selection is ignored.
    // The node count stops at 31, just enough for the test below: 31 nodes count as several
    // groups, while 30 need TreeSeveralChecked.
    treeUsable = !(S.TreeIsShowGroups && S.Mode != 4);
    groupSelected = treeUsable && S.TreeHasSelection;
    // A large tree counts as several groups without its check marks.
    severalGroups = S.TreeNodeCount > 30 || S.TreeSeveralChecked;
  } else if (S.HasGroupGrid) {
    groupSelected = !S.CurrentGroupDisplayName.isEmpty();
    severalGroups = S.GroupGridSelectedRows > 1;
  } else if (IsStatisticsMode(S.Mode) && S.StatisticsFrame) {
    statisticsGroup = S.StatisticsGroupSelected;
  }
  // A group picked in the statistics panel opens editing, emailing and reports, but not new
  // subgroup, delete or history, which need groupSelected.
  const bool oneGroup = groupSelected || statisticsGroup;
  R.Enabled({"actEditGroup", "actEmailGroup", "actGroupReportPreview", "actGroupReportEmail", "actGroupReportSave",
             "actGroupReportProps"},
            oneGroup);
  R.Enabled({"actNewSubGroup"}, groupSelected);
  R.Visible({"actNewSubGroup"}, S.AllowSubGroups);
  R.Enabled({"actGroupsSelectAll", "actGroupsDeselectAll", "actGroupsSkipAll"}, treeUsable);
  R.Enabled({"actGroupsFindGroup"}, treeUsable || S.HasGroupGrid);
  R.Visible({"actGroupsFindGroup"}, S.AllowSubGroups);
  R.Enabled({"actDeleteGroup"}, groupSelected);
  R.Enabled({"actMergeGroups"}, severalGroups);
  // With a tree, groupSelected already implies treeUsable, so the second half matters only for the
  // group grid, which must be in mode 21.
  R.Enabled({"actGroupHistory"}, groupSelected && (treeUsable || S.Mode == 21));
  R.Enabled({"actAllGroupsReportPreview", "actAllGroupsReportEmail", "actAllGroupsReportSave",
             "actAllGroupsReportProps"},
            true);
  R.Visible({"actExportGroupTree"}, S.Mode == 21 && S.AllowSubGroups);
  // Apply stores these numbers as the action's data. The one-group and all-groups commands of a
  // pair share a number, so the tag tells the operation and not the scope.
  R.Tag({"actAllGroupsReportPreview", "actGroupReportPreview"}, 5);
  R.Tag({"actAllGroupsReportEmail", "actGroupReportEmail"}, 2);
  R.Tag({"actAllGroupsReportSave", "actGroupReportSave"}, 0);
  R.Tag({"actAllGroupsReportProps", "actGroupReportProps"}, 10);
}

void RemainingRules(const TActionState& S, TRules& R) {
  R.Visible({"actCloseToTray"}, S.CloseToTray);
  R.Enabled({"actQuickFind", "actFindMember", "actNewEmail", "actNewCampaign"}, S.Open);
  R.Enabled({"actQuickAlphaSelector"}, S.ActiveGridExists);
  R.Visible({"actNewSMS"}, S.EnableSMSSending);
  R.Enabled({"actNewSMS"}, S.Open);
  R.Visible({"actExportSendingTasks"}, S.Open && IsSendingTaskMode(S.Mode));
  R.Visible({"actHomePage"}, S.Mode == 0);
  // The home page, mode 0, counts as statistics once at least one of its graphs is turned on; it
  // then shows tpnStatistics and hides tpnDisplay, but never shows tpnStatisticsPeriod.
  const bool statistics =
      IsStatisticsMode(S.Mode) ||
      (S.Mode == 0 && (S.HomePageShowActivityGraph || S.HomePageShowSendingGraph || S.HomePageShowGroupsGraph));
  R.Visible({"tpnStatistics"}, statistics);
  R.Visible({"tpnStatisticsPeriod"}, statistics && S.Mode != 0);
  R.Visible({"tpnDisplay"}, !statistics || S.Mode == 21);
  R.Caption("actSupportPage", QStringLiteral("Support Forum"));
  R.Hint("actSupportPage", QStringLiteral("Go the Support Forum to discuss Quorvant with the Vantrel team and other users"));
  R.Caption("btnSendingRights", QStringLiteral("Sending"));
}

bool InModes(int Mode, std::initializer_list<int> Modes) {
  for (int m : Modes)
    if (m == Mode) return true;
  return false;
}

}  // namespace

void MergeActionChanges(TActionChanges& Earlier, const TActionChanges& Later) {
  for (const auto& [name, change] : Later) {
    TActionChange& target = Earlier[name];
    MergeOptional(target.Enabled, change.Enabled);
    MergeOptional(target.Visible, change.Visible);
    MergeOptional(target.Checked, change.Checked);
    MergeOptional(target.Caption, change.Caption);
    MergeOptional(target.Hint, change.Hint);
    MergeOptional(target.Tag, change.Tag);
  }
}

// The three rule sets name different commands, so their order does not matter now; a name added to
// two of them would take the later value for a shared property.
TActionChanges ActionListUpdateRules(const TActionState& S) {
  TActionChanges changes;
  if (!S.WindowVisible) return changes;
  TRules rules(changes);
  MemberRules(S, rules);
  GroupRules(S, rules);
  RemainingRules(S, rules);
  return changes;
}

TActionChanges FileMenuRules(const TActionState& S) {
  TActionChanges changes;
  if (!S.WindowVisible) return changes;
  TRules R(changes);
  const int m = S.Mode;
  R.Visible({"actPrintHistory", "actImportHistory", "actExportHistory"}, m >= 12 && m <= 19);
  // Visible and Enabled are separate: in mode 12 the export entry is shown but greyed out, and in
  // mode 20 the graph entries below behave the same way.
  R.Enabled({"actExportHistory"}, m != 12);
  R.Visible({"actPrintStatisticsGraph", "actExportStatisticsGraph"}, InModes(m, {20, 21, 23, 24, 25, 26}));
  R.Enabled({"actPrintStatisticsGraph", "actExportStatisticsGraph"}, m != 20);
  R.Visible({"actPrintStatisticsGrid", "actExportStatisticsGrid"}, InModes(m, {21, 22, 23, 26}));
  R.Visible({"actPrintMessage"}, IsSendingTaskMode(m));
  R.Visible({"actPrintMember"}, IsMemberMode(m));
  R.Visible({"actPrintDB"}, m == 0 || IsMemberMode(m));
  R.Enabled({"actPrintHeader"}, !InModes(m, {1, 2, 7, 12, 20}));
  R.Visible({"actImportFromFile", "actImportFromBackup"}, true);
  R.Enabled({"actImportFromFile", "actImportFromBackup"}, S.Open);
  R.Enabled({"actImportHeader"}, true);
  R.Visible({"actExportToFile"}, m >= 0 && m <= 11);
  R.Enabled({"actExportToFile"}, S.Open && !IsSendingTaskMode(m));
  R.Visible({"actExportToOutlook"}, S.EmailSoftware == 1 && ((m >= 2 && m <= 6) || m == 21));
  R.Visible({"actExportOutlookFolder"}, S.EmailSoftware == 1 && S.ShowAdvancedMenuItems);
  return changes;
}

TActionChanges ToolbarButtonRules(const TActionState& S) {
  TActionChanges changes;
  // Needed although both merged functions test this too: without it, the ISP-limits entry and the
  // recipient wording would still be returned for a hidden window.
  if (!S.WindowVisible) return changes;
  TRules R(changes);
  R.Visible({"actISPLimits"}, S.SendingRestricted);
  // R refers to the same map, so its writes before and after the merges combine by property:
  // actNewEmail gets its caption here and its Enabled from ActionListUpdateRules.
  MergeActionChanges(changes, FileMenuRules(S));
  const QString wording = RecipientsWording(S);
  R.Caption("actNewEmail", QStringLiteral("New Email to %1...").arg(wording));
  R.Hint("actNewCampaign", QStringLiteral("Schedule a series of messages to %1...").arg(wording));
  R.Hint("actNewSMS", QStringLiteral("Send an SMS message to the mobile phones of %1...").arg(wording));
  MergeActionChanges(changes, ActionListUpdateRules(S));
  R.Visible({"tbrAlphabet2"}, AlphabetBarVisible(S.Mode, S.AlphabetBarShown));
  return changes;
}

// Mode 4 without a checked or selected group, and modes 5 and 6 without a connected grid, fall
// through to the whole mailing list.
QString RecipientsWording(const TActionState& S) {
  if (S.Mode == 4 && S.TreeHasCheckedOrSelected) return QStringLiteral("Selected Groups");
  if ((S.Mode == 5 || S.Mode == 6) && S.MemberGridConnected) return QStringLiteral("Displayed Members");
  return QStringLiteral("Mailing List");
}

QString BlockMemberCaption(int Selected, const QString& Email) {
  if (Selected == 1) return QStringLiteral("Block address: %1").arg(Email);
  // The count is formatted for the default locale, so 1200 reads as 1,200 in US English.
  if (Selected > 1) return QStringLiteral("Block %1 selected addresses").arg(QLocale().toString(Selected));
  return QStringLiteral("Block address");
}

QString BlockDomainCaption(int Selected, const QString& Email) {
  if (Selected == 1) return QStringLiteral("Block domain: %1").arg(GetEmailDomain(Email, true, true));
  if (Selected > 1) return QStringLiteral("Block domains of %1 selected members").arg(QLocale().toString(Selected));
  return QStringLiteral("Block domain");
}

bool AlphabetBarVisible(int Mode, bool Flag) { return Mode == 3 || (Mode >= 4 && Mode <= 6 && Flag); }

bool RecentDatabaseEntryEnabled(const QString& EntryFolder, const QString& OpenFolder) {
  // With no database open no comparison is made and each entry is enabled. Only the entry's folder
  // is trimmed; OpenFolder is compared as given.
  return OpenFolder.isEmpty() || !SameFolder(EntryFolder.trimmed(), OpenFolder);
}
