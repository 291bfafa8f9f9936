#pragma once

#include <QString>

class QWidget;
class TdmMailSend;

// A test SMS through the sending module with the SMS profile and the
// program's gateway settings: the number is asked ("Specify a mobile number
// for your test message:", the last one of this run offered), then Text
// goes to it alone. False when no number is given or the post fails (the
// sending module shows why).
bool SendTestSms(QWidget* Owner, TdmMailSend& Mail, const QString& Text, const QString& Subject);
