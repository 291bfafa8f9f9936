/*
 * Reads and writes the clipboard through a private copy of its contents. Opening copies each
 * format, the block routines change that copy and mark it, and the destructor hands it over only
 * when marked, so a pure read leaves the clipboard alone. The one-call routines open and close for
 * themselves, while the block routines need an object already open. The line builder gathers text
 * in one buffer shared by its callers and opens the clipboard only at the end.
 */
#include "gui/controls/ClipboardRoutines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Null while no text is being built.
std::unique_ptr<QByteArray> tClipboardStream;

QClipboard* SystemClipboard() {
  // The clipboard needs a QGuiApplication; a program without one gets null here.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The text in a text format's bytes: up to the first zero byte.
QString TextUpToZero(QByteArray Bytes) {
  Bytes.append('\0');
  return QString::fromUtf8(Bytes.constData());
}

}  // namespace

EclipboardError::EclipboardError(const QString& What)
    : EError(QString("APIClipboard: %1\r\nSystem error code: %2\r\nSystem error message: %3")
                 .arg(What)
                 .arg(errno)
                 .arg(QString::fromLocal8Bit(std::strerror(errno)))) {}

TOpenClipboard::TOpenClipboard() : fData(nullptr) {
  QClipboard* clipboard = SystemClipboard();
  if (!clipboard) throw EclipboardError("could not open the clipboard.");
  // Handing over data later replaces the whole clipboard, so a format not copied here would be
  // lost by a write that changes only another one.
  fData = new QMimeData;
  if (const QMimeData* current = clipboard->mimeData())
    for (const QString& format : current->formats()) fData->setData(format, current->data(format));
}

TOpenClipboard::~TOpenClipboard() {
  QClipboard* clipboard = SystemClipboard();
  if (fChanged && clipboard)
    clipboard->setMimeData(fData);  // the clipboard owns it from here
  else
    delete fData;
}

void TOpenClipboard::Empty() {
  fData->clear();
  fChanged = true;
}

void PutClipboardBlock(TOpenClipboard& Clipboard, const QString& Format, const char* Data, qint64 Size) {
  if (Size < 0) Size = 0;
  QByteArray block;
  if (Size > 0 && Data) block = QByteArray(Data, Size);
  // Only one zero is dropped: SetClipboardText passes "hi" as 3 bytes, and 2 are stored.
  if (Format == CF_TEXT && block.endsWith('\0')) block.chop(1);
  Clipboard.Data().setData(Format, block);
  Clipboard.MarkChanged();
}

void SetClipboardBuffer(const QString& Format, const char* Data, qint64 Size, bool EmptyFirst) {
  TOpenClipboard clipboard;
  if (EmptyFirst) clipboard.Empty();
  PutClipboardBlock(clipboard, Format, Data, Size);
}

void SetClipboardText(const QString& S) {
  if (S.isEmpty()) return;
  const QByteArray bytes = S.toUtf8();
  SetClipboardBuffer(CF_TEXT, bytes.constData(), bytes.size() + 1, true);
}

void ReadClipboardBlock(TOpenClipboard& Clipboard, const QString& Format, QByteArray& Stream) {
  if (Clipboard.Data().hasFormat(Format)) Stream.append(Clipboard.Data().data(Format));
}

void ReadClipboardFormat(const QString& Format, QByteArray& Stream) {
  TOpenClipboard clipboard;
  ReadClipboardBlock(clipboard, Format, Stream);
}

QString GetClipboardText() {
  // Testing first also means that a missing clipboard gives an empty text here, where opening it
  // would raise.
  if (!IsClipboardFormatReady(CF_TEXT)) return QString();
  QByteArray bytes;
  ReadClipboardFormat(CF_TEXT, bytes);
  return TextUpToZero(bytes);
}

QString GetClipboardHtml() {
  const QString format = IsClipboardFormatReady(CF_HTML) ? CF_HTML : QStringLiteral("text/html");
  if (!IsClipboardFormatReady(format)) return QString();
  QByteArray bytes;
  ReadClipboardFormat(format, bytes);
  return TextUpToZero(bytes);
}

bool IsClipboardFormatReady(const QString& Format) {
  QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(Format);
}

void BeginClipboardText() { tClipboardStream = std::make_unique<QByteArray>(); }

void AddClipboardLine(const QString& S, bool Last) {
  if (!tClipboardStream) BeginClipboardText();
  tClipboardStream->append(S.toUtf8());
  // The lines "a" and then "b" with Last become a, CR LF, b and a zero, which PutClipboardBlock
  // drops again.
  if (Last)
    tClipboardStream->append('\0');
  else
    tClipboardStream->append("\r\n");
}

void EndClipboardText(bool Cancel) {
  // The shared stream is moved out first, so it is freed on a cancel and also when opening the
  // clipboard raises.
  const std::unique_ptr<QByteArray> stream = std::move(tClipboardStream);
  if (Cancel || !stream) return;
  TOpenClipboard clipboard;
  clipboard.Empty();
  PutStreamOnClipboard(clipboard, *stream, CF_TEXT);
}

void PutStreamOnClipboard(TOpenClipboard& Clipboard, const QByteArray& Stream, const QString& Format) {
  if (Stream.isEmpty()) return;
  PutClipboardBlock(Clipboard, Format, Stream.constData(), Stream.size());
}
