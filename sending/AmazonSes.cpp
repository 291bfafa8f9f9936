#include "sending/AmazonSes.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <stdexcept>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/Hourglass.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "platform/Clock.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/AmazonSesSigning.h"
#include "sending/MimeEncoding.h"

namespace {

constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;  // an answer is read up to this size
constexpr std::uint64_t kOneHourMs = 3600000;
const QString kSupportAddress = QStringLiteral("support@quorvant.com");
const QString kContentType = QStringLiteral("application/x-www-form-urlencoded");

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

// The host header as the client sends it: the port only when not the scheme's own.
QString HostHeader(const QUrl& Url) {
  const int port = Url.port();
  const int standard = Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
  return port < 0 || port == standard ? Url.host() : Url.host() + QLatin1Char(':') + QString::number(port);
}

// The service's own text of an error answer, else the transport's.
QString ErrorText(const QString& Body, const QString& Transport) {
  const QString message = ExtractTagContent(Body, QStringLiteral("Message")).trimmed();
  if (!message.isEmpty()) return message;
  return Transport;
}

QString Joined(const QStringList& List) {
  QStringList out;
  for (const QString& a : List) {
    const QString v = SanitizeHeaderValue(a).trimmed();
    if (!v.isEmpty()) out << EncodeAddressForHeader(v, QStringLiteral("utf-8"));
  }
  return out.join(QLatin1Char(','));
}

// The address list text of an answer's tag: each line's member element.
QStringList MemberLines(const QString& Xml, const QString& Tag) {
  QStringList out;
  const QString list = ExtractTagContent(Xml, Tag);
  for (const QString& line : list.split(QLatin1Char('\n')))
    out << ExtractTagContent(line, QStringLiteral("member")).trimmed();
  return out;
}

void DefaultSleep(std::uint32_t Ms) {
  while (Ms > 0) {
    const std::uint32_t step = Ms > 100 ? 100 : Ms;
    QThread::msleep(step);
    Ms -= step;
  }
}

}  // namespace

// ---- Posting ----

TSesResult PerformAmazonSesPost(const TAmazonApiSettings& Keys, bool ShowErrors, const QStringList& Params,
                                QString& Response) {
  const QString tag = QStringLiteral("PerformAmazonSesPost");
  Response.clear();
  Log(tag, QStringLiteral("Start"));
  const THourglass hourglass = ShowHourglass();
  const TAmazonSesEndpoint endpoint = AmazonSesEndpoint();
  QString failure;
  try {
    const QUrl url(endpoint.Url);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
      throw std::runtime_error(("The SES endpoint is not an https URL: " + endpoint.Url).toStdString());
    const QByteArray body = Params.join(QLatin1Char('&')).trimmed().toUtf8();

    TSigV4Request signing;
    signing.Method = QStringLiteral("POST");
    signing.Path = url.path(QUrl::FullyEncoded);
    signing.Query = QString();
    signing.Headers = {{QStringLiteral("Content-Type"), kContentType}, {QStringLiteral("Host"), HostHeader(url)}};
    signing.Body = body;
    const QString authorization = SignSigV4Request(signing, Keys.AccessKeyId, Keys.SecretAccessKey,
                                                   GetClock().Now(), endpoint.Region, endpoint.Service);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(endpoint.TimeOutMs);
    QStringList headerLines;
    for (const auto& h : signing.Headers) {
      request.setRawHeader(h.first.toLatin1(), h.second.toUtf8());
      headerLines << h.first + QStringLiteral(": ") + h.second;
    }
    request.setRawHeader("Authorization", authorization.toUtf8());
    headerLines << QStringLiteral("Authorization: ") + MaskSigV4Authorization(authorization);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!endpoint.ExtraRoots.isEmpty()) tls.addCaCertificates(endpoint.ExtraRoots);
    request.setSslConfiguration(tls);

    Log(tag, QStringLiteral("Headers: ") + headerLines.join(QStringLiteral("\r\n")));
    Log(tag, QStringLiteral("Posting, Params: ") + Params.join(QStringLiteral("\r\n")));

    QNetworkAccessManager client;
    QNetworkReply* reply = client.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QString answer = QString::fromUtf8(reply->read(kMaxAnswerBytes));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString transport = reply->errorString();
    reply->deleteLater();
    if (error != QNetworkReply::NoError || status < 200 || status >= 300) {
      failure = ErrorText(answer, transport);
      if (status > 0 && failure == transport && !answer.trimmed().isEmpty()) failure = answer.trimmed();
      if (failure.isEmpty()) failure = QStringLiteral("HTTP status %1").arg(status);
    } else {
      Response = answer;
      Log(tag, QStringLiteral("Success: ") + Response);
      return TSesResult::Success;
    }
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (failure.isEmpty()) failure = QStringLiteral("Error");
  Response = failure;
  Log(tag, QStringLiteral("ERROR: ") + failure);
  if (ShowErrors)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered connecting to Amazon SES: ") + failure);
  return TSesResult::Error;
}

// ---- Actions ----

bool SesVerifyEmailAddress(const TAmazonApiSettings& Keys, bool ShowErrors, const QString& EmailAddress,
                           QString& Response) {
  const QString tag = QStringLiteral("SesVerifyEmailAddress");
  Log(tag, QStringLiteral("Start"));
  const QString address = CleanEmailAddress(EmailAddress).toLower();
  const QStringList params{QStringLiteral("Action=VerifyEmailAddress"),
                           QStringLiteral("EmailAddress=") + AmazonPercentEncode(address)};
  const bool ok = PerformAmazonSesPost(Keys, ShowErrors, params, Response) == TSesResult::Success;
  if (ok) Log(tag, QStringLiteral("Verified Email: ") + address);
  return ok;
}

int ReadSesQuotaValue(const QString& Xml, const QString& Tag) {
  bool ok = false;
  const double value = ExtractTagContent(Xml, Tag).trimmed().toDouble(&ok);
  if (!ok || !(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<int>(value);
}

bool SesGetSendingQuota(const TAmazonApiSettings& Keys, bool ShowErrors, int& Max24HourSend, int& MaxSendRate,
                        int& SentLast24Hours, QString& Response) {
  const QString tag = QStringLiteral("SesGetSendingQuota");
  Log(tag, QStringLiteral("Start"));
  Max24HourSend = MaxSendRate = SentLast24Hours = 0;
  if (PerformAmazonSesPost(Keys, ShowErrors, {QStringLiteral("Action=GetSendQuota")}, Response) != TSesResult::Success)
    return false;
  Max24HourSend = ReadSesQuotaValue(Response, QStringLiteral("Max24HourSend"));
  MaxSendRate = ReadSesQuotaValue(Response, QStringLiteral("MaxSendRate"));
  SentLast24Hours = ReadSesQuotaValue(Response, QStringLiteral("SentLast24Hours"));
  Log(tag, QStringLiteral("Max24HourSend: %1\r\nMaxSendRate: %2\r\nSentLast24Hours: %3")
               .arg(Max24HourSend)
               .arg(MaxSendRate)
               .arg(SentLast24Hours));
  return true;
}

bool SesGetVerifiedEmailAddresses(const TAmazonApiSettings& Keys, bool ShowErrors, QStringList& Addresses,
                                  QString& Response) {
  const QString tag = QStringLiteral("SesGetVerifiedEmailAddresses");
  Log(tag, QStringLiteral("Start"));
  Addresses.clear();
  if (PerformAmazonSesPost(Keys, ShowErrors, {QStringLiteral("Action=ListVerifiedEmailAddresses")}, Response) !=
      TSesResult::Success)
    return false;
  Addresses = MemberLines(Response, QStringLiteral("VerifiedEmailAddresses"));
  Log(tag, QStringLiteral("Verified Emails: ") + Addresses.join(QStringLiteral("\r\n")));
  return true;
}

bool SesGetVerifiedEmailAddressText(const TAmazonApiSettings& Keys, bool ShowErrors, QString& AddressText,
                                    QString& Response) {
  Log(QStringLiteral("SesGetVerifiedEmailAddressText"), QStringLiteral("Start"));
  AddressText.clear();
  QStringList addresses;
  if (!SesGetVerifiedEmailAddresses(Keys, ShowErrors, addresses, Response)) return false;
  addresses.removeAll(QString());
  AddressText = addresses.join(QLatin1Char(','));
  return true;
}

bool SesIsEmailAddressVerified(const TAmazonApiSettings& Keys, bool ShowErrors, const QString& EmailAddress,
                               QString& Response) {
  const QString tag = QStringLiteral("SesIsEmailAddressVerified");
  Log(tag, QStringLiteral("Start"));
  QString text;
  if (!SesGetVerifiedEmailAddressText(Keys, ShowErrors, text, Response)) return false;
  const bool verified = IsEmailInList(CleanEmailAddress(EmailAddress), text);
  Log(tag, QStringLiteral("Result: ") + (verified ? QStringLiteral("True") : QStringLiteral("False")));
  return verified;
}

// ---- Raw messages and pacing ----

QString BuildAmazonRawMessage(const QString& Subject, const QStringList& ToList, const QStringList& CcList,
                              const QStringList& BccList, const QString& From, const QString& Boundary) {
  const QString crlf = QStringLiteral("\r\n");
  QString out = QStringLiteral("From: ") + Joined({From}) + crlf;
  const QString to = Joined(ToList), cc = Joined(CcList), bcc = Joined(BccList);
  if (!to.isEmpty()) out += QStringLiteral("To: ") + to + crlf;
  if (!cc.isEmpty()) out += QStringLiteral("Cc: ") + cc + crlf;
  if (!bcc.isEmpty()) out += QStringLiteral("Bcc: ") + bcc + crlf;
  out += QStringLiteral("Subject: ") + EncodeHeaderWord(SanitizeHeaderValue(Subject), QStringLiteral("utf-8")) + crlf;
  out += QStringLiteral("MIME-Version: 1.0") + crlf;
  out += QStringLiteral("Content-Type: multipart/mixed; boundary=\"") + SanitizeHeaderValue(Boundary) +
         QLatin1Char('"') + crlf;
  return out;
}

TAmazonSesPacing& AmazonSesPacing() {
  static TAmazonSesPacing pacing;
  return pacing;
}

std::uint32_t GetAmazonRequiredWaitMS() {
  const std::uint64_t deadline = AmazonSesPacing().Deadline;
  const std::uint64_t now = GetTickCount();
  if (deadline == 0 || now >= deadline) return 0;
  const std::uint64_t wait = deadline - now;
  if (wait >= kOneHourMs) return 0;
  Log(QStringLiteral("GetAmazonRequiredWaitMS"), QStringLiteral("Wait for: %1").arg(double(wait) / 1000.0, 0, 'f', 3));
  return static_cast<std::uint32_t>(wait);
}

TSesResult SesSendRawEmail(const TAmazonApiSettings& Keys, bool ShowErrors, int MaxSendRate, const QString& From,
                           const QByteArray& RawMessage, const QStringList& ToList, const QStringList& CcList,
                           const QStringList& BccList, QString& Response) {
  const QString tag = QStringLiteral("SesSendRawEmail");
  Log(tag, QStringLiteral("Start"));
  QString source = Joined({From});
  source.replace(QStringLiteral("\r\n "), QStringLiteral(" "));
  QByteArray data = RawMessage.toBase64();
  while (data.endsWith('=')) data.chop(1);
  const QStringList params{QStringLiteral("Action=SendRawEmail"), QStringLiteral("Source=") + AmazonPercentEncode(source),
                           QStringLiteral("RawMessage.Data=") + AmazonPercentEncode(QString::fromLatin1(data))};

  TAmazonSesPacing& pacing = AmazonSesPacing();
  if (const std::uint32_t wait = GetAmazonRequiredWaitMS(); wait > 0) {
    if (pacing.Sleep)
      pacing.Sleep(wait);
    else
      DefaultSleep(wait);
  }
  const int rate = MaxSendRate < 1 ? 1 : MaxSendRate;
  const std::uint64_t interval = std::uint64_t(1000 / rate);
  const std::uint64_t count = std::uint64_t(ToList.size() + CcList.size() + BccList.size());
  pacing.Deadline = GetTickCount() + interval * count;

  const TSesResult result = PerformAmazonSesPost(Keys, ShowErrors, params, Response);
  const std::uint64_t now = GetTickCount();
  if (pacing.Deadline <= now)
    Log(tag, QStringLiteral("Next send in: NOW"));
  else
    Log(tag, QStringLiteral("Next send in: %1").arg(double(pacing.Deadline - now) / 1000.0, 0, 'f', 3));
  return result;
}

TSesResult SesSendRawMessage(const TAmazonApiSettings& Keys, bool ShowErrors, int MaxSendRate, const QString& From,
                             const QString& Boundary, const QByteArray& Body, const QString& Subject,
                             const QStringList& ToList, const QStringList& CcList, const QStringList& BccList,
                             QString& Response) {
  const QByteArray raw = BuildAmazonRawMessage(Subject, ToList, CcList, BccList, From, Boundary).toUtf8() +
                         QByteArrayLiteral("\r\n") + Body;
  return SesSendRawEmail(Keys, ShowErrors, MaxSendRate, From, raw, ToList, CcList, BccList, Response);
}

// ---- Attachments and hosts ----

const QString AmazonBlockedAttachmentExtensions = QStringLiteral(
    "*.ade;*.adp;*.app;*.asp;*.bas;*.bat;*.cer;*.chm;*.cmd;*.com;*.cpl;*.crt;*.csh;*.der;*.exe;*.fxp;*.gadget;*.hlp;"
    "*.hta;*.inf;*.ins;*.isp;*.its;*.js;*.jse;*.ksh;*.lib;*.lnk;*.mad;*.maf;*.mag;*.mam;*.maq;*.mar;*.mas;*.mat;"
    "*.mau;*.mav;*.maw;*.mda;*.mdb;*.mde;*.mdt;*.mdw;*.mdz;*.msc;*.msh;*.msh1;*.msh2;*.mshxml;*.msh1xml;*.msh2xml;"
    "*.msi;*.msp;*.mst;*.ops;*.pcd;*.pif;*.plg;*.prf;*.prg;*.reg;*.scf;*.scr;*.sct;*.shb;*.shs;*.sys;*.ps1;"
    "*.ps1xml;*.ps2;*.ps2xml;*.psc1;*.psc2;*.tmp;*.url;*.vb;*.vbe;*.vbs;*.vps;*.vsmacros;*.vss;*.vst;*.vsw;*.vxd;"
    "*.ws;*.wsc;*.wsf;*.wsh;*.xnk;");

bool IsAttachmentAllowedByAmazon(const QString& FileName, bool ShowError) {
  if (!FileExtInList(FileName, AmazonBlockedAttachmentExtensions)) return true;
  if (ShowError && !FileName.isEmpty())
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("The file, %1, cannot be attached because it a format blocked by Amazon SES.")
                            .arg(FileName) +
                        QStringLiteral("\r\n\r\nFor more information: ") + kSupportAddress);
  return false;
}

bool IsAmazonSmtpHost(const QString& HostName) {
  const QString fragment = AmazonSesEndpoint().SmtpDomainFragment;
  return !fragment.isEmpty() && HostName.contains(fragment, Qt::CaseInsensitive);
}
