#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"

// What the folder processing takes from the program: the list actions of
// the import, forwarding to a group, the group check and member history
// over the open database, and the forwarding settings. Each service not
// installed logs that it is missing and answers the safe way (nothing done,
// false).

// One list action over the collected addresses (the import's ImportFile).
struct TFolderListAction {
  int Action = 1;
  QString Group;
  int BounceKind = 0;
  int NewEntryMode = 0;
  bool SendOptIn = false;
  bool SendAcknowledgement = false;
  QString ProgressCaption;  // "Processing Addresses"
  QString SourceTag;        // the source tag of code 109
};

// One message forwarded to a group.
struct TFolderForward {
  TXMessage Message;
  QStringList Attachments;  // saved files, deleted once sent
  TSmtpAddress Sender;
  QString Groups;
  QString AddressOption;  // "D" the group's address, "S" the sender's
};

struct TFolderProcessingProgram {
  // The lines on which the action succeeded, -1 when stopped.
  std::function<int(const QStringList& Addresses, const TFolderListAction& Action)> ListAction;
  std::function<bool(const TFolderForward& Forward)> ForwardToGroup;
  std::function<bool(const QString& Group)> SupportedGroup;
  std::function<void(const QString& Email, int Code, const QString& Detail)> AddMemberHistory;
  // [MessageChecking] UseSenderAddressForForwarding, [Servers]
  // UseAdminAddressForRetrievalTaskForwarding, ProcessOnlyPrimaryAddress.
  std::function<bool()> UseSenderAddressForForwarding;
  std::function<bool()> UseAdminAddressForForwarding;
  std::function<bool()> ProcessOnlyPrimaryAddress;
};

// Installs the program's services (an empty record removes them).
void SetFolderProcessingProgram(TFolderProcessingProgram Program);

// The services with their safe answers.
int RunFolderListAction(const QStringList& Addresses, const TFolderListAction& Action);
bool ForwardFolderMessageToGroup(const TFolderForward& Forward);
bool FolderGroupSupported(const QString& Group);
void AddFolderMemberHistory(const QString& Email, int Code, const QString& Detail);
bool FolderForwardingUsesSenderAddress();
bool FolderForwardingUsesAdminAddress();
bool FolderProcessOnlyPrimaryAddress();
