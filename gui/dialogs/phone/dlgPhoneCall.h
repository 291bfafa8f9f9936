#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TdlgPhoneCall;
}

// What "Call Member" reads and keeps: [Sending] PhoneDialingPort,
// PhoneDialingAddHistory and the ports' devices (PhoneDialingDevice1..4).
struct TPhoneCallSettings {
  int Port = 0;
  bool AddHistory = true;
  QStringList Devices;
};

// The modal result of a dial after which the call is to be recorded.
constexpr int kPhoneCallAddHistory = 99;

// "Call Member": dials the chosen number; closes with kPhoneCallAddHistory
// when the history box is checked, else with mrOk; stays open when
// dialling failed.
class TdlgPhoneCall : public QDialog {
  Q_OBJECT
public:
  // Settings is updated (AddHistory) by "Dial Number" only.
  TdlgPhoneCall(const QStringList& Numbers, TPhoneCallSettings& Settings, QWidget* Parent = nullptr);
  ~TdlgPhoneCall() override;

private:
  void DialNumber();

  std::unique_ptr<Ui::TdlgPhoneCall> ui;
  TPhoneCallSettings& fSettings;
};

// Shows the dialog modally: kPhoneCallAddHistory, mrOk or mrCancel.
int RunPhoneCall(const QStringList& Numbers, TPhoneCallSettings& Settings, QWidget* Parent = nullptr);
