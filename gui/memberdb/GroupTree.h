#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TdmML;
class TXjvCheckTreeView;
class TXjvCheckTreeViewComboBox;
class TXjvTreeNode;

// The shared layer behind every group check tree: filling a tree from the
// group table in one of three checking modes (sub-groups placed under their
// parents over several passes, parent cycles repaired in the table), reading
// the checked groups, finding and exporting, and the drag of sub-groups onto
// new parents. Each node's text is a group name and its data (column 0,
// Qt::UserRole) the group ID, -1 for an "All Groups" node.

// [Toolbox] ExplicitGroupSorting: the filled tree is always sorted.
bool& ExplicitGroupSorting();

// What the group trees need of the main window, installed by it; empty
// members do nothing.
struct TGroupTreeServices {
  // The Groups view's tree, which the group-change notice reloads.
  std::function<TXjvCheckTreeView*()> MainGroupTree;
  // Makes the tree the one the window's group actions work on and runs the
  // action ("Edit Group...", "Delete Group..." ...).
  std::function<void(TXjvCheckTreeView* Tree, const QString& Action)> RunGroupAction;
};
TGroupTreeServices& GroupTreeServices();

// One placed node of a fill, in placement order: a parent comes before its children.
struct TGroupTreeItem {
  int ID = 0;
  QString Name;
  int ParentID = -1;  // the placed parent's ID; -1 top level
  int Image = 95;
  quint8 State = 0;  // 0 unchecked, 1 checked, 2 undecided
  bool ExpandParents = false;
};
struct TGroupTreeFill {
  QList<TGroupTreeItem> Items;
  int Passes = 0;
  bool Repaired = false;  // a parent cycle was broken: the tree is sorted
  bool HasParents = false;
};

// The nodes of the live groups. Mode 0: Groups (names or IDs, or all
// groups) are checked; mode 1: the groups of the member Groups names (the
// current member when it is no number); mode N >= 2: N members of MemberIDs
// are edited, a group is checked when all N are in it, undecided when some.
// A cycle of parents is broken in the table: its first group in name order
// becomes top level (after 50 repairs, sub-groups are switched off).
TGroupTreeFill BuildGroupTreeFill(TdmML& DM, int Mode, const QString& Groups, const QString& MemberIDs);
// Fills the tree with BuildGroupTreeFill.
void FillGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, int Mode, const QString& Groups,
                        const QString& MemberIDs);
void LoadGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, const QString& Groups);
void ReloadGroupsTreeViewKeepChecks(TdmML& DM, TXjvCheckTreeView& Tree);
void LoadMemberGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree);
void LoadSelectionGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, const QString& MemberIDs, int Count);

// Check boxes mapped to the state images 1, 2, 3; no root lines; read-only texts.
void InitGroupsTreeView(TXjvCheckTreeView& Tree, bool ShowCheckboxes);
// Copies the nodes of Source (all unchecked) into the combo's tree, with an
// "All Groups" node first with AddAllGroups; the combo's text is kept.
void InitGroupsTreeCombo(TXjvCheckTreeViewComboBox& Combo, const TXjvCheckTreeView& Source, bool AddAllGroups,
                         bool ShowCheckboxes);
// Fills a combo from the group table (through a fill of its own).
void InitGroupsTreeComboFromTable(TdmML& DM, TXjvCheckTreeViewComboBox& Combo, bool AddAllGroups, bool ShowCheckboxes);
void InsertAllGroupsNode(TXjvCheckTreeView& Tree);
int GroupNodeID(const TXjvTreeNode* Node);
TXjvTreeNode* FindGroupNodeByID(const TXjvCheckTreeView& Tree, int GroupID);
// Adds a node for the group (under ParentID's node when there is one) and
// re-sorts the tree.
TXjvTreeNode* AddGroupNode(TdmML& DM, TXjvCheckTreeView& Tree, const QString& Name, bool Select, int ParentID,
                           bool Checked);

// The checked nodes (the selected ones in a tree without check boxes) as a
// comma list of IDs or names; "ALL GROUPS" when all counted, names are asked
// for and AllowAllGroups; the selected node when none counted.
QString GetCheckedGroupsText(const TXjvCheckTreeView& Tree, bool AllowAllGroups, bool AsIDs);
// The checked names (none with SelectedOnly), else the selected node's name.
QStringList GetCheckedGroupNames(const TXjvCheckTreeView& Tree, bool SelectedOnly);
// Selects the first node named Text (or containing it with Partial).
bool FindGroupInTree(TXjvCheckTreeView& Tree, const QString& Text, bool Partial);
// One line per node in tree order, a node at depth d >= 1 preceded by 2*d
// blanks, "+" and a blank. False after an error box.
bool SaveGroupTreeToFile(const TXjvCheckTreeView& Tree, const QString& FileName);

// Counts a sent message for each checked group.
void RecordMessageSentToCheckedGroups(TdmML& DM, const TXjvCheckTreeView& Tree, bool ByMember);
// Recounts each checked or unchecked group; undecided ones are left alone.
void RecountCheckedGroups(TdmML& DM, const TXjvCheckTreeView& Tree);

// The drag state shared by all group trees; times are milliseconds of the
// tick clock.
class TGroupTreeDrag {
public:
  static constexpr int HoldLimitMs = 3000;  // a drag starts only this soon after the button went down
  static constexpr int Threshold = 15;      // pixels the pointer must move beyond

  // The button went down on a tree (Allowed: sub-groups on and a node selected).
  void MouseDown(bool Allowed, QPoint Point, qint64 Now);
  // True when this move starts the drag (the point is forgotten then).
  bool MouseMove(QPoint Point, qint64 Now);
  void MouseUp() { fPoint = QPoint(-1, -1); }
  void DoubleClick(qint64 Now) { fLastDoubleClick = Now; }
  void Reset(bool RememberTime, qint64 Now);
  bool HasPoint() const { return fPoint.x() > 0; }

private:
  QPoint fPoint{-1, -1};
  qint64 fDownTime = 0;
  qint64 fLastDoubleClick = 0;
};
TGroupTreeDrag& GroupTreeDrag();
// The tick clock of the drag (replaceable by tests).
std::function<qint64()>& GroupTreeTickClock();

// Moves the selected nodes of Tree under Target (null: the top level),
// writing each new parent; the target itself is skipped. Raises EError
// "Error encountered moving your group" when a parent cannot be written.
void MoveGroupNodes(TdmML& DM, TXjvCheckTreeView& Tree, TXjvTreeNode* Target);

// Routes the tree's mouse and key events to the shared handlers: the drag
// of sub-groups (an in-window drag: button down on a node, a move beyond
// the threshold, button up on the new parent or on empty space), Ctrl+A,
// Ctrl+Enter and Delete, and the group hints. Database gives the open
// database (may give null).
void AttachGroupTreeHandlers(TXjvCheckTreeView& Tree, std::function<TdmML*()> Database);
// Draws the member count of each group right of its name.
void InstallGroupTreeDrawing(TXjvCheckTreeView& Tree, std::function<TdmML*()> Database);
