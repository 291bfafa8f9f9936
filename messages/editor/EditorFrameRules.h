#pragma once

#include <QString>

// The message editor frame's rules that need no widgets.

// MessageModified after SetModified(Value): it follows Value when Value is
// False, the body is plain text, or the HTML control was created and its
// ignore window (tmrIgnoreModifies) is over; else it keeps Current.
bool MessageModifiedAfter(bool Value, bool HTMLMode, bool ControlCreated, bool IgnoreWindowRunning, bool Current);

// Which host actions show, by the host events set and the read-only flag.
struct THostActionVisibility {
  bool Preview = false;           // actPreview
  bool SendHeader = false;        // actSendHeader
  bool SendScheduled = false;     // actSendScheduled
  bool SendTestBatch = false;     // actSendTestBatch
  bool SendTestNonBatch = false;  // actSendTestNonBatch
  bool SaveChanges = false;       // actSaveChanges and actCancelChanges
};
THostActionVisibility HostActionVisibility(bool HasPreview, bool HasSend, bool HasClose, bool ReadOnly);

// Only the SMTP methods (4 SMTP, 5 the internal SMTP server, 6 and 7 the
// two Amazon methods) send a custom plain-text body beside an HTML body.
bool SendsCustomPlainText(int SendingMethod);

// Plain text as an HTML body: paragraphs at blank lines, line breaks within.
QString PlainTextToHtmlBody(const QString& Text);
