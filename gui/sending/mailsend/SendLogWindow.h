#pragma once

class QWidget;
class TdlgSendLog;
class TdmMailSend;

// The sending module's live sending-log window: a TdlgSendLog that the
// module owns (ISendLogWindow) and frees in CloseSendLog.

// Shows the module's window placed below Form, made first when the module
// has none open; it stores its height as it closes.
void ShowSendLog(TdmMailSend& MailSend, QWidget* Form);
// The module's open window; nullptr when it has none.
TdlgSendLog* SendLogWindowOf(const TdmMailSend& MailSend);
