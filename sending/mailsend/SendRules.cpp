/*
 * Holds the decisions of a send as plain functions of their arguments, apart from
 * LocaleAnsiCodePage, which reads the default QLocale. They choose the route, refuse a sender,
 * split bulk recipients and settle the character set. The sender check returns a code that two
 * further functions turn into the box text and the recorded error.
 */
#include "sending/mailsend/SendRules.h"

#include <QLocale>

TSendRoute SendRouteOf(int Method, bool UsesMultiThreadSmtp) {
  switch (Method) {
    case 2: return TSendRoute::Sms;
    case 3: return TSendRoute::Outlook;
    case 4: return UsesMultiThreadSmtp ? TSendRoute::MultiConnectionSmtp : TSendRoute::Smtp;
    case 5: return TSendRoute::InternalServer;
    case 6: return TSendRoute::AmazonApi;
    case 7: return TSendRoute::Smtp;
    case 8: return TSendRoute::TestSender;
    default: return TSendRoute::MailClient;
  }
}

TSenderCheck CheckSendSender(int Method, const TSmtpAddress& Sender, bool Restricted) {
  // The missing sender is tested first: an invalid sender that is also restricted gives NoSender
  // for method 5, but Restricted for method 2, which needs no valid address.
  if (Method >= 4 && Method <= 8 && !IsSmtpAddressValid(Sender)) return TSenderCheck::NoSender;
  if (Restricted) return TSenderCheck::Restricted;
  return TSenderCheck::Ok;
}

QString SenderRefusalMessage(TSenderCheck Check) {
  switch (Check) {
    case TSenderCheck::NoSender:
      return QStringLiteral("You have not specified your sender (reply) address.  You can do this under File > "
                            "Options, Sending.");
    case TSenderCheck::Restricted:
      return QStringLiteral("You have specified a restricted sender (reply) address.  You can change this under "
                            "File > Options, Sending.");
    case TSenderCheck::Ok: break;
  }
  return {};
}

QString SenderRefusalError(TSenderCheck Check) {
  switch (Check) {
    case TSenderCheck::NoSender: return QStringLiteral("No Sender Address");
    case TSenderCheck::Restricted: return QStringLiteral("Restricted Sender Address");
    case TSenderCheck::Ok: break;
  }
  return {};
}

TBulkRecipients BuildBulkRecipientList(const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                       int SendField) {
  TBulkRecipients r;
  // The list is joined before any field is emptied, so it holds all the recipients, and duplicates
  // remain.
  r.List = Bcc + To + Cc;
  r.To = To;
  r.Cc = Cc;
  r.Bcc = Bcc;
  r.SendField = SendField;
  // With To filled and Bcc empty, To is emptied whatever SendField says: a SendField of 1 leaves
  // Cc alone. In the other cases SendField decides, and any value besides 0 and 1 empties Bcc.
  if (Bcc.isEmpty() && !To.isEmpty())
    r.To.clear();
  else if (SendField == 0)
    r.To.clear();
  else if (SendField == 1)
    r.Cc.clear();
  else
    r.Bcc.clear();
  // This changes only the reported field, after the choice above: a single Bcc address with
  // SendField 2 leaves Bcc emptied and SendField 0.
  if (r.List.size() == 1) r.SendField = 0;
  return r;
}

QString CodePageCharSet(int CodePage) {
  struct TRow {
    int Page;
    const char* Name;
  };
  static const TRow rows[] = {
      {874, "windows-874"},   {932, "shift_jis"},     {950, "big5"},          {1200, "utf-16"},
      {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "Windows-1252"}, {1253, "windows-1253"},
      {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
      {1258, "windows-1258"}, {12000, "utf-32"},      {12001, "utf-32BE"},    {20127, "us-ascii"},
      {20866, "koi8-r"},      {20932, "EUC-JP"},      {21866, "koi8-u"},      {28591, "iso-8859-1"},
      {28592, "iso-8859-2"},  {28593, "iso-8859-3"},  {28594, "iso-8859-4"},  {28595, "iso-8859-5"},
      {28596, "iso-8859-6"},  {28597, "iso-8859-7"},  {28598, "iso-8859-8"},  {28599, "iso-8859-9"},
      {28603, "iso-8859-13"}, {28605, "iso-8859-15"}, {38598, "iso-8859-8-i"}, {50220, "iso-2022-jp"},
      {50222, "iso-2022-jp"}, {50225, "iso-2022-kr"}, {51932, "euc-jp"},      {51936, "EUC-CN"},
      {51949, "euc-kr"},      {52936, "hz-gb-2312"},  {65000, "utf-7"},       {65001, "utf-8"},
  };
  for (const TRow& row : rows)
    if (row.Page == CodePage) return QLatin1String(row.Name);
  return {};
}

int LocaleAnsiCodePage() {
  // The script decides first; Latin script needs the language as well, so Polish gives 1250 and
  // German 1252. Each page returned here has a row in the table of CodePageCharSet, so a new one
  // needs a row there too, or its name comes back empty.
  switch (QLocale().script()) {
    case QLocale::LatinScript:
      switch (QLocale().language()) {
        case QLocale::Polish: case QLocale::Czech: case QLocale::Slovak: case QLocale::Hungarian:
        case QLocale::Slovenian: case QLocale::Croatian: case QLocale::Romanian: return 1250;
        case QLocale::Turkish: return 1254;
        case QLocale::Lithuanian: case QLocale::Latvian: case QLocale::Estonian: return 1257;
        case QLocale::Vietnamese: return 1258;
        default: return 1252;
      }
    case QLocale::CyrillicScript: return 1251;
    case QLocale::GreekScript: return 1253;
    case QLocale::HebrewScript: return 1255;
    case QLocale::ArabicScript: return 1256;
    case QLocale::ThaiScript: return 874;
    case QLocale::JapaneseScript: return 932;
    case QLocale::TraditionalHanScript: return 950;
    case QLocale::SimplifiedHanScript: return 51936;
    case QLocale::KoreanScript: return 51949;
    default: return 65001;
  }
}

QString CheckCharSetValidFor(const QString& CharSet, const QString& OverrideCharSet, bool AlwaysSpecify,
                             int LocaleCodePage) {
  // For "unicode" with no override and page 1251, the result is "windows-1251" with AlwaysSpecify
  // and empty without it. The override is used just as given.
  QString result = CharSet.compare(QLatin1String("Unicode"), Qt::CaseInsensitive) == 0 ? QString() : CharSet;
  if (result.isEmpty()) result = OverrideCharSet;
  if (result.isEmpty() && AlwaysSpecify) result = CodePageCharSet(LocaleCodePage);
  return result;
}

// Three zero counts also give true; only exactly 1, 0, 0 is left out.
bool LogsRecipientCounts(qsizetype To, qsizetype Cc, qsizetype Bcc) { return !(To == 1 && Cc == 0 && Bcc == 0); }
