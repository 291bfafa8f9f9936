/*
 * Stores a check state as a small state index in a data role of the tree node and draws it as a
 * box or radio item left of the text. Index 1 is unchecked, 2 checked and 3 grayed, 4 and 5 are
 * the unchecked and checked radio item, and 0 draws nothing. A change runs from the node's
 * SetChecked through its OnCheckedChange callback to the tree's virtual TreeNodeCheckedChange and
 * on to OnNodeCheckedChange. The tree also offers selection by index, scrolling while a drag is
 * near an edge, and a menu per node.
 */
#include "gui/controls/XjvTreeView.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Lies above Qt::UserRole, clear of the roles Qt uses itself. An unset role reads as 0, so a new
// node starts without a state.
constexpr int kStateRole = Qt::UserRole + 77;

// Draws a node's state index as a box, a grayed box or a radio item.
class TCheckNodeDelegate : public QStyledItemDelegate {
public:
  explicit TCheckNodeDelegate(TXjvTreeView* Tree) : QStyledItemDelegate(Tree), fTree(Tree) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize s = QStyledItemDelegate::sizeHint(Option, Index);
    s.setHeight(fTree->ItemHeight());
    // Room for the 13 pixel box and its margins; paint shifts the text by the same 18.
    if (fTree->Checkboxes()) s.setWidth(s.width() + 18);
    return s;
  }

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem opt = Option;
    const int state = Index.data(kStateRole).toInt();
    if (fTree->Checkboxes() && state > 0) {
      // Centred in the row: at height 16 the offset is (16 - 13) / 2 = 1. StateIconRect computes
      // the same rectangle, so the two must change together.
      const QRect box(opt.rect.left() + 1, opt.rect.top() + (opt.rect.height() - 13) / 2, 13, 13);
      QStyleOptionButton b;
      b.rect = box;
      b.palette = opt.palette;
      b.state = QStyle::State_Enabled;
      const bool radio = state == 4 || state == 5;
      if (state == 2 || state == 5) b.state |= QStyle::State_On;
      else if (state == 3) b.state |= QStyle::State_NoChange;
      else b.state |= QStyle::State_Off;
      fTree->style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &b, P,
                                    fTree);
      // Only the left edge moves, so the base class draws the text in what remains. A node with
      // state 0 keeps the full width.
      opt.rect.setLeft(opt.rect.left() + 18);
    }
    QStyledItemDelegate::paint(P, opt, Index);
  }

private:
  TXjvTreeView* fTree;
};

}  // namespace

TXjvTreeNode::TXjvTreeNode(const QString& Text) : QTreeWidgetItem(QStringList{Text}) {}

TXjvTreeNode* TXjvTreeNode::ParentNode() const { return dynamic_cast<TXjvTreeNode*>(parent()); }
TXjvTreeNode* TXjvTreeNode::ChildNode(int Index) const { return dynamic_cast<TXjvTreeNode*>(child(Index)); }
TXjvTreeView* TXjvTreeNode::Tree() const { return qobject_cast<TXjvTreeView*>(treeWidget()); }

int TXjvTreeNode::StateIndex() const { return data(0, kStateRole).toInt(); }
void TXjvTreeNode::SetStateIndex(int Value) { setData(0, kStateRole, Value); }

bool TXjvTreeNode::Checked() const { return StateIndex() == 2; }

void TXjvTreeNode::SetChecked(bool Value) {
  // The index is written in any case, but the callback runs only when the value differs from the
  // cached one. Setting true twice reports once, and a handler that sets the same value again does
  // not recurse.
  SetStateIndex(Value ? 2 : 1);
  if (Value == fCheckedCache) return;
  fCheckedCache = Value;
  if (OnCheckedChange) OnCheckedChange(this);
}

quint8 TXjvTreeNode::CheckState() const {
  const int index = StateIndex();
  // The low two bits decide: index 3 (binary 11) gives 2, or 1 if graying is not allowed; index 2
  // (binary 10) gives 1; index 1 gives 0.
  if (AllowGrayed && (index & 3) == 3) return 2;
  return (index & 2) ? 1 : 0;
}

// Maps 0, 1 and 2 to the indexes 1, 2 and 3; another value gives index 1. Unlike SetChecked, it
// does not run OnCheckedChange.
void TXjvTreeNode::SetCheckState(quint8 Value) {
  fCheckStateCache = Value;
  SetStateIndex(Value == 2 ? 3 : Value == 1 ? 2 : 1);
}

void TXjvTreeNode::SetBold(bool Value) {
  QFont f = font(0);
  f.setBold(Value);
  setFont(0, f);
}

void TXjvTreeNode::UpdateChecked() {
  if (!AllowGrayed) {
    if (Checked() != fCheckedCache) {
      SetStateIndex(fCheckedCache ? 2 : 1);
      if (OnCheckedChange) OnCheckedChange(this);
    }
  } else if (CheckState() != fCheckStateCache) {
    // Only the cache follows the index here; no callback runs.
    fCheckStateCache = CheckState();
  }
}

void TXjvTreeNode::Assign(const TXjvTreeNode& Source) {
  SetText(Source.Text());
  // Runs this node's callback if its value changes. A grayed source counts as unchecked, because
  // Checked() is true for index 2 alone.
  SetChecked(Source.Checked());
  SetBold(Source.Bold());
  PopupMenu = Source.PopupMenu;
}

// Opens the ancestors of Node but not Node itself; a null Node does nothing.
void ExpandParents(QTreeWidgetItem* Node) {
  for (QTreeWidgetItem* p = Node ? Node->parent() : nullptr; p; p = p->parent())
    if (!p->isExpanded()) p->setExpanded(true);
}

TXjvTreeView::TXjvTreeView(QWidget* Parent) : QTreeWidget(Parent), fScrollTimer(new QTimer(this)) {
  setHeaderHidden(true);
  setColumnCount(1);
  // Lets the view measure one row for the whole tree, which fits the delegate's single item
  // height.
  setUniformRowHeights(true);
  setItemDelegate(new TCheckNodeDelegate(this));
  // While a drag rests near an edge, the bar moves one step in fScrollDirection five times a
  // second.
  fScrollTimer->setInterval(200);
  connect(fScrollTimer, &QTimer::timeout, this, [this] {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + fScrollDirection);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    viewport()->update();
    if (OnHorizontalScroll) OnHorizontalScroll(this);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (OnVerticalScroll) OnVerticalScroll(this);
  });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (OnSelectionChange) OnSelectionChange(this);
  });
}

TXjvTreeNode* TXjvTreeView::AddNode(TXjvTreeNode* Parent, const QString& Text) {
  auto* node = new TXjvTreeNode(Text);
  node->AllowGrayed = fAllowGrayed;
  // Goes through a virtual method, so a derived tree can act on the change before the event is
  // fired.
  node->OnCheckedChange = [this](TXjvTreeNode* n) { TreeNodeCheckedChange(n); };
  if (Parent)
    Parent->addChild(node);
  else
    addTopLevelItem(node);
  return node;
}

// Lists parents before their children and includes collapsed branches. ItemIndex and SetItemIndex
// count positions in this list, so an index shifts when nodes are added, removed or sorted.
QList<TXjvTreeNode*> TXjvTreeView::AllNodes() const {
  QList<TXjvTreeNode*> result;
  for (QTreeWidgetItemIterator it(const_cast<TXjvTreeView*>(this)); *it; ++it)
    if (TXjvTreeNode* n = Node(*it)) result.append(n);
  return result;
}

TXjvTreeNode* TXjvTreeView::SelectedNode() const { return Node(currentItem()); }

void TXjvTreeView::SetChecked(TXjvTreeNode* Node, bool Value) {
  if (Node) Node->SetChecked(Value);
}

void TXjvTreeView::SetCheckState(TXjvTreeNode* Node, quint8 State) {
  if (Node) Node->SetCheckState(State);
}

int TXjvTreeView::GetSelectionCount() const {
  return fMultiSelect || currentItem() ? int(selectedItems().size()) : 0;
}

TXjvTreeNode* TXjvTreeView::GetSelection(int Index) const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  return Index >= 0 && Index < items.size() ? Node(items[Index]) : nullptr;
}

int TXjvTreeView::ItemIndex() const {
  const QTreeWidgetItem* current = currentItem();
  // In Qt the current item can be unselected; it then has no index here.
  if (!current || !current->isSelected()) return -1;
  return int(AllNodes().indexOf(Node(const_cast<QTreeWidgetItem*>(current))));
}

void TXjvTreeView::SetItemIndex(int Value) {
  const QList<TXjvTreeNode*> nodes = AllNodes();
  // An index out of range, such as -1, clears both the selection and the current item, so
  // ItemIndex then returns -1 too.
  if (Value < 0 || Value >= nodes.size()) {
    clearSelection();
    setCurrentItem(nullptr);
    return;
  }
  setCurrentItem(nodes[Value]);
}

// Until the native window exists, the height reads as 16 and SetItemHeight ignores its value, so a
// height has to be set after the window is created.
int TXjvTreeView::ItemHeight() const { return testAttribute(Qt::WA_WState_Created) ? fItemHeight : 16; }

void TXjvTreeView::SetItemHeight(int Value) {
  if (!testAttribute(Qt::WA_WState_Created)) return;
  fItemHeight = Value <= 0 ? 16 : Value;
  scheduleDelayedItemsLayout();
}

void TXjvTreeView::SetLineColor(const QColor& Value) {
  fLineColor = Value.isValid() ? Value : palette().color(QPalette::Text);
  viewport()->update();
}

void TXjvTreeView::SetCheckBoxes(bool Value) {
  fCheckboxes = Value;
  scheduleDelayedItemsLayout();
  viewport()->update();
}

void TXjvTreeView::SetMultiSelect(bool Value) {
  fMultiSelect = Value;
  // Clears the selection in both directions, so single mode does not begin with several selected
  // nodes.
  clearSelection();
  setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TXjvTreeView::TreeNodeCheckedChange(TXjvTreeNode* Node) {
  // The node has already stored its new value; a suppressed event is not sent later.
  if (!SuppressCheckEvents && OnNodeCheckedChange) OnNodeCheckedChange(this, Node);
}

QRect TXjvTreeView::StateIconRect(QTreeWidgetItem* Item) const {
  const QRect r = visualItemRect(Item);
  return QRect(r.left() + 1, r.top() + (r.height() - 13) / 2, 13, 13);
}

int TXjvTreeView::DragScrollDirection(int Y) const {
  // In a viewport 200 high, y below 20 scrolls up, y above 180 scrolls down, and 20 to 180 does
  // not scroll.
  if (Y < 20) return -1;
  if (Y > viewport()->height() - 20) return 1;
  return 0;
}

void TXjvTreeView::dragMoveEvent(QDragMoveEvent* Event) {
  QTreeWidget::dragMoveEvent(Event);
  if (!AutoDragScroll) return;
  // A running timer picks up the new direction at its next tick. It is not started again, because
  // a restart on each move would keep putting that tick off.
  fScrollDirection = DragScrollDirection(Event->position().toPoint().y());
  if (fScrollDirection == 0)
    fScrollTimer->stop();
  else if (!fScrollTimer->isActive())
    fScrollTimer->start();
}

void TXjvTreeView::dragLeaveEvent(QDragLeaveEvent* Event) {
  // Without this the timer would go on scrolling after the drag has left.
  StopDragScroll();
  QTreeWidget::dragLeaveEvent(Event);
}

void TXjvTreeView::dropEvent(QDropEvent* Event) {
  StopDragScroll();
  QTreeWidget::dropEvent(Event);
}

void TXjvTreeView::StopDragScroll() {
  fScrollDirection = 0;
  fScrollTimer->stop();
}

void TXjvTreeView::mousePressEvent(QMouseEvent* Event) {
  QTreeWidget::mousePressEvent(Event);
  if (Event->button() != Qt::RightButton) return;
  TXjvTreeNode* node = Node(itemAt(Event->position().toPoint()));
  // The node becomes current before its menu opens, so a command can act on SelectedNode().
  // popup() returns without waiting for a choice.
  if (node) setCurrentItem(node);
  if (node && node->PopupMenu) node->PopupMenu->popup(Event->globalPosition().toPoint());
}

void TXjvTreeView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  QTreeWidget::closeEditor(Editor, Hint);
  // Qt passes this hint when an edit is abandoned, as with Escape.
  if (Hint == QAbstractItemDelegate::RevertModelCache && OnEditCancelled) OnEditCancelled(this);
}
