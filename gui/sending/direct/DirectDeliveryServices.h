#pragma once

#include <functional>

#include "sending/batch/BatchServices.h"
#include "sending/direct/DirectDelivery.h"
#include "sending/mailsend/MailSendHooks.h"

class QWidget;
class TdmMailSend;
class TdmML;
class TdlgEmailServer;

// What direct delivery needs of the program: the sending module, the open
// database (for recipients from a task's send list), the batch services
// (the send-cancel flag, the stagger wait), the settings of a run and the
// recipient view of the task being sent.
struct TDirectDeliveryServices {
  std::function<TdmMailSend*()> MailSend;
  std::function<TdmML*()> Database;
  std::function<TBatchServices()> Batch;
  std::function<TDirectDeliveryOptions()> Options;
  std::function<void()> ShowActiveTaskRecipients;  // empty: not available
  std::function<QWidget*()> Owner;                 // the window's parent
};

// Shows the window modally, or modelessly while a loop of the caller's runs
// until the window has closed.
void RunDeliveryWindow(TdlgEmailServer& Window, bool Modal);

// Sends one send of the sending module through the direct-delivery window:
// method 5 straight to the exchangers with the profile's internal-server
// settings, method 4 with several connections through the profile's SMTP
// server (its TLS and login as the single-connection method uses them).
TMethodResult SendThroughDirectDeliveryWindow(const TMethodSend& Send, const TDirectDeliveryServices& Services);

// Installs the window into the sending module's hook.
void InstallDirectDeliveryServices(TDirectDeliveryServices Services);
