#include "sending/sms/SmsPost.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "sending/sms/SmsGatewayChecks.h"
#include "sending/sms/SmsText.h"

namespace {

const QString kTag = QStringLiteral("PostSMSToURL");

QString TrimLineBreaks(const QString& Text) {
  qsizetype start = 0, end = Text.size();
  const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
  while (start < end && isBreak(Text[start])) ++start;
  while (end > start && isBreak(Text[end - 1])) --end;
  return Text.mid(start, end - start);
}

struct TPiece {
  QString Name, Encoded;
  bool Placeholder = false;
};

QList<TPiece> BodyPieces(const QStringList& Template, const QString& Sender, const QString& Text,
                         const QString& Recipients) {
  QList<TPiece> pieces;
  for (const QString& line : Template) {
    const TSmsParameter p = ParseSmsParameter(line);
    if (p.Name.isEmpty()) continue;
    TPiece piece{p.Name, QString(), IsSmsPlaceholder(p.Value)};
    QString value = p.Value;
    if (value.compare(QLatin1String("%Recipient%"), Qt::CaseInsensitive) == 0)
      value = Recipients;
    else if (value.compare(QLatin1String("%Text%"), Qt::CaseInsensitive) == 0)
      value = TrimLineBreaks(Text);
    else if (value.compare(QLatin1String("%Sender%"), Qt::CaseInsensitive) == 0)
      value = Sender;
    piece.Encoded = SmsUrlEncode(value);
    pieces << piece;
  }
  return pieces;
}

// The text after the first occurrence of Marker (any case).
QString After(const QString& Text, const QString& Marker) {
  return Text.mid(Text.indexOf(Marker, 0, Qt::CaseInsensitive) + Marker.size());
}

}  // namespace

TSmsHttpClient::TSmsHttpClient() : fManager(std::make_unique<QNetworkAccessManager>()) {
  fManager->setCookieJar(new QNetworkCookieJar(fManager.get()));
  fManager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TSmsHttpClient::~TSmsHttpClient() = default;

bool TSmsHttpClient::Post(const QUrl& Url, const QByteArray& Body, QByteArray& Answer, QString& Error) {
  Answer.clear();
  Error.clear();
  QNetworkRequest request(Url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  request.setTransferTimeout(TimeoutMs);
  if (Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!CaCertificates.isEmpty()) tls.addCaCertificates(CaCertificates);
    if (!CipherList.trimmed().isEmpty()) {
      const QSslConfiguration withCiphers = [&] {
        QSslConfiguration c = tls;
        c.setCiphers(CipherList.trimmed());
        return c;
      }();
      // A list naming no cipher this TLS layer knows keeps the defaults.
      if (!withCiphers.ciphers().isEmpty()) tls = withCiphers;
    }
    request.setSslConfiguration(tls);
  }
  QNetworkReply* reply = fManager->post(request, Body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  bool ok = reply->error() == QNetworkReply::NoError;
  if (ok) {
    Answer = reply->readAll();
  } else if (status >= 400) {
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    Error = QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed();
  } else if (reply->error() == QNetworkReply::OperationCanceledError ||
             reply->error() == QNetworkReply::TimeoutError) {
    Error = QStringLiteral("The gateway did not answer within %1 seconds").arg(TimeoutMs / 1000);
  } else {
    Error = reply->errorString();
  }
  reply->deleteLater();
  // A failed connection is not kept for the next post (nor its TLS state).
  if (!ok) fManager->clearConnectionCache();
  return ok;
}

QString SmsRequestUrl(const QString& URL) {
  QString url = URL;
  while (!url.isEmpty() && (url.back() == QLatin1Char(' ') || url.back() == QLatin1Char('?'))) url.chop(1);
  return url + QLatin1Char('?');
}

bool IsSmsRefusal(const QString& Response, QString& Reason) {
  if (Response.contains(QLatin1String("ERR:"), Qt::CaseInsensitive)) {
    Reason = After(Response, QStringLiteral("Err:"));
  } else if (Response.contains(QLatin1String("ERROR:"), Qt::CaseInsensitive)) {
    Reason = After(Response, QStringLiteral("Error:"));
  } else if (Response.contains(QLatin1String("ERROR"), Qt::CaseInsensitive) &&
             !Response.contains(QLatin1String("<error />"), Qt::CaseInsensitive)) {
    Reason = Response;
  } else {
    return false;
  }
  return true;
}

TSmsPostResult PostSMSToURL(TSmsHttpClient& Http, const QString& URL, const QStringList& Template,
                            QString& Response, const QString& Sender, const QString& Text,
                            const QString& Recipients) {
  TSmsPostResult result = TSmsPostResult::Refused;
  Response.clear();
  try {
    const TSmsSecretMask mask(Template);
    AddToDebugLog(kTag, QStringLiteral("Start"));
    AddToDebugLog(kTag, QStringLiteral("Params: ") + mask.MaskedTemplate().join(QLatin1Char('\n')));
    const QList<TPiece> pieces = BodyPieces(Template, Sender, Text, Recipients);
    QStringList parts;
    for (const TPiece& p : pieces) {
      parts << p.Name + QLatin1Char('=') + p.Encoded;
      AddToDebugLog(kTag, QStringLiteral("Param: ") + mask.MaskedParameter(p.Name, p.Encoded, p.Placeholder));
    }
    AddToDebugLog(kTag, QStringLiteral("Posting to: ") + mask.Scrub(URL));
    const QUrl url(SmsRequestUrl(URL));
    QByteArray answer;
    QString error;
    if (!IsAllowedSmsGatewayUrl(url)) {
      // The posts carry the account key: plain http only to this machine.
      error = QStringLiteral("The gateway URL is not an https URL (plain http is for a loopback host only)");
    } else if (!Http.Post(url, parts.join(QLatin1Char('&')).toUtf8(), answer, error)) {
      // error is set
    } else {
      const qsizetype zero = answer.indexOf('\0');
      if (zero >= 0) answer.truncate(zero);
      Response = mask.Scrub(NormalizeLineBreaks(DecodeText(answer)));
      AddToDebugLog(kTag, QStringLiteral("Result: ") + Response);
      QString reason;
      if (IsSmsRefusal(Response, reason)) {
        Response = reason;
        AddToDebugLog(kTag, QStringLiteral("ERROR: ") + reason);
        result = TSmsPostResult::Refused;
      } else {
        result = TSmsPostResult::Success;
      }
      AddToDebugLog(kTag, QStringLiteral("End: ") +
                              (result == TSmsPostResult::Success ? QStringLiteral("OK") : QString::number(int(result))));
      return result;
    }
    Response = mask.Scrub(error);
    AddToDebugLog(kTag, QStringLiteral("ERROR: ") + Response);
    result = TSmsPostResult::Error;
  } catch (const std::exception& e) {
    Response = TSmsSecretMask(Template).Scrub(ExceptionMessage(e));
    AddToDebugLog(kTag, QStringLiteral("ERROR: ") + Response);
    result = TSmsPostResult::Error;
  }
  AddToDebugLog(kTag, QStringLiteral("End: ") + QString::number(int(result)));
  return result;
}
