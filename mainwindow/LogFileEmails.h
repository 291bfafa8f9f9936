#pragma once

#include <QString>
#include <QStringList>

class Tfrmmain;

// The main window's e-mails of its log files through the mail client: a
// log file with a short text, and the support request with the debug and
// test-send logs. Both open a new message of the mail client.

// The address the support request goes to: the "SupportEmailAddress" setting
// (MakerAddresses.h); while it is empty no request is made.
QString SupportRequestAddress();

// The files of a support request: FileName (else the last one named),
// "Debuglog.txt" of DebugFolder and "TestSend.txt" of SettingsFolder, each
// only when it exists.
QStringList SupportRequestFiles(const QString& FileName, const QString& DebugFolder, const QString& SettingsFolder);

// A new mail-client message with the file (else the last one named)
// attached, Text its subject and its plain-text body; false when the mail
// client refused it.
bool MailLogFile(Tfrmmain& Window, const QString& FileName, const QString& Text);
// A new mail-client message to the support address with the support files
// and the subject "Support Request for Quorvant".
bool MailSupportRequest(Tfrmmain& Window, const QString& FileName);

// Installs both as the sent-message viewer's commands.
void InstallLogFileEmails(Tfrmmain& Window);
