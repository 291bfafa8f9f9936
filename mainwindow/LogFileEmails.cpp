#include "mainwindow/LogFileEmails.h"

#include <QFileInfo>
#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "mainwindow/DebugLog.h"
#include "mainwindow/MakerAddresses.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/frmmain.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

// The file named last, for a call that names none.
QString gLastFile;

QString Remembered(const QString& FileName) {
  if (!FileName.trimmed().isEmpty()) gLastFile = FileName;
  return gLastFile;
}

bool Exists(const QString& FileName) { return !FileName.isEmpty() && QFileInfo(FileName).isFile(); }

}  // namespace

QString SupportRequestAddress() { return MakerAddress(TMakerAddress::SupportEmail); }

QStringList SupportRequestFiles(const QString& FileName, const QString& DebugFolder, const QString& SettingsFolder) {
  QStringList files;
  const QString debug = DebugFolder.isEmpty() ? QString() : DebugFolder + QStringLiteral("Debuglog.txt");
  const QString test = SettingsFolder.isEmpty() ? QString() : SettingsFolder + QStringLiteral("TestSend.txt");
  for (const QString& f : {Remembered(FileName), debug, test})
    if (Exists(f) && !files.contains(f)) files << f;
  return files;
}

bool MailLogFile(Tfrmmain& Window, const QString& FileName, const QString& Text) {
  const QString file = Remembered(FileName);
  TdmMailSend* module = CreatedmMailSend(Window);
  if (!module) return false;
  return module->EmailFiles(true, QString(), true, Exists(file) ? QStringList{file} : QStringList(), Text, Text);
}

bool MailSupportRequest(Tfrmmain& Window, const QString& FileName) {
  if (SupportRequestAddress().isEmpty()) {
    ShowUserMessage(TMessageKind::Information, MakerAddressNotSetText(TMakerAddress::SupportEmail),
                    TMessageButtons::OK, &Window);
    return false;
  }
  TdmMailSend* module = CreatedmMailSend(Window);
  if (!module) return false;
  const QStringList files = SupportRequestFiles(FileName, TDebugLog::DefaultDebugFolder(), GetSettingsFolder());
  AddToDebugLog(QStringLiteral("SendSupportRequest"), QStringLiteral("Files: ") + files.join(QStringLiteral(", ")));
  return module->EmailFiles(true, SupportRequestAddress(), true, files, QString(),
                            QStringLiteral("Support Request for %1").arg(QStringLiteral("Quorvant")));
}

void InstallLogFileEmails(Tfrmmain& Window) {
  QPointer<Tfrmmain> window(&Window);
  SetEmailLogFileHook([window](const QString& FileName, const QString& Text) {
    if (window) MailLogFile(*window, FileName, Text);
  });
  SetSendSupportRequestHook([window](const QString& FileName) {
    if (window) MailSupportRequest(*window, FileName);
  });
}
