#include "incoming/UndeliverableDetection.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/ListOptions.h"

namespace {

QString TrimChars(const QString& S, const QString& Chars) {
  qsizetype from = 0, to = S.size();
  while (from < to && Chars.contains(S[from])) ++from;
  while (to > from && Chars.contains(S[to - 1])) --to;
  return S.mid(from, to - from);
}

// The text after the first Marker (case ignored), or S unchanged.
QString After(const QString& S, const QString& Marker) {
  const qsizetype at = S.indexOf(Marker, 0, Qt::CaseInsensitive);
  return at < 0 ? S : S.mid(at + Marker.size());
}

QStringList Lines(const QString& Text) {
  QString t = Text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// A header-style field "Name: value" of a delivery-status block.
struct TField {
  QString Name;  // upper-cased
  QString Value;
};

bool ParseField(const QString& Line, TField& Field) {
  const qsizetype colon = Line.indexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  const QString name = Line.left(colon);
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('-'))) return false;
  Field.Name = name.toUpper();
  Field.Value = Line.mid(colon + 1).trimmed();
  return true;
}

struct TRecipientBlock {
  QString Final, Original, Action, Status, Diagnostic;
  bool Has(const QString& Name) const {
    return Name == QLatin1String("FINAL-RECIPIENT") ? !Final.isNull() : !Original.isNull();
  }
};

QString RecipientAddress(const QString& Value) {
  QString a = Value;
  if (a.contains(QLatin1String("RFC822;"), Qt::CaseInsensitive)) a = After(a, QStringLiteral("RFC822;"));
  return TrimChars(a, QStringLiteral("\n\r ,:<>"));
}

// The diagnostic text after its type ("smtp;", "X-Postfix;" ...).
QString DiagnosticText(const QString& Value) {
  QString d = Value;
  for (const char* type : {"SMTP;", "X-Notes;", "X-Postfix;", "X-Unix;"})
    if (d.contains(QLatin1String(type), Qt::CaseInsensitive)) d = After(d, QLatin1String(type));
  return d.trimmed();
}

bool IsNoFailureAction(const QString& Action) {
  const QString a = Action.trimmed().toLower();
  return a.startsWith(QLatin1String("delayed")) || a.startsWith(QLatin1String("delivered")) ||
         a.startsWith(QLatin1String("relayed")) || a.startsWith(QLatin1String("expanded"));
}

}  // namespace

bool IsHardBounceDiagnostic(const QString& Text) {
  if (Text.isEmpty()) return false;
  const QString t = Text.toUpper();
  if (t.indexOf(QLatin1String("QUOTA")) > 0 || t.indexOf(QLatin1String("MAILBOX IS FULL")) > 0) return false;
  static const char* const kHard[] = {"5.1.0",
                                      "5.1.1",
                                      "5.1.2",
                                      "5.3.0",
                                      "510 ",
                                      "511 ",
                                      "5.2.1",
                                      "NO SUCH USER",
                                      "NOT A KNOWN USER",
                                      "USER UNKNOWN",
                                      "NO SUCH ADDRESS",
                                      "NO SUCH RECIPIENT",
                                      "UNKNOWN USER",
                                      "554 DELIVERY ERROR",
                                      "INVALID DOMAIN",
                                      "INVALID RECIPIENT",
                                      "NOT OUR CUSTOMER",
                                      "MAILBOX UNAVAILABLE",
                                      "ACCOUNT IS UNAVAILABLE",
                                      "EMAIL ADDRESS IS NOT KNOWN TO THIS SYSTEM",
                                      "ACCOUNT HAS BEEN DISABLED OR DISCONTINUED",
                                      "ADDRESS NO LONGER ACCEPTS MAIL",
                                      "USER NOT FOUND",
                                      "MAILBOX NOT FOUND"};
  for (const char* phrase : kHard)
    if (t.contains(QLatin1String(phrase))) return true;
  const qsizetype p = t.indexOf(QLatin1String("THIS USER DOESN'T HAVE A"));
  if (p >= 0) {
    const qsizetype account = t.indexOf(QLatin1String(" ACCOUNT"));
    if (account > p && account < p + 46) return true;
  }
  return false;
}

quint8 GetBounceKindFromCommand(const QString& Word) {
  if (Word.compare(QLatin1String("BounceRemove"), Qt::CaseInsensitive) == 0) return bkRemove;
  if (Word.compare(QLatin1String("BounceHard"), Qt::CaseInsensitive) == 0) return bkHard;
  return bkSoft;
}

bool IsDetailsReportName(const QString& FileName) {
  return FileName.contains(QLatin1String("Details.txt"), Qt::CaseInsensitive);
}

bool IsUndeliverableMessage(const QString& Subject, const QString& ReportText, const TSmtpAddress& Sender,
                            const TBounceOptions& Options, bool DeepLogging) {
  const QString tag = QStringLiteral("IsUndeliverableMessage");
  bool result = false;
  try {
    const QString who = GetSmtpAddressText(Sender);
    if (ReportText.contains(QLatin1Char('@'))) {
      AddToDebugLog(tag, QStringLiteral("IsUndeliverableMessage: TRUE (Details.txt)"));
      result = true;
    } else if (Sender.Email.trimmed().compare(QLatin1String("Remote Mail Delivery System"), Qt::CaseInsensitive) ==
                   0 ||
               Sender.Name.trimmed().compare(QLatin1String("Remote Mail Delivery System"), Qt::CaseInsensitive) ==
                   0 ||
               Sender.Email.trimmed().toUpper().startsWith(QLatin1String("MAILER-DAEMON@"))) {
      AddToDebugLog(tag, "IsUndeliverableMessage: TRUE (" + who + ")");
      result = true;
    } else {
      result = Options.SubjectMatchesUndeliverables(Subject);
    }
  } catch (const std::exception&) {
    result = false;
  }
  if (result || DeepLogging)
    AddToDebugLog(tag, "Check if mail failure: " + Subject + ": " + (result ? "True" : "False"));
  return result;
}

TReportScan ScanDeliveryStatus(const QString& Text) {
  TReportScan scan;
  // Unfolded lines: a line that begins with a blank continues the field above.
  QStringList lines;
  for (const QString& line : Lines(Text)) {
    if (!line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t')) && !lines.isEmpty() &&
        !lines.last().trimmed().isEmpty())
      lines.last() += QLatin1Char(' ') + line.trimmed();
    else
      lines << line;
  }
  QList<TRecipientBlock> blocks;
  bool open = false;       // a recipient block takes the fields that follow
  bool blankSince = false;  // an empty line since the block's first field
  for (const QString& line : lines) {
    if (line.trimmed().isEmpty()) {
      blankSince = true;
      continue;
    }
    TField f;
    if (!ParseField(line, f)) continue;
    if (f.Name == QLatin1String("FINAL-RECIPIENT") || f.Name == QLatin1String("ORIGINAL-RECIPIENT")) {
      scan.Recognised = true;
      if (!open || blankSince || blocks.last().Has(f.Name)) blocks.append(TRecipientBlock{});
      open = true;
      blankSince = false;
      (f.Name == QLatin1String("FINAL-RECIPIENT") ? blocks.last().Final : blocks.last().Original) = f.Value;
      continue;
    }
    if (!open) continue;
    if (blankSince) {  // fields of another block that names no recipient
      open = false;
      continue;
    }
    TRecipientBlock& b = blocks.last();
    if (f.Name == QLatin1String("ACTION") && b.Action.isNull()) b.Action = f.Value;
    else if (f.Name == QLatin1String("STATUS") && b.Status.isNull()) b.Status = f.Value;
    else if (f.Name == QLatin1String("DIAGNOSTIC-CODE") && b.Diagnostic.isNull()) b.Diagnostic = DiagnosticText(f.Value);
  }
  QString last;
  for (const TRecipientBlock& b : blocks) {
    const QString address = RecipientAddress(!b.Final.isEmpty() ? b.Final : b.Original);
    if (address.isEmpty() || address == last) continue;
    if (IsNoFailureAction(b.Action)) continue;
    const QString status = b.Status.section(QLatin1Char(' '), 0, 0).trimmed();
    TFailedRecipient r{address, b.Diagnostic, -1};
    if (status.startsWith(QLatin1Char('2'))) continue;
    if (status.startsWith(QLatin1Char('4'))) r.Kind = bkSoft;
    else if (status.startsWith(QLatin1Char('5')))
      r.Kind = IsHardBounceDiagnostic(status + QLatin1Char(' ') + b.Diagnostic) ? bkHard : bkSoft;
    if (r.Diagnostic.isEmpty()) r.Diagnostic = status;
    scan.Failures << r;
    last = address;
  }
  return scan;
}

TReportScan ScanKnownFormat(const QString& BodyText, int* FormatNumber) {
  static const struct {
    const char* Marker;
    int Format;
  } kMarkers[] = {{"------ This is a copy of the message", 3},
                  {"Included is a copy of the message header:", 4},
                  {"--- Original message follows.", 1},
                  {"--- Below this line is a copy of the message.", 2},
                  {"----- Original message -----", 5}};
  TReportScan scan;
  QList<TFailedRecipient> candidates;
  const QStringList lines = Lines(BodyText);
  const qsizetype examined = qMin<qsizetype>(lines.size(), 61);
  for (qsizetype i = 0; i < examined; ++i) {
    const QString& line = lines[i];
    if (line.contains(QLatin1Char('@'))) {
      QString a = line.trimmed();
      if (a.contains(QLatin1Char('<'))) a = a.mid(a.indexOf(QLatin1Char('<')) + 1);
      if (a.contains(QLatin1Char('>'))) a = a.left(a.indexOf(QLatin1Char('>')));
      if (a.contains(QLatin1String("generated by "))) a = After(a, QStringLiteral("generated by "));
      if (!a.isEmpty() && !a.contains(QLatin1Char(' ')) && a.contains(QLatin1Char('.')))
        candidates << TFailedRecipient{a, i + 1 < lines.size() ? lines[i + 1].trimmed() : QString(), -1};
      continue;
    }
    for (const auto& m : kMarkers) {
      if (!line.contains(QLatin1String(m.Marker))) continue;
      scan.Recognised = true;
      if (FormatNumber) *FormatNumber = m.Format;
      QString previous;
      for (const TFailedRecipient& c : candidates) {
        if (c.AddressText != previous) scan.Failures << c;
        previous = c.AddressText;
      }
      return scan;
    }
  }
  return scan;
}

QStringList HarvestUnknownFormatAddresses(const QString& Subject, const QString& BodyText, const QString& PartsText,
                                          const QStringList& Recipients, const TSmtpAddress& TrackingAddress) {
  TSortedStringList list;
  for (const QString& r : Recipients) list.Add(r);
  QStringList found;
  ExtractEmailAddresses(PartsText, found, true);
  ExtractEmailAddresses(Subject + QLatin1Char('\n') + BodyText, found, true);
  for (const QString& a : found) list.Add(a);
  if (IsSmtpAddressValid(TrackingAddress)) list.Add(GetSmtpAddressText(TrackingAddress));
  return list.Items();
}

bool IsSkippedHarvestEntry(const QString& Entry) {
  return Entry.contains(QLatin1String("POSTMASTER@"), Qt::CaseInsensitive) ||
         Entry.contains(QLatin1String("MAILER-DAEMON@"), Qt::CaseInsensitive) || !Entry.contains(QLatin1Char('.'));
}

QString TrimBounceDiagnostic(const QString& Diagnostic) { return TrimChars(Diagnostic, QStringLiteral("\n\r ,.:;")); }
