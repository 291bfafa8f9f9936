#pragma once

#include <QColor>
#include <QTreeWidget>

#include <functional>

class QMenu;
class QTimer;
class TXjvTreeView;

// A tree node that keeps its check state (the item's state index: 1
// unchecked, 2 checked, 3 grayed, and further indexes of the check tree),
// boldness and pop-up menu in step with its tree.
class TXjvTreeNode : public QTreeWidgetItem {
public:
  explicit TXjvTreeNode(const QString& Text = QString());

  QString Text() const { return text(0); }
  void SetText(const QString& Value) { setText(0, Value); }
  TXjvTreeNode* ParentNode() const;
  TXjvTreeNode* ChildNode(int Index) const;
  int ChildCount() const { return childCount(); }
  TXjvTreeView* Tree() const;

  // The state index in the control; 0 for none.
  int StateIndex() const;
  void SetStateIndex(int Value);
  // Two-state value from the control; writing a new value puts index 2 or 1
  // and fires the checked-change notification.
  bool Checked() const;
  void SetChecked(bool Value);
  // Three-state value (0, 1, 2); with AllowGrayed index 3 reads 2. No
  // notification.
  quint8 CheckState() const;
  void SetCheckState(quint8 Value);
  bool Bold() const { return font(0).bold(); }
  void SetBold(bool Value);
  QMenu* PopupMenu = nullptr;  // not owned
  bool AllowGrayed = false;    // taken from the tree when the node is added
  // Called by the tree with each new node and by a changed Checked.
  std::function<void(TXjvTreeNode*)> OnCheckedChange;

  // Brings the control back to the cached state: a two-state node writes
  // its cached mark back and notifies; a three-state node takes the
  // control's value into its cache.
  virtual void UpdateChecked();
  // Copies text, Checked, Bold and PopupMenu.
  void Assign(const TXjvTreeNode& Source);

private:
  bool fCheckedCache = false;
  quint8 fCheckStateCache = 0;
};

// Expands every collapsed ancestor of Node.
void ExpandParents(QTreeWidgetItem* Node);

// A tree view of TXjvTreeNode with check boxes drawn from the nodes' state
// indexes, multi-selection, drag auto-scroll and further events.
class TXjvTreeView : public QTreeWidget {
  Q_OBJECT
public:
  explicit TXjvTreeView(QWidget* Parent = nullptr);

  // Adds a node under Parent (the top level when null); the tree owns it.
  TXjvTreeNode* AddNode(TXjvTreeNode* Parent, const QString& Text);
  TXjvTreeNode* Node(QTreeWidgetItem* Item) const { return dynamic_cast<TXjvTreeNode*>(Item); }
  // All nodes in tree order (parents before their children).
  QList<TXjvTreeNode*> AllNodes() const;
  TXjvTreeNode* SelectedNode() const;

  bool IsChecked(TXjvTreeNode* Node) const { return Node && Node->Checked(); }
  void SetChecked(TXjvTreeNode* Node, bool Value);
  void SetCheckState(TXjvTreeNode* Node, quint8 State);
  int GetSelectionCount() const;
  TXjvTreeNode* GetSelection(int Index) const;
  // Position of the selected node among all nodes, -1 when none; -1 clears.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The row height: 16 before the window exists; values of 0 or below set
  // 16, and a value set before the window exists is lost.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  QColor LineColor() const { return fLineColor; }
  void SetLineColor(const QColor& Value);
  bool Checkboxes() const { return fCheckboxes; }
  virtual void SetCheckBoxes(bool Value);
  bool MultiSelect() const { return fMultiSelect; }
  void SetMultiSelect(bool Value);
  bool AllowGrayed() const { return fAllowGrayed; }
  void SetAllowGrayed(bool Value) { fAllowGrayed = Value; }
  bool AutoDragScroll = false;
  // The drag scroll for a pointer at Y: -1 within the top 20 pixels, 1
  // within 20 pixels of the bottom, else 0.
  int DragScrollDirection(int Y) const;
  // The scroll timer of a drag (200 ms, one line a tick).
  const QTimer* DragScrollTimer() const { return fScrollTimer; }

  std::function<void(QObject* Sender, TXjvTreeNode* Node)> OnNodeCheckedChange;
  std::function<void(QObject* Sender)> OnSelectionChange;
  // A label edit ended without a new text.
  std::function<void(QObject* Sender)> OnEditCancelled;
  std::function<void(QObject* Sender)> OnHorizontalScroll;
  std::function<void(QObject* Sender)> OnVerticalScroll;

protected:
  // The base: fires OnNodeCheckedChange unless check events are suppressed.
  virtual void TreeNodeCheckedChange(TXjvTreeNode* Node);
  bool SuppressCheckEvents = false;
  // The rectangle of a node's state icon (viewport coordinates).
  QRect StateIconRect(QTreeWidgetItem* Item) const;

  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dragLeaveEvent(QDragLeaveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

private:
  void StopDragScroll();

  bool fCheckboxes = false;
  bool fMultiSelect = false;
  bool fAllowGrayed = false;
  int fItemHeight = 16;
  QColor fLineColor;
  int fScrollDirection = 0;
  QTimer* fScrollTimer;
};
