#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>

#include <functional>

#include "gui/controls/XjvCheckTreeView.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TXjvTreeNode;

// The drop-down window of the check-tree combo: a frameless pop-up holding
// the tree. It has no value of its own.
class TXjvPrivForm : public QFrame {
  Q_OBJECT
public:
  explicit TXjvPrivForm(QWidget* Parent);
  TXjvCheckTreeView* Tree() const { return fTree; }
  // Called when the pop-up closes, with whether it was accepted.
  std::function<void(bool Accept)> OnCloseUp;
  void CloseUp(bool Accept);

protected:
  void hideEvent(QHideEvent* Event) override;

private:
  TXjvCheckTreeView* fTree;
  bool fClosing = false;
};

enum TXjvCHBQuoteStyle { qsNone, qsSingle, qsDouble };

// An edit box whose drop-down is a check tree; its text is the delimited
// list of the checked node texts, and a typed list checks those nodes when
// the tree drops down. Used for every choice of one or more groups.
class TXjvCheckTreeViewComboBox : public QWidget {
  Q_OBJECT
public:
  explicit TXjvCheckTreeViewComboBox(QWidget* Parent = nullptr);
  ~TXjvCheckTreeViewComboBox() override;

  QString Text() const;
  void SetText(const QString& Value);
  TXjvCheckTreeView* Tree() const;
  QList<TXjvTreeNode*> GetItems() const;
  void CheckAll();
  void UncheckAll();

  QChar Delimiter = ',';
  QString CapSelectAll = "Select All";
  QString CapDeSelectAll = "Deselect All";
  QColor NoFocusColor;  // invalid: the window colour
  TXjvCHBQuoteStyle QuoteStyle = qsNone;
  int CheckboxOptionsCascadeLevels = 0;
  bool Sorted() const { return fSorted; }
  void SetSorted(bool Value);
  int DropDownLines() const { return fDropDownLines; }
  // Accepted only from 2 to 50.
  void SetDropDownLines(int Value);
  bool Checkboxes() const { return fCheckboxes; }
  void SetCheckboxes(bool Value);
  bool ShowRoot() const { return fShowRoot; }
  void SetShowRoot(bool Value);
  TXjvTVCheckBoxStyle CheckboxOptionsStyle() const { return fStyle; }
  void SetCheckboxOptionsStyle(TXjvTVCheckBoxStyle Value);
  // The number of checked items the text names.
  int CheckedCount() const { return fCheckedCount; }
  bool TextChanged() const { return fTextChanged; }

  std::function<void(QObject* Sender)> OnChange;

  // Prepares and shows the drop-down / closes it.
  void BeforeDropDown();
  void DropDown();
  void CloseUp(bool Accept);
  bool IsDroppedDown() const;
  // The two context-menu commands of the drop-down tree.
  void SelectAll();
  void DeselectAll();
  QMenu* TreeMenu() const { return fMenu; }
  QLineEdit* Edit() const { return fEdit; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void NodeCheckedChange(TXjvTreeNode* Node);
  void WriteText(const QString& Value);
  void Changed();
  void ApplyTreeOptions();

  QLineEdit* fEdit;
  QToolButton* fButton;
  TXjvPrivForm* fPopup;  // owned through the widget tree
  QMenu* fMenu;
  QAction* fSelectAll;
  QAction* fDeselectAll;
  bool fSorted = false;
  int fDropDownLines = 12;
  bool fCheckboxes = true;
  bool fShowRoot = false;
  TXjvTVCheckBoxStyle fStyle = cbsJVCL;
  int fCheckedCount = 0;
  bool fTextChanged = false;
  bool fGuard = false;  // set while the control writes its own text
};
