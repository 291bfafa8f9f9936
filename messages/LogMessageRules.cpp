/*
 * Turns log rows into the texts and flags a viewer shows, and decides which files on disk count as
 * belonging to a message. The two Make functions fill a fresh view from an entry and share the
 * sender text rule. For an unknown message in HTML, the body also passes through
 * LinkEmbeddedImages, which accepts a file only if IsSavedMessagePart does. That check and
 * IsFileInsideFolder both rest on RelativeInside, which compares resolved paths and answers with
 * an empty string for anything outside.
 */
#include "messages/LogMessageRules.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "foundation/EmailSyntax.h"
#include "foundation/FolderRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/SmtpAddress.h"

namespace {

const QString kUnknownRecipients = QStringLiteral("Administrator (Message retrieved from POP Server)");

// The resolved folder, without trailing "/"; '' when it does not exist.
QString ResolvedFolder(const QString& Folder) {
  // An empty path would make QDir stand for the current directory, so a blank folder has to end
  // here.
  if (Folder.trimmed().isEmpty()) return {};
  return QDir(QDir::fromNativeSeparators(Folder)).canonicalPath();
}

// The path of File relative to the resolved Folder; '' when it lies elsewhere.
QString RelativeInside(const QString& File, const QString& Folder) {
  const QString folder = ResolvedFolder(Folder);
  if (folder.isEmpty() || File.trimmed().isEmpty()) return {};
  QString path = File;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo info(path);
  // A link could lead anywhere: only plain files count.
  if (info.isSymLink() || !info.isFile()) return {};
  // The parent is resolved and the name put back, so links and ".." in the folder part are
  // followed before the comparison with the root.
  const QString parent = QDir(info.absolutePath()).canonicalPath();
  if (parent.isEmpty()) return {};
  const QString resolved = parent + QLatin1Char('/') + info.fileName();
  // The closing slash keeps a sibling out: with root "/tmp/a/", the file "/tmp/ab/x" does not
  // match. The file system root already ends in one.
  const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  if (!resolved.startsWith(root) || resolved.size() <= root.size()) return {};
  return resolved.mid(root.size());
}

}  // namespace

TViewerCommands ViewerCommandsOf(int Kind, bool HasNavigator) {
  TViewerCommands c;
  c.Resend = c.FindRecipients = c.FindResponses = Kind == lmkSendLog;
  c.ViewRecipient = false;
  c.ShowCount = c.ViewGroup = Kind == lmkSendLog;
  c.Delete = c.ShowPrevious = c.ShowNext = HasNavigator;
  return c;
}

QString ViewerCaptionOfTaskType(int TaskType) {
  if (TaskType == kTaskTypeSms) return QStringLiteral("View SMS");
  if (TaskType == kTaskTypeLetter) return QStringLiteral("View Letter");
  return QStringLiteral("View Message");
}

QString RecipientCountText(int Count) {
  return Count == -1 ? QStringLiteral("Unknown") : QLocale().toString(Count);
}

QString ViewerSenderText(const QString& Email, const QString& Name) {
  const QString sender = CombineNameAndEmail(Email, Name);
  return sender.isEmpty() ? QStringLiteral("Administrator") : sender;
}

QString ViewerRecipientsText(const QString& Recipients, const QString& RecipientString) {
  if (RecipientString.isEmpty()) return Recipients;
  return Recipients + QStringLiteral(" (") + RecipientString + QLatin1Char(')');
}

bool IsSingleValidRecipient(const QString& Recipients) {
  const TSmtpAddress address = MakeSmtpAddressFromEmail(Recipients, false);
  return !address.Email.isEmpty() && IsValidEmailAddressSyntax(address.Email);
}

bool MakeSendLogView(const TSendLogEntry& Entry, bool SentMessageActions, TLogMessageView& View) {
  // On false the caller's View is left untouched; past this point it is reset, so nothing from an
  // earlier entry remains.
  if (Entry.Subject.isEmpty() && Entry.Body.isEmpty() && Entry.SenderEmail.isEmpty()) return false;
  View = TLogMessageView{};
  View.Date = Entry.Date;
  View.ChangesRecipientActions = SentMessageActions;
  // With the actions on, exactly one of the two recipient flags is set. With them off both stay
  // false, and ChangesRecipientActions tells the window that they do not apply.
  if (SentMessageActions) {
    View.ViewRecipient = IsSingleValidRecipient(Entry.Recipients);
    View.FindRecipients = !View.ViewRecipient;
  }
  View.Recipients = ViewerRecipientsText(Entry.Recipients, Entry.RecipientString);
  View.RecipientCount = Entry.RecipientCount;
  View.Sender = ViewerSenderText(Entry.SenderEmail, Entry.SenderName);
  View.Subject = Entry.Subject;
  View.IsLetter = Entry.TaskType == kTaskTypeLetter;
  View.HTMLFormat = Entry.HTMLFormat;
  View.Body = Entry.Body;
  View.HTMLBasePath = Entry.HTMLBasePath;
  View.Attachments = Entry.Attachments;
  View.Caption = ViewerCaptionOfTaskType(Entry.TaskType);
  return true;
}

bool MakeUnknownMessageView(const TUnknownMessageEntry& Entry, const QString& PartsRoot, TLogMessageView& View) {
  if (Entry.Action != kUnknownMessageAction) return false;
  View = TLogMessageView{};
  View.Caption = QStringLiteral("View Unknown Message");
  View.Date = Entry.Date;
  View.Recipients = kUnknownRecipients;
  View.Sender = ViewerSenderText(Entry.Email, Entry.FullName);
  View.Subject = Entry.Group;
  View.HTMLFormat = IsHtmlText(Entry.Details);
  // Only an HTML body has its picture references linked; plain text is shown as stored. The same
  // list of saved files serves as the attachment text below.
  View.Body = View.HTMLFormat ? LinkEmbeddedImages(Entry.Details, Entry.CustomFields.split(QLatin1Char('\n')),
                                                   PartsRoot)
                              : Entry.Details;
  View.Attachments = Entry.CustomFields;
  View.FromOutside = true;
  return true;
}

bool SkipsEntry(int Kind, int Action) { return Kind == lmkUnknownMessage && Action != kUnknownMessageAction; }

QString LinkEmbeddedImages(const QString& Html, const QStringList& List, const QString& PartsRoot) {
  QString html = Html;
  for (QString line : List) {
    line = line.trimmed();
    QString path, id;
    bool hasId = false;
    ParseAddressWithId(line, path, hasId, id);
    // A line without an ID, or whose path is not a saved part, is passed over, so its references
    // in the text stay as they were.
    if (!hasId || id.isEmpty() || !IsSavedMessagePart(path, PartsRoot)) continue;
    // Full encoding turns a blank in the path into %20, which keeps the address in one piece
    // inside the HTML.
    const QString url = QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()).toString(QUrl::FullyEncoded);
    html.replace(QStringLiteral("cid:") + id, url, Qt::CaseSensitive);
  }
  return html;
}

QStringList SavedFileListPaths(const QString& List) {
  QStringList paths;
  for (const QString& raw : List.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const QString path = StripAddressId(line).trimmed();
    // The first occurrence keeps its place and later duplicates are dropped; the comparison is
    // case-sensitive.
    if (!path.isEmpty() && !paths.contains(path)) paths << path;
  }
  return paths;
}

bool IsFileInsideFolder(const QString& Path, const QString& Folder) { return !RelativeInside(Path, Folder).isEmpty(); }

QString SavedMessagePartsRoot() { return GetTempFolder(); }

bool IsSavedMessagePart(const QString& Path, const QString& Root) {
  const QString relative = RelativeInside(Path, Root);
  // The first folder below the root decides. "~qvt12/a.png" has its slash at 6 and passes, as do
  // deeper files; "a.png" directly in the root gives -1 and fails.
  const int slash = relative.indexOf(QLatin1Char('/'));
  return slash > 0 && relative.left(slash).startsWith(QStringLiteral("~qvt"), Qt::CaseInsensitive);
}
