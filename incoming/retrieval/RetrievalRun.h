#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "incoming/retrieval/MessagePipeline.h"
#include "incoming/retrieval/PopRetrieval.h"

class TPop3Client;

// One account read once for one purpose.
struct TRetrievalRequest {
  TRetrievalAccount Account;
  bool ProcessListMail = false;
  bool ProcessMemberMessages = false;
  bool ProcessAutoResponders = false;
  int ResponderMode = kResponderListAccounts;
  QString ResponderRuleName;  // mode 2: the rule's section
  QString ResponderCaption;   // mode 2: the rule's display name
  QString TaskCaption;        // "n of m" when the check serves several accounts
};

// The run of one account without a window: the pipeline and the source of
// the account's type. The retrieval window shows one; a check in the
// background runs one directly.
class TRetrievalRun {
public:
  TRetrievalRun(const TRetrievalRequest& Request, TRetrievalSettings Settings, TPopRunOptions Options);
  ~TRetrievalRun();
  TRetrievalRun(const TRetrievalRun&) = delete;
  TRetrievalRun& operator=(const TRetrievalRun&) = delete;

  const TRetrievalRequest& Request() const { return fRequest; }
  TMessagePipeline& Pipeline() { return fPipeline; }
  TPop3Client& Client() { return *fClient; }
  TPopRetrieval& Pop() { return *fPop; }

  // Reads the account's source (POP only; other kinds read nothing and log
  // it). False when the source failed; the error is in LastError. Shows a
  // session error when attended and the options allow.
  bool Run(const TPopRetrieval::TProgress& Progress);
  QString LastError() const { return fLastError; }
  // Saves the open database's information file and deletes the temporary
  // files and folders of the run.
  void Close();

private:
  void SaveDatabaseInformation();
  TRetrievalRequest fRequest;
  TPopRunOptions fOptions;
  TMessagePipeline fPipeline;
  std::unique_ptr<TPop3Client> fClient;
  std::unique_ptr<TPopRetrieval> fPop;
  QString fLastError;
  bool fClosed = false;
};

// The walk of a mail-client account (types 1 and 3), which the mail-client
// layer provides: it reads the account's source into the pipeline and
// answers False with Error when the walk failed. Without one the run logs
// that the retrieval is not available and reads nothing.
using TMailClientRetrieval =
    std::function<bool(TMessagePipeline& Pipeline, const TPopRetrieval::TProgress& Progress, QString& Error)>;
void SetMailClientRetrievalHook(TMailClientRetrieval Hook);

// The message state of a request: the account and the run's switches.
TMessageState RunStateOf(const TRetrievalRequest& Request);
