#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TdmML;

// "Mailing List Properties": the open database's name, folders, figures and
// statistics, with the copy, optimise, groups, graphs and encryption commands.
class TdlgDBProperties : public QDialog {
  Q_OBJECT
public:
  // The modal result of "Graphs...".
  static constexpr int GraphsResult = 1999;

  explicit TdlgDBProperties(TdmML& Module, QWidget* Parent = nullptr);

  // Fills the fields from the open database.
  void ShowFields();
  void ShowEncrypted();
  void FillStatistics();
  void btnOKClick();

  QLineEdit *edtDBName, *edtDBPath, *edtSettingsPath, *edtMembers, *edtGroups, *edtDBSize, *edtCreated, *edtPassword;
  QComboBox* cmbStatistics;
  QTableWidget* sgdStatistics;
  QPushButton *btnCopyDB, *btnOptimize, *btnEditGroups, *btnStatistics, *btnEncryption, *btnOK, *btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TdmML& fModule;
};

// Shows the window over the active window; its modal result (GraphsResult
// when the graphs were asked for).
int ShowDBPropertiesDialog(TdmML& Module);
// The properties command: the window, then the graphs when asked for.
void RunDBPropertiesCommand(TdmML& Module);
