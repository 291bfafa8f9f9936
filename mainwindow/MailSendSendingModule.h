#pragma once

#include <functional>

#include "mainwindow/SendingModule.h"

class TdmMailSend;

// The automation's sending module over the program's sending module
// (TdmMailSend): one SMTP connection kept between messages, POP before
// SMTP, single messages without any box. The module comes from Provider on
// each call; a null module (the window gone) fails every call with a last
// error that says so.
class TMailSendSendingModule : public TSendingModule {
public:
  explicit TMailSendSendingModule(std::function<TdmMailSend*()> Provider);

  bool Connect(TSendingProfile& Profile) override;
  void Disconnect() override;
  bool Connected() const override;
  bool PopBeforeSmtp(TSendingProfile& Profile) override;
  bool SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) override;
  QString LastError() const override;
  void ClearLastError() override;
  bool InternetConnected(int Method) override;
  void SetLateOutcomes(std::function<void(bool Sent, const QString& Error)> Take) override;
  bool OutcomeDue() const override;
  void FlushOutcomes() override;

private:
  std::function<TdmMailSend*()> fProvider;
  TdmMailSend* Module() const { return fProvider ? fProvider() : nullptr; }
};
