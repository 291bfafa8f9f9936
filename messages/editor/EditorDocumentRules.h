#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The message editor's document rules that need no control: the source
// normalising, the empty-document test, the default-font wrapping and the
// character set choice and its menu.

// Text without what comes before its first "<HTML" tag, unless AddDoctype
// is on, the text is empty or it is the control's EmptyDocument text.
QString NormalizeHTMLSource(const QString& Text, bool AddDoctype, const QString& EmptyDocument);

// The body markup holds nothing: "\r\n", "", "<BODY></BODY>" (any case),
// "ERROR", or under 100 characters without "<BODY".
bool IsDocumentEmpty(const QString& BodyMarkup);

// Text inside a FONT SIZE tag (Size > 0, points made an HTML size) and
// then a FONT FACE tag (Face set).
QString WrapInFontTags(const QString& Text, const QString& Face, int Size);

// Text with every character outside ASCII written as a numeric entity.
QString EncodeAsEntities(const QString& Text);

// The character set state of one editor frame and the document it shows.
struct TCharSetState {
  QString ChosenCharSet;          // "" for the default
  QString PendingCharSet = "-";   // "-" none, "_Get" the document's own, else a name
  bool AlwaysSpecifyCharSet = true;  // [Sending] AlwaysSpecifyCharSet
  bool HTMLMode = false;
  bool Ready = false;             // the document can be read
  QString DocumentCharSet;        // the document's own character set
  QString DefaultCharSet;         // the control's default character set
};

// The character set the message is sent with; "Auto-Set" chosen turns
// AlwaysSpecifyCharSet on first. Never "Unicode".
QString CharSetToSend(TCharSetState& S);

// Stores Name as the choice ("Default" clears it; "_Get" and "Auto-Set"
// do nothing). True when the document must take it now: the caller then
// sets the document's character set to DocumentCharSetToApply and writes
// ChosenCharSet to [Servers] OverrideCharSet.
bool ChooseCharSet(TCharSetState& S, const QString& Name);
QString DocumentCharSetToApply(const TCharSetState& S);

// What choosing an encoding-menu value does to the two settings.
struct TEncodingChoice {
  bool AlwaysSpecifyCharSet;
  bool SourceCodePreservation;
  bool SetCharSet;   // the value goes through ChooseCharSet
  QString Value;     // "Default" made empty
};
TEncodingChoice ChooseEncoding(const QString& MenuValue, bool AlwaysSpecifyCharSet, bool SourceCodePreservation);

// One item of the encoding menu.
struct TEncodingMenuItem {
  bool Separator = false;
  QString Caption;
  QString Value;
  bool Checked = false;
};
// The menu from the lines of "charsets.ddt" (FileLines empty when it
// cannot be read), the current character set and AlwaysSpecifyCharSet.
QList<TEncodingMenuItem> EncodingMenuItems(const QStringList& FileLines, bool FileRead, const QString& CurrentCharSet,
                                           bool AlwaysSpecifyCharSet);

// A document's file is written as UTF-8: under any other declared character
// set (CharSet, '' for none) its characters outside ASCII are written as
// numeric entities, so its bytes read the same under the declaration.
bool SavedSourceNeedsEntities(const QString& CharSet);
