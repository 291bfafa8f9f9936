/*
 * Installs two hooks that let lower layers ask for an email address through a dialog and queue a
 * sending summary as an automated message.
 */
#include "mainwindow/AddressDialogProgramServices.h"

#include <QApplication>

#include "foundation/XMessage.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "mainwindow/frmmain.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfile.h"
#include "sending/mailsend/MailSendHooks.h"
#include "tasks/automated/AutomatedMessageQueue.h"

void InstallAddressDialogProgramServices(Tfrmmain& Window) {
  // The hook keeps a reference to Window, so it must not be called after the window is gone. On
  // cancel, Address stays unchanged.
  SetAskEmailAddressHook([&Window](const QString& Prompt, QString& Address) {
    TSmtpAddress address;
    SetSmtpAddressText(address, Address);
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : &Window;
    if (!AskEmailAddress(owner, Prompt, address)) return false;
    Address = GetSmtpAddressText(address);
    return true;
  });
  SetSummaryReportQueueHook([](const TSummaryReport& Report) {
    // The first address is taken below, which needs a non-empty list.
    if (Report.Addresses.isEmpty()) return false;
    const TXMessage message = MakeXMessage(Report.Subject, Report.Body, Report.Body, false, QString(), false);
    return SendMessageNoFile_ALT(QStringLiteral("Sending Task Summary"), message,
                                 MakeSmtpAddressFromEmail(Report.Addresses.first(), false), kAutomatedRoleProfileID,
                                 TSmtpAddress{}, Report.Attachments, false, Report.Addresses, QString());
  });
}
