#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The folder sending utility: every regular file of one folder to one
// recipient, one automated message a file.

// One queued message.
struct TFolderFileMessage {
  QString TaskName;    // "Forwarded Email to " + the recipient
  QString Recipient;
  QString Subject;
  QString Body;        // "File %d of %d: %s"
  QString Attachment;  // the file's full path
};

// What the utility asks of the program; an empty prompt counts as cancelled.
struct TFolderSendingHost {
  std::function<QString()> ProfileName;  // the automated sending profile's name
  std::function<bool(const QString& Text)> Confirm;  // OK and Cancel
  std::function<QString(const QString& Caption)> ChooseFolder;  // '' when none chosen
  std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)> AskText;
  // The progress window; false once the user cancelled.
  std::function<bool(const QString& Caption, const QString& Text, int Position, int Max)> ShowProgress;
  std::function<void()> HideProgress;
  std::function<bool(const TFolderFileMessage& Message)> Queue;
};

// The regular files of Folder, by name: no sub-folders, nothing a link points to.
QStringList FolderFilesToSend(const QString& Folder);
// Whether Text is exactly one valid address (no list).
bool IsSingleRecipient(const QString& Text);
// Runs the utility; the number of messages queued.
int SendFolderFiles(const TFolderSendingHost& Host);
