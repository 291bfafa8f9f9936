#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

// The HTTP client of SMS posts: redirects followed (never from https to
// http), cookies kept between posts. An https URL is posted over TLS 1.2 or
// later with the gateway's certificate verified against the system's roots
// and CaCertificates. Blocking: the caller's event loop runs while it waits.
class TSmsHttpClient {
public:
  TSmsHttpClient();
  ~TSmsHttpClient();
  TSmsHttpClient(const TSmsHttpClient&) = delete;
  TSmsHttpClient& operator=(const TSmsHttpClient&) = delete;

  // Posts Body as a form; True with the answer's bytes, else False with
  // Error (an HTTP error status is a failure).
  bool Post(const QUrl& Url, const QByteArray& Body, QByteArray& Answer, QString& Error);

  QString CipherList;                     // OpenSSL cipher names joined by ":"; '' the defaults
  QList<QSslCertificate> CaCertificates;  // trusted besides the system's roots
  int TimeoutMs = 60000;                  // a post that stalls this long fails

private:
  std::unique_ptr<QNetworkAccessManager> fManager;
};

enum class TSmsPostResult { Success = 0, Refused = 1, Error = 2 };

// Posts one SMS: the parameter template with its %Recipient%, %Text% and
// %Sender% values (any case) replaced, each value encoded with SmsUrlEncode,
// to URL with exactly one "?". Recipients may be several numbers joined by
// ",". An URL that is neither https nor http to a loopback host is refused
// unsent (the posts carry the account key). Success unless the gateway's answer names an error ("Err:", "Error:",
// or "ERROR" without "<error />", any case): Refused with the reason as
// Response; a failed post gives Error with its message. Logs with the
// template's secrets masked, and scrubs them from Response. Never raises.
TSmsPostResult PostSMSToURL(TSmsHttpClient& Http, const QString& URL, const QStringList& Template,
                            QString& Response, const QString& Sender, const QString& Text,
                            const QString& Recipients);

// The URL PostSMSToURL posts to: URL without trailing blanks and "?", and one "?".
QString SmsRequestUrl(const QString& URL);
// Whether an answer names an error, and its reason.
bool IsSmsRefusal(const QString& Response, QString& Reason);
