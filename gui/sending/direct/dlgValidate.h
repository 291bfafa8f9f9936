#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "sending/direct/ValidateDefaults.h"

namespace Ui {
class TdlgValidate;
}

// Which members a validation takes.
enum class TValidateMembers { Current, Unvalidated, All };

// "Validate E-mail Addresses...": the method, the addresses checked at once
// (e-mail validation only), the connect time-out and the members to take.
// Shown, it reads its options from [Validate_Defaults] of SettingsIni; OK
// writes them back. Unreadable or unwritable options are ignored.
class TdlgValidate : public QDialog {
  Q_OBJECT
public:
  // CurrentAvailable: the main window shows a member list that has members.
  TdlgValidate(const QString& SettingsIni, bool CurrentAvailable, QWidget* Parent = nullptr);
  ~TdlgValidate() override;

  TValidateDefaults Options() const;
  TValidateMembers Members() const;
  // The Help button's topic opener.
  std::function<void(const QString& Topic)> ShowHelp;

  void FormShow();
  void btnOKClick();
  void cmbValidateMethodChange();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<Ui::TdlgValidate> ui;
  QString fSettingsIni;
  bool fCurrentAvailable;
  bool fShown = false;
};
