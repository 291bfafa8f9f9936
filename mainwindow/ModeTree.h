#pragma once

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The views of the main window ("modes" 0..26; 11 and 14 have none) and the
// mode tree that selects them.

// The page of the window's page control that shows a mode.
enum class TModePage { Info, Help, MailingList, SendingTasks, HistoryGrids, Statistics };

struct TModeInfo {
  int Mode;
  QString Caption;
  int Value;       // node data and image index
  int ParentMode;  // -1 for a root node
  TModePage Page;
  QString Hint;    // "%s" stands for the product name
};

// The rows of the mode tree in the order they are added (without the
// optional nodes 11 and 14): the statistics
// children come as Groups, Group Cloud, Activity, Membership, Sending,
// Member Analysis, and modes 23, 25 and 26 only without DisableStatistics.
QList<TModeInfo> ModeTreeRows(bool DisableStatistics);
// The row of a mode; null for a mode without a view.
const TModeInfo* FindModeInfo(int Mode);
// The mode of a node value; 0 for a value no mode knows.
int ModeOfValue(int Value);

// Modes whose node is shown only at times: 11 "Archived Tasks" (last child
// of "Message Center") and 14 "Pending Opt-In" (in front of "On Vacation").
bool IsOptionalMode(int Mode);
// Adds or removes the node of an optional mode; whether the tree changed.
bool ShowOptionalModeNode(QTreeWidget& Tree, int Mode, bool Show);

bool IsHelpMode(int Mode);        // 1, 2, 7, 12, 20
bool IsMemberMode(int Mode);      // 3..6
bool IsSendingTaskMode(int Mode); // 8..11
bool IsHistoryMode(int Mode);     // 13..19
bool IsStatisticsMode(int Mode);  // 21..26
bool IsChartMode(int Mode);       // 22..26

// Whether each of the four parent nodes is expanded: read from the product's
// registry key (null when the key cannot be opened: every node expanded).
struct TModeTreeExpansion {
  bool MailingList = true;
  bool MessageCenter = true;
  bool History = false;
  bool Statistics = false;
};

// Fills Tree with the rows (root nodes bold; each node's data is its value),
// expands the parents as Expansion says (all when it is null) and sets the
// Outbox and Automated Emails captions from their counts.
void BuildModeTree(QTreeWidget& Tree, bool DisableStatistics, const TModeTreeExpansion* Expansion,
                   int OutboxCount, int AutomatedCount);
// Reads the expansion values; false when the registry key cannot be opened.
bool ReadModeTreeExpansion(TModeTreeExpansion& Expansion);
// Writes the expansion of the four parent nodes of Tree; errors ignored.
void WriteModeTreeExpansion(const QTreeWidget& Tree);
// "Outbox" / "Automated Emails", or "%s (%s)" with the count when above 0.
QString CountedNodeCaption(const QString& Caption, int Count);

// The mode of a node (0 for none or an unknown value) and the node of a mode.
int ModeOfNode(const QTreeWidgetItem* Node);
QTreeWidgetItem* FindModeNode(const QTreeWidget& Tree, int Mode);
// The hint of a node's mode, with the product name filled in.
QString ModeNodeHint(int Mode);
