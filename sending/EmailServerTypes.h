#pragma once

#include <QString>

#include "foundation/Exceptions.h"

// Settings and result codes of the internal SMTP server and its delivery sessions.

enum TContentType { ctHTML, ctPlainText, ctMultiPart };
enum class TServerAction { Manual, SendMail, ValidateMail };
enum class TSendStyle { Progressive, Selective };
enum THostType { htInternal, htExternal };
enum TAuthType { atAuthNone, atAuthPlain, atAuthLogin, atAuthCramMD5, atAuthAutoDetect };
enum TPriorityType { ptHigh, ptNormal, ptLow };
enum class TValidateType { FullMXValidate, DomainValidateOnly };

// Misuse of the server ("Component is still busy", a missing sender or DNS server).
class TEmailServerException : public EError {
public:
  using EError::EError;
};

// Result codes a session reports besides SMTP replies and socket errors.
namespace EmailResult {
constexpr int OpenOk = -100, ConnectOk = -110, MailFromOk = -120, RcptOk = -130, MailSentOk = -140, QuitOk = -150;
constexpr int MxRetryComplete = -612, RcRetryComplete = -613;
constexpr int UserAborted = 608, DnsNotResponding = 609, ConnectFailed = 610, HeloFailed = 611, AuthFailed = 612;
constexpr int RcptFailed = 604, MailFromFailed = 605, QuitFailed = 606, DataFailed = 607;
constexpr int AddressError = 615, NeedHost = 10005;
}  // namespace EmailResult

// The text of a result code; "Error #" and the code for an unknown one.
QString ResultCodeToText(int Code);
// True for codes that mean the address will never take mail: 500, 501,
// 550-554, 10041-10045, 10061 and 11001; 10060 when TimeoutIsPermanent.
bool IsPermanentError(int Code, bool TimeoutIsPermanent);
// True for 421 and 609: the server or the DNS server refuses the whole run.
bool IsMajorError(int Code);

// A text without "<" unchanged; otherwise without every ">" and everything up
// to the first "<", trimmed.
QString ExtractAngleAddress(const QString& Text);
// The text before the first "<", trimmed, one leading and one trailing double
// quote removed; '' when it holds an at sign.
QString ExtractNameBeforeAngle(const QString& Text);
// "; charset=" and Charset in double quotes; '' for '' or "-".
QString CharsetParameter(const QString& Charset);
