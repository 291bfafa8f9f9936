#pragma once

#include <QString>
#include <QStringList>

// The texts and group answers of the recipients dialog, from its state and
// the main window's.

struct TRecipientSelection {
  int Source = 0;               // TRecipientSource
  int MessageType = 1;          // 1 e-mail, 2 SMS, 3 letters
  int ViewMode = 0;             // the main window's view; 3 to 6 member views, 4 the group view
  bool GridBound = false;       // the member grid has its data source
  bool HasRecords = false;      // the member table holds records
  QString CheckedGroups;        // the group view's checked groups, a comma list
  bool HideCheckedGroups = false;  // the view hides the members of those groups
  QStringList CustomList;
  QString FileName;             // the loaded recipients file
  QString SelectionCaption, SelectionCaptionLong;  // the main window's
  QStringList ExclusionList;
  bool DaysChecked = false;     // "Exclude any members I have contacted in the last"
};

// The main window shows a member view (3 to 6).
bool IsMemberView(int ViewMode);
// "ALL GROUPS" for all members; for groups in the group view the checked
// groups, "NOT " in front when their members are hidden; else ''.
QString GetGroupFilterText(const TRecipientSelection& S);
// Groups in the group view showing the members of the checked groups.
bool IsShowingSelectedGroups(const TRecipientSelection& S);
// The checked groups while IsShowingSelectedGroups, else ''.
QString GetSelectedGroups(const TRecipientSelection& S);
// The checked groups for groups and checked members in the group view while
// its members are shown; "All Groups" for all members; else ''.
QString GetGroupsOrAllGroups(const TRecipientSelection& S);
// The caption, short or long; "NO RECIPIENTS SPECIFIED" when empty.
QString GetRecipientsCaption(const TRecipientSelection& S, bool LongForm);
// The list can be built when sending starts: e-mail to all members, or to
// the checked groups of the group view, without an exclusion list or days.
bool CanBuildRecipientsLater(const TRecipientSelection& S);
// The non-empty lines of a custom list.
QStringList NonEmptyLines(const QStringList& Lines);
