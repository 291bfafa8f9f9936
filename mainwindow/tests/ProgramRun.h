#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <functional>

#include "foundation/UserMessages.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/frmmain.h"

namespace qvt::test {

// Runs the program as a user starts it and, once its main window shows,
// Work on it; then ends the program as the system would. The program's
// exit code.
inline int RunProgramUntilShown(const std::function<void(Tfrmmain& Window)>& Work) {
  QTimer poll;
  bool done = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    Tfrmmain* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmmain" && w->isVisible()) window = qobject_cast<Tfrmmain*>(w);
    if (!window || done) return;
    done = true;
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

}  // namespace qvt::test
