#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "dialogs/ReprocessEntry.h"

class IEntryNavigator;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TdmML;
namespace Ui {
class TdlgReprocess;
}

// What the dialog needs besides the reprocessing services.
struct TReprocessDialogHost {
  TReprocessHost Reprocess;
  // The message boxes the automated messages allow for the action
  // (raAdd, raRemove, raUpdate) and the groups text.
  std::function<void(int Action, const QString& Groups, bool& AckEnabled, bool& OptInEnabled)> BoxesEnabled;
  // The remembered choices AckManualEntries and DoubleOptInManualEntries.
  bool RememberedAck = false;
  bool RememberedOptIn = false;
  // Stores the state of the enabled boxes as the remembered choices.
  std::function<void(bool AckEnabled, bool Ack, bool OptInEnabled, bool OptIn)> Remember;
  // Creates a group through the new-group dialog; its name, '' none.
  std::function<QString()> NewGroup;
};

// "Reprocess Failure": corrects and resubmits one entry of the
// processing-error log (tblErrors' current row) and walks the list.
class TdlgReprocess : public QDialog {
  Q_OBJECT
public:
  TdlgReprocess(QWidget* Owner, TdmML& DM, TReprocessDialogHost Host);
  ~TdlgReprocess() override;

  void SetNavigationGrid(IEntryNavigator* Grid) { fGrid = Grid; }
  // raAdd, raRemove, raUpdate, raNone when nothing is selected.
  int GetSelectedAction() const;
  // Loads the current error row; false when it is empty or loading failed.
  bool LoadCurrentEntry();
  // Shows the controls of the selected action and sets the boxes up.
  void cmbActionChange();
  // Hands the corrected request on; Interactive asks about invalid addresses.
  bool ReprocessCurrentEntry(bool Interactive);
  // Deletes the error row under the dialog; false (told, and the dialog
  // closed when shown) when that failed.
  bool DeleteCurrentEntry();
  // The form as the controls hold it.
  TReprocessForm Form() const;
  // The batch's set-up: boxes from the remembered choices as far as enabled,
  // blocking rules ignored.
  void PrepareForBatch();

  void btnokClick();
  void btnDeleteClick();
  void btnNextClick(bool Forward);

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void SetUpBoxes();
  void LoadRememberedChoices();
  // After a reprocess or delete: the entry now current, or close.
  void LoadOrClose();

  TdmML& fDM;
  TReprocessDialogHost fHost;
  IEntryNavigator* fGrid = nullptr;
  TReprocessEntry fEntry;
  QLabel *lblDate, *lblError, *lblEmail, *lblGroup, *lblAction;
  QPlainTextEdit* memDetails;
  QComboBox *cmbAction, *cmbEmail, *cmbGroup, *cmbNewEmail;
  QPushButton *btnNewGroup, *btnok, *btnCancel, *btnPrior, *btnNext, *btnDelete;
  QCheckBox *chkIgnoreRules, *chkSendAcknowledgement, *chkSendDoubleOptIn;
  QGroupBox *grpDetails, *grpReprocess;
  std::unique_ptr<Ui::TdlgReprocess> ui;
};
