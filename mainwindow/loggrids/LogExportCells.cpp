/*
 * Decides what the print and export of a log page contain: which fields in which order, their
 * header texts, and the wording of each cell. LogExportFields names the fields, and
 * LogExportHeaderCell and LogExportCell compare those names exactly, so a name changed in one
 * place loses its rule in the others. Nothing is kept between calls; cell rules reach the row's
 * other fields through the callbacks in TLogExportRow.
 */
#include "mainwindow/loggrids/LogExportCells.h"

#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"
#include "mainwindow/loggrids/LogGridRules.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/MembershipTags.h"
#include "foundation/LanguageCodes.h"

namespace {

// Only the text before the first line feed is parsed as an address; trimming also drops the
// carriage return that a CRLF break leaves behind. A caller that needs the later lines must take
// them from the field itself.
QString AddressCardOf(const QString& Line) {
  TQVTAddress a;
  ParseQVTAddressLine(Line.section(u'\n', 0, 0).trimmed(), a);
  return FormatQVTAddressCard(a, false, false);
}

TLogExportCell AsText(const QString& Text) { return {Text, true}; }

}  // namespace

TLogExportFields LogExportFields(int Page) {
  switch (Page) {
    case lpErrors:
      return {"Errors",
              {"Date", "Action", "Email", "FullName", "AddressFields", "CustomFields", "Group", "Details",
               "FailureCode", "Language"},
              "FullName",
              "Email"};
    case lpDoubleOpt:
      return {"Double Opt-In",
              {"Index", "Date", "Action", "Email", "FullName", "GroupName", "AddressFields", "CustomFields", "Details",
               "Language", "UserID"},
              "FullName",
              "Email"};
    case lpVacation:
      return {"Vacation", {"Date", "Email", "FullName", "Language", "UserID", "ExpiryDate"}, "FullName", "Email"};
    case lpRemovals:
      return {"Removals", {"Date", "Email", "FullName", "AddressFields", "WasBounce", "Notes", "Language"}, "FullName",
              "Email"};
    case lpSubscribes:
      return {"Subscribes",
              {"InsertionDate", "InsertionInfo", "LastReminderDisplay", "SubscribeCount", "ReminderSentCount", "Email",
               "FullName", "Group", "NextReminder"},
              "FullName",
              "Email"};
    case lpSendLog:
      return {"Sending Log",
              {"Date", "Recipients", "RecipientCount", "SenderEmail", "SenderName", "Subject", "Body", "PlainTextBody",
               "HTMLFormat", "Attachments", "SendLogFile", "SenderIsAdmin"},
              "SenderName",
              "SenderEmail"};
    case lpHistory: return {"History", {"Date", "UserID", "Email", "HistoryCode", "Detail"}, QString(), "Email"};
    default: return {};
  }
}

QString LogExportHeaderCell(int Page, const QString& Field, const QString& DisplayLabel) {
  static const std::pair<const char*, const char*> kRenamed[] = {
      {"WasBounce", "Reason"},   {"SenderIsAdmin", "Type"},       {"SendLogFile", "Log Filename"},
      {"HTMLFormat", "Format"},  {"PlainTextBody", "Plain Text Body"}, {"HistoryCode", "Type"}};
  // These renames apply on whatever page the field occurs; only Index depends on the page.
  for (const auto& [field, header] : kRenamed)
    if (Field == QLatin1String(field)) return QLatin1String(header);
  if (Page == lpDoubleOpt && Field == QLatin1String("Index")) return QStringLiteral("Confirmation ID");
  return DisplayLabel;
}

// Rules shared by several pages come first, then those of the page; a field that meets none leaves
// the switch and returns its plain text with AsText false. An empty Row.Value makes the field read
// as a null value and so as empty text.
TLogExportCell LogExportCell(int Page, const QString& Field, const TLogExportRow& Row) {
  const QVariant value = Row.Value ? Row.Value(Field) : QVariant();
  const QString text = value.toString();
  const bool pending = Page == lpDoubleOpt || Page == lpVacation;
  if (Field == QLatin1String("Language") && (Page == lpErrors || pending || Page == lpRemovals))
    return {LanguageCodeToName(text), false};
  if (Field == QLatin1String("UserID") && (pending || Page == lpHistory) && text.trimmed() == QLatin1String("0"))
    return AsText(QString());
  switch (Page) {
    case lpErrors:
      if (Field == QLatin1String("Action")) return AsText(ErrorTypeText(text));
      if (Field == QLatin1String("FailureCode")) return AsText(GetFailureCodeText(value.toInt()));
      if (Field == QLatin1String("AddressFields")) return {AddressCardOf(text), false};
      break;
    case lpDoubleOpt:
    case lpVacation:
      if (Field == QLatin1String("Action"))
        return AsText(text.trimmed() == QLatin1String("-1") ? QStringLiteral("Unsubscribe")
                                                            : QStringLiteral("Subscribe"));
      if (Field == QLatin1String("Details")) {
        int code = -1;
        return AsText(DescribeInsertionInfo(text, code));
      }
      if (Field == QLatin1String("AddressFields")) return {AddressCardOf(text), false};
      break;
    case lpRemovals:
      if (Field == QLatin1String("WasBounce")) {
        // WasBounce has three states, and the missing one must be tested first: past this line an
        // empty text would match neither true nor false and give a blank cell instead of Deleted.
        if (value.isNull() || text.isEmpty()) return AsText(QStringLiteral("Deleted"));
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1")) return AsText(QStringLiteral("Undeliverable"));
        if (t == QLatin1String("false") || t == QLatin1String("0")) return AsText(QStringLiteral("Unsubscribed"));
        return AsText(QString());
      }
      // The first line of Notes is an ID list, which only the GroupNames callback can turn into
      // names; without that callback the cell is empty.
      if (Field == QLatin1String("Notes"))
        return {Row.GroupNames ? Row.GroupNames(text.section(u'\n', 0, 0).trimmed()) : QString(), false};
      if (Field == QLatin1String("AddressFields")) {
        // AddressCardOf reads the first line only, so the lines after it are kept here and put
        // below the card; "address\nremark" gives the card, a CRLF and "remark".
        const QString rest = text.section(u'\n', 1).trimmed();
        const QString card = AddressCardOf(text);
        return {rest.isEmpty() ? card : card + QStringLiteral("\r\n") + rest, false};
      }
      break;
    case lpSendLog:
      if (Field == QLatin1String("SenderIsAdmin")) {
        // The sender decides before the type: ExtraInt is read only for an administrator's
        // message, and a missing or unlisted value there, such as 1, gives Email.
        if (!value.toBool()) return AsText(QStringLiteral("Member Email"));
        switch (Row.Value ? Row.Value(QStringLiteral("ExtraInt")).toInt() : 0) {
          case 2: return AsText(QStringLiteral("SMS"));
          case 3: return AsText(QStringLiteral("Postal"));
          case 4: return AsText(QStringLiteral("Automated Email"));
          default: return AsText(QStringLiteral("Email"));
        }
      }
      if (Field == QLatin1String("HTMLFormat"))
        return AsText(value.toBool() ? QStringLiteral("HTML") : QStringLiteral("Plain Text"));
      break;
    case lpHistory:
      if (Field == QLatin1String("HistoryCode")) return AsText(GetHistoryTitle(value.toInt()));
      // The wording depends on the row's code, address and IDs as well, so those sibling fields
      // are read too; without a reader the plain text at the end is returned.
      if (Field == QLatin1String("Detail") && Row.Value) {
        const TSmtpAddress address{QString(), Row.Value(QStringLiteral("Email")).toString()};
        return AsText(GetHistoryItemText(address, Row.Value(QStringLiteral("HistoryCode")).toInt(), text, true,
                                         Row.Value(QStringLiteral("MessageID")).toInt(),
                                         Row.Value(QStringLiteral("DetailID")).toInt()));
      }
      break;
    default: break;
  }
  return {text, false};
}
