/*
 * Delivers messages over a client that exists from Connect until Disconnect; a null fClient means
 * there is no session. SendMessage uses an open connection, or opens one and closes it again after
 * the message. Failed requests pass through Fail, which keeps the text for LastError.
 */
#pragma once

#include <QStringList>

#include "mainwindow/SendingModule.h"
#include "sending/EmailServerMime.h"
#include "sending/SmtpCli.h"
#include "sending/tests/SmtpClientHarness.h"

// A sending module for tests: the program's SMTP client and MIME writer
// against the profile's host and port (no TLS, no AUTH), driven
// synchronously. It counts the connections it opens.
class SmtpTestSendingModule : public TSendingModule {
public:
  bool Connect(TSendingProfile& Profile) override {
    Disconnect();
    fClient = std::make_unique<SmtpClientHarness>();
    Te_SmtpCli& c = fClient->Client;
    c.Host = Profile.SmtpSettings.Host;
    c.Port = QString::number(Profile.SmtpSettings.Port);
    c.SignOn = QStringLiteral("client.test");
    c.TlsMode = smtpTlsNone;
    c.TimeOut = 20;
    // Counted before the first request, so failed attempts count too.
    ++connections;
    for (auto request : {&Te_SmtpCli::Connect, &Te_SmtpCli::Helo})
      if (const int status = fClient->Run(request); status != 0) return Fail(status);
    return true;
  }
  void Disconnect() override {
    if (!fClient) return;
    if (fClient->Client.Connected()) fClient->Run(&Te_SmtpCli::Quit);
    fClient.reset();
  }
  bool Connected() const override { return fClient && fClient->Client.Connected(); }
  bool PopBeforeSmtp(TSendingProfile&) override {
    ++popLogons;
    return popSucceeds;
  }
  bool SendMessage(TSendingProfile& Profile, const TAutomatedMessage& Message) override {
    extraHeaders << Message.ExtraHeaders;
    // Remembers whether this call opened the connection, because one opened by the caller must
    // stay open for the next message.
    const bool own = !Connected();
    if (own && !Connect(Profile)) return false;
    Te_SmtpCli& c = fClient->Client;
    TEmailServerMime mime;
    mime.SetMessageID(QStringLiteral("client.test"));
    mime.SetPlainText(GetXMessageText(Message.Message));
    for (const QString& file : Message.Attachments) mime.AddFile(file, false);
    mime.Build();
    c.FromName = Message.Sender.Email;
    // The envelope takes all recipients, while the To header below names only Message.To. With one
    // address each in To, Cc and Bcc, three are sent to and one is shown.
    c.RcptName = Message.To + Message.Cc + Message.Bcc;
    c.HdrFrom = Message.Sender.Email;
    c.HdrTo = Message.To.join(QStringLiteral(", "));
    c.HdrSubject = Message.Message.Subject;
    c.ContentType = smtpMultiPart;
    c.MultiPartHeader = mime.HeaderBlock();
    c.MailMessage = QString::fromLatin1(mime.Text()).split(QStringLiteral("\r\n"));
    bool ok = true;
    for (auto request : {&Te_SmtpCli::MailFrom, &Te_SmtpCli::RcptTo, &Te_SmtpCli::Data}) {
      if (const int status = fClient->Run(request); status != 0) {
        // Fail reads the server's last response, so it comes before Rset, whose own response would
        // replace it. Rset then ends the failed transaction, leaving an open connection usable.
        ok = Fail(status);
        fClient->Run(&Te_SmtpCli::Rset);
        break;
      }
    }
    if (own) Disconnect();
    return ok;
  }
  QString LastError() const override { return fError; }
  void ClearLastError() override { fError.clear(); }
  bool InternetConnected(int) override { return online; }

  int connections = 0;
  QList<QStringList> extraHeaders;  // of each message asked to send
  int popLogons = 0;
  bool popSucceeds = true;
  bool online = true;

private:
  // Falls back to the number when the server said nothing: status 5 gives "SMTP error 5".
  // Returning false lets callers return its result directly.
  bool Fail(int Status) {
    fError = fClient ? fClient->Client.LastResponse() : QString();
    if (fError.isEmpty()) fError = QStringLiteral("SMTP error %1").arg(Status);
    return false;
  }
  std::unique_ptr<SmtpClientHarness> fClient;
  QString fError;
};
