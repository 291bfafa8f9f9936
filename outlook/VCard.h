#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One vCard 4 (RFC 6350) as a list of properties: what the mail store keeps
// of a contact or a distribution list (KIND:group, members as MEMBER lines).
struct TVCardProperty {
  QString Name;        // upper case, without group
  QString Params;      // the parameters as written, without the leading ";"
  QString Value;       // unescaped text
};

struct TVCard {
  QList<TVCardProperty> Properties;

  // The first value of the property (ignoring parameters); '' when missing.
  QString Value(const QString& Name) const;
  // The values of every property of that name, in order.
  QList<const TVCardProperty*> All(const QString& Name) const;
  // Replaces the first property of that name (with those parameters), or
  // adds one; an empty value removes every property of the name.
  void Set(const QString& Name, const QString& Value, const QString& Params = QString());
  void Remove(const QString& Name);
  void Add(const QString& Name, const QString& Value, const QString& Params = QString());
};

// The structured properties N, ADR, GENDER and the list CATEGORIES: their
// values keep their escapes (components and items are split first).
bool IsStructuredVCardProperty(const QString& Name);
// The card of a vCard text (unfolded; "\n", "\,", "\;" and "\\" unescaped
// except in the structured values).
// Lines outside BEGIN/END and lines without ":" are skipped.
TVCard ParseVCard(const QByteArray& Text);
// The vCard text: BEGIN, VERSION:4.0, the properties, END; CR LF line ends,
// lines folded at 75 bytes without splitting a UTF-8 sequence.
QByteArray WriteVCard(const TVCard& Card);
// The components of a structured value (N) split at the Separator that are
// not escaped (";"; "," for the items of a list), each still escaped.
QStringList SplitVCardComponents(const QString& Value, QChar Separator = u';');
// Escapes a text value for a vCard line.
QString EscapeVCardText(const QString& Text);
QString UnescapeVCardText(const QString& Text);
