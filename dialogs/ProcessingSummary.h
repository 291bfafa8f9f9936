#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TCachedDoubleStringList;

// The failure tree of the processing summary, built from lines of the form
// reason "|" address, and its copy and save text.

// One reason with the addresses that failed for it.
struct TSummaryReason {
  QString Reason;
  QStringList Addresses;
  // The top node's text: the reason and the count in parentheses.
  QString Text() const;
};

struct TProcessingSummary {
  QList<TSummaryReason> Reasons;
  int LineCount = 0;  // failure lines given
  // "The following error was encountered:" or "%s errors were encountered:".
  QString FailureLabel() const;
};

// Sorts Failures without regard to case (in place, as callers expect) and
// groups consecutive lines with exactly the same reason. A reason's
// " (Removed ..." tail is stored in Annotations under the address; a line
// with an empty address is listed under "Unknown Error" with the reason as
// its address; a line with an empty reason is skipped.
TProcessingSummary BuildProcessingSummary(QStringList& Failures, TCachedDoubleStringList& Annotations);

// One node of the tree as copied: a top node (reason) or an address.
struct TSummaryLine {
  bool Top = false;
  QString Text;
};
// The nodes' text: a top node after an empty line and in capitals, an
// address as it stands, each on its own line.
QString SummaryLinesText(const QList<TSummaryLine>& Lines);
// The whole tree: the heading and a line break, then SummaryLinesText.
QString SummaryTreeText(const QString& Heading, const QList<TSummaryLine>& Lines);
// The removal-record text: the heading, an empty line and each list line
// (a "*" line without the "*" and in capitals), each ended by a line break.
QString RemovalRecordText(const QString& Heading, const QStringList& Lines);

// The summary window, which the dialog layer installs: it shows Heading and
// the failure tree and answers true for OK (with AskToContinue) or for any
// close (without); Failures is sorted in place.
using TProcessingSummaryHook =
    std::function<bool(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox)>;
void SetProcessingSummaryHook(TProcessingSummaryHook Hook);
// Shows the summary through the hook. Without one the missing service is
// logged and the answer is the cautious one: false (do not go on) with
// AskToContinue, else true.
bool AskProcessingSummary(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox);
