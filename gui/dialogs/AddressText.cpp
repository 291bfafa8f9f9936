#include "gui/dialogs/AddressText.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>

#include "dialogs/DialogHost.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SmtpAddress.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"

namespace {

TServiceHook<bool(QWidget*, const QString&, bool, QStringList&)> gRecipientsFromFile{
    "SetRecipientsFromFileHook", "the recipient-file reader of formatted files"};
TServiceHook<bool(QWidget*, QString&)> gBrowseForImportFile{"SetBrowseForImportFileHook", "the import-file prompt"};

const QStringList kImportExtensions = {"csv", "txt", "prn", "tab", "asc", "xls", "xlsx", "xlsm", "xlsb", "xltx",
                                       "xltm", "mdb", "odt", "xscript", "adt", "htm", "html", "doc", "docx"};
const QStringList kTextExtensions = {"txt", "htm", "html", "xml", "rtf"};

bool IsFormattedFile(const QString& FileName) {
  const QString ext = QFileInfo(FileName).suffix().toLower();
  return kImportExtensions.contains(ext) && !kTextExtensions.contains(ext);
}

// Keeps [Database] CheckAddressesValid on for its life, then puts back the
// value it had.
class TFullAddressCheck {
public:
  TFullAddressCheck() : fPrevious(DialogHostServices::CheckAddressesValid()) {
    DialogHostServices::SetCheckAddressesValid(true);
  }
  ~TFullAddressCheck() { DialogHostServices::SetCheckAddressesValid(fPrevious); }
  TFullAddressCheck(const TFullAddressCheck&) = delete;
  TFullAddressCheck& operator=(const TFullAddressCheck&) = delete;

private:
  bool fPrevious;
};

// Locks the window's painting for its life.
class TPaintLock {
public:
  explicit TPaintLock(QWidget* Window) : fWindow(Window), fWasEnabled(Window && Window->updatesEnabled()) {
    if (fWindow) fWindow->setUpdatesEnabled(false);
  }
  ~TPaintLock() {
    if (fWindow) fWindow->setUpdatesEnabled(fWasEnabled);
  }
  TPaintLock(const TPaintLock&) = delete;
  TPaintLock& operator=(const TPaintLock&) = delete;

private:
  QPointer<QWidget> fWindow;
  bool fWasEnabled;
};

// The clipboard's text; '' after a beep when it holds none.
QString ClipboardTextOrBeep() {
  const QString text = GetClipboardText();
  if (text.isEmpty()) ControlBeep();
  return text;
}

QStringList ExtractedAddresses(const QString& Text) {
  QStringList list;
  ExtractEmailAddresses(Text, list, false);
  return list;
}

void ShowPasteError(const std::exception& e) {
  ShowUserMessage(TMessageKind::Error, "Unable to paste from clipboard: " + ExceptionMessage(e));
}

}  // namespace

QString SplitAddressText(const QString& Text) {
  QStringList items;
  QString item;
  bool hasAt = false;
  const auto endItem = [&] {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty()) items << trimmed;
    item.clear();
    hasAt = false;
  };
  for (const QChar c : Text) {
    if (c == u'\r' || c == u'\n') {
      endItem();
    } else if (c == u',' || c == u';') {
      if (hasAt) endItem();
      else if (!item.isEmpty()) item += c;
    } else {
      if (c == u'@') hasAt = true;
      item += c;
    }
  }
  endItem();
  return items.join(QStringLiteral("\r\n"));
}

bool PasteAddressesIntoEdit(QPlainTextEdit& Edit, bool ExtractOnly, bool Raw) {
  try {
    const QString text = ClipboardTextOrBeep();
    if (text.isEmpty()) return false;
    if (ExtractOnly) {
      Edit.setPlainText(ExtractedAddresses(text).join(u'\n'));
      return true;
    }
    const QString pasted = Raw || text.size() > kMaxSplitPasteLength ? text : SplitAddressText(text);
    Edit.insertPlainText(NormalizeLineBreaks(pasted));
    return true;
  } catch (const std::exception& e) {
    ShowPasteError(e);
    return false;
  }
}

bool PasteAddressesIntoList(QStringList& List, bool ExtractOnly) {
  try {
    const QString text = ClipboardTextOrBeep();
    if (text.isEmpty()) return false;
    if (ExtractOnly) {
      List = ExtractedAddresses(text);
      return true;
    }
    const QString pasted = text.size() <= kMaxSplitPasteLength ? SplitAddressText(text) : text;
    List = NormalizeLineBreaks(pasted).split(u'\n');
    if (!List.isEmpty() && List.last().isEmpty()) List.removeLast();
    return true;
  } catch (const std::exception& e) {
    ShowPasteError(e);
    return false;
  }
}

bool IsAddressPasteKey(const QEvent* Event, bool& ExtractOnly) {
  if (Event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(Event);
  if (key->key() != Qt::Key_V || !key->modifiers().testFlag(Qt::ControlModifier)) return false;
  ExtractOnly = key->modifiers().testFlag(Qt::ShiftModifier);
  return true;
}

bool IsAcceptableAddressText(const QString& Text) {
  TSmtpAddress address;
  SetSmtpAddressText(address, Text);
  const QString email = GetSmtpAddressEmail(address);
  return DialogHostServices::CheckAddressesValid() ? IsValidEmailAddressSyntax(email) : IsEmailLike(email);
}

bool LooksLikeAddressList(const QStringList& Lines) {
  const qsizetype n = qMin<qsizetype>(Lines.size(), 10);
  if (n == 0) return false;
  qsizetype valid = 0;
  for (qsizetype i = 0; i < n; ++i)
    if (IsAcceptableAddressText(Lines[i])) ++valid;
  return valid * 2 >= n;
}

bool LoadAddressesFromFile(QWidget* Owner, const QString& FileName, QStringList& Addresses, bool Phones,
                           bool ShowMessages) {
  const THourglass hourglass = ShowHourglass();
  try {
    const TFullAddressCheck fullCheck;
    const TPaintLock paintLock(Owner);
    QStringList candidates;
    if (IsFormattedFile(FileName)) {
      if (!gRecipientsFromFile.Provided()) {
        AddToDebugLog(QStringLiteral("LoadAddressesFromFile"), "Formatted file not readable yet: " + FileName);
        if (ShowMessages)
          ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("Addresses cannot be read from the file, %1, yet: only text files can be "
                                         "read.")
                              .arg(FileName),
                          TMessageButtons::OK, Owner);
        return false;
      }
      if (!gRecipientsFromFile(Owner, FileName, Phones, candidates)) return false;
    } else {
      bool ok = false;
      const QString text = ReadTextFile(FileName, &ok);
      if (!ok) throw EError(QStringLiteral("Cannot read the file %1").arg(FileName));
      QStringList lines = text.split(u'\n');
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
      if (LooksLikeAddressList(lines)) {
        candidates = lines;
      } else {
        ExtractEmailAddresses(text, candidates, true);
      }
    }
    QStringList found;
    for (const QString& candidate : candidates) {
      if (candidate.trimmed().isEmpty()) continue;
      if (IsAcceptableAddressText(candidate)) found << candidate.trimmed();
    }
    Addresses << found;
    if (!found.isEmpty()) return true;
    if (ShowMessages) {
      const bool none = std::none_of(candidates.begin(), candidates.end(),
                                     [](const QString& c) { return !c.trimmed().isEmpty(); });
      ShowUserMessage(TMessageKind::Information,
                      (none ? QStringLiteral("No email addresses were found in the file, %1.")
                            : QStringLiteral("No valid email addresses were found in the file, %1."))
                          .arg(FileName),
                      TMessageButtons::OK, Owner);
    }
    return false;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LoadAddressesFromFile"), "Error: " + ExceptionMessage(e));
    if (ShowMessages)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered loading the file, %1.").arg(FileName),
                      TMessageButtons::OK, Owner);
    return false;
  }
}

bool LoadAddressesFromFileDialog(QWidget* Owner, QStringList& Addresses, bool Phones) {
  if (!gBrowseForImportFile.Provided()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The import-file dialog is not available yet."),
                    TMessageButtons::OK, Owner);
    return false;
  }
  QString fileName;
  if (!gBrowseForImportFile(Owner, fileName) || fileName.isEmpty()) return false;
  return LoadAddressesFromFile(Owner, fileName, Addresses, Phones, true);
}

void SetRecipientsFromFileHook(TRecipientsFromFileHook Hook) { gRecipientsFromFile.Set(std::move(Hook)); }
void SetBrowseForImportFileHook(TBrowseForImportFileHook Hook) { gBrowseForImportFile.Set(std::move(Hook)); }
