/*
 * Keeps an INI file as an ordered list of sections and lines, so that a rewrite preserves
 * comments, blank lines and order. Load parses the text into TData, and Save turns TData back into
 * text. Reads go through DataForReading; changes run inside a TChangeScope and end in Changed.
 * TMemIniFile works on the copy loaded at construction and saves in UpdateFile, while TIniFile
 * reloads on every access and saves within Changed, under its file lock.
 */
#include "foundation/IniFile.h"

#include <cstring>

#include "foundation/AsciiCase.h"
#include "foundation/Exceptions.h"
#include "foundation/ProtectedValues.h"
#include "foundation/TextFiles.h"
#include "foundation/TrimRoutines.h"
#include "platform/FileLock.h"

namespace {

struct TLine {
  bool IsEntry = false;
  QString Key;    // entries: the key name
  QString Value;  // entries: the text after "=" as stored
  QString Raw;    // other lines: the line as read
};

struct TSection {
  QString Name;
  QList<TLine> Lines;
};

// Removes one pair only, so ""x"" gives "x"; a lone quote is shorter than 2 and stays.
QString ValueAsRead(const QString& Stored) {
  QString v = TrimStr(Stored);
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

QString CleanName(const QString& Name, const char* Forbidden) {
  QString r = TrimStr(Name);
  for (QChar& c : r)
    if (c == u'\r' || c == u'\n' || (c.unicode() < 128 && strchr(Forbidden, char(c.unicode()))))
      c = u'_';
  // A leading ";" would make Load keep the line as a comment, and a key "[a" with the value "b]"
  // would read back as a section line.
  if (r.startsWith(u';') || r.startsWith(u'[')) r[0] = u'_';
  return r;
}

QString CleanValue(const QString& Value) {
  QString r = Value;
  for (QChar& c : r)
    if (c == u'\r' || c == u'\n') c = u' ';
  return r;
}

// A value whose presence makes the file private to the user.
bool IsSecretEntry(const TLine& L) {
  if (!L.IsEntry || L.Value.isEmpty()) return false;
  return L.Key.endsWith(u'X') || SameText(L.Key, QStringLiteral("Password")) ||
         IsProtectedText(ValueAsRead(L.Value));
}

}  // namespace

struct TCustomIniFile::TData {
  QList<TLine> Preamble;  // lines before the first section
  QList<TSection> Sections;
  bool HoldsSecrets = false;

  // Returns a pointer into Sections, valid until that list is changed; of sections with the same
  // name the first is found.
  TSection* Find(const QString& Name) {
    for (TSection& s : Sections)
      if (SameText(s.Name, Name)) return &s;
    return nullptr;
  }
  static TLine* FindKey(TSection* S, const QString& Key) {
    if (S)
      for (TLine& l : S->Lines)
        if (l.IsEntry && SameText(l.Key, Key)) return &l;
    return nullptr;
  }
};

TCustomIniFile::TCustomIniFile(const QString& FileName)
    : fFileName(FileName), fData(std::make_unique<TData>()) {}

TCustomIniFile::~TCustomIniFile() = default;

// Parses into a local TData and moves it over the old one at the end, so an exception while
// reading leaves the document as it was. The HoldsSecrets flag is carried over because the file
// does not store it.
void TCustomIniFile::Load() {
  TData d;
  d.HoldsSecrets = fData->HoldsSecrets;
  TSection* current = nullptr;
  for (const QString& line : ReadTextLines(fFileName)) {
    const QString t = TrimStr(line);
    TLine l;
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
      d.Sections.append(TSection{TrimStr(t.mid(1, t.size() - 2)), {}});
      // Taken anew after each append, which may move the list's elements.
      current = &d.Sections.last();
      continue;
    }
    const qsizetype eq = t.indexOf(u'=');
    // Anything else stays raw: "=x", a comment, or "a=b" before the first section.
    if (current && eq > 0 && !t.startsWith(u';')) {
      l.IsEntry = true;
      l.Key = TrimStr(t.left(eq));
      // Cut from the untrimmed line at its first "=", so "K = a=b" stores " a=b" and is written
      // back with its blank.
      l.Value = line.mid(line.indexOf(u'=') + 1);
    } else {
      l.Raw = line;
    }
    (current ? current->Lines : d.Preamble).append(l);
  }
  *fData = std::move(d);
}

void TCustomIniFile::Save() {
  QStringList lines;
  bool secrets = fData->HoldsSecrets;
  for (const TLine& l : fData->Preamble) lines.append(l.Raw);
  for (const TSection& s : fData->Sections) {
    lines.append(u'[' + s.Name + u']');
    for (const TLine& l : s.Lines) {
      lines.append(l.IsEntry ? l.Key + u'=' + l.Value : l.Raw);
      secrets = secrets || IsSecretEntry(l);
    }
  }
  if (!WriteTextLines(fFileName, lines, secrets))
    throw EError(QStringLiteral("Cannot write the settings file ") + fFileName);
}

// Default stands for a missing key only; a key stored empty gives an empty string.
QString TCustomIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
  TData& d = DataForReading();
  const TLine* l = TData::FindKey(d.Find(Section), Ident);
  return l ? ValueAsRead(l->Value) : Default;
}

// Ends the change on return and on exception alike. When BeginChange throws, this destructor does
// not run, so BeginChange must clean up after itself.
struct TCustomIniFile::TChangeScope {
  explicit TChangeScope(TCustomIniFile& File) : fFile(File) { fFile.BeginChange(); }
  ~TChangeScope() { fFile.EndChange(); }
  TChangeScope(const TChangeScope&) = delete;
  TChangeScope& operator=(const TChangeScope&) = delete;
  TCustomIniFile& fFile;
};

void TCustomIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
  const TChangeScope change(*this);
  // Read inside the scope, so that for TIniFile the reload, the edit and the save share one lock.
  TData& d = DataForReading();
  const QString section = CleanName(Section, "]");
  const QString key = CleanName(Ident, "=");
  TSection* s = d.Find(section);
  if (!s) {
    // No blank line is added after a section that is empty or already ends in one.
    if (!d.Sections.isEmpty() && !d.Sections.last().Lines.isEmpty() &&
        !(d.Sections.last().Lines.last().Raw.isEmpty() && !d.Sections.last().Lines.last().IsEntry))
      d.Sections.last().Lines.append(TLine{});  // a blank line between sections
    d.Sections.append(TSection{section, {}});
    s = &d.Sections.last();
  }
  if (TLine* l = TData::FindKey(s, key)) {
    l->Value = CleanValue(Value);
  } else {
    TLine n;
    n.IsEntry = true;
    n.Key = key;
    n.Value = CleanValue(Value);
    // New keys go after the section's last entry, before trailing blank lines.
    qsizetype at = s->Lines.size();
    while (at > 0 && !s->Lines[at - 1].IsEntry && TrimStr(s->Lines[at - 1].Raw).isEmpty()) --at;
    s->Lines.insert(at, n);
  }
  Changed();
}

QStringList TCustomIniFile::ReadSection(const QString& Section) {
  QStringList r;
  if (const TSection* s = DataForReading().Find(Section))
    for (const TLine& l : s->Lines)
      if (l.IsEntry) r.append(l.Key);
  return r;
}

QStringList TCustomIniFile::ReadSections() {
  QStringList r;
  for (const TSection& s : DataForReading().Sections) r.append(s.Name);
  return r;
}

QStringList TCustomIniFile::ReadSectionValues(const QString& Section) {
  QStringList r;
  if (const TSection* s = DataForReading().Find(Section))
    for (const TLine& l : s->Lines)
      if (l.IsEntry) r.append(l.Key + u'=' + ValueAsRead(l.Value));
  return r;
}

bool TCustomIniFile::SectionExists(const QString& Section) { return DataForReading().Find(Section) != nullptr; }

bool TCustomIniFile::ValueExists(const QString& Section, const QString& Ident) {
  TData& d = DataForReading();
  return TData::FindKey(d.Find(Section), Ident) != nullptr;
}

void TCustomIniFile::EraseSection(const QString& Section) {
  const TChangeScope change(*this);
  TData& d = DataForReading();
  for (qsizetype i = 0; i < d.Sections.size(); ++i)
    if (SameText(d.Sections[i].Name, Section)) {
      d.Sections.removeAt(i);
      Changed();
      return;
    }
}

void TCustomIniFile::DeleteKey(const QString& Section, const QString& Ident) {
  const TChangeScope change(*this);
  TData& d = DataForReading();
  TSection* s = d.Find(Section);
  if (!s) return;
  for (qsizetype i = 0; i < s->Lines.size(); ++i)
    if (s->Lines[i].IsEntry && SameText(s->Lines[i].Key, Ident)) {
      s->Lines.removeAt(i);
      Changed();
      return;
    }
}

// Takes effect at the next Save; it does not count as a change itself.
void TCustomIniFile::SetHoldsSecrets(bool Value) { fData->HoldsSecrets = Value; }

TMemIniFile::TMemIniFile(const QString& FileName) : TCustomIniFile(FileName) { Load(); }

void TMemIniFile::UpdateFile() {
  if (!fModified) return;
  Save();
  // Cleared after Save, so a failed write leaves the changes pending.
  fModified = false;
}

TIniFile::TIniFile(const QString& FileName) : TCustomIniFile(FileName) {}

// Defined here because destroying fLock needs the complete TFileLock, which the header only
// declares.
TIniFile::~TIniFile() = default;

void TIniFile::BeginChange() {
  fLock = std::make_unique<TFileLock>(FileName());
  if (!fLock->Locked()) {
    fLock.reset();
    throw EError(QStringLiteral("Cannot lock the settings file ") + FileName());
  }
}

void TIniFile::EndChange() { fLock.reset(); }

// Each call replaces the document's contents, so pointers from an earlier call must not be used.
TCustomIniFile::TData& TIniFile::DataForReading() {
  Load();
  return Data();
}
