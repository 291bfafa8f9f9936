#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "sending/AmazonApiSettings.h"

// The client of the cloud mail service's query interface: one signed,
// form-encoded HTTPS POST per action to the endpoint of AmazonSesEndpoint.h,
// its XML answer read back. Every routine logs "Start" and its result under
// its own name and never raises: a failure is Error (or False) with the
// failure's text in Response. With ShowErrors a failure is also shown in a
// message box. The secret access key is never logged or shown. Main thread
// only.

enum class TSesResult { Success, Error };

// Signs (Signature Version 4) and posts Params, one "Name=Value" line each
// with values already encoded by AmazonPercentEncode, joined by "&".
// Response is the answer text; after a failure (connection, certificate,
// HTTP error status) the service's error message or the failure's text.
TSesResult PerformAmazonSesPost(const TAmazonApiSettings& Keys, bool ShowErrors, const QStringList& Params,
                                QString& Response);

bool SesVerifyEmailAddress(const TAmazonApiSettings& Keys, bool ShowErrors, const QString& EmailAddress,
                           QString& Response);
// The three quota values (0 first, and for a missing element).
bool SesGetSendingQuota(const TAmazonApiSettings& Keys, bool ShowErrors, int& Max24HourSend, int& MaxSendRate,
                        int& SentLast24Hours, QString& Response);
// Addresses is cleared, then holds one verified address a line.
bool SesGetVerifiedEmailAddresses(const TAmazonApiSettings& Keys, bool ShowErrors, QStringList& Addresses,
                                  QString& Response);
// The non-empty verified addresses joined by ",".
bool SesGetVerifiedEmailAddressText(const TAmazonApiSettings& Keys, bool ShowErrors, QString& AddressText,
                                    QString& Response);
// The list request succeeded and the cleaned address is in it, ignoring case.
bool SesIsEmailAddressVerified(const TAmazonApiSettings& Keys, bool ShowErrors, const QString& EmailAddress,
                               QString& Response);

// Sends RawMessage (header block, blank line, body) from From. Waits first
// for the pacing deadline, then moves it by 1000 / MaxSendRate ms (rate at
// least 1) for each address of the three lists.
TSesResult SesSendRawEmail(const TAmazonApiSettings& Keys, bool ShowErrors, int MaxSendRate, const QString& From,
                           const QByteArray& RawMessage, const QStringList& ToList, const QStringList& CcList,
                           const QStringList& BccList, QString& Response);
// The raw message of BuildAmazonRawMessage and Body, sent by SesSendRawEmail.
TSesResult SesSendRawMessage(const TAmazonApiSettings& Keys, bool ShowErrors, int MaxSendRate, const QString& From,
                             const QString& Boundary, const QByteArray& Body, const QString& Subject,
                             const QStringList& ToList, const QStringList& CcList, const QStringList& BccList,
                             QString& Response);
// The header block, each line ended by CR LF: From, To, Cc, Bcc (each only
// when its list yields text), Subject, MIME-Version and the multipart/mixed
// Content-Type with Boundary. Values have CR, LF and NUL removed; a name or
// subject that is not ASCII is written as RFC 2047 words.
QString BuildAmazonRawMessage(const QString& Subject, const QStringList& ToList, const QStringList& CcList,
                              const QStringList& BccList, const QString& From, const QString& Boundary);

// The pacing deadline shared by every send of the process, in ticks of the
// program's clock (0: none), and how a wait is spent (default: sleeping).
struct TAmazonSesPacing {
  std::uint64_t Deadline = 0;
  std::function<void(std::uint32_t Ms)> Sleep;
};
TAmazonSesPacing& AmazonSesPacing();
// Milliseconds until the deadline; 0 without one, once reached, or when it
// lies an hour or more away.
std::uint32_t GetAmazonRequiredWaitMS();

// The extensions the service refuses as attachments.
extern const QString AmazonBlockedAttachmentExtensions;
// False for a refused extension (any case); with ShowError and a file name
// the user is told.
bool IsAttachmentAllowedByAmazon(const QString& FileName, bool ShowError);
// The host name holds the service's domain fragment (its SMTP servers).
bool IsAmazonSmtpHost(const QString& HostName);
// The whole-number part of the text between Tag's elements of Xml; 0 when missing or unreadable.
int ReadSesQuotaValue(const QString& Xml, const QString& Tag);
