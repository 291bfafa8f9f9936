#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TXjvCheckTreeView;

// "Find Group": a group name to search for, whole or partial. The last
// search (text and flag) is remembered for the run.
class TdlgGroupFind : public QDialog {
  Q_OBJECT
public:
  // Names fills the search list.
  TdlgGroupFind(const QStringList& Names, QWidget* Parent = nullptr);
  ~TdlgGroupFind() override;

  QString SearchText() const;
  bool Partial() const;

  QLabel* lblHeading;
  QLabel* lblName;
  QComboBox* cmbSearchText;
  QCheckBox* chkAllowPartialMatches;
  QPushButton* btnFind;
  QPushButton* btnCancel;
};

// The remembered search of the finder.
QString& LastGroupSearchText();
bool& LastGroupSearchPartial();

// Shows the finder; Text and Partial receive the search also after Cancel.
// True when Find was pressed.
bool ShowGroupFindDialog(const QStringList& Names, QString& Text, bool& Partial);
// After Find, selects the group in the tree; "A group of the specified name
// could not be found." when none matches.
void FindGroupInTreeWithDialog(TXjvCheckTreeView* Tree, const QStringList& Names);
