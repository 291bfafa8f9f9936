#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "incoming/retrieval/PopRetrieval.h"
#include "platform/MailClient.h"

class TMessagePipeline;

// The two walks that read list mail from the mail client into the
// retrieval pipeline: a folder of the store (account type 1) and the
// default store's Inbox as the default mail client offers it through
// Simple MAPI (account type 3). Every message is processed once per walk.

// Reads the account's folder from the last item walked down to the first
// and disposes of each item by the account's actions. False with Error
// when the run ended on an error.
bool RetrieveOutlookMessages(TMessagePipeline& Pipeline, const TPopRetrieval::TProgress& Progress, QString& Error);
// Disposes of a processed (or, with its action, an unknown) item: 2 moves
// it to MoveFolder, 4 marks it read, anything else deletes it. A failed
// mark-as-read of "Incorrect function" may turn the account to deletion.
// False when the item could not be disposed of.
bool MarkProcessedMessage(TMessagePipeline& Pipeline, const PMailClient& App, const PMailItem& Item, int Action,
                          const PMailFolder& MoveFolder);

// One message of the Simple MAPI walk.
struct TSMAPIMessage {
  QString MessageID;
  QString Subject;
  QString SavedCopy;  // the text copy, '' without one; deleted after the callback
  QString ReportText;
  QStringList Attachments, Cc, To;
  QString SenderAddress, SenderName;
  TDateTime Date = 0;
};
// The callback's answer: 0 delete it, 1 mark it read, 2 leave it.
using TSMAPIMessageFound = std::function<int(const TSMAPIMessage& Message)>;
// Called before each message with the count so far; true stops the walk.
using TSMAPIProgress = std::function<bool(int Count)>;

// Logs on with the profile and walks the default store's Inbox in FIFO
// order. True unless the log-on failed or an error ended the walk.
bool RetrieveSMAPIMessages(const QString& ProfileName, const QString& ProfilePassword, bool UnreadOnly,
                           bool WithAttachments, bool MarkReadWhenReading, QStringList& BodyList,
                           const QString& SaveFolder, const TSMAPIMessageFound& OnMessage,
                           const TSMAPIProgress& OnProgress, bool ReadSender);
// The date of a Simple MAPI date text ("yyyy/mm/dd hh:mm"); now when malformed.
TDateTime SMAPIDateOf(const QString& Text);

// The walk of the pipeline's account by its type (the retrieval run's hook).
bool RetrieveMailClientMessages(TMessagePipeline& Pipeline, const TPopRetrieval::TProgress& Progress,
                                QString& Error);

// Installs the walks as the retrieval run's mail-client source.
void InstallOutlookRetrievalServices();

// The main window's handling of mail-client connection errors, installed by
// the program. Default: the error is logged only.
void SetOutlookConnectionErrorHook(std::function<void(const QString& ErrorText)> Hook);
void ReportOutlookConnectionError(const QString& ErrorText);
