#include "mainwindow/membereditor/MemberWindowRoutines.h"

#include <QFile>
#include <QRandomGenerator>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

}  // namespace

bool ControlHasValidEmailAddress(Tfrmmain& Window, const QString& Address, bool CheckRestrictions, bool Tell,
                                 const QString& Groups, const QString& Country) {
  const QString text = Address.trimmed();
  if (text.isEmpty()) {
    if (Tell)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified an e-mail address."),
                      TMessageButtons::OK, &Window);
    return false;
  }
  const TAddressValidation validation(OpenDatabase(), AddressValidationSettingsOf(Window.Settings().Records()));
  const TSmtpAddress address = MakeSmtpAddress(text, QString(), false);
  if (validation.CheckEmailAddress(address, CheckRestrictions, Groups, Country)) return true;
  if (!Tell) return false;
  return ShowUserMessage(TMessageKind::Question,
                         InvalidAddressQuestion(text, validation.GetAddressErrorText(address)),
                         TMessageButtons::YesNo, &Window) != TMessageAnswer::No;
}

void ResendLastSentMessage(Tfrmmain& Window) {
  TdmML* db = OpenDatabase();
  if (!db || !db->tblSendLog || !db->tblSendLog->Active()) {
    ControlBeep();
    return;
  }
  try {
    TLORNEXTable& log = *db->tblSendLog;
    log.SetFiltered(false);
    log.Last();
    const auto has = [&log](const char* Field) { return !log.FieldByName(QLatin1String(Field))->AsString().trimmed().isEmpty(); };
    if (log.RecordCount() > 0 && (has("Subject") || has("Body") || has("SenderEmail"))) {
      Window.ResendFromSendLog();
      return;
    }
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You do not have any messages in your send log."),
                    TMessageButtons::OK, &Window);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("ResendLastSentMessage"), QString::fromUtf8(E.what()));
    ControlBeep();
  }
}

void EnsureMailSendForAcknowledgements(Tfrmmain& Window) {
  if (ManualEntriesNeedMailSend(Window.Settings().Records())) CreatedmMailSend(Window);
}

QString TempHTMLFile() {
  const QString folder = GetTempFolder();
  if (folder.isEmpty()) return QString();
  // Another file may hold a name already: a few draws, each created exclusively.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const QString name = folder + QStringLiteral("~msg%1.htm").arg(QRandomGenerator::global()->bounded(9999));
    QFile file(name);
    if (file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      file.close();
      return name;
    }
  }
  return QString();
}
