#pragma once

#include <QFileInfo>
#include <QStringList>

#include "foundation/SmtpAddress.h"
#include "foundation/XMessage.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskWriters.h"

namespace qvt::test {

// A send-now administrator task over the send list at ListPath, written by
// the program's task writers (Status 0, due now, one recipient a message);
// personalized with Fields when given. The task's Index.
inline int AppendSendTask(TdmML& DM, const QString& Name, int ProfileID, const TXMessage& Message,
                          const QString& ListPath, int Recipients, const QStringList* Fields = nullptr) {
  DM.tblSendTasks->Append();
  SetSendTaskGeneralFields(DM, Name, 0, 0, ProfileID, TSmtpAddress{}, tcSendNow, QString());
  SetSendTaskMessageFields(DM, Message, nullptr, false, false, QString(), Fields != nullptr, Fields, nullptr,
                           QString(), QString());
  SetSendTaskRecipientFields(DM, Recipients, QString(), nullptr, nullptr, nullptr, 1, QFileInfo(ListPath).fileName());
  return PostNewSendTask(DM);
}

}  // namespace qvt::test
