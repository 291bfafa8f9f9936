#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class TdmML;
class TXjvCheckTreeViewComboBox;

// "Delete Group": the confirmation of a group deletion and where the
// members go: removed from the list, or moved to the group of cmbGroup.
class TdlgGroupDelete : public QDialog {
  Q_OBJECT
public:
  TdlgGroupDelete(TdmML& DM, QWidget* Parent = nullptr);

  // The move target; '' when the members are removed.
  QString TargetGroup() const;
  void btnokClick();

  QLabel* lblHeading;
  QLabel* lblMembers;
  QRadioButton* rdbDeleteMembers;
  QRadioButton* rdbMoveMembers;
  TXjvCheckTreeViewComboBox* cmbGroup;
  QPushButton* btnNewGroup;
  QPushButton* btnok;
  QPushButton* btnCancel;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void UpdateOK();

  TdmML& fDM;
};

// The group editor's new group: the name of the group it created, '' when
// cancelled or without a provider.
void SetNewGroupEditorHook(std::function<QString(QWidget* Owner)> Hook);
QString EditNewGroup(QWidget* Owner);
// The group to preselect: [Settings] DefaultGroup, else the first group,
// else "General".
QString DatabaseDefaultGroupName(TdmML& DM);
