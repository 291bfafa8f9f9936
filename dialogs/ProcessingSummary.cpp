/*
 * Turns raw failure lines into reasons with their addresses, renders such a tree as plain text,
 * and passes the question to an installed window. Grouping depends on the sort that
 * BuildProcessingSummary does first, because a line is compared only with the last reason added.
 */
#include "dialogs/ProcessingSummary.h"

#include <algorithm>

#include "dialogs/CachedDoubleStringList.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ServiceRegistry.h"

namespace {
const QString kRemovedMark = QStringLiteral(" (Removed ");
const QString kUnknownError = QStringLiteral("Unknown Error");
TServiceHook<bool(const QString&, QStringList&, bool, bool)> gProcessingSummary{"SetProcessingSummaryHook",
                                                                              "the processing summary window"};
}  // namespace

QString TSummaryReason::Text() const {
  return QStringLiteral("%1 (%2)").arg(Reason, IntToStrSep(Addresses.size()));
}

QString TProcessingSummary::FailureLabel() const {
  if (LineCount == 1) return QStringLiteral("The following error was encountered:");
  return QStringLiteral("%1 errors were encountered:").arg(IntToStrSep(LineCount));
}

TProcessingSummary BuildProcessingSummary(QStringList& Failures, TCachedDoubleStringList& Annotations) {
  std::stable_sort(Failures.begin(), Failures.end(),
                   [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  TProcessingSummary summary;
  summary.LineCount = static_cast<int>(Failures.size());
  for (const QString& line : Failures) {
    const qsizetype bar = line.indexOf(u'|');
    // "Bad host (Removed today)|a@x" splits into the reason "Bad host", the address "a@x" and the
    // annotation " (Removed today)". Without a bar the whole line is the reason.
    QString reason = bar < 0 ? line : line.left(bar);
    QString address = bar < 0 ? QString() : line.mid(bar + 1);
    QString annotation;
    const qsizetype removed = reason.indexOf(kRemovedMark);
    if (removed >= 0) {
      annotation = reason.mid(removed);
      // Cutting the tail before the comparison lets lines that differ only in their removal note
      // share one reason.
      reason.truncate(removed);
    }
    // Tested after the cut, so a line consisting of nothing but the removal tail is skipped as
    // well, and its annotation is not stored. It still counts in LineCount.
    if (reason.isEmpty()) continue;
    if (address.isEmpty()) {
      // The order matters: the reason must be copied to the address before it is overwritten.
      // "Timeout" is listed as the address "Timeout" under "Unknown Error".
      address = reason;
      reason = kUnknownError;
    }
    if (summary.Reasons.isEmpty() || summary.Reasons.last().Reason != reason)
      summary.Reasons.append(TSummaryReason{reason, {}});
    summary.Reasons.last().Addresses << address;
    if (!annotation.isEmpty()) Annotations.Store(address, annotation);
  }
  return summary;
}

QString SummaryLinesText(const QList<TSummaryLine>& Lines) {
  QString text;
  for (const TSummaryLine& line : Lines) {
    if (line.Top) text += u'\n' + line.Text.toUpper() + u'\n';
    else text += line.Text + u'\n';
  }
  return text;
}

QString SummaryTreeText(const QString& Heading, const QList<TSummaryLine>& Lines) {
  // A leading top node brings its own line break, which puts an empty line between the heading and
  // the first reason.
  return Heading + u'\n' + SummaryLinesText(Lines);
}

QString RemovalRecordText(const QString& Heading, const QStringList& Lines) {
  QString text = Heading + u'\n' + u'\n';
  for (const QString& line : Lines) text += (line.startsWith(u'*') ? line.mid(1).toUpper() : line) + u'\n';
  return text;
}

void SetProcessingSummaryHook(TProcessingSummaryHook Hook) { gProcessingSummary.Set(std::move(Hook)); }

bool AskProcessingSummary(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox) {
  // Without a window nobody can agree to go on, so a question is answered false, while a mere
  // notice counts as closed.
  if (!gProcessingSummary.Provided()) return !AskToContinue;
  return gProcessingSummary(Heading, Failures, AskToContinue, ShowAlwaysBox);
}
