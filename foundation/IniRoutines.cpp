/*
 * Adds typed values, long texts, lists and protected values on top of the plain strings of
 * TCustomIniFile. Long values are split over numbered keys that the readers join again, so each
 * writer and its reader must agree on markers and key names. Protected values pass through
 * ScrambleStr and UnscrambleStr under a name made of section and key. The routines taking a file
 * name open the file for a single call and turn exceptions into a default, false or nothing.
 */
#include "foundation/IniRoutines.h"

#include <algorithm>

#include <QFileInfo>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/CharSet.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberRoutines.h"
#include "foundation/ProtectedValues.h"
#include "foundation/TrimRoutines.h"

namespace {

const QString kEndMarker = QStringLiteral("E~N~D");
const QString kLastPieceMarker = QStringLiteral("/!/");
const QString kLineBreakMarker = QStringLiteral("/-/");
constexpr int kLongStringPiece = 1000;
constexpr int kLongTextPiece = 600;
constexpr int kMaxPieces = 50000;

QString PieceKey(const QString& Ident, int N) { return N == 1 ? Ident : Ident + u'_' + QString::number(N); }

// The tildes keep blanks at the ends of a piece from being stripped when the value is read. At
// most one is taken from each end, so "~~a~" gives "~a".
QString Unwrap(QString Piece) {
  if (Piece.startsWith(u'~')) Piece.remove(0, 1);
  if (Piece.endsWith(u'~')) Piece.chop(1);
  return Piece;
}

}  // namespace

// Unlike TCustomIniFile::ReadString, an empty stored value gives Default too.
QString ReadIniString(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Default) {
  const QString v = Ini.ReadString(Section, Ident, QString());
  return v.isEmpty() ? Default : v;
}

int ReadIniInteger(TCustomIniFile& Ini, const QString& Section, const QString& Ident, int Default) {
  return StrToIntDefault(Ini.ReadString(Section, Ident, QString()), Default);
}

bool ReadIniBool(TCustomIniFile& Ini, const QString& Section, const QString& Ident, bool Default) {
  return StrToBoolean(Ini.ReadString(Section, Ident, QString()), Default);
}

TColor ReadIniColor(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TColor Default) {
  return StringToColorDef(Ini.ReadString(Section, Ident, QString()), Default);
}

TDateTime ReadIniDateTime(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TDateTime Default) {
  return StrToDateTimeDefault(Ini.ReadString(Section, Ident, QString()), Default);
}

double ReadIniFloat(TCustomIniFile& Ini, const QString& Section, const QString& Ident, double Default) {
  return StrToFloatDefault(Ini.ReadString(Section, Ident, QString()), Default);
}

void WriteIniInteger(TCustomIniFile& Ini, const QString& Section, const QString& Ident, int Value) {
  Ini.WriteString(Section, Ident, QString::number(Value));
}

void WriteIniBool(TCustomIniFile& Ini, const QString& Section, const QString& Ident, bool Value) {
  Ini.WriteString(Section, Ident, BoolToIniText(Value));
}

void WriteIniColor(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TColor Value) {
  Ini.WriteString(Section, Ident, ColorToText(Value));
}

void WriteIniDateTime(TCustomIniFile& Ini, const QString& Section, const QString& Ident, TDateTime Value) {
  Ini.WriteString(Section, Ident, DateTimeToText(Value));
}

void WriteIniTrimmed(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value) {
  Ini.WriteString(Section, Ident, TrimStr(Value));
}

// A value of 2500 plain letters becomes pieces of 1000, 1000 and 500 under Ident, Ident_2 and
// Ident_3, with the end marker in Ident_4; an empty value is the marker alone. Pieces left over
// from a longer earlier value stay in the file, but the marker stops the reader before them. Line
// breaks become blanks in WriteString; WriteIniLongText keeps them.
void WriteIniLongString(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value) {
  int n = 0;
  for (qsizetype at = 0; at < Value.size();) {
    qsizetype length = std::min<qsizetype>(kLongStringPiece, Value.size() - at);
    // A piece never ends inside a surrogate pair: half a character cannot be
    // written as UTF-8. The reader joins pieces of any length.
    if (at + length < Value.size() && Value.at(at + length - 1).isHighSurrogate()) --length;
    Ini.WriteString(Section, PieceKey(Ident, ++n), u'~' + Value.mid(at, length) + u'~');
    at += length;
  }
  Ini.WriteString(Section, PieceKey(Ident, ++n), kEndMarker);
}

QString ReadIniLongString(TCustomIniFile& Ini, const QString& Section, const QString& Ident) {
  QString r;
  for (int n = 1; n <= kMaxPieces; ++n) {
    const QString piece = Unwrap(Ini.ReadString(Section, PieceKey(Ident, n), QString()));
    // An empty piece covers a missing key. The marker has no tilde at its ends, so Unwrap leaves
    // it whole.
    if (piece.isEmpty() || piece == kEndMarker) break;
    r += piece;
  }
  return r;
}

void WriteIniLongText(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Text) {
  QString t = Text;
  // CR LF is replaced first; otherwise the pair would become two markers.
  t.replace(QStringLiteral("\r\n"), kLineBreakMarker).replace(u'\r', kLineBreakMarker).replace(u'\n', kLineBreakMarker);
  if (t.isEmpty()) {
    // The empty first piece ends the reading at once, whatever older pieces follow.
    Ini.WriteString(Section, Ident, QString());
    return;
  }
  int n = 0;
  for (qsizetype at = 0; at < t.size(); at += kLongTextPiece) {
    QString piece = t.mid(at, kLongTextPiece);
    // Marks the last piece itself instead of writing an end key: 1200 characters give two pieces,
    // the second one marked, and 1201 give three.
    if (at + kLongTextPiece >= t.size()) piece += kLastPieceMarker;
    Ini.WriteString(Section, PieceKey(Ident, ++n), u'~' + piece + u'~');
  }
}

QString ReadIniLongText(TCustomIniFile& Ini, const QString& Section, const QString& Ident) {
  QString r;
  for (int n = 1; n <= kMaxPieces; ++n) {
    QString piece = Unwrap(Ini.ReadString(Section, PieceKey(Ident, n), QString()));
    bool last = false;
    if (piece.size() >= 3 && AsciiEndsWith(piece, kLastPieceMarker)) {
      piece.chop(3);
      last = true;
    }
    if (piece.isEmpty() || piece == kEndMarker) break;
    r += piece;
    if (last) break;
  }
  // Replaced after joining, since a marker may be split between two pieces. Every kind of line
  // break comes back as CR LF.
  return r.replace(kLineBreakMarker, QStringLiteral("\r\n"));
}

void ReadIniSectionToList(QStringList& List, TCustomIniFile& Ini, const QString& Section, bool KeepEmpty,
                          bool AsNameValue) {
  QStringList items;
  for (const QString& pair : Ini.ReadSectionValues(Section)) {
    const qsizetype eq = pair.indexOf(u'=');
    const QString value = pair.mid(eq + 1);
    if (value.isEmpty() && !KeepEmpty) continue;
    items.append(AsNameValue ? pair : value);
  }
  // Assigned at the end, so an exception while reading leaves List unchanged.
  List = items;
}

void WriteListToIniSection(const QStringList* List, TCustomIniFile& Ini, const QString& Section, bool AsNameValue,
                           const QString& KeyPrefix) {
  // Erasing first drops keys that the new list lacks; a null List only erases. With TIniFile each
  // write below is a locked save of its own.
  Ini.EraseSection(Section);
  if (!List) return;
  if (!AsNameValue) {
    for (qsizetype i = 0; i < List->size(); ++i)
      Ini.WriteString(Section, KeyPrefix + u'_' + QString::number(i + 1), List->at(i));
    return;
  }
  // The value of a name is that of its first item, as a name-value list gives it.
  const auto valueOf = [&](const QString& name) {
    for (const QString& item : *List) {
      const qsizetype eq = item.indexOf(u'=');
      if (eq >= 0 && SameText(item.left(eq), name)) return item.mid(eq + 1);
    }
    return QString();
  };
  // "a=1" followed by "a=2" writes a=1 twice into the same key; items without "=" or with an empty
  // name are skipped.
  for (const QString& item : *List) {
    const qsizetype eq = item.indexOf(u'=');
    if (eq <= 0) continue;
    const QString name = item.left(eq);
    Ini.WriteString(Section, name, valueOf(name));
  }
}

QString MakeIniKeyName(const QString& S) {
  QString r = TrimChars(S, TCharSet("\r\n /[]"));
  for (QChar& c : r)
    if (c == u'\r' || c == u'\n' || c == u'/' || c == u'[' || c == u']') c = u'_';
  return r;
}

namespace {

// The name a protected value is bound to: its section and key, in one case
// as the INI form compares them.
QString ProtectedKeyName(const QString& Section, const QString& Ident) {
  // Reader and writer must build the same name: "Mail" and "Pw" give "MAIL\PW".
  return AsciiUpper(Section) + u'\\' + AsciiUpper(Ident);
}

}  // namespace

// Moves an older plain value over on first use: when the protected key yields nothing and
// LegacyIdent exists, its value is written protected and the plain key deleted. A read can thus
// change the file and raise the errors of a write.
QString ReadIniProtected(TCustomIniFile& Ini, const QString& Section, const QString& Ident,
                         const QString& LegacyIdent) {
  const QString secret = UnscrambleStr(Ini.ReadString(Section, Ident, QString()), ProtectedKeyName(Section, Ident));
  if (!secret.isEmpty() || LegacyIdent.isEmpty() || !Ini.ValueExists(Section, LegacyIdent)) return secret;
  const QString legacy = Ini.ReadString(Section, LegacyIdent, QString());
  WriteIniProtected(Ini, Section, Ident, legacy, LegacyIdent);
  return legacy;
}

void WriteIniProtected(TCustomIniFile& Ini, const QString& Section, const QString& Ident, const QString& Value,
                       const QString& LegacyIdent) {
  // Set before WriteString, since TIniFile saves within that call; Load carries the flag through
  // the reload.
  Ini.SetHoldsSecrets(true);
  Ini.WriteString(Section, Ident, ScrambleStr(Value, ProtectedKeyName(Section, Ident)));
  // Deleted last, so a failure while storing leaves the old value in place.
  if (!LegacyIdent.isEmpty()) Ini.DeleteKey(Section, LegacyIdent);
}

QString ReadIniFileString(const QString& FileName, const QString& Section, const QString& Ident,
                          const QString& Default) {
  try {
    TIniFile ini(FileName);
    return ini.ReadString(Section, Ident, Default);
  } catch (...) {
    return Default;
  }
}

int ReadIniFileInteger(const QString& FileName, const QString& Section, const QString& Ident, int Default) {
  return StrToIntDefault(ReadIniFileString(FileName, Section, Ident, QString()), Default);
}

bool ReadIniFileBool(const QString& FileName, const QString& Section, const QString& Ident, bool Default) {
  return StrToBoolean(ReadIniFileString(FileName, Section, Ident, QString()), Default);
}

// Returns normally even when the write fails, for instance when the lock cannot be taken.
void WriteIniFileString(const QString& FileName, const QString& Section, const QString& Ident, const QString& Value) {
  try {
    TIniFile ini(FileName);
    ini.WriteString(Section, Ident, Value);
  } catch (...) {
  }
}

void WriteIniFileInteger(const QString& FileName, const QString& Section, const QString& Ident, int Value) {
  WriteIniFileString(FileName, Section, Ident, QString::number(Value));
}

void WriteIniFileBool(const QString& FileName, const QString& Section, const QString& Ident, bool Value) {
  WriteIniFileString(FileName, Section, Ident, BoolToIniText(Value));
}

// Entries with empty values are left out. List keeps its old items when false is returned.
bool ReadIniFileSectionToList(QStringList& List, const QString& FileName, const QString& Section) {
  try {
    if (!QFileInfo(FileName).isReadable()) return false;
    TMemIniFile ini(FileName);
    ReadIniSectionToList(List, ini, Section, false, false);
    return true;
  } catch (...) {
    return false;
  }
}

bool ReadIniFileSections(QStringList& List, const QString& FileName) {
  try {
    // Cleared before the check, so a false result comes with an empty List.
    List.clear();
    if (!QFileInfo(FileName).isReadable()) return false;
    TMemIniFile ini(FileName);
    List = ini.ReadSections();
    return true;
  } catch (...) {
    return false;
  }
}
