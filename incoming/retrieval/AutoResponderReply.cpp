#include "incoming/retrieval/AutoResponderReply.h"

#include <QFileInfo>

#include "foundation/FileNames.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {
constexpr int kResponderHistoryCode = 3009;
}  // namespace

bool QueueAutoResponderReply(const TAutoResponderRule& Rule, const TSmtpAddress& Recipient, TDateTime MessageDate) {
  TQueuedMessage m;
  m.TaskName = QStringLiteral("Automatic Response to ") + Recipient.Email;
  m.FileName = Rule.MessageFile;
  m.Recipient = Recipient;
  m.From = Rule.Sender;
  m.HistoryCode = kResponderHistoryCode;
  m.HistoryDetail = Rule.DisplayName;
  m.Date = MessageDate;
  m.GroupName = Rule.Group;
  m.CcList = Rule.CcAddress.Email;
  return SendMessageFromFile(m);
}

void ScheduleAutoResponderFollowUps(const TAutoResponderRule& Rule, const TSmtpAddress& Recipient,
                                    const QString& ResponderFolder) {
  const QString followUps = ChangeFileExt(Rule.MessageFile, QStringLiteral(".skd"));
  if (!QFileInfo::exists(followUps)) return;
  TScheduledMessages s;
  s.Message.Recipient = Recipient;
  s.Message.From = Rule.Sender;
  s.Message.GroupName = Rule.Group;
  s.Message.CcList = Rule.CcAddress.Email;
  s.Folder = ResponderFolder;
  ProcessScheduledMessagesFile(followUps, s);
}
