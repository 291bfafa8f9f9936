#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QPlainTextEdit;
class QWidget;

// Addresses that come in as text: pasted, typed or read from a file, cut
// into one address per line.

// The longest clipboard text that pasting still splits into items.
constexpr qsizetype kMaxSplitPasteLength = 400000;

// Text cut into items, CR LF between them: a line break always ends an
// item; "," or ";" ends one that already holds an "@" (elsewhere it is kept,
// but dropped at the start of an item); items are trimmed, empty ones left out.
QString SplitAddressText(const QString& Text);

// Replaces the edit's selection by the clipboard's text (split into items
// unless Raw or longer than kMaxSplitPasteLength); with ExtractOnly the edit
// gets only the addresses found in the text, one a line. False, after a
// beep, when the clipboard holds no text, or after an error box.
bool PasteAddressesIntoEdit(QPlainTextEdit& Edit, bool ExtractOnly, bool Raw);
// Event is a Ctrl+V key press; ExtractOnly tells whether Shift was held too.
bool IsAddressPasteKey(const QEvent* Event, bool& ExtractOnly);
// The same into a list, whose lines are replaced.
bool PasteAddressesIntoList(QStringList& List, bool ExtractOnly);

// At least half of the first ten lines (all when fewer) pass the address
// check without restrictions; false for no lines.
bool LooksLikeAddressList(const QStringList& Lines);

// Appends the valid addresses found in the file to Addresses; true when at
// least one was appended. Formatted files (spreadsheets, databases,
// documents) are read by the recipient-file reader, text files here: an
// address list line by line, other text by the addresses found in it. The
// full address check is on while it reads; the setting and the owner's
// painting are restored however it ends. With ShowMessages the user is told
// why nothing was appended.
bool LoadAddressesFromFile(QWidget* Owner, const QString& FileName, QStringList& Addresses, bool Phones,
                           bool ShowMessages);
// Asks for a file with the import-file prompt and loads it with messages;
// false when none is chosen.
bool LoadAddressesFromFileDialog(QWidget* Owner, QStringList& Addresses, bool Phones);

// The readers of later subsystems. The recipient-file reader delivers the
// recipients of a formatted file in their display form (false: cancelled or
// failed); the import-file prompt names the chosen file (false: none).
using TRecipientsFromFileHook =
    std::function<bool(QWidget* Owner, const QString& FileName, bool Phones, QStringList& Recipients)>;
void SetRecipientsFromFileHook(TRecipientsFromFileHook Hook);
using TBrowseForImportFileHook = std::function<bool(QWidget* Owner, QString& FileName)>;
void SetBrowseForImportFileHook(TBrowseForImportFileHook Hook);

// The address check without restrictions: the full syntax check while
// [Database] CheckAddressesValid is on, else the weak test.
bool IsAcceptableAddressText(const QString& Text);
