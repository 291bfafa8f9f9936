#include "sending/EmailServerTypes.h"

#include <QHash>

#include "sending/SmtpCli.h"

namespace {

const QHash<int, QString>& ResultTexts() {
  static const QHash<int, QString> texts = {
      {-100, "Open OK"}, {-110, "Connect OK"}, {-120, "MailFrom OK"}, {-130, "Rcpt OK"}, {-140, "MailSent OK"},
      {-150, "Quit OK"}, {-612, "MxRetry Complete"}, {-613, "RCRetry Complete"},
      {421, "Too many concurrent SMTP connections from one IP address"}, {426, "SMTP Aborted"},
      {450, "Mailbox unavailable"}, {451, "Local error in processing"}, {452, "Insufficient system storage"},
      {500, "Invalid Email Address"}, {501, "Syntax error (or Invalid Address)"}, {502, "Command Not Implemented"},
      {503, "Bad sequence of commands"}, {504, "Command parameter not implemented"},
      {521, "Domain does not accept mail"}, {530, "Access denied"}, {535, "SMTP authentication unsuccessful"},
      {538, "Authentication needs an encrypted connection"},
      {550, "MailBox Unavailable"}, {551, "User Not Local"}, {552, "Mailbox Full!"}, {553, "Account Deactivated"},
      {554, "Transaction Failed"}, {600, "Thread was aborted"}, {601, "Invalid DNS"}, {602, "Request timed out"},
      {603, "OPEN Command Failed"}, {604, "RCPT Command Failed"}, {605, "MAILFROM Command Failed"},
      {606, "QUIT Command Failed"}, {607, "DATA Command Failed"}, {608, "User Aborted"},
      {609, "Dns Server Not Responding"}, {610, "CONNECT Command Failed"}, {611, "HELO Command Failed"},
      {612, "AUTH Command Failed"}, {614, "Thread released"}, {615, "Email Address Error"},
      {SmtpStatusTlsFailed, "TLS negotiation failed"},
      {671, "DNS Lookup Failed; Invalid Host"}, {672, "DNS Lookup Failed; Window Error"},
      {673, "DNS Lookup Failed to initialize"}, {10004, "Invalid Reference (SMTP Error)"},
      {10005, "Need a \"Host\" for use in the \"SMTP_Send\" command"},
      {10006, "Need a \"From\" for use in the \"SMTP_Send\" command"},
      {10007, "Need a recipient for use in the \"SMTP_Send\" command"}, {10008, "Already logged in"},
      {10009, "Bad file number"}, {10013, "Permission denied"}, {10014, "Bad address"}, {10022, "Invalid argument"},
      {10024, "Too many open files"}, {10035, "Operation would block"}, {10036, "Operation now in progress"},
      {10037, "Operation already in progress"}, {10038, "Socket operation on non-socket"},
      {10039, "Destination address required"}, {10040, "Bad sequence of commands"},
      {10041, "Command parameter not implemented"}, {10042, "Requested action not taken: Mailbox unavailable"},
      {10043, "User not local"}, {10044, "Mailbox FULL!"}, {10045, "Mailbox name not allowed"},
      {10046, "Transaction Failed"}, {10047, "Address not supported by protocol"}, {10048, "Address already in use"},
      {10049, "Can't assign requested address"}, {10050, "Network is down"}, {10051, "Network is unreachable"},
      {10052, "Net dropped connection or reset"}, {10053, "Software caused connection abort"},
      {10054, "Connection reset by peer"}, {10055, "No buffer space available"},
      {10056, "Socket is already connected"}, {10057, "Socket is not connected"},
      {10058, "Can't send after socket shutdown"}, {10059, "Too many references"},
      {10060, "Connection attempt timed out"}, {10061, "Connection attempt was forcefully rejected"},
      {10062, "Too many levels"}, {10063, "File name too long"}, {10064, "Host is down"},
      {10065, "No Route to Host"}, {10066, "Directory not empty"}, {10067, "Too many processes"},
      {10068, "Too many users"}, {10069, "Disc Quota Exceeded"}, {10070, "Stale NFS file handle"},
      {10071, "Too many levels of remote"}, {10091, "Network SubSystem is unavailable"},
      {10092, "WINSOCK DLL Version out of range"}, {10093, "Successful WSASTARTUP not yet performed"},
      {11001, "Sender address INVALID"}, {11002, "Non-Authoritative Host not found"},
      {11003, "Non-Recoverable errors encountered"}, {11004, "Name valid but no data of requested type"}};
  return texts;
}

}  // namespace

QString ResultCodeToText(int Code) {
  const auto it = ResultTexts().constFind(Code);
  return it == ResultTexts().constEnd() ? "Error #" + QString::number(Code) : *it;
}

bool IsPermanentError(int Code, bool TimeoutIsPermanent) {
  switch (Code) {
    case 500: case 501: case 550: case 551: case 552: case 553: case 554:
    case 10041: case 10042: case 10043: case 10044: case 10045: case 10061: case 11001:
      return true;
    case 10060:
      return TimeoutIsPermanent;
    default:
      return false;
  }
}

bool IsMajorError(int Code) { return Code == 421 || Code == 609; }

QString ExtractAngleAddress(const QString& Text) {
  if (!Text.contains(QLatin1Char('<'))) return Text;
  QString s = Text;
  s.remove(QLatin1Char('>'));
  return s.mid(s.indexOf(QLatin1Char('<')) + 1).trimmed();
}

QString ExtractNameBeforeAngle(const QString& Text) {
  const qsizetype lt = Text.indexOf(QLatin1Char('<'));
  QString name = (lt < 0 ? Text : Text.left(lt)).trimmed();
  if (name.contains(QLatin1Char('@'))) return {};
  if (name.startsWith(QLatin1Char('"'))) name.remove(0, 1);
  if (name.endsWith(QLatin1Char('"'))) name.chop(1);
  return name;
}

QString CharsetParameter(const QString& Charset) {
  if (Charset.isEmpty() || Charset == QLatin1String("-")) return {};
  return "; charset=\"" + Charset + "\"";
}
