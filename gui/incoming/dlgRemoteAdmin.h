#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "foundation/ProgramSettings.h"

class TdmML;
namespace Ui {
class TdlgRemoteAdmin;
}

// "Remote Administration Commands": who may run the mailing list by e-mail,
// the password and the copy of the replies.
class TdlgRemoteAdmin : public QDialog {
  Q_OBJECT
public:
  TdlgRemoteAdmin(TdmML& DM, const TRemoteAdminCommands& Settings, const QStringList& Addresses,
                  QWidget* Parent = nullptr);
  ~TdlgRemoteAdmin() override;

  // The settings and permitted addresses as OK left them.
  const TRemoteAdminCommands& Settings() const { return fSettings; }
  const QStringList& Addresses() const { return fAddresses; }

  void FormShow();
  void chkRemoteAdminCommandsClick();
  void chkRACGroupClick();
  void btnAddClick(bool Edit);
  void btnRemoveClick();
  void btnOKClick();

private:
  void FillAddresses();
  QString GroupNameOfID(int ID);

  std::unique_ptr<Ui::TdlgRemoteAdmin> ui;
  TdmML& fDM;
  TRemoteAdminCommands fSettings;
  QStringList fAddresses;  // the list being edited, then the saved one
  QStringList fSavedAddresses;
};

// Opens the window over the settings; True when OK changed them.
bool EditRemoteAdminSettings(TdmML& DM, TRemoteAdminCommands& Settings, QStringList& Addresses, QWidget* Parent);
