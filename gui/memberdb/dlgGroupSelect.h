#pragma once

#include <QDialog>

#include "foundation/SmtpAddress.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TdmML;
class TXjvCheckTreeViewComboBox;

// "Choose Group": one group (or with MultipleGroups a comma list) from the
// drop-down group tree, optionally with an e-mail address. OK closes only
// when every check passes.
class TdlgGroupSelect : public QDialog {
  Q_OBJECT
public:
  TdlgGroupSelect(TdmML& DM, bool MultipleGroups, QWidget* Parent = nullptr);

  bool AllowAllGroups() const { return fAllowAllGroups; }
  // Turning it on fills the combo again with "All Groups" and without check boxes.
  void SetAllowAllGroups(bool Value);
  bool CheckGroups = true;
  bool MultipleGroups = false;
  // Shows the address field, growing the window by the field's height.
  void ShowAddress(const QString& Address);
  void btnOKClick();

  QLabel* lblHeading;
  QLabel* lblGroupName;
  TXjvCheckTreeViewComboBox* cmbGroup;
  QLabel* lblAddress;
  QLineEdit* edtAddress;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TdmML& fDM;
  bool fAllowAllGroups = false;
};

// Shows the chooser; on OK GroupName gets the combo's text (empty for all
// groups) and Address the address field's text.
bool ShowGroupSelectDialog(TdmML& DM, QWidget* Owner, const QString& Caption, const QString& Heading,
                           QString& GroupName, bool WithAddress, TSmtpAddress& Address, bool CheckGroups,
                           bool AllowAllGroups, bool MultipleGroups);
// GroupName starts as Default and is emptied when the user cancels.
void SelectGroup(TdmML& DM, QWidget* Owner, const QString& Caption, const QString& Heading, const QString& Default,
                 bool CheckGroups, bool AllowAllGroups, bool MultipleGroups, QString& GroupName);
// The Ctrl+A of the group combos: checks all nodes when the drop-down is
// open, else sets the text to "All Groups". True when the key was taken.
bool GroupsComboFormKeyDown(TXjvCheckTreeViewComboBox& Combo, QKeyEvent* Event);
