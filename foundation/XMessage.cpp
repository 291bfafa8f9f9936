#include "foundation/XMessage.h"

TXMessage MakeXMessage(const QString& Subject, const QString& Body, const QString& PlainTextBody,
                       bool IsHTML, const QString& CharSet, bool Urgent) {
  TXMessage m;
  m.Subject = Subject;
  m.Body = Body;
  m.PlainTextBody = (PlainTextBody.isEmpty() && !IsHTML) ? Body : PlainTextBody;
  m.IsHTML = IsHTML;
  m.CharSet = CharSet;
  m.Urgent = Urgent;
  return m;
}

TXMessage MakeTextXMessage(const QString& Subject, const QString& Body, const QString& CharSet,
                           bool Urgent) {
  return MakeXMessage(Subject, Body, Body, false, CharSet, Urgent);
}

QString GetXMessageText(const TXMessage& M) { return M.IsHTML ? M.PlainTextBody : M.Body; }
