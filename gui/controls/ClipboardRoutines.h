#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/Exceptions.h"

class QMimeData;

// Direct access to the desktop clipboard by format (a MIME type or a
// registered format name such as "HTML Format"), and a builder that puts a
// large text on the clipboard line by line.

// The plain text format and the registered HTML format.
inline const char* const CF_TEXT = "text/plain";
inline const char* const CF_HTML = "HTML Format";

// The failure of a clipboard routine: "APIClipboard: <what>" with the
// system's error code and message taken when it is made.
class EclipboardError : public EError {
public:
  explicit EclipboardError(const QString& What);
};

// The clipboard held open for a run of reads and writes; blocks put while it
// is open reach the clipboard when it closes. Raises EclipboardError "could
// not open the clipboard." when there is no clipboard.
class TOpenClipboard {
public:
  TOpenClipboard();
  ~TOpenClipboard();
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;

  // Drops every format.
  void Empty();
  QMimeData& Data() { return *fData; }
  void MarkChanged() { fChanged = true; }

private:
  QMimeData* fData;  // owned until handed to the clipboard
  bool fChanged = false;
};

// Opens the clipboard, empties it when EmptyFirst, puts Data as Format and
// closes it again in every case.
void SetClipboardBuffer(const QString& Format, const char* Data, qint64 Size, bool EmptyFirst);
// With the clipboard open: Size bytes at Data as Format (a negative Size
// counts as 0). The plain text format holds no terminating zero on this
// desktop, so one at the end of its data is not put there.
void PutClipboardBlock(TOpenClipboard& Clipboard, const QString& Format, const char* Data, qint64 Size);
// S as plain text (UTF-8), emptying the clipboard first; nothing for ''.
void SetClipboardText(const QString& S);
// Appends the data of Format (when present) to Stream.
void ReadClipboardFormat(const QString& Format, QByteArray& Stream);
void ReadClipboardBlock(TOpenClipboard& Clipboard, const QString& Format, QByteArray& Stream);
// The plain text up to its first zero byte; '' when there is none.
QString GetClipboardText();
// The data of "HTML Format" as stored (with its description header when the
// program that put it wrote one), or else the desktop's "text/html"; ''
// when neither is there.
QString GetClipboardHtml();
bool IsClipboardFormatReady(const QString& Format);

// The line builder: Begin makes its stream, AddClipboardLine appends S and CR
// LF (or, with Last, a zero byte), EndClipboardText puts the stream on the
// clipboard as plain text unless Cancel and frees it in every case.
void BeginClipboardText();
void AddClipboardLine(const QString& S, bool Last);
void EndClipboardText(bool Cancel);
// Nothing for an empty stream; otherwise all its bytes as Format.
void PutStreamOnClipboard(TOpenClipboard& Clipboard, const QByteArray& Stream, const QString& Format);
