#pragma once

#include <functional>

#include "sending/batch/BatchServices.h"
#include "sending/mailsend/MailSendHooks.h"

class QWidget;
class TdmMailSend;
class TdmML;

// What the SMS method needs of the program: the sending module, the open
// database (for recipients from a task's send list), the batch services
// (the send-cancel flag) and the recipient view of the task being sent.
struct TSmsSendServices {
  std::function<TdmMailSend*()> MailSend;
  std::function<TdmML*()> Database;
  std::function<TBatchServices()> Batch;
  std::function<void()> ShowActiveTaskRecipients;  // empty: not available
  std::function<QWidget*()> Owner;                 // the window's parent
};

// Sends one SMS send of the sending module through the delivery window with
// the program's gateway settings (SmsHostSettings).
TMethodResult SendSmsThroughWindow(const TMethodSend& Send, const TSmsSendServices& Services);

// Installs the SMS method into the sending module's hook.
void InstallSmsSendServices(TSmsSendServices Services);
