#pragma once

#include <QString>

#include <map>
#include <optional>

// Which commands of the main window apply, as a plain function of what the
// window shows: the state record below in, the properties of each touched
// action (or toolbar, separator) out. No widget is read here; the window
// fills the record from memory and applies the result (ActionList.h).

// Everything the availability rules read.
struct TActionState {
  bool WindowVisible = true;  // false while the window is in the tray: nothing changes
  int Mode = 0;
  bool Open = false;  // a database is open
  int Rows = 0;       // selected rows of the member grid, whatever the view

  // The member grid's current record.
  QString CurrentEmail;
  bool CurrentSendRights = false;
  bool CurrentVacation = false;
  bool CurrentPhoneValid = false;  // its Phone, or else its Mobile, is a valid phone number

  bool ClipboardHasText = false;
  bool MemberGridConnected = false;  // the member grid shows its data
  bool ActiveGridExists = false;     // GetActiveGrid gives a grid
  bool SendTasksFrame = false;       // the sending-tasks panel exists
  bool HistoryFrameHasGrid = false;  // the history panel exists and has a current grid
  bool StatisticsFrameHasGrid = false;
  bool StatisticsFrame = false;

  // The group scope. A group tree (GetActiveGroupTree) and the group grid
  // (mode 21) exclude each other.
  bool HasGroupTree = false;
  bool TreeIsShowGroups = false;  // the tree is the Groups view's trvShowGroups
  bool TreeHasSelection = false;
  bool TreeHasCheckedOrSelected = false;  // read for the send commands' wording only
  int TreeNodeCount = 0;  // counted up to 31 at most
  bool TreeSeveralChecked = false;
  bool HasGroupGrid = false;
  QString CurrentGroupDisplayName;  // the data module's current group row
  int GroupGridSelectedRows = 0;
  bool StatisticsGroupSelected = false;  // the statistics panel reports a selected group

  // Panel flags of the window.
  bool MemberPropertiesShown = false;
  bool TaskPropertiesShown = false;
  bool GroupPropertiesShown = false;
  bool AlphabetBarShown = false;

  // Settings.
  int EmailSoftware = 0;  // 0 none, 1 Outlook
  bool EnableSMSSending = false;
  bool ShowAdvancedMenuItems = false;
  bool AllowDuplicateEmailAddresses = false;
  bool AllowSubGroups = false;
  bool AllowMemberSending = false;
  bool SendWelcomeMessageForUnassignedGroups = false;
  bool SendBirthdayGreetings = false;
  bool SendReminderForUnassignedGroups = false;
  bool HomePageShowActivityGraph = false;
  bool HomePageShowSendingGraph = false;
  bool HomePageShowGroupsGraph = false;
  bool CloseToTray = false;
  bool SendingRestricted = false;  // the ISP limits restrict the default method
};

// What the rules set on one item; an empty member leaves that property as
// it is.
struct TActionChange {
  std::optional<bool> Enabled;
  std::optional<bool> Visible;
  std::optional<bool> Checked;
  std::optional<QString> Caption;
  std::optional<QString> Hint;
  std::optional<int> Tag;
};

// By object name; a later rule for the same property replaces an earlier one.
using TActionChanges = std::map<QString, TActionChange>;

// Adds Later over Earlier, property by property.
void MergeActionChanges(TActionChanges& Earlier, const TActionChanges& Later);

// The action-list update: member, list, group, view and ribbon rules. Empty
// while the window is not visible.
TActionChanges ActionListUpdateRules(const TActionState& S);
// The print, import and export entries of the File menu for the mode.
TActionChanges FileMenuRules(const TActionState& S);
// The full refresh: the ISP-limits command, the File menu, the wording of the
// send commands, then the action-list update.
TActionChanges ToolbarButtonRules(const TActionState& S);

// "Selected Groups", "Displayed Members" or "Mailing List".
QString RecipientsWording(const TActionState& S);
// The captions of the two block commands for the selection.
QString BlockMemberCaption(int Selected, const QString& Email);
QString BlockDomainCaption(int Selected, const QString& Email);
// The alphabet bar is shown: mode 3 always, modes 4 to 6 with its flag.
bool AlphabetBarVisible(int Mode, bool Flag);
// An entry of the File menu's recent-database list is enabled unless its
// folder (the entry's notes text, trimmed) is the open database's folder.
bool RecentDatabaseEntryEnabled(const QString& EntryFolder, const QString& OpenFolder);
