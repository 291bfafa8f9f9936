#pragma once

#include <QString>

#include "foundation/ServerSettings.h"

class QWidget;
class TPop3Client;

// What the POP account test found.
enum class TPopTestOutcome { Connected, Failed, Cancelled };
struct TPopTestResult {
  TPopTestOutcome Outcome = TPopTestOutcome::Failed;
  int MessageCount = 0;
  QString ErrorText;  // the error of a failed test
  QString ShownText;  // what the user was told ('' when cancelled)
};

// Logs in to the POP server of Settings with a time-out of TimeOutSeconds
// (below 5: 30), asks for the message count and tells the user the result;
// a progress window whose cancel ends the test quietly covers the work.
// The password is never sent in clear text to a server that is not on this
// computer.
TPopTestResult TestPopConnection(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds);
// The same over a client the caller has set up (trusted roots, the
// implicit-TLS port).
TPopTestResult TestPopConnection(QWidget* Owner, const TPopSettings& Settings, int TimeOutSeconds,
                                 TPop3Client& Client);
