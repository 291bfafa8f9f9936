#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "incoming/RetrievalAccounts.h"
#include "incoming/retrieval/MessageDisposition.h"

class TMessagePipeline;
class TPop3Client;
class TProcessedMessages;
struct TMimeMessage;

// The POP options of the account list a run reads.
struct TPopRunOptions {
  int PopMaxMessageSize = TRetrievalAccounts::kDefaultPopMaxMessageSize;  // KB; 0 no limit
  bool POPShowConnectionErrors = true;
  bool POPDontForwardBounces = false;
  int TimeOutMS = 30000;
};

// Reads the mailbox of a POP3 account message by message into the
// pipeline, and deletes, forwards or leaves each message on the server.
class TPopRetrieval {
public:
  // Forwards the current message to the addresses; true when queued.
  using TForwarder = std::function<bool(const QString& Addresses, TMessagePipeline& Pipeline)>;
  // Told before each message: its number and the count.
  using TProgress = std::function<void(int Number, int Count, const QString& Detail)>;

  TPopRetrieval(TMessagePipeline& Pipeline, TPop3Client& Client, TPopRunOptions Options);

  void SetForwarder(TForwarder Forwarder) { fForward = std::move(Forwarder); }
  void SetProgress(TProgress Progress) { fProgress = std::move(Progress); }
  // The file of processed, not yet deleted message IDs (default: the account's).
  void SetProcessedMessagesFile(const QString& FileName) { fProcessedFile = FileName; }

  // Connects, walks the mailbox (at most ChokeDownload messages when that is
  // 2 or more), and ends the session with QUIT so that the deletions take
  // effect. False when the session failed; the error is in LastError.
  bool RetrievePopMessages();
  // Reads, parses and processes message Number; the disposition to carry out.
  TDispositionChoice RetrieveAPopMessage(int Number, bool KeepAttachments);
  // Attachments are needed by what the run serves.
  bool NeedAttachments() const;
  QString LastError() const { return fLastError; }
  // The user-facing text of a session error ('' when nothing is shown).
  static QString SessionErrorText(const QString& Error, const QString& Host);

  // The body rules: empty lines are ignored, a scanner's certification part
  // after a body is ignored, an HTML part of at least 5 characters sets the
  // HTML body, any other part the plain body.
  static void AddBody(QStringList& BodyLines, QStringList& HtmlBodyLines, bool& IsHtml, const QString& Text,
                      const QString& ContentType);
  // The member of an "X-Mailer-UID" value: a "UID" pseudo-address resolved to
  // the member, or the header form of an address; empty for anything else.
  // A tagged value names its member only when the tag verifies under the
  // open database's secret; a value without tag (of the older form) names
  // its member once per SentMessage (the Message-ID of the message the
  // report is about, '' when unknown).
  static TSmtpAddress HeaderSenderOf(const QString& Value, const QString& SentMessage = QString());
  // The Message-ID of the message a report quotes (its first "Message-ID:"
  // line in a part), '' when none.
  static QString SentMessageIDOf(const TMimeMessage& Mime);

private:
  void TakeApart(const TMimeMessage& Mime, bool KeepAttachments);
  QString SaveInFolder(const QString& Name, const QByteArray& Data);
  bool Forward(const QString& Addresses);

  TMessagePipeline& fPipeline;
  TPop3Client& fClient;
  TPopRunOptions fOptions;
  TForwarder fForward;
  TProgress fProgress;
  QString fProcessedFile;
  QString fLastError;
  QString fRunFolder;  // the run's temporary folder, '' until made
};

// The default forward: the message as it came, queued through the
// automated senders; "Delivery Failure" (-102) in the general history when
// it could not be queued.
bool ForwardPopMessage(const QString& Addresses, TMessagePipeline& Pipeline);
