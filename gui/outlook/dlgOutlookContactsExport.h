#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TdmML;

// "Add Member to Outlook Contacts": the contacts folder and the two options
// for writing the current member, or the selected members, into contacts.
class TdlgOutlookContactsExport : public QDialog {
  Q_OBJECT
public:
  // ExportFolder: the folder's text form, which OK replaces by the chosen
  // one. MemberIDs: the selected members (unused with CurrentMemberOnly).
  TdlgOutlookContactsExport(TdmML& DM, QString& ExportFolder, QWidget* Parent = nullptr);

  bool CurrentMemberOnly = false;
  QList<int> MemberIDs;

  void btnSelectFolderClick();
  void btnokClick();

  QLabel* lblHeading;
  QLabel* Label2;
  QComboBox* cmbOutlookContactsFolder;
  QPushButton* btnSelectFolder;
  QLabel* lblOptions;
  QCheckBox* chkWatchForDupes;
  QCheckBox* chkAddGroupsAsCats;
  QPushButton* btnok;
  QPushButton* BitBtn1;

private:
  TdmML& fDM;
  QString& fExportFolder;
};

// Shows the dialog over Owner for the current member (CurrentMemberOnly) or
// for MemberIDs; True after OK.
bool ShowOutlookContactsExport(TdmML& DM, QString& ExportFolder, bool CurrentMemberOnly, const QList<int>& MemberIDs,
                               QWidget* Owner);
