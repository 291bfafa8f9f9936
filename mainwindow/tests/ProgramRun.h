#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QStackedWidget>
#include <QTimer>

#include <csignal>
#include <functional>

#include "foundation/ServerSettings.h"
#include "foundation/UserMessages.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/frmmain.h"
#include "sending/SendingProfiles.h"
#include "testsupport/ModalDialogs.h"

namespace qvt::test {

// Closes the setup wizard that a fresh settings folder opens at the first
// start on its Intro page (as its Cancel would, without the question), for
// the runs of tests about other work.
class SetupWizardCloser {
public:
  SetupWizardCloser() {
    QObject::connect(&fPoll, &QTimer::timeout, [] { CloseNow(); });
    fPoll.start(10);
  }
  // Closes it at once, so that the work that follows meets no modal window.
  static void CloseNow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == "TdlgSetupWizard") {
        auto* pages = d->findChild<QStackedWidget*>("pgcWizard");
        if (!pages || !pages->currentWidget() || pages->currentWidget()->objectName() != "tsIntro") continue;
        d->done(QDialog::Rejected);
        // The main window is active again, as when the user closes it.
        if (QWidget* owner = d->parentWidget()) owner->window()->activateWindow();
      }
  }

private:
  QTimer fPoll;
};

// Runs the program as a user starts it and, once its main window shows,
// Work on it; then ends the program as the system would. The program's
// exit code.
inline int RunProgramUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
  SetupWizardCloser wizard;
  QTimer poll;
  bool done = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    Tfrmmain* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
    if (!window || done) return;
    done = true;
    wizard.CloseNow();
    Work(*window);
    SetUserMessageHook({});
    raise(SIGTERM);
  });
  poll.start(50);
  const int result = RunProgram();
  EXPECT_TRUE(done) << "the window never showed";
  return result;
}

// Fetches and processes the messages of the list account User on the POP3
// server of 127.0.0.1 at Port, in the background as the mail check does.
inline void RetrieveListAccount(int Port, const QString& User, const QString& Password) {
  TAccountRetrieval request;
  request.Account.Clear();
  request.Account.AccountType = kPopAccount;
  request.Account.Pop = MakePopSettings("127.0.0.1", User, Password, 0, Port);
  request.IsListAccount = true;
  request.InBackground = true;
  std::unique_ptr<TRetrievalWindow> run = CreateRetrievalWindow(request, nullptr);
  ASSERT_TRUE(run);
  run->Start();
}

// Makes profile 100 send through the SMTP server of 127.0.0.1 at Port and
// gives it the automated messages.
inline void SendAutomatedMessagesThroughLoopback(int Port) {
  TSendingProfile profile;
  profile.ID = 100;
  profile.ProfileName = "Loopback";
  profile.SendingMethod = 4;
  profile.SenderAddress = TSmtpAddress{"List Owner", "owner@example.net"};
  profile.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, Port, 30, 1);
  ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
  SendingProfiles().SetRoleProfileID(kAutomatedRole, 100);
}

}  // namespace qvt::test
