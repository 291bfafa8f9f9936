/*
 * Gives the SMTP tests a sending module that trusts a certificate authority made for the test,
 * together with short ways to build settings, server options and profiles. A test starts a local
 * server, puts its port into a profile through Smtp and SmtpProfile, and passes that to Send.
 */
#pragma once

#include "sending/mailsend/tests/MailSendFixture.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

// The sending module over SMTP peers on 127.0.0.1 that trust the test's
// certificate authority.
class SmtpMethodFixture : public MailSendFixture {
protected:
  void SetUp() override {
    // The base goes first, because the next line already uses module.
    MailSendFixture::SetUp();
    module->CaCertificates = ca.CaCertificates();
  }
  static TSmtpSettings Smtp(quint16 Port, quint8 Authentication = 0, int SSLMethod = 0) {
    return MakeSmtpSettings("127.0.0.1", Authentication, "u", "p", SSLMethod, Port, 30, 1);
  }
  qvt::test::PythonSmtpServer::TOptions Options(const QString& Mechanisms = "PLAIN,LOGIN,CRAM-MD5", bool Tls = false,
                                                const qvt::test::TestCertificateAuthority* Authority = nullptr) {
    qvt::test::PythonSmtpServer::TOptions o;
    o.User = "u";
    o.Password = "p";
    o.Mechanisms = Mechanisms;
    // Without an Authority the certificate comes from ca, which the module trusts; pass another
    // one to provoke a refusal.
    if (Tls) o.Tls = Authority ? Authority : &ca;
    return o;
  }
  bool Send(TSendingProfile& Profile, const QStringList& To, const QStringList& Cc = {}, const QStringList& Bcc = {},
            const TXMessage& Message = MakeTextXMessage("Hello", "Body text", "", false), int ShowErrors = 0) {
    return module->SendSingleMessage(To, Cc, Bcc, Message, {}, Profile, TSmtpAddress(), ShowErrors, true);
  }
  TSendingProfile SmtpProfile(const TSmtpSettings& S) {
    TSendingProfile p = Profile(4);
    p.SmtpSettings = S;
    return p;
  }

  qvt::test::TestCertificateAuthority ca;
};
