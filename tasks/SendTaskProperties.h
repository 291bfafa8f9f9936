#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "tasks/SendTaskPropertyRows.h"

class TdmML;

// What the property rows read of the program besides the task row.
struct TSendTaskPropertySettings {
  int SendField = 2;       // [Sending] SendField: 0 To, 1 Cc, 2 Bcc
  QString SmsGatewayName;  // the SMS gateway's display name, the sender of SMS tasks
};

// The values of the task with that Index (-1: the current row of
// tblSendTasks). Another task is located with the table's filter switched
// off; a missing one raises EError "Unable to locate task".
TSendTaskPropertyValues ReadSendTaskPropertyValues(TdmML& DM, int TaskID, const TSendTaskPropertySettings& Settings);

// The rows of the task, each to OnRow (when given) in their order and into
// Lines (when given: emptied, 30 entries, entry n row n). The rows written.
QList<TSendTaskPropertyRow> GetSendTaskPropertiesText(TdmML& DM, int TaskID, const TSendTaskPropertyForm& Form,
                                                      const std::function<void(int Row, const QString& Text)>& OnRow,
                                                      QStringList* Lines, const TSendTaskPropertySettings& Settings);
