#include "foundation/QVTAddress.h"

#include <QRegularExpression>
#include <QStringList>

#include "foundation/DateTimeText.h"
#include "foundation/TextSplitting.h"
#include "foundation/TrimRoutines.h"

namespace {

// A field of the line form: quoted, with inner quotes doubled so that a
// quote in a value cannot end the field early.
QString QuoteField(QString s) { return '"' + s.replace('"', QStringLiteral("\"\"")) + '"'; }

}  // namespace

void ClearQVTAddress(TQVTAddress& A) { A = TQVTAddress(); }

TQVTAddress MakeQVTAddress(const QString& FirstName, const QString& LastName, const QString& Company,
                           const QString& Address, const QString& City, const QString& State, const QString& ZIP,
                           const QString& Country, const QString& Phone, const QString& Fax, const QString& Mobile,
                           const QString& Title, TDateTime Birthday, const QString& Gender) {
  TQVTAddress A;
  A.FirstName = FirstName;
  A.LastName = LastName;
  A.Company = Company;
  A.Address = Address;
  A.City = City;
  A.State = State;
  A.ZIP = ZIP;
  A.Country = Country;
  A.Phone = Phone;
  A.Fax = Fax;
  A.Mobile = Mobile;
  A.Title = Title;
  A.Birthday = Birthday;
  A.Gender = TextToGender(Gender);
  return A;
}

bool IsQVTAddressEmpty(const TQVTAddress& A) {
  for (const QString* s : {&A.FirstName, &A.LastName, &A.Company, &A.City, &A.State, &A.ZIP, &A.Country, &A.Phone,
                           &A.Fax, &A.Mobile, &A.Title, &A.Gender})
    if (!s->isEmpty()) return false;
  return TrimStr(A.Address, true).isEmpty() && GetQVTAddressBirthdayText(A).isEmpty();
}

QString QVTAddressToLine(const TQVTAddress& A) {
  if (IsQVTAddressEmpty(A)) return QString();
  QStringList fields;
  for (const QString& s : {A.FirstName, A.LastName, A.Company, LineBreaksToBars(A.Address), A.City, A.State, A.ZIP,
                           A.Country, A.Phone, A.Fax, A.Mobile, A.Title, GetQVTAddressBirthdayText(A), A.Gender})
    fields << QuoteField(s);
  return fields.join('\t');
}

QString QVTAddressToStr(const TQVTAddress& A) { return QVTAddressToLine(A); }

void ParseQVTAddressLine(const QString& S, TQVTAddress& A) {
  ClearQVTAddress(A);
  if (S.isEmpty()) return;
  QStringList f;
  SplitToList(f, S, '\t', true, true, false);
  if (f.size() < 10) return;
  A.FirstName = f[0];
  A.LastName = f[1];
  A.Company = f[2];
  A.Address = BarsToLineBreaks(f[3], false);
  A.City = f[4];
  A.State = f[5];
  A.ZIP = f[6];
  A.Country = f[7];
  A.Phone = f[8];
  A.Fax = f[9];
  if (f.size() > 10) A.Mobile = f[10];
  if (f.size() > 11) A.Title = f[11];
  if (f.size() > 12) SetQVTAddressBirthday(A, f[12]);
  if (f.size() > 13) SetQVTAddressGenderShort(A, f[13]);
}

TQVTAddress StrToQVTAddress(const QString& S) {
  TQVTAddress A;
  ParseQVTAddressLine(S, A);
  return A;
}

QString FormatQVTAddressCard(const TQVTAddress& A, bool Indent, bool IncludeName) {
  const QString indent = Indent ? QStringLiteral("     ") : QString();
  const QString eol = QStringLiteral("\r\n");
  QString card;
  if (IncludeName && !(A.FirstName + A.LastName).isEmpty()) {
    if (!A.Title.isEmpty()) card += "Title: " + A.Title + eol;
    card += "FirstName: " + A.FirstName + eol + "LastName: " + A.LastName + eol + eol;
  }
  if (!(A.Address + A.City + A.ZIP).isEmpty()) {
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList postal{A.Company};
    postal << A.Address.split(kLineBreak);
    postal << QStringList{A.City, A.State, A.ZIP, A.Country};
    for (const QString& line : postal)
      if (!line.isEmpty()) card += indent + line + eol;
    card += eol;
  } else if (!A.Company.isEmpty()) {
    card += "Company: " + A.Company + eol + eol;
  }
  if (!A.Phone.isEmpty()) card += "Phone: " + A.Phone + eol;
  if (!A.Mobile.isEmpty()) card += "Mobile: " + A.Mobile + eol;
  if (!A.Fax.isEmpty()) card += "Fax: " + A.Fax + eol;
  qsizetype b = 0, e = card.size();
  while (b < e && (card[b] == '\r' || card[b] == '\n')) ++b;
  while (e > b && (card[e - 1] == '\r' || card[e - 1] == '\n')) --e;
  return card.mid(b, e - b);
}

QString GetQVTAddressBirthdayText(const TQVTAddress& A) {
  return A.Birthday == 0 ? QString() : DateToShortText(A.Birthday);
}

void SetQVTAddressBirthday(TQVTAddress& A, const QString& S) {
  A.Birthday = S.isEmpty() ? 0 : StrToDateTimeDefault(S, 0);
}

QString GetQVTAddressGenderText(const TQVTAddress& A) { return GenderToText(A.Gender); }

void SetQVTAddressGender(TQVTAddress& A, const QString& S) { A.Gender = TextToGender(S); }

void SetQVTAddressGenderShort(TQVTAddress& A, const QString& G) { A.Gender = TextToGender(G.left(1)); }

QString GenderToText(const QString& G) {
  if (G.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) return QStringLiteral("Male");
  if (G.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0) return QStringLiteral("Female");
  return QString();
}

QString TextToGender(const QString& S) {
  if (S.isEmpty()) return QString();
  const QChar c = S[0];
  if (c == 'F' || c == 'f') return QStringLiteral("F");
  if (c == 'M' || c == 'm') return QStringLiteral("M");
  return QString();
}

QString LineBreaksToBars(const QString& S) {
  static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
  return QString(S).replace(kLineBreak, QStringLiteral("|"));
}

QString BarsToLineBreaks(const QString& S, bool AsHtml) {
  return QString(S).replace('|', AsHtml ? QStringLiteral("<BR>") : QStringLiteral("\r\n"));
}
