#pragma once

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include "sending/SmtpCli.h"

// Runs requests of a Te_SmtpCli one at a time through the event loop and
// keeps what it showed.
class SmtpClientHarness {
public:
  SmtpClientHarness() {
    Client.OnRequestDone = [this](TSmtpRequest Request, int Error) {
      ++fDone;
      LastRequest = Request;
      LastError = Error;
      fLoop.quit();
    };
    // QVT_SMTP_TRACE=1 prints the dialogue while a test is being debugged.
    Client.OnDisplay = [this](const QString& Line) {
      Shown << Line;
      if (qEnvironmentVariableIsSet("QVT_SMTP_TRACE")) qInfo("%s", qPrintable(Line.left(200)));
    };
    Client.OnCommand = [this](const QString& Line) { Commands << Line; };
  }

  // Issues the request and returns its status word; -1 when it did not
  // complete within 30 s, -2 when it completed more than once.
  int Run(void (Te_SmtpCli::*Request)()) {
    const int before = fDone;
    (Client.*Request)();
    if (fDone == before) {
      QTimer limit;
      limit.setSingleShot(true);
      QObject::connect(&limit, &QTimer::timeout, &fLoop, &QEventLoop::quit);
      limit.start(30000);
      fLoop.exec();
    }
    if (fDone == before) return -1;
    // A second completion would arrive on the next turns of the loop.
    QEventLoop settle;
    QTimer::singleShot(20, &settle, &QEventLoop::quit);
    settle.exec();
    return fDone == before + 1 ? LastError : -2;
  }

  // Connect, Helo, MailFrom, RcptTo, Data and Quit; the first failing
  // status, or 0.
  int SendMessage() {
    for (auto request : {&Te_SmtpCli::Connect, &Te_SmtpCli::Helo, &Te_SmtpCli::MailFrom, &Te_SmtpCli::RcptTo,
                         &Te_SmtpCli::Data, &Te_SmtpCli::Quit}) {
      const int status = Run(request);
      if (status != 0) return status;
    }
    return 0;
  }

  Te_SmtpCli Client;
  QStringList Shown;
  QStringList Commands;
  TSmtpRequest LastRequest = smtpCustom;
  int LastError = -1;

private:
  QEventLoop fLoop;
  int fDone = 0;
};
