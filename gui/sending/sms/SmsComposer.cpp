#include "gui/sending/sms/SmsComposer.h"

#include <QPointer>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/sending/sms/dlgOptionsSMS.h"
#include "gui/sending/sms/dlgSendSMS.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "sending/sms/SmsHostSettings.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"

bool ComposeSms(TdmML& DM, const TSmsComposerSettings& Settings, const QStringList& Numbers, const QString& Text,
                QWidget* Owner) {
  const QString tag = QStringLiteral("PromptToSendSMSMessage");
  AddToDebugLog(tag, QStringLiteral("Start"));
  if (CreateOrLoadSendMailTable(DM, 0, QString(), false).isEmpty()) {
    AddToDebugLog(tag, QStringLiteral("CreateSendMailTable not created"));
    return false;
  }
  AddToDebugLog(tag, QStringLiteral("Create SendMailTable"));
  bool queued = false;
  {
    auto w = std::make_unique<TdlgSendSMS>(DM, Settings, Owner);
    const QPointer<TdlgSendSMS> shown(w.get());
    CreateSendRecipientsDialogs(Owner, 2, [shown] {
      if (shown) shown->UpdateRecipients();
    });
    w->SetNumbers(Numbers);
    if (!Text.isEmpty()) w->SetText(Text);
    w->exec();
    queued = w->Queued();
    FreeSendRecipientsDialogs();
  }
  // The task owns a queued list now; its run opens the file itself.
  CloseSendListTable(DM, 0, !queued);
  return queued;
}

bool EditSmsTaskMessage(TdmML& DM, const TSmsComposerSettings& Settings, QWidget* Owner) {
  TdlgSendSMS w(DM, Settings, Owner);
  CreateSendRecipientsDialogs(Owner, 2, {});
  bool saved = false;
  if (w.LoadFromCurrentTask()) {
    w.exec();
    saved = w.Queued();
  }
  FreeSendRecipientsDialogs();
  return saved;
}

bool EditSmsSettings(QWidget* Owner, bool ShowGatewaySettings, bool ShowStart, TDateTime& Start) {
  TdlgOptionsSMS dialog(ShowGatewaySettings, ShowStart, Owner);
  if (ShowGatewaySettings) dialog.LoadSettings(SmsHostSettings());
  if (ShowStart) dialog.SetStart(Start);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (ShowGatewaySettings) SmsHostSettings() = dialog.DialogSettings();
  if (ShowStart) Start = dialog.Start();
  return true;
}

bool EditSmsTaskStart(TdmML& DM, QWidget* Owner) {
  TLORNEXTable& t = *DM.tblSendTasks;
  if (!t.Active() || t.IsEmpty()) return false;
  TDateTime start = DateTimeField(t, "NextSend");
  if (!EditSmsSettings(Owner, false, true, start)) return false;
  try {
    t.Edit();
    SetDateTimeField(t, "NextSend", start);
    t.Post();
  } catch (const std::exception& E) {
    try {
      t.Cancel();
    } catch (const std::exception&) {
    }
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered saving your message task: \r\n") + ExceptionMessage(E),
                    TMessageButtons::OK, Owner);
    return false;
  }
  return true;
}
