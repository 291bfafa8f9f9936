#pragma once

#include "gui/controls/XjvTreeView.h"

class TXjvCheckTreeView;

enum TXjvTVCheckBoxStyle { cbsNone, cbsNative, cbsJVCL };

// The check boxes of a check tree: the style, how far a check change
// cascades to children, and the five state indexes of boxes and radio items.
class TXjvTreeViewCheckBoxOptions {
public:
  explicit TXjvTreeViewCheckBoxOptions(TXjvCheckTreeView* Tree) : fTree(Tree) {}

  TXjvTVCheckBoxStyle Style() const { return fStyle; }
  void SetStyle(TXjvTVCheckBoxStyle Value);
  // 0 none, N > 0 that many levels, negative without limit.
  int CascadeLevels = 0;
  // Position 0 unchecked box, 1 checked box, 2 grayed box, 3 unchecked
  // radio, 4 checked radio; other positions read 0 and are not written.
  int Index(int Position) const;
  // Moves every node that had the old index to the new one.
  void SetIndex(int Position, int Value);
  int CheckBoxUncheckedIndex() const { return fIndexes[0]; }
  int CheckBoxCheckedIndex() const { return fIndexes[1]; }
  int CheckBoxGrayedIndex() const { return fIndexes[2]; }
  int RadioUncheckedIndex() const { return fIndexes[3]; }
  int RadioCheckedIndex() const { return fIndexes[4]; }
  // Copies the values of Source.
  void Assign(const TXjvTreeViewCheckBoxOptions& Source);

private:
  TXjvCheckTreeView* fTree;
  TXjvTVCheckBoxStyle fStyle = cbsNative;
  int fIndexes[5] = {1, 2, 3, 4, 5};
};

// A tree with two- and three-state check boxes and radio items whose check
// changes cascade to the children, and the delimited text form of the
// checked nodes.
class TXjvCheckTreeView : public TXjvTreeView {
  Q_OBJECT
public:
  explicit TXjvCheckTreeView(QWidget* Parent = nullptr);
  ~TXjvCheckTreeView() override;

  TXjvTreeViewCheckBoxOptions& CheckBoxOptions() { return *fOptions; }
  // Fires before a toggle; clearing AllowChange keeps the node as it is.
  std::function<void(QObject* Sender, TXjvTreeNode* Node, bool& AllowChange)> OnToggling;
  std::function<void(QObject* Sender, TXjvTreeNode* Node)> OnToggled;

  // A new node of a cbsJVCL tree with check boxes gets the unchecked index.
  TXjvTreeNode* AddNode(TXjvTreeNode* Parent, const QString& Text);
  // Check boxes on give every node without a state index the unchecked
  // one; off sets the style to cbsNone.
  void SetCheckBoxes(bool Value) override;

  bool IsNodeChecked(TXjvTreeNode* Node) const;
  quint8 GetNodeCheckState(TXjvTreeNode* Node) const;
  void SetCheckState(TXjvTreeNode* Node, quint8 State);
  void SetNodeChecked(TXjvTreeNode* Node, bool Checked, bool NoCascade);
  void SetChecked(TXjvTreeNode* Node, bool Checked) { SetNodeChecked(Node, Checked, false); }
  void UpdateGrayedState(TXjvTreeNode* Node, bool Cascade);
  // Sets the node's state to W (cascading L levels, see CascadeLevels).
  void SetCascadingState(TXjvTreeNode* Node, quint8 W, int L);
  // Toggles the node's state index unless OnToggling refuses; whether it
  // changed.
  virtual bool ToggleNode(TXjvTreeNode* Node);
  // The state a click or Space gives the node.
  quint8 NextCheckState(TXjvTreeNode* Node) const;
  // What a click on the state icon or Space does to the selected node.
  void ToggleSelectedNode();

  void SetAllCheckStates(quint8 State, bool Toggle);
  void CheckAll(bool Toggle) { SetAllCheckStates(1, Toggle); }
  void UncheckAll() { SetAllCheckStates(0, false); }
  void GrayAll() { SetAllCheckStates(2, false); }

  int GetCheckedNodes(bool WantText, QString& Text, bool StopAtFirst, const QString& Separator) const;
  int CheckedCount() const;
  bool HasChecked(bool OrSelected) const;
  bool HasSeveralChecked() const;
  int GetCheckedText(const QString& Separator, QString& Text) const;
  int GetCheckedItemsText(QString& Text, const QString& Separator) const;
  bool IsTextChecked(const QString& Text) const;
  void RenameNode(const QString& OldText, const QString& NewText, bool Resort, bool FirstOnly);
  // Checks the nodes named in Text (see the class comment of the drop-down)
  // and unchecks all others; "ALL", "ALL_GROUPS" and "ALL GROUPS" check all.
  void SetCheckedFromText(const QString& Text, QChar Delimiter, bool ExpandChecked);

  bool IsCheckBoxNode(const TXjvTreeNode* Node) const;
  bool IsRadioNode(const TXjvTreeNode* Node) const;

protected:
  void TreeNodeCheckedChange(TXjvTreeNode* Node) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void RunAllCheckStates(quint8 State, bool Toggle);

  std::unique_ptr<TXjvTreeViewCheckBoxOptions> fOptions;
};
