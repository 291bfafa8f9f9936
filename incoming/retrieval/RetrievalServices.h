#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TdmML;
struct TMessageState;
struct TRetrievalAccount;

// The settings a retrieval run reads, copied from the program's settings at
// the start of the run.
struct TRetrievalSettings {
  int ChokeDownload = 0;                  // [Toolbox]; 2 or more: at most that many messages a check
  bool SaveSubscribeMessages = false;     // [MessageChecking]
  bool UseSenderAddressForForwarding = false;  // [MessageChecking]
  bool DoNotSupportSenderAddress = false;  // [MessageChecking]
  bool ForwardAttachments = true;         // [Member_Sending]
  bool FailedMail = true;                 // [Settings]
  bool AllowRemoteAdminCommands = false;  // [Remote_Admin_Commands]
  bool FixNameCasing = false;             // [Database]
  bool AutoRespondersSendOptIn = true;    // [AutoProcessing]
  bool AutoRespondersSendAcknowledgement = true;  // [AutoProcessing]
  int AutoResponderPeriodDays = 7;        // [AutoProcessing] one reply per sender and rule within this
  bool DebugLog = false;                  // the protocol log is written
  QStringList OwnAddresses;  // the program's own sending addresses: never answered automatically
};

// What a retrieval run needs of the running program. The main window
// installs a descendant; the defaults answer as if nothing were set up.
class TRetrievalServices {
public:
  virtual ~TRetrievalServices() = default;
  // The data module of the open database; nullptr while none is open.
  virtual TdmML* Database() { return nullptr; }
  virtual TRetrievalSettings Settings() { return {}; }
  // The main window's abort flag (default: the member database's
  // OperationCancelled service).
  virtual bool Aborted();
  virtual void SetAborted(bool Value);
  // Subscribes the address to Groups through the main window's subscribe
  // processing; false when it was not carried out (default: not available).
  virtual bool SubscribeToGroup(const QString& Email, const QString& Name, const QString& Groups,
                                const QString& SourceTag, const QString& MessageFile, bool SendOptIn,
                                bool SendAcknowledgement);
  // Stores the account (a run changed its after-processing action) in the
  // program's account list; false when not stored (default: not available).
  virtual bool StoreAccount(const TRetrievalAccount& Account);
};

// Installs the services (not owned); nullptr restores the defaults.
void SetRetrievalServices(TRetrievalServices* Services);
TRetrievalServices& RetrievalServices();

// The tries of the pipeline that later subsystems provide. Each hook logs
// the missing service once and the try answers "not processed".

// The classification of list mail: true when the message was processed.
using TListMailProcessor = std::function<bool(TMessageState& State)>;
void SetListMailProcessorHook(TListMailProcessor Hook);
bool ListMailProcessorInstalled();

// Members' messages to a group: whether the message is one, and its forward
// (true when queued).
struct TMembersMessageHandler {
  std::function<bool(TMessageState& State)> IsMembersMessage;
  std::function<bool(TMessageState& State)> ForwardMailMessage;
};
void SetMembersMessageHook(TMembersMessageHandler Hook);
bool MembersMessageHandlerInstalled();

// A web-form submission answered by an auto-responder rule.
struct TWebFormSubmission {
  QString Schema;
  QStringList BodyLines;
  QString MessageFile;
  QString Sender, CcAddress;  // the rule's reply and copy addresses as text
  QString Reference;          // the rule's display name
  int HistoryCode = 3009;
  QString Description;
  QString ReplyMessageFile;
  bool SendOptIn = true, SendAcknowledgement = true;
  QString SenderAddress;
  bool UseSender = false;  // a form without an address is the sender's
  double MessageDate = 0;
};
using TWebFormProcessor = std::function<bool(const TWebFormSubmission& Submission)>;
void SetWebFormProcessorHook(TWebFormProcessor Hook);

// The hooks' callers: a try that is not installed logs "not available" and
// gives false.
bool CallListMailProcessor(TMessageState& State);
bool CallIsMembersMessage(TMessageState& State);
bool CallForwardMailMessage(TMessageState& State);
bool CallWebFormProcessor(const TWebFormSubmission& Submission);
