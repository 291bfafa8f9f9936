#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TXjvCheckTreeView;
class TdmML;

// The tree's check states, as the group trees keep them.
enum TGroupCheckState : quint8 { gcsClear = 0, gcsTicked = 1, gcsGrayed = 2 };

// What OK does with the group states: nothing to do (Cancel), the question
// whether to remove the members from the database (every group clear), or
// OK.
enum class TGroupDialogOutcome { Cancel, AskRemoveMembers, Accept };
TGroupDialogOutcome GroupDialogOutcome(const QList<quint8>& States);

// "Set Group Membership": the groups of one member or of several selected
// members, each ticked (added), clear (removed) or grayed (unchanged). OK
// with every group clear asks and, on Yes, ends with kRemoveMembers: the
// caller then removes the members from the database.
class TdlgGroupsOfUser : public QDialog {
  Q_OBJECT
public:
  static constexpr int kRemoveMembers = 7;  // the result after the removal question

  TdlgGroupsOfUser(TdmML& DM, bool MemberSendingAllowed, bool SubscribeDoubleOpt, bool UnsubscribeDoubleOpt,
                   QWidget* Parent = nullptr);

  void SetHeading(const QString& Text);
  // The IDs (decimal text) of the ticked and of the clear groups after OK.
  const QStringList& AddList() const { return fAddList; }
  const QStringList& RemoveList() const { return fRemoveList; }
  bool GetSendWelcomeMessages() const;
  void btnOKClick();
  // The enabled state of the welcome box: only while groups send welcome
  // messages.
  void UpdateWelcomeBox();

  QLabel* lblHeading;
  TXjvCheckTreeView* trvGroupMembership;
  QPushButton* lnkSelectAll;
  QPushButton* lnkDeselectAll;
  QPushButton* lnkGreyAll;
  QCheckBox* chkSendWelcomeMessages;
  QPushButton* btnAddGroup;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TdmML& fDM;
  bool fMemberSendingAllowed, fSubscribeDoubleOpt, fUnsubscribeDoubleOpt;
  QStringList fAddList, fRemoveList;
};
