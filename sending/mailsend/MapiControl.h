#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The Simple MAPI structures of one message handed to the default mail
// client.
struct TMapiRecipDesc {
  unsigned long RecipClass = 0;  // 0 originator, 1 To, 2 Cc, 3 Bcc
  QString Name;
  QString Address;               // "SMTP:" + address for recipients
};

struct TMapiFileDesc {
  unsigned long Flags = 0;
  long Position = -1;  // no position in the text
  QString PathName;    // the full path
  QString FileName;    // the name shown
};

struct TMapiMessage {
  QString Subject;
  QString NoteText;
  TMapiRecipDesc Originator;
  QList<TMapiRecipDesc> Recips;
  QList<TMapiFileDesc> Files;  // empty: no file array
  QStringList HeaderLines;     // "Name: value" lines for the message's header
};

// MAPISendMail flags.
constexpr unsigned long MAPI_LOGON_UI = 0x1;
constexpr unsigned long MAPI_NEW_SESSION = 0x2;
constexpr unsigned long MAPI_DIALOG = 0x8;
// Result codes.
constexpr unsigned long SUCCESS_SUCCESS = 0;
constexpr unsigned long MAPI_USER_ABORT = 1;
constexpr unsigned long MAPI_E_FAILURE = 2;

// The system's Simple MAPI library: MAPISendMail of the default mail client.
// Without one the call answers MAPI_USER_ABORT, as the library would when
// its function cannot be found.
using TMapiSendMailFunction = std::function<unsigned long(const TMapiMessage& Message, unsigned long Flags)>;
void SetSimpleMapiSendMailHook(TMapiSendMailFunction Hook);
bool SimpleMapiSendMailProvided();

// Hands one message to the default mail client through MAPISendMail. The
// component builds the structures and reports the outcome; it raises nothing.
class TMapiControl {
public:
  TMapiControl() = default;
  TMapiControl(const TMapiControl&) = delete;
  TMapiControl& operator=(const TMapiControl&) = delete;

  // Empties the texts and all five lists.
  void Reset();
  // Builds the message and calls MAPISendMail; the result code (0 success).
  unsigned long SendMail();
  // SendMail, then the event of the code: 0 OnSuccess, 1 OnUserAbort, any
  // other OnMapiError.
  unsigned long Send();
  unsigned long LastResult() const { return fLastResult; }

  QString Subject;
  QString Body;
  QString FromName;
  QString FromAdress;
  QStringList Recipients;   // To: "Name <address>" or a bare address, one a line
  QStringList CopyTo;       // Cc
  QStringList BlindCopyTo;  // Bcc
  QStringList AttachedFiles;    // full paths
  QStringList DisplayFileName;  // filled while sending, kept until Reset
  bool ShowDialog = true;
  QStringList HeaderLines;  // "Name: value" lines for the message's header
  std::function<void(TMapiControl& Sender)> OnUserAbort;
  std::function<void(TMapiControl& Sender, unsigned long ErrorCode)> OnMapiError;
  std::function<void(TMapiControl& Sender)> OnSuccess;

private:
  unsigned long fLastResult = 0;
};
