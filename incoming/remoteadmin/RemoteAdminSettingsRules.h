#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ProgramSettings.h"

// What the settings window "Remote Administration Commands" holds, apart
// from its widgets.
struct TRemoteAdminForm {
  bool Allow = false;
  QStringList Addresses;
  bool UsePassword = false;
  QString Password;
  bool UseCcAddress = false;
  QString CcAddress;
  bool UseAdminGroup = false;
  QString AdminGroup;
};

// The form of the settings.
TRemoteAdminForm RemoteAdminFormOf(const TRemoteAdminCommands& Settings, const QStringList& Addresses,
                                   const QString& DefaultGroup);
// Why OK may not close the window; '' when it may. Commands need a password
// (a sender's address alone is easily forged), and it holds no blank.
QString RemoteAdminFormRefusal(const TRemoteAdminForm& Form);
// The settings of the form (REQUIRES: no refusal).
void ApplyRemoteAdminForm(const TRemoteAdminForm& Form, TRemoteAdminCommands& Settings, QStringList& Addresses);
