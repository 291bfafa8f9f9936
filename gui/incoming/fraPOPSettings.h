#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "foundation/ServerSettings.h"
#include "incoming/RetrievalAccounts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class TLinkLabel;
namespace Ui {
class TfraPOPSettings;
}

// The POP server settings frame: server, port, user, password (masked,
// never shown in clear), encryption, the list-wide show-errors and time-out,
// and "Copy from..." the other POP accounts.
class TfraPOPSettings : public QWidget {
  Q_OBJECT
public:
  explicit TfraPOPSettings(QWidget* Parent = nullptr);
  ~TfraPOPSettings() override;

  void GetSettings(TPopSettings& Settings) const;
  void SetSettings(const TPopSettings& Settings);
  // The list-wide POPShowConnectionErrors and PopTimeOut into the frame / back.
  void LoadOptions(const TRetrievalAccounts& Accounts);
  void SaveOptions(TRetrievalAccounts& Accounts) const;
  // The POP accounts other than ExcludedID; the link is hidden when there are none.
  void FillCopyMenu(const TRetrievalAccounts& Accounts, int ExcludedID);
  bool CheckSettings(bool AllowEmptyHost) const;
  // Seconds: the frame's when the time-out is shown, else the list-wide one.
  int GetTimeOut() const;
  void SetTimeOutShown(bool Shown);

  // Called when the user changes the server name.
  std::function<void()> OnServerChange;

  QLineEdit* edtPOPServer;
  QSpinBox* spnPOPPort;
  QLineEdit* edtUsername;
  QLineEdit* edtPassword;
  QComboBox* cmbSSL;
  QCheckBox* chkPOPShowErrors;
  QSpinBox* spnPopTimeOut;
  QLabel* lblTimeOut;
  TLinkLabel* lnkCopySettings;
  QMenu* mnuCopySettings;

private:
  void cmbSSLChange();
  std::unique_ptr<Ui::TfraPOPSettings> ui;
  void CopyFrom(int ID);

  TRetrievalAccounts fCopySource;  // the accounts the copy menu lists
  int fListTimeOut = 30;          // the list-wide time-out
  bool fFilling = false;          // SetSettings is filling the controls
  bool fTimeOutShown = true;
};
