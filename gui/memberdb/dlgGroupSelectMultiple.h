#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TLinkLabel;
class TdmML;
class TXjvCheckTreeView;

// "Select Groups": groups checked in a tree, sent to or excluded.
class TdlgGroupSelectMultiple : public QDialog {
  Q_OBJECT
public:
  TdlgGroupSelectMultiple(TdmML& DM, QWidget* Parent = nullptr);

  // The selection as the dialog would return it: the checked names ("ALL
  // GROUPS" when all are checked and sent to), or with "Exclude selected
  // Groups" the checked names and Exclude True ("ALL GROUPS" and False
  // when nothing is checked).
  QString Selection(bool& Exclude) const;
  void btnOKClick();

  QLabel* lblHeading;
  TXjvCheckTreeView* trvGroups;
  QMenu* popEditGroup;
  TLinkLabel* lnkSelAll;
  TLinkLabel* lnkDeselAll;
  QComboBox* cmbGroupSelection;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  TdmML& fDM;
};

// Shows the chooser with Groups checked; on OK Groups and Exclude receive
// the selection.
bool ShowGroupSelectMultipleDialog(TdmML& DM, QWidget* Owner, QString& Groups, bool& Exclude, const QString& Heading);
