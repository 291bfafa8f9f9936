/*
 * Turns the public fields of a control into one TMapiMessage and hands it to a replaceable send
 * function kept in a shared hook. SendMail builds, calls and stores the code; Send runs it and
 * then fires at most one event for that code. Display names gathered on the way stay in the
 * control, so its lists grow from message to message until Reset.
 */
#include "sending/mailsend/MapiControl.h"

#include <QFileInfo>

#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<unsigned long(const TMapiMessage&, unsigned long)>& SendMailHook() {
  static TServiceHook<unsigned long(const TMapiMessage&, unsigned long)> hook("SetSimpleMapiSendMailHook",
                                                                             "the Simple MAPI library");
  return hook;
}
// Calling the accessor here builds the hook during static initialisation, even if nothing has
// asked for it yet.
[[maybe_unused]] const bool gRegistered = (SendMailHook(), true);

TMapiRecipDesc Recipient(const QString& Line, unsigned long RecipClass) {
  TMapiRecipDesc d;
  d.RecipClass = RecipClass;
  const QString name = ExtractDisplayName(Line);
  d.Name = name.isEmpty() ? Line : name;
  d.Address = QStringLiteral("SMTP:") + CleanEmailAddress(Line);
  return d;
}

}  // namespace

void SetSimpleMapiSendMailHook(TMapiSendMailFunction Hook) { SendMailHook().Set(std::move(Hook)); }

bool SimpleMapiSendMailProvided() { return SendMailHook().Installed(); }

void TMapiControl::Reset() {
  Subject.clear();
  Body.clear();
  FromName.clear();
  FromAdress.clear();
  Recipients.clear();
  CopyTo.clear();
  BlindCopyTo.clear();
  AttachedFiles.clear();
  DisplayFileName.clear();
  HeaderLines.clear();
}

unsigned long TMapiControl::SendMail() {
  TMapiMessage m;
  const std::pair<const QStringList*, unsigned long> lists[] = {{&Recipients, 1}, {&CopyTo, 2}, {&BlindCopyTo, 3}};
  for (const auto& [list, cls] : lists)
    for (const QString& line : *list) m.Recips.append(Recipient(line, cls));
  m.Originator.RecipClass = 0;
  m.Originator.Name = FromName;
  m.Originator.Address = FromAdress;
  for (const QString& path : AttachedFiles) {
    // The list may still hold names of an earlier message; last() below picks the one just
    // appended.
    DisplayFileName.append(QFileInfo(path).fileName());
    TMapiFileDesc f;
    f.PathName = path;
    f.FileName = DisplayFileName.last();
    m.Files.append(f);
  }
  m.Subject = Subject;
  m.NoteText = Body;
  m.HeaderLines = HeaderLines;
  const unsigned long flags = ShowDialog ? (MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG) : 0;
  // A missing provider counts as a user abort, so Send then fires OnUserAbort and not OnMapiError.
  fLastResult = SendMailHook().Provided() ? SendMailHook()(m, flags) : MAPI_USER_ABORT;
  return fLastResult;
}

unsigned long TMapiControl::Send() {
  const unsigned long code = SendMail();
  if (code == SUCCESS_SUCCESS) {
    if (OnSuccess) OnSuccess(*this);
  } else if (code == MAPI_USER_ABORT) {
    if (OnUserAbort) OnUserAbort(*this);
  } else if (OnMapiError) {
    OnMapiError(*this, code);
  }
  return code;
}
