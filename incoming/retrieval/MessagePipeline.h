#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/XMessage.h"
#include "incoming/retrieval/MessageDisposition.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalServices.h"

class QWidget;
class TAutoResponderMatcher;

// The per-message pipeline of one retrieval run: each message found by a
// source is tried as list mail, against the auto-responder rules and as a
// member's message, else it is "not processed" and goes to the account's
// unknown-message handling. Runs without a window; the retrieval window
// shows its counters.
class TMessagePipeline {
public:
  // Run carries the account and the switches of the run.
  TMessagePipeline(const TMessageState& Run, TRetrievalSettings Settings);
  ~TMessagePipeline();
  TMessagePipeline(const TMessagePipeline&) = delete;
  TMessagePipeline& operator=(const TMessagePipeline&) = delete;

  TMessageState& State() { return fState; }
  const TRetrievalSettings& Settings() const { return fSettings; }
  // A visible window may ask the user; an unattended run (minimised, tray,
  // scheduled) logs and goes on.
  void SetAttended(bool Attended, QWidget* Parent) {
    fAttended = Attended;
    fState.Attended = Attended;
    fParent = Parent;
  }
  bool Attended() const { return fAttended; }

  // The message state filled by the source (bodies, reports, header sender)
  // completed from the arguments and processed. A message whose processing
  // raised is Failed: it stays where it is; with a window the user is asked
  // whether to go on (No sets the abort flag).
  TMessageOutcome MessageFound(const QString& MessageFile, const QString& Subject, const TSmtpAddress& Sender,
                               TDateTime Date, const QStringList& To, const QStringList& Cc,
                               const QStringList& Attachments, const QString& ReportText, const QString& Folder);
  // The tries in order on the current state. Raises when the unknown message
  // cannot be recorded in the error log.
  TMessageOutcome ProcessCurrentMessage();

  int ProcessedCount() const { return fProcessed; }
  int UnprocessedCount() const { return fUnprocessed; }
  int FailedCount() const { return fFailed; }

  const QStringList& FilesToDelete() const { return fFilesToDelete; }
  const QStringList& FoldersToDelete() const { return fFoldersToDelete; }
  void AddFileToDelete(const QString& File);
  void AddFolderToDelete(const QString& Folder);
  // The file or folder is no longer to be deleted (a forward took it over).
  void KeepFile(const QString& File);
  void KeepFolder(const QString& Folder);
  // Deletes the files and removes the folders (only temporary ones).
  void CleanUp();

  // The current message's fields for a relaying command.
  void GetMessageDetails(TXMessage& Message, QStringList& Attachments, TSmtpAddress& Sender) const;

private:
  void SetProcessAddress();
  void RecordUnknownMessage();

  TMessageState fState;
  TRetrievalSettings fSettings;
  std::unique_ptr<TAutoResponderMatcher> fResponders;
  bool fAttended = false;
  QWidget* fParent = nullptr;
  int fProcessed = 0, fUnprocessed = 0, fFailed = 0;
  QStringList fFilesToDelete, fFoldersToDelete;
};
