/*
 * Fills check trees with the groups of the open database, reads the checked groups back, and lets
 * the user drag groups below others. Records run from tblGroups through BuildGroupTreeFill, which
 * puts parents before their children, to FillGroupsTreeView, which makes the nodes. A node keeps
 * its group's ID under Qt::UserRole, where the later searches, recounts and moves find it. The
 * drag state, the tick clock and the services are single objects shared by all trees. A move
 * changes the table first and the tree second.
 */
#include "gui/memberdb/GroupTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVariant>

#include <algorithm>
#include <map>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/GroupCounters.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/ListQuery.h"
#include "memberdb/SqlText.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Limits how many cycles one fill repairs; after that the remaining groups are listed flat.
constexpr int kMaxRepairs = 50;

// The IDs of a comma list that are whole numbers.
QStringList NumericIDs(const QString& Text) {
  // Each number is written anew from its value, so the text joined into the SQL list holds nothing
  // but integers: "12, x, 007" gives 12 and 7.
  QStringList ids;
  for (const QString& item : Text.split(u',')) {
    bool ok = false;
    const int id = item.trimmed().toInt(&ok);
    if (ok) ids << QString::number(id);
  }
  return ids;
}

// The membership counts of the listed members per group, by one grouped query.
QHash<int, int> MemberCountsByGroup(TdmML& DM, const QString& MemberIDs) {
  QHash<int, int> counts;
  const QStringList ids = NumericIDs(MemberIDs);
  // An empty list would leave "in ()" in the statement, which is not valid SQL.
  if (ids.isEmpty()) return counts;
  TListQuery query(DM.DBML.get(), QStringLiteral("qryGroupLookup"));
  query.SetSQL(QStringLiteral("Select %1,Count(%2) from %3 WHERE %2 in (%4) Group By %1")
                   .arg(SqlName("GroupID"), SqlName("UserID"), DM.SqlTableName(*DM.tblLinks), ids.join(u',')));
  query.Open();
  TLORNEXQuery& q = query.Query();
  // A group without links to these members has no row here, so callers must read a missing key as
  // 0.
  for (q.First(); !q.Eof(); q.Next()) counts[q.Field(0)->AsVariant().toInt()] = q.Field(1)->AsVariant().toInt();
  query.Close();
  return counts;
}

struct TFillRecord {
  int ID;
  QString Name;
  int Parent;
  int Image;
};

}  // namespace

// Returns a reference, so that callers can set the flag by assigning to the call. While it is on,
// FillGroupsTreeView sorts the nodes after each fill.
bool& ExplicitGroupSorting() {
  static bool value = false;
  return value;
}

TGroupTreeServices& GroupTreeServices() {
  static TGroupTreeServices services;
  return services;
}

// Mode chooses how the check states arise. With 0, Groups is a comma list of names or IDs; with 1,
// it is a member's ID; from 2 on, Mode is the number of selected members, whose IDs are in
// MemberIDs. A closed groups table gives an empty fill.
TGroupTreeFill BuildGroupTreeFill(TdmML& DM, int Mode, const QString& Groups, const QString& MemberIDs) {
  TGroupTreeFill fill;
  if (!DM.tblGroups || !DM.tblGroups->Active()) return fill;
  FilterGroupsTableToActive(DM, false);
  TLORNEXTable& table = *DM.tblGroups;

  // The checking context.
  const bool allGroups = Mode == 0 && IsAllGroupsName(Groups.trimmed(), false);
  QSet<QString> checkedNames, checkedIDs;
  if (Mode == 0) {
    for (const QString& piece : Groups.split(u',')) {
      const QString name = piece.trimmed();
      if (name.isEmpty()) continue;
      // Each piece is kept as a name and as an ID: "News,12" checks the group called NEWS in any
      // case, and also the group with ID 12.
      checkedNames << name.toUpper();
      checkedIDs << name;
    }
  }
  QSet<int> memberGroups;
  if (Mode == 1) {
    bool isNumber = false;
    int member = Groups.trimmed().toInt(&isNumber);
    // Text that is not a number, the empty text included, stands for the current member.
    if (!isNumber) member = CurrentMemberID(DM);
    QStringList ids;
    if (member > 0) GetMemberGroupIDs(DM, member, &ids);
    for (const QString& id : ids) memberGroups << id.toInt();
  }
  const bool countsOpen = Mode >= 2 && !NumericIDs(MemberIDs).isEmpty();
  const QHash<int, int> counts = countsOpen ? MemberCountsByGroup(DM, MemberIDs) : QHash<int, int>();

  // The fill list, in name order.
  QList<TFillRecord> pending;
  QSet<int> live;
  for (table.First(); !table.Eof(); table.Next()) {
    // The image call gets no record, so it must run while the table stands on this row.
    TFillRecord r{table.FieldByName("Index")->AsInteger(), table.FieldByName("Group")->AsString(),
                  table.FieldByName("CategoryIndex")->AsInteger(), GetCurrentGroupImageIndex(DM)};
    if (r.Parent > 0) fill.HasParents = true;
    live << r.ID;
    pending << r;
  }
  // States are 0 unchecked, 1 checked and 2 grayed. With Mode 3, a group holding none of the
  // members gets 0, one holding 1 or 2 gets 2, and one holding 3 gets 1. Without usable member IDs
  // all groups are grayed.
  const auto stateOf = [&](const TFillRecord& r) -> quint8 {
    if (Mode == 0)
      return allGroups || checkedNames.contains(r.Name.toUpper()) || checkedIDs.contains(QString::number(r.ID)) ? 1 : 0;
    if (Mode == 1) return memberGroups.contains(r.ID) ? 1 : 0;
    if (!countsOpen) return 2;
    const int n = counts.value(r.ID, 0);
    return n == 0 ? 0 : n >= Mode ? 1 : 2;
  };

  // Placement in passes; a pass that places nothing breaks a cycle.
  QSet<int> placed;
  int repairs = 0;
  bool forceTop = false;  // the first waiting record goes to the top level
  // Each pass places the records whose parent is already placed. For A under B, B under C, and C
  // in name order, pass 1 places C, pass 2 B and pass 3 A, so a parent's item stands before its
  // children's.
  while (!pending.isEmpty()) {
    ++fill.Passes;
    bool any = false;
    for (qsizetype i = 0; i < pending.size();) {
      const TFillRecord& r = pending[i];
      // Read inside the loop, because the depth limit below can switch sub-groups off between
      // passes.
      const bool subGroups = DM.AllowSubGroups;
      // Stays -1, the top level, when sub-groups are off, when the parent is not among the groups
      // read, or when a group names itself as parent. The stored parent is left as it is in these
      // cases.
      int parent = -1;
      bool place = true;
      if (forceTop && i == 0) {
        forceTop = false;
      } else if (subGroups && r.Parent > 0 && live.contains(r.Parent) && r.Parent != r.ID) {
        if (placed.contains(r.Parent)) parent = r.Parent;
        else place = false;
      }
      if (!place) {
        ++i;
        continue;
      }
      TGroupTreeItem item{r.ID, r.Name, parent, r.Image, stateOf(r), false};
      // Opens the branches that lead to a marked group. With all groups checked, or all grayed for
      // lack of counts, this would unfold the whole tree.
      item.ExpandParents = (item.State == 1 && !allGroups) || (item.State == 2 && countsOpen);
      fill.Items << item;
      // r refers into pending, so its ID is taken before the removal. i does not advance, since
      // the next record moves into this position.
      placed << r.ID;
      pending.removeAt(i);
      any = true;
    }
    if (any || pending.isEmpty()) continue;
    // Here each waiting record waits for another waiting one, so there is a cycle. With A under B
    // and B under A, pass 1 places nothing, A is detached in the table, and pass 2 places A at the
    // top and B below it.
    ++repairs;
    fill.Repaired = true;
    if (repairs > kMaxRepairs) {
      GroupDialogs::ShowError(QStringLiteral("Maximum group depth exceeded"));
      // With sub-groups off no record has to wait, so the next pass places all the rest and the
      // loop ends. The flag stays off in DM after the return.
      DM.AllowSubGroups = false;
      continue;
    }
    SetGroupParent(DM, pending.first().Name, -1);
    // The waiting copy of the record still holds its old parent, so the flag makes the next pass
    // ignore it.
    forceTop = true;
  }
  FilterGroupsTableToActive(DM, false);
  return fill;
}

void FillGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, int Mode, const QString& Groups,
                        const QString& MemberIDs) {
  const THourglass hourglass = ShowHourglass();
  // Signals are blocked so that slots connected to the tree do not run for each node and check
  // state set here.
  const QSignalBlocker block(&Tree);
  Tree.setUpdatesEnabled(false);
  Tree.clear();
  if (!DM.tblGroups || !DM.tblGroups->Active()) {
    Tree.setUpdatesEnabled(true);
    return;
  }
  GroupsChanged(DM, false);
  TGroupTreeFill fill;
  try {
    // If this throws, fill stays empty: the error goes to the debug log, and the tree ends without
    // nodes and the group count at 0.
    fill = BuildGroupTreeFill(DM, Mode, Groups, MemberIDs);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("FillGroupsTreeView"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  Tree.SetAllowGrayed(Mode >= 2);
  Tree.setRootIsDecorated(DM.AllowSubGroups && fill.HasParents);
  QHash<int, TXjvTreeNode*> nodes;
  for (const TGroupTreeItem& item : fill.Items) {
    // Parents come first in the fill, so their nodes are already in the hash. The parent ID -1 is
    // not in it and gives null, a top-level node.
    TXjvTreeNode* node = Tree.AddNode(nodes.value(item.ParentID, nullptr), item.Name);
    node->setData(0, Qt::UserRole, item.ID);
    node->setData(0, Qt::UserRole + 1, item.Image);
    node->AllowGrayed = Mode >= 2;
    if (Tree.Checkboxes()) Tree.SetCheckState(node, item.State);
    if (item.ExpandParents) ExpandParents(node);
    nodes.insert(item.ID, node);
  }
  // The group count of the database information.
  DM.DatabaseProperties.Groups = int(fill.Items.size());
  AddToDebugLog(QStringLiteral("FillGroupsTreeView"),
                QStringLiteral("Sort tree: ") + (fill.Repaired ? QStringLiteral("True") : QStringLiteral("False")));
  if (fill.Repaired || ExplicitGroupSorting()) Tree.sortItems(0, Qt::AscendingOrder);
  // The first node becomes current in any tree but the main one.
  const bool mainTree = GroupTreeServices().MainGroupTree && GroupTreeServices().MainGroupTree() == &Tree;
  if (Tree.topLevelItemCount() > 0 && !mainTree) {
    Tree.setCurrentItem(Tree.topLevelItem(0));
    Tree.scrollToItem(Tree.topLevelItem(0));
  }
  Tree.setUpdatesEnabled(true);
}

void LoadGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, const QString& Groups) {
  FillGroupsTreeView(DM, Tree, 0, Groups, QString());
}

// The checked names are collected before the fill clears the tree. Checks are restored by name, so
// a group renamed in the meantime does not keep its check.
void ReloadGroupsTreeViewKeepChecks(TdmML& DM, TXjvCheckTreeView& Tree) {
  QStringList names;
  for (TXjvTreeNode* node : Tree.AllNodes())
    if (Tree.IsNodeChecked(node)) names << node->Text();
  FillGroupsTreeView(DM, Tree, 0, names.join(u','), QString());
}

// The empty Groups text is not a number, so mode 1 takes the current member.
void LoadMemberGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree) { FillGroupsTreeView(DM, Tree, 1, QString(), QString()); }

// Count is passed on as the mode, so members are counted from 2 up. A Count of 1 means mode 1,
// which shows the current member's groups and does not use MemberIDs.
void LoadSelectionGroupsTreeView(TdmML& DM, TXjvCheckTreeView& Tree, const QString& MemberIDs, int Count) {
  FillGroupsTreeView(DM, Tree, Count, QString(), MemberIDs);
}

void InitGroupsTreeView(TXjvCheckTreeView& Tree, bool ShowCheckboxes) {
  Tree.SetCheckBoxes(ShowCheckboxes);
  if (ShowCheckboxes) {
    Tree.CheckBoxOptions().SetStyle(cbsJVCL);
    Tree.CheckBoxOptions().SetIndex(0, 1);
    Tree.CheckBoxOptions().SetIndex(1, 2);
    Tree.CheckBoxOptions().SetIndex(2, 3);
  }
  Tree.setHeaderHidden(true);
  Tree.setRootIsDecorated(false);
  Tree.AutoDragScroll = true;
  Tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void InsertAllGroupsNode(TXjvCheckTreeView& Tree) {
  auto* node = new TXjvTreeNode(QString::fromLatin1(AllGroupsCaption));
  Tree.insertTopLevelItem(0, node);
  node->SetBold(true);
  // The ID -1 keeps hints and member counts off this node, as both need an ID above 0.
  node->setData(0, Qt::UserRole, -1);
  if (Tree.Checkboxes()) Tree.SetCheckState(node, 0);
}

void InitGroupsTreeCombo(TXjvCheckTreeViewComboBox& Combo, const TXjvCheckTreeView& Source, bool AddAllGroups,
                         bool ShowCheckboxes) {
  // Kept because the tree is cleared and built anew; it is set again at the end, when all nodes
  // are there.
  const QString kept = Combo.Text();
  Combo.SetCheckboxes(ShowCheckboxes);
  Combo.SetDropDownLines(12);
  Combo.SetShowRoot(Source.rootIsDecorated());
  TXjvCheckTreeView& tree = *Combo.Tree();
  tree.clear();
  // A std::function, since the lambda calls itself for each child. Text and ID are copied; check
  // states are not, so the copies start unchecked.
  const std::function<void(TXjvTreeNode*, TXjvTreeNode*)> copy = [&](TXjvTreeNode* From, TXjvTreeNode* To) {
    for (int i = 0; i < From->ChildCount(); ++i) {
      TXjvTreeNode* child = From->ChildNode(i);
      TXjvTreeNode* node = tree.AddNode(To, child->Text());
      node->setData(0, Qt::UserRole, child->data(0, Qt::UserRole));
      if (tree.Checkboxes()) tree.SetCheckState(node, 0);
      copy(child, node);
    }
  };
  for (int i = 0; i < Source.topLevelItemCount(); ++i) {
    TXjvTreeNode* top = Source.Node(Source.topLevelItem(i));
    TXjvTreeNode* node = tree.AddNode(nullptr, top->Text());
    node->setData(0, Qt::UserRole, top->data(0, Qt::UserRole));
    if (tree.Checkboxes()) tree.SetCheckState(node, 0);
    copy(top, node);
  }
  if (AddAllGroups) InsertAllGroupsNode(tree);
  if (!kept.isEmpty()) Combo.SetText(kept);
}

// The source tree lives just for this call, which works because InitGroupsTreeCombo makes its own
// nodes and keeps no pointer to the source's.
void InitGroupsTreeComboFromTable(TdmML& DM, TXjvCheckTreeViewComboBox& Combo, bool AddAllGroups, bool ShowCheckboxes) {
  TXjvCheckTreeView source;
  InitGroupsTreeView(source, true);
  LoadGroupsTreeView(DM, source, QString());
  InitGroupsTreeCombo(Combo, source, AddAllGroups, ShowCheckboxes);
}

int GroupNodeID(const TXjvTreeNode* Node) { return Node ? Node->data(0, Qt::UserRole).toInt() : -1; }

TXjvTreeNode* FindGroupNodeByID(const TXjvCheckTreeView& Tree, int GroupID) {
  for (TXjvTreeNode* node : Tree.AllNodes())
    if (GroupNodeID(node) == GroupID) return node;
  return nullptr;
}

// The group must already be in the table, as its image and ID are looked up by name. If no node
// has ParentID, the new node goes to the top level.
TXjvTreeNode* AddGroupNode(TdmML& DM, TXjvCheckTreeView& Tree, const QString& Name, bool Select, int ParentID,
                           bool Checked) {
  TXjvTreeNode* node = Tree.AddNode(FindGroupNodeByID(Tree, ParentID), Name);
  if (Tree.Checkboxes()) Tree.SetCheckState(node, Checked ? 1 : 0);
  node->setData(0, Qt::UserRole + 1, GetGroupDisplayInfo(DM, GroupInformationCache(), Name).Glyph);
  node->setData(0, Qt::UserRole, GetGroupID(*DM.tblGroups, Name, false, true, false));
  Tree.sortItems(0, Qt::AscendingOrder);
  if (Select) Tree.setCurrentItem(node);
  return node;
}

// Nodes count when checked, or when selected in a tree without check boxes. If none counts, the
// selected node is the answer, and without one the text is empty.
QString GetCheckedGroupsText(const TXjvCheckTreeView& Tree, bool AllowAllGroups, bool AsIDs) {
  QStringList counted;
  bool missed = false;
  for (TXjvTreeNode* node : Tree.AllNodes()) {
    const bool counts = Tree.Checkboxes() ? Tree.IsNodeChecked(node) : node->isSelected();
    if (!counts) {
      missed = true;
      continue;
    }
    counted << (AsIDs ? QString::number(GroupNodeID(node)) : node->Text());
  }
  // With groups A, B and C, checking all three gives "ALL GROUPS" and checking A and C gives
  // "A,C". IDs are always listed one by one.
  if (!counted.isEmpty() && !missed && AllowAllGroups && !AsIDs) return QStringLiteral("ALL GROUPS");
  if (!counted.isEmpty()) return counted.join(u',');
  TXjvTreeNode* selected = Tree.SelectedNode();
  if (!selected) return QString();
  return AsIDs ? QString::number(GroupNodeID(selected)) : selected->Text();
}

QStringList GetCheckedGroupNames(const TXjvCheckTreeView& Tree, bool SelectedOnly) {
  QStringList names;
  if (!SelectedOnly)
    for (TXjvTreeNode* node : Tree.AllNodes())
      if (Tree.IsNodeChecked(node)) names << node->Text();
  if (names.isEmpty())
    if (TXjvTreeNode* selected = Tree.SelectedNode()) names << selected->Text();
  return names;
}

// The search starts at the first node each time, so a second call with the same text finds the
// same group again.
bool FindGroupInTree(TXjvCheckTreeView& Tree, const QString& Text, bool Partial) {
  if (Text.isEmpty()) return false;
  const THourglass hourglass = ShowHourglass();
  for (TXjvTreeNode* node : Tree.AllNodes()) {
    const bool match = Partial ? node->Text().contains(Text, Qt::CaseInsensitive)
                               : node->Text().compare(Text, Qt::CaseInsensitive) == 0;
    if (!match) continue;
    Tree.setCurrentItem(node);
    Tree.setFocus();
    Tree.scrollToItem(node);
    return true;
  }
  return false;
}

bool SaveGroupTreeToFile(const TXjvCheckTreeView& Tree, const QString& FileName) {
  const THourglass hourglass = ShowHourglass();
  QStringList lines;
  for (TXjvTreeNode* node : Tree.AllNodes()) {
    int depth = 0;
    for (TXjvTreeNode* p = node->ParentNode(); p; p = p->ParentNode()) ++depth;
    // A top-level name stands alone; deeper ones get two blanks per level and "+ ", so a node at
    // depth 2 starts with four blanks.
    lines << (depth > 0 ? QString(2 * depth, u' ') + QStringLiteral("+ ") : QString()) + node->Text();
  }
  if (WriteTextLines(FileName, lines)) return true;
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("An error was encountered saving your group list to:\r\n\r\n") + FileName);
  return false;
}

void RecordMessageSentToCheckedGroups(TdmML& DM, const TXjvCheckTreeView& Tree, bool ByMember) {
  for (TXjvTreeNode* node : Tree.AllNodes())
    if (Tree.IsNodeChecked(node)) RecordGroupMessageSent(DM, node->Text(), ByMember);
}

// Grayed nodes (state 2) are left out; with check boxes, nodes in state 0 are recounted as well as
// those in state 1.
void RecountCheckedGroups(TdmML& DM, const TXjvCheckTreeView& Tree) {
  const THourglass hourglass = ShowHourglass();
  for (TXjvTreeNode* node : Tree.AllNodes())
    if (!Tree.Checkboxes() || Tree.GetNodeCheckState(node) != 2)
      UpdateGroupCounters(DM, GroupNodeID(node), GroupRecountDelta, 0);
}

// ---------------------------------------------------------------- dragging

void TGroupTreeDrag::MouseDown(bool Allowed, QPoint Point, qint64 Now) {
  // The point (-1, -1) means that no drag can start, so a press that is not allowed also drops the
  // point of an earlier one.
  fPoint = QPoint(-1, -1);
  if (Allowed) {
    fPoint = Point;
    fDownTime = Now;
  }
  if (fLastDoubleClick != 0 && Now - fLastDoubleClick > HoldLimitMs) fLastDoubleClick = 0;
}

// Returns true once per press, when the pointer has moved more than Threshold along one axis
// before HoldLimitMs has passed. It then clears the point, so later moves do not report a new
// start.
bool TGroupTreeDrag::MouseMove(QPoint Point, qint64 Now) {
  // Moves shortly after a double click drop the point, so a slip of the hand does not become a
  // drag.
  if (fLastDoubleClick != 0 && Now - fLastDoubleClick < HoldLimitMs) fPoint = QPoint(-1, -1);
  if (!HasPoint() || Now - fDownTime >= HoldLimitMs) return false;
  if (std::abs(Point.x() - fPoint.x()) <= Threshold && std::abs(Point.y() - fPoint.y()) <= Threshold) return false;
  fPoint = QPoint(-1, -1);
  return true;
}

void TGroupTreeDrag::Reset(bool RememberTime, qint64 Now) {
  fPoint = QPoint(-1, -1);
  // A remembered time holds drags back for HoldLimitMs; 0 lifts that at once.
  fLastDoubleClick = RememberTime ? Now : 0;
}

TGroupTreeDrag& GroupTreeDrag() {
  static TGroupTreeDrag drag;
  return drag;
}

// Returns a reference, so the clock can be replaced. The built-in one counts milliseconds from its
// first use.
std::function<qint64()>& GroupTreeTickClock() {
  static std::function<qint64()> clock = [] {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    // Never 0, which stands for "no double click".
    return timer.elapsed() + 1;
  };
  return clock;
}

// A null Target moves the selected groups to the top level.
void MoveGroupNodes(TdmML& DM, TXjvCheckTreeView& Tree, TXjvTreeNode* Target) {
  const THourglass hourglass = ShowHourglass();
  const int parent = Target ? GroupNodeID(Target) : -1;
  // The nodes are listed first, because taking them out of the tree below can change the
  // selection.
  QList<TXjvTreeNode*> moving;
  if (Tree.MultiSelect()) {
    for (int i = 0; i < Tree.GetSelectionCount(); ++i) moving << Tree.GetSelection(i);
  } else if (TXjvTreeNode* selected = Tree.SelectedNode()) {
    moving << selected;
  }
  for (TXjvTreeNode* node : moving) {
    if (node == Target) continue;
    // A node cannot move under its own descendant.
    bool below = false;
    // Walks from Target up to the root. When A is dropped on its child B, the walk meets B and
    // then A, so A is left where it is.
    for (TXjvTreeNode* p = Target; p; p = p->ParentNode()) below = below || p == node;
    if (below) continue;
    // The table is changed before the node, so a failure leaves this node in its old place; nodes
    // moved earlier in the loop stay moved.
    if (!SetGroupParent(DM, node->Text(), parent)) throw EError(QStringLiteral("Error encountered moving your group"));
    // Taking the node out passes its ownership to this code until it is added again below. Its
    // children go with it.
    QTreeWidgetItem* from = node->parent();
    QTreeWidgetItem* taken = from ? from->takeChild(from->indexOfChild(node))
                                  : Tree.takeTopLevelItem(Tree.indexOfTopLevelItem(node));
    if (Target) Target->addChild(taken);
    else Tree.addTopLevelItem(taken);
  }
  if (Target) {
    Target->sortChildren(0, Qt::AscendingOrder);
    if (parent > 0) Tree.setRootIsDecorated(true);
    Target->setExpanded(true);
  } else {
    Tree.sortItems(0, Qt::AscendingOrder);
  }
  TXjvCheckTreeView* main = GroupTreeServices().MainGroupTree ? GroupTreeServices().MainGroupTree() : nullptr;
  // A move made in another tree is brought into the main one by a reload that keeps its checks.
  if (main && main != &Tree) ReloadGroupsTreeViewKeepChecks(DM, *main);
}

namespace {

// The shared mouse and key handling of one group tree.
class TGroupTreeHandlers : public QObject {
public:
  TGroupTreeHandlers(TXjvCheckTreeView& Tree, std::function<TdmML*()> Database)
      : QObject(&Tree), fTree(&Tree), fDatabase(std::move(Database)) {}

  // Installed on the viewport, which receives the mouse and tooltip events. Returning true
  // withholds an event from the tree.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const qint64 now = GroupTreeTickClock()();
    TGroupTreeDrag& drag = GroupTreeDrag();
    switch (Event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(Event);
        if (e->button() != Qt::LeftButton) break;
        TdmML* db = fDatabase ? fDatabase() : nullptr;
        fDragging = false;
        // The node under the pointer is selected by the press itself.
        const QPoint p = e->position().toPoint();
        fSource = fTree->Node(fTree->itemAt(p));
        // A drag needs an open database, sub-groups allowed and a node under the pointer;
        // otherwise the call clears the point.
        drag.MouseDown(db && db->AllowSubGroups && fSource, p, now);
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(Event);
        // While a drag may start the tree does not drag-select.
        const bool held = drag.HasPoint();
        // The call can clear the point, which is why held is read before it.
        if (!fDragging && drag.MouseMove(e->position().toPoint(), now)) {
          fDragging = true;
          fTree->viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (fDragging || held) return true;
        break;
      }
      case QEvent::MouseButtonRelease: {
        // Ends the wait for a drag. If none was running, the release goes on to the tree as a
        // plain click.
        drag.MouseUp();
        if (!fDragging) break;
        fDragging = false;
        fTree->viewport()->unsetCursor();
        Drop(static_cast<QMouseEvent*>(Event)->position().toPoint());
        return true;
      }
      case QEvent::MouseButtonDblClick:
        drag.DoubleClick(now);
        break;
      case QEvent::ToolTip: {
        auto* e = static_cast<QHelpEvent*>(Event);
        ShowHint(e->pos(), e->globalPos());
        return true;
      }
      default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
  }

  bool KeyDown(QKeyEvent* E) {
    const bool ctrl = E->modifiers() & Qt::ControlModifier;
    if (ctrl && E->key() == Qt::Key_A) {
      fTree->CheckAll(true);
      return true;
    }
    // Answers true even when no action service is set, so these keys do not reach the tree either
    // way.
    const auto run = [&](const char* Action) {
      if (GroupTreeServices().RunGroupAction) GroupTreeServices().RunGroupAction(fTree, QString::fromLatin1(Action));
      return true;
    };
    if (ctrl && (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter)) return run("Edit Group...");
    if (E->key() == Qt::Key_Delete) return run("Delete Group...");
    return false;
  }

private:
  // The group information of the node under the label, drawing errors swallowed.
  void ShowHint(QPoint P, QPoint Global) {
    TdmML* db = fDatabase ? fDatabase() : nullptr;
    TXjvTreeNode* node = fTree->Node(fTree->itemAt(P));
    QString text;
    try {
      // Nodes without a group, with ID -1, get no hint.
      if (db && node && GroupNodeID(node) > 0) text = GetGroupHintText(*db, GroupInformationCache(), node->Text());
    } catch (const std::exception&) {
      text.clear();
    }
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(Global, text, fTree->viewport());
  }

  // A drop on empty space has a null target and moves the group to the top level. A drop on the
  // dragged node itself, or to the right of a label, changes nothing.
  void Drop(QPoint P) {
    TdmML* db = fDatabase ? fDatabase() : nullptr;
    if (!db || !fSource) return;
    QTreeWidgetItem* item = fTree->itemAt(P);
    TXjvTreeNode* target = fTree->Node(item);
    if (target) {
      // Right of the item's label: nothing happens.
      const QRect rect = fTree->visualItemRect(item);
      const int labelRight = rect.left() + fTree->iconSize().width() + 24 +
                             fTree->fontMetrics().horizontalAdvance(target->Text());
      if (P.x() > labelRight) return;
      if (target == fSource) return;
    }
    // MoveGroupNodes moves the selection, so the dragged node is made current first. With multiple
    // selection, the nodes selected at the drop are moved.
    if (!fTree->MultiSelect()) fTree->setCurrentItem(fSource);
    // Exceptions must not travel through Qt's event delivery, so a failed move is reported here.
    try {
      MoveGroupNodes(*db, *fTree, target);
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(E));
    }
  }

  QPointer<TXjvCheckTreeView> fTree;
  std::function<TdmML*()> fDatabase;
  bool fDragging = false;
  TXjvTreeNode* fSource = nullptr;
};

// Passes key presses to the shared handlers. It is a filter of its own because keys arrive at the
// tree, while mouse events arrive at its viewport.
class TGroupTreeKeys : public QObject {
public:
  TGroupTreeKeys(TGroupTreeHandlers* Handlers, QObject* Parent) : QObject(Parent), fHandlers(Handlers) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && fHandlers->KeyDown(static_cast<QKeyEvent*>(Event))) return true;
    return QObject::eventFilter(Watched, Event);
  }

private:
  TGroupTreeHandlers* fHandlers;
};

// Draws each group's member count right of its name, from the group
// information cache; nothing where the count would overlap the name.
class TGroupCountDelegate : public QStyledItemDelegate {
public:
  // Base draws the node itself (its check box and text).
  TGroupCountDelegate(QAbstractItemDelegate* Base, std::function<TdmML*()> Database, QObject* Parent)
      : QStyledItemDelegate(Parent), fBase(Base), fDatabase(std::move(Database)) {}
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return fBase ? fBase->sizeHint(Option, Index) : QStyledItemDelegate::sizeHint(Option, Index);
  }
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (fBase) fBase->paint(Painter, Option, Index);
    else QStyledItemDelegate::paint(Painter, Option, Index);
    try {
      TdmML* db = fDatabase ? fDatabase() : nullptr;
      if (!db || Index.data(Qt::UserRole).toInt() <= 0) return;
      const QString name = Index.data(Qt::DisplayRole).toString();
      const QString note = IntToStrSep(GetGroupDisplayInfo(*db, GroupInformationCache(), name).MemberCount);
      const QFontMetrics metrics(Option.font);
      const int textRight = Option.rect.left() + 44 + metrics.horizontalAdvance(name);
      // Measured from the widget and not from the item, so the counts line up on the right
      // whatever the depth of the node.
      const int right = Option.widget ? Option.widget->width() - 4 : Option.rect.right();
      const QRect area(textRight, Option.rect.top(), right - textRight, Option.rect.height());
      // A count 30 pixels wide needs 38 free pixels after the name.
      if (area.width() < metrics.horizontalAdvance(note) + 8) return;
      // Saved and restored so that the changed pen does not carry over to the next item.
      Painter->save();
      Painter->setPen(Option.palette.color(QPalette::PlaceholderText));
      Painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, note);
      Painter->restore();
    } catch (const std::exception&) {
      // Painting never stops over a figure that cannot be read.
    }
  }

private:
  QAbstractItemDelegate* fBase;  // owned by the tree
  std::function<TdmML*()> fDatabase;
};

}  // namespace

// Both filters are children of the tree and are deleted with it. The handlers are created first,
// since the key filter calls them.
void AttachGroupTreeHandlers(TXjvCheckTreeView& Tree, std::function<TdmML*()> Database) {
  auto* handlers = new TGroupTreeHandlers(Tree, std::move(Database));
  Tree.viewport()->installEventFilter(handlers);
  Tree.installEventFilter(new TGroupTreeKeys(handlers, &Tree));
}

// The delegate in place at the time of the call becomes the base that draws the node, so it must
// be set before. A second call would wrap the first wrapper and draw the count twice.
void InstallGroupTreeDrawing(TXjvCheckTreeView& Tree, std::function<TdmML*()> Database) {
  Tree.setItemDelegate(new TGroupCountDelegate(Tree.itemDelegate(), std::move(Database), &Tree));
}
