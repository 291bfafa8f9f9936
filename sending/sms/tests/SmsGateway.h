/*
 * Runs a scripted SMS gateway as a separate process and talks to it through files in its folder. A
 * test sets the replies with Answer, lets the code under test post to Url, and then reads what
 * arrived with Posts. Replies go out through answers.json and posts come back through
 * journal.jsonl, so the object itself remembers only whether it uses TLS.
 */
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/PythonMail.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace qvt::test {

// One answer of the fake gateway.
struct TSmsAnswer {
  // With no arguments this is an accepted post: status 200, "ID: 1", no delay.
  TSmsAnswer(int Status = 200, QString Body = QStringLiteral("ID: 1"), double Stall = 0, QString Match = QString(),
             QJsonObject Headers = QJsonObject())
      : Status(Status), Body(std::move(Body)), Stall(Stall), Match(std::move(Match)), Headers(std::move(Headers)) {}
  int Status;
  QString Body;
  double Stall;     // seconds before answering
  QString Match;    // rules only: a text of the decoded body
  QJsonObject Headers;
};

// The fake SMS gateway of this folder (sms_gateway.py) on 127.0.0.1: over
// HTTPS with a certificate of Ca when given, else plain HTTP.
class SmsGateway : public TestServerProcess {
public:
  using TAnswer = TSmsAnswer;
  // Raw keeps the whole journal entry, from which the methods read fields and headers on demand;
  // the other members are copies of its common parts.
  struct TPost {
    QJsonObject Raw;
    QString Path, Query, Target, Body;
    bool Tls = false;
    // The single value of a form field ('' when absent).
    QString Field(const QString& Name) const {
      const QJsonArray values = Raw["fields"].toObject()[Name].toArray();
      return values.isEmpty() ? QString() : values[0].toString();
    }
    // The names come in the sorted order of QJsonObject, not in the order posted.
    QStringList FieldNames() const { return Raw["fields"].toObject().keys(); }
    QString Header(const QString& Name) const {
      const QJsonObject h = Raw["headers"].toObject();
      // HTTP header names ignore case, so a direct lookup by key could miss one.
      for (auto it = h.begin(); it != h.end(); ++it)
        if (it.key().compare(Name, Qt::CaseInsensitive) == 0) return it.value().toString();
      return QString();
    }
  };

  explicit SmsGateway(const TestCertificateAuthority* Ca = nullptr) {
    // Chosen before the start because the script and the base class must be given the same port.
    const quint16 port = FreeLoopbackPort();
    QStringList args{QStringLiteral(QVT_SMS_TEST_DIR "/sms_gateway.py"), "--port", QString::number(port), "--folder",
                     Folder()};
    if (Ca) args << "--cert" << Ca->ServerCertificateFile() << "--key" << Ca->ServerKeyFile();
    // Url takes its scheme from this, so it has to agree with the certificate arguments.
    fTls = Ca != nullptr;
    Start(DebianPython(), args, QStringLiteral("127.0.0.1"), port);
  }

  // The gateway URL with Path.
  QString Url(const QString& Path = QStringLiteral("/sms/send")) const {
    // Path is filled in last, so a "%1" or "%20" inside it is not taken for a place marker by a
    // later arg.
    return QStringLiteral("%1://%2:%3%4").arg(fTls ? "https" : "http", Address()).arg(Port()).arg(Path);
  }

  // The next answers, used once each in order; then the rules; then Default.
  void Answer(const QList<TSmsAnswer>& Queue, const QList<TSmsAnswer>& Rules = {},
              const TSmsAnswer& Default = TSmsAnswer()) {
    QJsonArray queue, rules;
    for (const TAnswer& a : Queue) queue << Json(a);
    for (const TAnswer& a : Rules) rules << Json(a);
    const QJsonObject script{{"queue", queue}, {"rules", rules}, {"default", Json(Default)}};
    // QSaveFile replaces the old file only on commit, so the gateway cannot read a half-written
    // script. A failed write throws, as the test would otherwise run against old answers.
    QSaveFile f(Folder() + "/answers.json");
    const QByteArray bytes = QJsonDocument(script).toJson();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      throw std::runtime_error("cannot write answers.json");
  }

  QList<TPost> Posts() const {
    QList<TPost> out;
    QFile f(Folder() + "/journal.jsonl");
    // A journal that cannot be opened counts as no posts.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
      // The line feed after the last entry leaves an empty piece, which is not a post.
      if (line.trimmed().isEmpty()) continue;
      const QJsonObject o = QJsonDocument::fromJson(line).object();
      out << TPost{o, o["path"].toString(), o["query"].toString(), o["target"].toString(), o["raw"].toString(),
                   o["tls"].toBool()};
    }
    return out;
  }

private:
  static QJsonObject Json(const TAnswer& a) {
    QJsonObject o{{"status", a.Status}, {"body", a.Body}, {"stall", a.Stall}, {"headers", a.Headers}};
    // An empty Match writes no key at all, rather than an empty text to look for.
    if (!a.Match.isEmpty()) o["match"] = a.Match;
    return o;
  }
  bool fTls = false;
};

}  // namespace qvt::test
