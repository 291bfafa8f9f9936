#include "mainwindow/utilities/FolderSending.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/EmailSyntax.h"
#include "foundation/UserMessages.h"

QStringList FolderFilesToSend(const QString& Folder) {
  QStringList files;
  const QFileInfoList entries =
      QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& f : entries)
    if (f.isFile() && !f.isSymLink()) files << f.absoluteFilePath();
  return files;
}

bool IsSingleRecipient(const QString& Text) {
  const QString address = Text.trimmed();
  for (QChar c : address)
    if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';')) return false;
  return !address.isEmpty() && IsValidEmailAddressSyntax(address);
}

int SendFolderFiles(const TFolderSendingHost& Host) {
  const QString profile = Host.ProfileName ? Host.ProfileName() : QString();
  if (!Host.Confirm ||
      !Host.Confirm(QStringLiteral("FOLDER SENDING UTILITY\r\n\r\nThis function will send all of the files in a "
                                   "specified folder to a single recipient (using a single message for each "
                                   "file).\r\n\r\nSending Profile: ") +
                    profile))
    return 0;
  const QString folder =
      Host.ChooseFolder ? Host.ChooseFolder(QStringLiteral("Select the folder containing files you want to email:")) : QString();
  if (folder.isEmpty()) return 0;
  const QStringList files = FolderFilesToSend(folder);
  if (files.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("No files were found."));
    return 0;
  }
  const int n = int(files.size());
  QString recipient;
  if (!Host.AskText || !Host.AskText(QStringLiteral("File Recipient"),
                                     QStringLiteral("Specify the recipient for these %1 files").arg(n), recipient))
    return 0;
  recipient = recipient.trimmed();
  if (!IsSingleRecipient(recipient)) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Specify one valid e-mail address as the recipient: ") + recipient);
    return 0;
  }
  QString subject = QStringLiteral("Files from ") + QFileInfo(QDir::cleanPath(folder)).fileName();
  if (!Host.AskText(QStringLiteral("Message Subject"), QStringLiteral("Specify the subject for the messages"), subject))
    return 0;
  int queued = 0;
  for (int i = 1; i <= n; ++i) {
    const QString name = QFileInfo(files[i - 1]).fileName();
    if (Host.ShowProgress &&
        !Host.ShowProgress(QStringLiteral("Sending Files"), QStringLiteral("Sending File: ") + name, i - 1, n))
      break;
    const TFolderFileMessage message{QStringLiteral("Forwarded Email to ") + recipient, recipient, subject,
                                     QStringLiteral("File %1 of %2: %3").arg(i).arg(n).arg(name), files[i - 1]};
    if (!Host.Queue || !Host.Queue(message)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Send message error."));
      break;
    }
    ++queued;
  }
  if (Host.HideProgress) Host.HideProgress();
  return queued;
}
