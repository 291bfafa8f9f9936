#include "mainwindow/SmsProgramServices.h"

#include <QPointer>

#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/PhoneNumberHook.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/frmmain.h"
#include "gui/sending/sms/SmsServices.h"
#include "sending/sms/SmsText.h"
#include "tasks/BatchRunServices.h"

void InstallSmsProgramServices(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  TSmsSendServices services;
  services.MailSend = [window]() -> TdmMailSend* { return window ? CreatedmMailSend(*window) : nullptr; };
  services.Database = []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; };
  services.Batch = [] { return TaskBatchServices(); };
  services.Owner = [window]() -> QWidget* { return window.data(); };
  InstallSmsSendServices(std::move(services));
  SetValidPhoneNumberHook([](const QString& Number) { return IsValidPhoneNumber(Number); });
}
