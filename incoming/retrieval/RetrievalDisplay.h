#pragma once

#include <QString>
#include <QStringList>

struct TRetrievalRequest;

// The texts of the retrieval window for the switches of a run.
struct TRetrievalDisplay {
  QString Heading;         // "Checking Messages" ... with " (Task n of m)"
  QStringList Captions;    // four counter captions; an empty one is hidden
  QString AccountText;     // the third counter's text in the non-list layouts
  bool ListLayout = false;  // the four counters show the run's statistics

  static TRetrievalDisplay For(const TRetrievalRequest& Request);
  // "%s - %d%% Complete".
  QString HeadingAt(int Percent) const;
};

// "Connecting to Outlook...", "Connecting to Mail Server..." or "Connecting
// to E-mail Software..." for the account type; '' for others.
QString ConnectingText(int AccountType);
// Percentage of Value of Of (0 when Of is not above 0).
int ProgressPercent(int Value, int Of);
