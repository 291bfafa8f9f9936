#pragma once

#include <QString>
#include <QStringList>

class TCustomIniFile;

// A named pair of signature texts, referred to by ID from the profiles.
struct TSendingSignature {
  int ID = 0;  // 0: none
  QString Name;
  QString PlainSignature;
  QString HTMLSignature;

  void Clear() { *this = TSendingSignature(); }
  void LoadFromIni(TCustomIniFile& Ini, const QString& Section);
  // Writes ID, Name, both texts and Enabled=True.
  void SaveToIni(TCustomIniFile& Ini, const QString& Section) const;
  // The text a message gets: the plain text, or for HTML the HTML text (the
  // plain one made HTML when there is none); LeadingBreak puts a line break
  // in front of a non-empty text.
  QString GetText(bool HTML, bool LeadingBreak, const QString& FontName, int FontSize) const;
};

// The section name "Signature_<n>".
QString SignatureSectionName(int Number);

// Moves the signature texts of older profile sections into signature
// sections of their own and writes the file.
void UpgradeSignatures(TCustomIniFile& Ini);

// Combo items "name~ID" of every enabled signature of the profiles file;
// TextTarget (when given) gets the plain text of the signature with ID.
void AddSignaturesToCombo(QStringList& Items, int ID, QString* TextTarget);
// Splits a combo item "name~ID"; False for an item without an ID.
bool ParseSignatureComboItem(const QString& Item, int& ID, QString& Name);
