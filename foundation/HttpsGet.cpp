/*
 * Fetches one https address into memory and blocks the caller until the reply ends. The local
 * event loop lets a blocking call use Qt's asynchronous reply: readyRead gathers the body,
 * finished ends the loop, and the outcome is judged afterwards in a fixed order: size first, then
 * timeout, network error and HTTP status.
 */
#include "foundation/HttpsGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "foundation/Exceptions.h"

QByteArray HttpsGet(const QUrl& Url, int TimeOutMs, const QList<QSslCertificate>& ExtraRoots, qint64 MaxBytes) {
  if (!Url.isValid() || Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || Url.host().isEmpty())
    throw EError(QStringLiteral("Not an https address: ") + Url.toString());
  QNetworkRequest request(Url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(TimeOutMs);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!ExtraRoots.isEmpty()) tls.addCaCertificates(ExtraRoots);
  request.setSslConfiguration(tls);

  QNetworkAccessManager client;
  QNetworkReply* reply = client.get(request);
  QByteArray body;
  bool tooLarge = false;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    // Asks for one byte beyond the limit so that excess shows: with MaxBytes 10 and 8 held, up to
    // 3 are read; 11 is too large while 10 passes.
    body += reply->read(MaxBytes + 1 - body.size());
    if (body.size() > MaxBytes) {
      tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!tooLarge && reply->isOpen()) body += reply->read(MaxBytes + 1 - body.size());
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError error = reply->error();
  const QString reason = reply->errorString();
  reply->deleteLater();
  // Must precede the cancel test: abort() sets OperationCanceledError, so an oversized body would
  // be reported as a timeout.
  if (tooLarge || body.size() > MaxBytes)
    throw EError(QStringLiteral("The reply is larger than %1 bytes").arg(MaxBytes));
  if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
    throw EError(QStringLiteral("No reply within %1 seconds").arg(TimeOutMs / 1000.0));
  // A reply with a status such as 404 also carries an error; it falls through to the status
  // message.
  if (error != QNetworkReply::NoError && status == 0) throw EError(reason);
  if (status < 200 || status >= 300) throw EError(QStringLiteral("HTTP status %1").arg(status));
  return body;
}
