/*
 * Builds a member's contact card in two steps: ContactCardDataOf copies the current record into a
 * plain struct, and ContactCardLines turns that struct into HTML lines, with TCardLines dropping
 * blanks and repeats on the way. ContactCardPage wraps the lines of a full card into an HTML page.
 * Since the formatting reads only the struct, the table may move on once the data has been taken.
 */
#include "importexport/export/ContactCard.h"

#include "foundation/DateTimeText.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/QVTAddress.h"
#include "importexport/export/writers/HtmlExportWriter.h"
#include "importexport/export/MemberExportRow.h"
#include "memberdb/HistoryFieldValues.h"
#include "foundation/LanguageCodes.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Collects the card's lines. The repeat test compares finished HTML with the last line only, so a
// city equal to the address line above it disappears, while the same text further up does not
// matter.
class TCardLines {
public:
  void Add(const QString& Line) {
    if (Line.isEmpty() || (!fLines.isEmpty() && fLines.last() == Line)) return;
    fLines << Line;
  }
  // Takes the raw value and escapes it here, so callers must not escape it first. An empty value
  // leaves out the label too.
  void Labelled(const QString& Label, const QString& Value) {
    if (!Value.isEmpty()) Add(Label + QStringLiteral(": ") + EscapeHtmlText(Value));
  }
  QStringList fLines;
};

// Splits text at any of the three line break styles and drops blank lines; kept lines are not
// trimmed. "Main St 1\r\n\r\nFlat 3" gives two lines.
QStringList NonEmptyLines(const QString& Text) {
  QString t = Text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  QStringList lines;
  for (const QString& l : t.split(u'\n'))
    if (!l.trimmed().isEmpty()) lines << l;
  return lines;
}

}  // namespace

// The caller must have placed M on the member. Groups and custom values are passed in, as they are
// not read from this record.
TContactCardData ContactCardDataOf(TLORNEXTable& M, const QString& Groups,
                                   const QList<QPair<QString, QString>>& CustomValues) {
  const auto text = [&M](const char* F) { return M.FieldByName(QLatin1String(F))->AsString(); };
  TContactCardData c;
  c.Email = text("Email");
  c.FullName = text("FullName");
  c.Title = text("Title");
  c.FirstName = text("FirstName");
  c.LastName = text("LastName");
  c.Company = text("Company");
  c.Address = text("Address");
  c.City = text("City");
  c.State = text("State");
  c.ZIP = text("ZIP");
  c.Country = text("Country");
  c.Phone = text("Phone");
  // Trimmed so that a number of blanks only counts as empty and gets no line.
  c.Mobile = text("Mobile").trimmed();
  c.Fax = text("Fax");
  c.Gender = GenderToText(text("Sex"));
  c.Language = LanguageCodeToName(text("Language"));
  c.Notes = text("Comments");
  c.Groups = Groups;
  c.Birthday = DateTimeField(M, "Birthday");
  c.RecordDate = DateTimeField(M, "RecordDate");
  c.MemberID = M.FieldByName(QStringLiteral("Index"))->AsInteger();
  c.CustomValues = CustomValues;
  return c;
}

QStringList ContactCardLines(const TContactCardData& C, const QSet<int>& Fields, bool ClosingRule, bool Links) {
  const auto chosen = [&Fields](int F) { return Fields.isEmpty() || Fields.contains(F); };
  TCardLines card;
  QString name;
  if (chosen(efFullName) && !C.FullName.isEmpty())
    name = C.FullName;
  else if (chosen(efFirstName) && !C.FullName.isEmpty())
    name = JoinFirstAndLastName(C.FirstName, C.LastName);
  // The title goes only before a real name. This has to run before the fallback to the e-mail
  // address, or the address would get a title.
  if (chosen(efTitle) && !name.isEmpty() && !C.Title.isEmpty()) name = C.Title + u' ' + name;
  if (name.isEmpty()) name = C.Email;
  card.Add(QStringLiteral("<B>") + EscapeHtmlText(name) + QStringLiteral("</B>"));

  if (chosen(efCompany)) card.Add(EscapeHtmlText(C.Company));
  if (chosen(efAddress))
    for (const QString& l : NonEmptyLines(C.Address)) card.Add(EscapeHtmlText(l));
  if (chosen(efCity)) card.Add(EscapeHtmlText(C.City));
  // State and ZIP share one line when both are chosen; trimming removes the joining blank if one
  // is missing, so an empty state with "90210" gives "90210".
  if (chosen(efState) && chosen(efZIP))
    card.Add(EscapeHtmlText((C.State + u' ' + C.ZIP).trimmed()));
  else if (chosen(efState))
    card.Add(EscapeHtmlText(C.State));
  else if (chosen(efZIP))
    card.Add(EscapeHtmlText(C.ZIP));
  if (chosen(efCountry)) card.Add(EscapeHtmlText(C.Country));

  if (chosen(efEmail) && !C.Email.isEmpty())
    card.Add(QStringLiteral("Email: ") + (Links ? MailtoLink(C.Email) : EscapeHtmlText(C.Email)));
  if (chosen(efPhone)) card.Labelled(QStringLiteral("Phone"), C.Phone);
  if (chosen(efMobile)) card.Labelled(QStringLiteral("Mobile"), C.Mobile);
  if (chosen(efFax)) card.Labelled(QStringLiteral("Fax"), C.Fax);

  // A date of 0 means that none is stored.
  if (chosen(efBirthday) && C.Birthday > 0) card.Labelled(QStringLiteral("Birthday"), DateToShortText(C.Birthday));
  if (chosen(efSex)) card.Labelled(QStringLiteral("Gender"), C.Gender);
  if (chosen(efLanguage)) card.Labelled(QStringLiteral("Language"), C.Language);
  if (chosen(efNotes)) {
    const QStringList notes = NonEmptyLines(C.Notes);
    // Only the first line of the notes carries the label.
    for (qsizetype i = 0; i < notes.size(); ++i)
      i == 0 ? card.Labelled(QStringLiteral("Notes"), notes[i]) : card.Add(EscapeHtmlText(notes[i]));
  }

  if (chosen(efMemberID)) card.Labelled(QStringLiteral("Member ID"), QStringLiteral("UID") + QString::number(C.MemberID));
  if (chosen(efGroups)) card.Labelled(QStringLiteral("Membership"), C.Groups);
  if (chosen(efJoinDate) && C.RecordDate > 0) card.Labelled(QStringLiteral("Date"), DateTimeToText(C.RecordDate));

  if (chosen(efCustomFields))
    for (const auto& [field, value] : C.CustomValues) card.Labelled(field, value);
  // Appended directly, without the checks in Add.
  if (ClosingRule) card.fLines << QStringLiteral("<HR>");
  return card.fLines;
}

QString ContactCardPage(const TContactCardData& Card, const QStringList& StyleLines) {
  QStringList page = HtmlExportHead(QStringLiteral("Contact Card"), StyleLines);
  // The empty set selects every field.
  for (const QString& line : ContactCardLines(Card, {}, false, false)) page << line + QStringLiteral("<BR>");
  page << QStringLiteral("</BODY></HTML>");
  return page.join(u'\n') + u'\n';
}
