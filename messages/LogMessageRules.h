#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

// The rules of the sent-message viewer that need no window: what an entry
// of the sending log or an unknown message of the processing-error log shows,
// which commands it offers, and which files belong to it.

// The sources the viewer shows.
enum TLogMessageKind { lmkSendLog = 0, lmkUnknownMessage = 1 };
// The processing-error type of a message the incoming processing could not classify.
constexpr int kUnknownMessageAction = -111;
// The viewer's modal results.
constexpr int mrResendMessage = 1000, mrFindRecipients = 1001, mrFindResponses = 1002, mrViewRecipient = 1030;
// Task types of the sending log.
constexpr int kTaskTypeSms = 2, kTaskTypeLetter = 3;

// A sending-log row as the viewer reads it.
struct TSendLogEntry {
  int Index = 0;
  TDateTime Date = 0;
  QString Recipients, RecipientString;
  int RecipientCount = 0;  // -1 unknown
  QString SenderEmail, SenderName, Subject, Body;
  bool HTMLFormat = false;
  QString HTMLBasePath, Attachments, SendLogFile;
  int TaskType = 0;  // ExtraInt
};

// A processing-error row as the viewer reads it.
struct TUnknownMessageEntry {
  int Index = 0;
  TDateTime Date = 0;
  int Action = 0;
  QString Email, FullName;
  QString Group;         // the message's subject
  QString Details;       // its body
  QString CustomFields;  // the files saved from it, one a line
};

// What the window shows for one entry.
struct TLogMessageView {
  QString Caption;
  TDateTime Date = 0;
  QString Recipients, Sender, Subject;
  int RecipientCount = 0;
  bool IsLetter = false;    // the rich-text view instead of the editor, no subject row
  bool HTMLFormat = false;
  QString Body, HTMLBasePath;
  QString Attachments;       // the attachment list text
  bool FromOutside = false;  // a received message: its attachments ask before they open
  bool ViewRecipient = false;   // actViewRecipient shown
  bool FindRecipients = false;  // actFindRecipients shown
  bool ChangesRecipientActions = false;  // the two above apply
};

// The commands the window offers before an entry is loaded.
struct TViewerCommands {
  bool Resend = false, FindRecipients = false, FindResponses = false, ViewRecipient = false;
  bool Delete = false, ShowPrevious = false, ShowNext = false;
  bool ShowCount = false, ViewGroup = false;
};
// SetSentMessageActions (kind 0), SetSourceKind and SetNavigationGrid together.
TViewerCommands ViewerCommandsOf(int Kind, bool HasNavigator);

// The caption by task type: "View SMS", "View Letter" or "View Message".
QString ViewerCaptionOfTaskType(int TaskType);
// "Unknown" for -1, else the number with thousands separators.
QString RecipientCountText(int Count);
// The combined name and e-mail; "Administrator" when empty.
QString ViewerSenderText(const QString& Email, const QString& Name);
// Recipients, followed by " (" RecipientString ")" when that is not empty.
QString ViewerRecipientsText(const QString& Recipients, const QString& RecipientString);
// The recipients text read as one address is valid: "View Recipient" instead of "Find Recipients".
bool IsSingleValidRecipient(const QString& Recipients);

// The view of a sending-log entry; false when Subject, Body and SenderEmail are all empty.
bool MakeSendLogView(const TSendLogEntry& Entry, bool SentMessageActions, TLogMessageView& View);
// The view of an unknown message; false unless its Action is -111. Pictures
// are linked only from the saved parts under PartsRoot (see LinkEmbeddedImages).
bool MakeUnknownMessageView(const TUnknownMessageEntry& Entry, const QString& PartsRoot, TLogMessageView& View);
// Navigation over unknown messages passes over the entries of other error types.
bool SkipsEntry(int Kind, int Action);

// Every "cid:" + ID of Html (case-sensitive) becomes the file URL of the
// list line "CID//" ID "///" path, for IDs that are not empty and paths of
// saved parts under PartsRoot (IsSavedMessagePart); any other reference
// stays, a missing picture.
QString LinkEmbeddedImages(const QString& Html, const QStringList& List, const QString& PartsRoot);
// The paths named by a saved-file list (one entry a line, "CID//" entries by their path).
QStringList SavedFileListPaths(const QString& List);
// Path is an existing file (or link) whose resolved place lies inside Folder.
bool IsFileInsideFolder(const QString& Path, const QString& Folder);
// Where incoming processing saves the parts of received messages: the
// "~qvt" folders of the program's temporary folder (the root given here).
QString SavedMessagePartsRoot();
// Path is a file inside one of Root's "~qvt" folders.
bool IsSavedMessagePart(const QString& Path, const QString& Root);
