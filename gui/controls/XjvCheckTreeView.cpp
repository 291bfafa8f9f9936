/*
 * Gives tree nodes check boxes and radio buttons, with optional graying and cascading to children.
 * In style cbsJVCL a node's state index says both what kind of button it has and whether it is
 * checked; in other styles the base class's checked flag decides. A click or the space bar passes
 * through ToggleSelectedNode and NextCheckState to SetCascadingState, which calls ToggleNode for
 * one node at a time. The bulk operations write each node with SetCheckState instead, while
 * TQuietCascade holds cascading and repaints off.
 */
#include "gui/controls/XjvCheckTreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "foundation/AsciiCase.h"

namespace {

// Holds CascadeLevels at 0 and the tree's repaints off for its life.
class TQuietCascade {
public:
  // The old values are read in the initialisers, before the body overwrites them. At level 0 a
  // change that reaches TreeNodeCheckedChange stays with its node; otherwise setting one node
  // could alter children that the caller sets itself.
  explicit TQuietCascade(TXjvCheckTreeView* Tree)
      : fTree(Tree), fLevels(Tree->CheckBoxOptions().CascadeLevels), fUpdates(Tree->updatesEnabled()) {
    Tree->CheckBoxOptions().CascadeLevels = 0;
    Tree->setUpdatesEnabled(false);
  }
  // Puts back what was found, not fixed values, so a holder inside another leaves the outer one in
  // force.
  ~TQuietCascade() {
    fTree->CheckBoxOptions().CascadeLevels = fLevels;
    fTree->setUpdatesEnabled(fUpdates);
  }
  TQuietCascade(const TQuietCascade&) = delete;
  TQuietCascade& operator=(const TQuietCascade&) = delete;

private:
  TXjvCheckTreeView* fTree;
  int fLevels;
  bool fUpdates;
};

// Expects text already in upper case.
bool IsAllWord(const QString& UpperText) {
  return UpperText == "ALL" || UpperText == "ALL_GROUPS" || UpperText == "ALL GROUPS";
}

}  // namespace

void TXjvTreeViewCheckBoxOptions::SetStyle(TXjvTVCheckBoxStyle Value) {
  fStyle = Value;
  // Any style but cbsNone needs check boxes, so it switches them on. SetCheckBoxes(false) calls
  // back with cbsNone, which stops here and so cannot loop.
  if (Value != cbsNone && fTree && !fTree->Checkboxes()) fTree->SetCheckBoxes(true);
}

int TXjvTreeViewCheckBoxOptions::Index(int Position) const {
  return Position >= 0 && Position < 5 ? fIndexes[Position] : 0;
}

// Nodes that show the old index are moved to the new one, so they keep their meaning: if the
// checked index goes from 2 to 7, each node at 2 goes to 7. Nodes are matched by number alone, so
// two positions sharing a number would have their nodes moved together. Positions outside 0..4 are
// ignored.
void TXjvTreeViewCheckBoxOptions::SetIndex(int Position, int Value) {
  if (Position < 0 || Position >= 5 || fIndexes[Position] == Value) return;
  const int old = fIndexes[Position];
  fIndexes[Position] = Value;
  if (!fTree) return;
  fTree->setUpdatesEnabled(false);
  for (TXjvTreeNode* n : fTree->AllNodes())
    if (n->StateIndex() == old) n->SetStateIndex(Value);
  fTree->setUpdatesEnabled(true);
}

void TXjvTreeViewCheckBoxOptions::Assign(const TXjvTreeViewCheckBoxOptions& Source) {
  SetStyle(Source.fStyle);
  CascadeLevels = Source.CascadeLevels;
  for (int i = 0; i < 5; ++i) SetIndex(i, Source.fIndexes[i]);
}

TXjvCheckTreeView::TXjvCheckTreeView(QWidget* Parent)
    : TXjvTreeView(Parent), fOptions(std::make_unique<TXjvTreeViewCheckBoxOptions>(this)) {
  // fOptions must exist by now, because SetCheckBoxes skips the nodes and the style without it.
  SetCheckBoxes(true);
}

TXjvCheckTreeView::~TXjvCheckTreeView() = default;

TXjvTreeNode* TXjvCheckTreeView::AddNode(TXjvTreeNode* Parent, const QString& Text) {
  TXjvTreeNode* node = TXjvTreeView::AddNode(Parent, Text);
  if (Checkboxes() && fOptions->Style() == cbsJVCL) node->SetStateIndex(fOptions->CheckBoxUncheckedIndex());
  else if (Checkboxes()) node->SetStateIndex(1);
  return node;
}

void TXjvCheckTreeView::SetCheckBoxes(bool Value) {
  TXjvTreeView::SetCheckBoxes(Value);
  if (!fOptions) return;
  if (Value) {
    // Only nodes with no state index yet become unchecked boxes; checked, grayed and radio nodes
    // keep theirs.
    for (TXjvTreeNode* n : AllNodes())
      if (n->StateIndex() == 0) n->SetStateIndex(fOptions->CheckBoxUncheckedIndex());
  } else {
    // The style is lost here, and switching the boxes on again does not bring it back.
    fOptions->SetStyle(cbsNone);
  }
}

bool TXjvCheckTreeView::IsCheckBoxNode(const TXjvTreeNode* Node) const {
  // A null node is treated as one with index 0.
  const int i = Node ? Node->StateIndex() : 0;
  return i == fOptions->CheckBoxUncheckedIndex() || i == fOptions->CheckBoxCheckedIndex() ||
         i == fOptions->CheckBoxGrayedIndex();
}

bool TXjvCheckTreeView::IsRadioNode(const TXjvTreeNode* Node) const {
  const int i = Node ? Node->StateIndex() : 0;
  return i == fOptions->RadioUncheckedIndex() || i == fOptions->RadioCheckedIndex();
}

bool TXjvCheckTreeView::IsNodeChecked(TXjvTreeNode* Node) const {
  if (!Node) return false;
  if (fOptions->Style() != cbsJVCL) return IsChecked(Node);
  const int i = Node->StateIndex();
  return i == fOptions->CheckBoxCheckedIndex() || i == fOptions->RadioCheckedIndex();
}

// Returns 0 for unchecked, 1 for checked, radio buttons included, and 2 for grayed, which only
// cbsJVCL can report.
quint8 TXjvCheckTreeView::GetNodeCheckState(TXjvTreeNode* Node) const {
  if (!Node) return 0;
  if (fOptions->Style() != cbsJVCL) return IsChecked(Node) ? 1 : 0;
  if (Node->StateIndex() == fOptions->CheckBoxGrayedIndex()) return 2;
  return IsNodeChecked(Node) ? 1 : 0;
}

// Writes the node's check state, checked flag and state index together so that they agree. It
// neither asks OnToggling nor calls OnToggled, unlike ToggleNode.
void TXjvCheckTreeView::SetCheckState(TXjvTreeNode* Node, quint8 State) {
  if (!Node) return;
  Node->SetCheckState(State);
  if (State <= 1) {
    Node->SetChecked(State == 1);
    Node->SetStateIndex(State == 1 ? fOptions->CheckBoxCheckedIndex() : fOptions->CheckBoxUncheckedIndex());
  } else if (State == 2) {
    Node->SetChecked(false);
    Node->SetStateIndex(fOptions->CheckBoxGrayedIndex());
  }
}

void TXjvCheckTreeView::SetNodeChecked(TXjvTreeNode* Node, bool Checked, bool NoCascade) {
  if (!Node) return;
  // The earlier value is restored at the end, so a call made while events are already suppressed
  // does not switch them back on.
  const bool suppressed = SuppressCheckEvents;
  if (NoCascade) SuppressCheckEvents = true;
  Node->SetChecked(Checked);
  if (fOptions->Style() == cbsJVCL) {
    Node->SetStateIndex(Checked ? fOptions->CheckBoxCheckedIndex() : fOptions->CheckBoxUncheckedIndex());
    SetCascadingState(Node, Checked ? 1 : 0, NoCascade ? 0 : fOptions->CascadeLevels);
  }
  SuppressCheckEvents = suppressed;
}

// A node that is already gray ends the call at once, its children included, even with Cascade set.
void TXjvCheckTreeView::UpdateGrayedState(TXjvTreeNode* Node, bool Cascade) {
  if (!AllowGrayed() || !Node || GetNodeCheckState(Node) == 2) return;
  const auto gray = [this](TXjvTreeNode* n) {
    n->SetChecked(false);
    n->SetStateIndex(fOptions->CheckBoxGrayedIndex());
  };
  if (IsCheckBoxNode(Node)) gray(Node);
  if (!Cascade) return;
  // Levels count down to 0, so a negative CascadeLevels never stops the descent and reaches the
  // whole branch. A child that is not a check box is skipped with everything below it. The
  // std::function type lets the lambda call itself.
  const std::function<void(TXjvTreeNode*, int)> down = [&](TXjvTreeNode* n, int levels) {
    if (levels == 0) return;
    for (int i = 0; i < n->ChildCount(); ++i) {
      TXjvTreeNode* c = n->ChildNode(i);
      if (!IsCheckBoxNode(c)) continue;
      gray(c);
      down(c, levels - 1);
    }
  };
  down(Node, fOptions->CascadeLevels);
}

// Brings Node to state W and its check box children with it, L levels down: L = 1 reaches the
// children but not the grandchildren, and a negative L goes all the way. A node already at W ends
// its branch, even if nodes below it differ.
void TXjvCheckTreeView::SetCascadingState(TXjvTreeNode* Node, quint8 W, int L) {
  if (!Node || W == GetNodeCheckState(Node)) return;
  // Graying stays with this node and raises no toggle events.
  if (W == 2 && AllowGrayed()) {
    Node->SetChecked(false);
    Node->SetStateIndex(fOptions->CheckBoxGrayedIndex());
    return;
  }
  // A toggle refused by OnToggling leaves the whole branch below as it was.
  if (!ToggleNode(Node) || L == 0 || !IsCheckBoxNode(Node)) return;
  for (int i = 0; i < Node->ChildCount(); ++i) {
    TXjvTreeNode* child = Node->ChildNode(i);
    if (IsCheckBoxNode(child)) SetCascadingState(child, W, L - 1);
  }
}

// False means that Node is null or OnToggling refused. Otherwise OnToggled is called and the
// result is true, even for a checked radio button, which no branch below changes: it goes off only
// when a sibling is chosen.
bool TXjvCheckTreeView::ToggleNode(TXjvTreeNode* Node) {
  if (!Node) return false;
  bool allow = true;
  if (OnToggling) OnToggling(this, Node, allow);
  if (!allow) return false;
  const TXjvTreeViewCheckBoxOptions& o = *fOptions;
  // A node without a state counts as an unchecked box, so the index is read after this and the
  // toggle checks it.
  if (Node->StateIndex() == 0) Node->SetStateIndex(o.CheckBoxUncheckedIndex());
  const int index = Node->StateIndex();
  const auto box = [&](bool checked, int newIndex) {
    Node->SetChecked(checked);
    if (AllowGrayed()) Node->SetCheckState(checked ? 1 : 0);
    Node->SetStateIndex(newIndex);
  };
  // A grayed box goes to checked, as an unchecked one does.
  if (index == o.CheckBoxUncheckedIndex() || index == o.CheckBoxGrayedIndex()) {
    box(true, o.CheckBoxCheckedIndex());
  } else if (index == o.CheckBoxCheckedIndex()) {
    box(false, o.CheckBoxUncheckedIndex());
  } else if (index == o.RadioUncheckedIndex()) {
    // Radio buttons under one parent, or at the top level, form a group: the others go off before
    // this one goes on.
    QTreeWidgetItem* parent = Node->parent();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      // The parameter Node hides the method of that name, hence this->.
      TXjvTreeNode* sibling = this->Node(parent ? parent->child(i) : topLevelItem(i));
      if (sibling && sibling != Node && IsRadioNode(sibling)) sibling->SetStateIndex(o.RadioUncheckedIndex());
    }
    Node->SetChecked(true);
    Node->SetStateIndex(o.RadioCheckedIndex());
  }
  if (OnToggled) OnToggled(this, Node);
  return true;
}

void TXjvCheckTreeView::TreeNodeCheckedChange(TXjvTreeNode* Node) {
  TXjvTreeView::TreeNodeCheckedChange(Node);
  // SuppressCheckEvents is how SetNodeChecked with NoCascade keeps a change from spreading.
  if (fOptions->Style() == cbsJVCL && !SuppressCheckEvents)
    SetCascadingState(Node, Node->CheckState(), fOptions->CascadeLevels);
}

// Never proposes 2: with graying allowed, a grayed node goes to checked, so clicks and the space
// bar only move between checked and unchecked.
quint8 TXjvCheckTreeView::NextCheckState(TXjvTreeNode* Node) const {
  if (!AllowGrayed()) return IsNodeChecked(Node) ? 0 : 1;
  const quint8 state = GetNodeCheckState(Node);
  return state == 0 || state == 2 ? 1 : 0;
}

void TXjvCheckTreeView::ToggleSelectedNode() {
  TXjvTreeNode* node = SelectedNode();
  if (!node) return;
  SetCascadingState(node, NextCheckState(node), fOptions->CascadeLevels);
  // Opens the branch so that the children a cascade can reach are in view: one level for 1, the
  // whole branch for any other value but 0.
  if (fOptions->CascadeLevels != 0) {
    if (fOptions->CascadeLevels == 1)
      node->setExpanded(true);
    else
      expandRecursively(indexFromItem(node));
  }
}

void TXjvCheckTreeView::mousePressEvent(QMouseEvent* Event) {
  // The base class goes first, so the selected node is already the clicked one when its icon is
  // tested.
  TXjvTreeView::mousePressEvent(Event);
  if (fOptions->Style() != cbsJVCL || Event->button() != Qt::LeftButton) return;
  TXjvTreeNode* node = SelectedNode();
  if (node && StateIconRect(node).contains(Event->position().toPoint())) ToggleSelectedNode();
}

void TXjvCheckTreeView::mouseDoubleClickEvent(QMouseEvent* Event) {
  TXjvTreeView::mouseDoubleClickEvent(Event);
  if (TXjvTreeNode* node = SelectedNode(); node && AllowGrayed()) {
    const int index = node->StateIndex();
    node->SetStateIndex(50);
    node->SetStateIndex(index);
  }
}

void TXjvCheckTreeView::keyPressEvent(QKeyEvent* Event) {
  // While a text is being edited, or with a modifier held, the space goes on to the base class.
  if (fOptions->Style() == cbsJVCL && Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier &&
      SelectedNode() && state() != QAbstractItemView::EditingState) {
    ToggleSelectedNode();
    Event->accept();
    return;
  }
  TXjvTreeView::keyPressEvent(Event);
}

// With Toggle, repeated calls step through the states. For State 1 with graying allowed in
// cbsJVCL, a mixed tree becomes checked, an all-checked tree grayed and an all-grayed tree
// unchecked; without graying, checked and unchecked alternate.
void TXjvCheckTreeView::RunAllCheckStates(quint8 State, bool Toggle) {
  bool differed = false;
  bool allGrayed = true;
  for (TXjvTreeNode* n : AllNodes()) {
    if (Toggle) {
      // Must be read before SetCheckState overwrites it; what to do next depends on the states
      // found, not on those just set.
      const quint8 before = GetNodeCheckState(n);
      differed |= before != State;
      allGrayed &= before == 2;
    }
    SetCheckState(n, State);
  }
  if (!Toggle) return;
  if (allGrayed && AllowGrayed())
    RunAllCheckStates(0, false);
  else if (!differed) {
    if (AllowGrayed() && State == 1)
      RunAllCheckStates(2, true);
    else
      RunAllCheckStates(0, false);
  }
}

void TXjvCheckTreeView::SetAllCheckStates(quint8 State, bool Toggle) {
  // Held here rather than in RunAllCheckStates, so one holder covers the nested passes too.
  const TQuietCascade quiet(this);
  RunAllCheckStates(State, Toggle);
}

// The common walk behind the counting and text methods. Text is emptied even when it is not
// wanted, and with StopAtFirst the result is 0 or 1.
int TXjvCheckTreeView::GetCheckedNodes(bool WantText, QString& Text, bool StopAtFirst, const QString& Separator) const {
  Text.clear();
  int count = 0;
  for (TXjvTreeNode* n : AllNodes()) {
    if (!IsNodeChecked(n)) continue;
    ++count;
    if (WantText) Text += (Text.isEmpty() ? QString() : Separator) + n->Text();
    if (StopAtFirst) break;
  }
  return count;
}

int TXjvCheckTreeView::CheckedCount() const {
  QString unused;
  return GetCheckedNodes(false, unused, false, QString());
}

bool TXjvCheckTreeView::HasChecked(bool OrSelected) const {
  // With OrSelected a selected node is enough, checked or not.
  if (OrSelected && SelectedNode()) return true;
  QString unused;
  return GetCheckedNodes(false, unused, true, QString()) > 0;
}

bool TXjvCheckTreeView::HasSeveralChecked() const { return CheckedCount() > 1; }

int TXjvCheckTreeView::GetCheckedText(const QString& Separator, QString& Text) const {
  return GetCheckedNodes(true, Text, false, Separator);
}

int TXjvCheckTreeView::GetCheckedItemsText(QString& Text, const QString& Separator) const {
  return GetCheckedNodes(true, Text, false, Separator);
}

bool TXjvCheckTreeView::IsTextChecked(const QString& Text) const {
  for (TXjvTreeNode* n : AllNodes())
    if (n->Text().compare(Text, Qt::CaseInsensitive) == 0) return IsNodeChecked(n);
  return false;
}

void TXjvCheckTreeView::RenameNode(const QString& OldText, const QString& NewText, bool Resort, bool FirstOnly) {
  for (TXjvTreeNode* n : AllNodes()) {
    // Unlike IsTextChecked, this comparison is case-sensitive.
    if (n->Text() != OldText) continue;
    n->SetText(NewText);
    if (Resort) {
      // Sorts only the level the renamed node is on.
      if (QTreeWidgetItem* p = n->parent())
        p->sortChildren(0, Qt::AscendingOrder);
      else
        sortItems(0, Qt::AscendingOrder);
    }
    if (FirstOnly) break;
  }
}

// Sets every node: those named in Text are checked and the rest unchecked, ignoring the case of
// ASCII letters.
void TXjvCheckTreeView::SetCheckedFromText(const QString& Text, QChar Delimiter, bool ExpandChecked) {
  const TQuietCascade quiet(this);
  const QString upper = AsciiUpper(Text);
  const QString d(Delimiter);
  bool all = IsAllWord(upper);
  for (TXjvTreeNode* n : AllNodes()) {
    const QString name = AsciiUpper(n->Text());
    // A node itself named like an all-word ends the check-everything meaning from that node on,
    // and is then matched by name. "all" over the nodes All, Red and Blue checks only All; without
    // such a node it checks them all.
    if (IsAllWord(name)) all = false;
    // Delimiters around both sides make only whole names match: ",AB,C," contains ",C," but not
    // ",B,". The second test accepts a list written with a comma and a blank, such as "AB, C",
    // whatever the delimiter.
    const bool checked = all || (d + upper + d).contains(d + name + d) || (", " + upper + ",").contains(", " + name + ",");
    SetCheckState(n, checked ? 1 : 0);
    if (checked && ExpandChecked) ExpandParents(n);
  }
}
