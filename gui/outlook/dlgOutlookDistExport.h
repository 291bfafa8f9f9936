#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TLinkLabel;
class TdmML;
class TXjvCheckTreeView;

// "Export Groups to Outlook": the contacts folder and the groups that
// become distribution lists there.
class TdlgOutlookDistExport : public QDialog {
  Q_OBJECT
public:
  // ExportFolder: the folder's text form, which OK replaces by the chosen
  // one. SettingsFile: the settings file holding [DistributionLists].
  TdlgOutlookDistExport(TdmML& DM, QString& ExportFolder, QString SettingsFile, QWidget* Parent = nullptr);

  void btnSelectClick();
  void btnokClick();

  QLabel* Label1;
  QLabel* Label2;
  QComboBox* cmbOutlookContactsFolder;
  QPushButton* btnSelect;
  QLabel* Label3;
  TXjvCheckTreeView* trvGroups;
  QMenu* popEditGroup;
  TLinkLabel* lnkSelectAll;
  TLinkLabel* lnkDeselectAll;
  QPushButton* btnok;
  QPushButton* BitBtn1;

private:
  TdmML& fDM;
  QString& fExportFolder;
  QString fSettingsFile;
};

// Shows the dialog over Owner; True after OK.
bool ShowOutlookDistExport(TdmML& DM, QString& ExportFolder, const QString& SettingsFile, QWidget* Owner);
