#include "outlook/processing/AddressCollection.h"

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SmtpAddress.h"
#include "outlook/OutlookServices.h"

namespace {

const QString kAddTag = QStringLiteral("AddAddress");
TAddressDetailLists* gDetails = nullptr;

bool FixNameCasing() {
  const TDatabaseSettings* d = OutlookProgramSettings().Database;
  return d ? d->FixNameCasing : true;
}

// "Last, First" as "First Last"; other names as they are.
QString FirstNameFirst(const QString& Name) {
  const qsizetype comma = Name.indexOf(u',');
  if (comma < 0 || Name.indexOf(u',', comma + 1) >= 0) return Name;
  const QString last = Name.left(comma).trimmed();
  const QString first = Name.mid(comma + 1).trimmed();
  if (last.isEmpty() || first.isEmpty()) return Name;
  return first + u' ' + last;
}

qsizetype IndexOfDisplayForm(const QStringList& List, const QString& Text) {
  for (qsizetype i = 0; i < List.size(); ++i)
    if (List[i].compare(Text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void RecordDetails(const QString& Email, const QString& Category, const QString& Details) {
  if (!gDetails || (Details.isEmpty() && Category.isEmpty())) return;
  const QString key = Email.toUpper();
  const qsizetype i = gDetails->Keys.indexOf(key);
  if (i < 0) {
    gDetails->Keys.append(key);
    gDetails->Details.append(Details);
    gDetails->Categories.append(Category);
    AddToDebugLog(kAddTag, Email + u'=' + Details, false);
  } else if (!Category.isEmpty()) {
    QString& c = gDetails->Categories[i];
    c = c.isEmpty() ? Category : c + u',' + Category;
  }
  if (!Category.isEmpty()) {
    AddToDebugLog(kAddTag, QStringLiteral("Category specified: ") + Category, false);
    gDetails->CategoriesGiven = true;
  }
}

}  // namespace

void SetAddressDetailLists(TAddressDetailLists* Lists) { gDetails = Lists; }
TAddressDetailLists* AddressDetailLists() { return gDetails; }

void AddAddress(QStringList& List, const QString& Address, const QString& Name, const QString& Category,
                const QString& Details) {
  const QString email = Address.trimmed();
  if (email.isEmpty() || !email.contains(u'@') || IsEmbeddedImageReference(email)) return;
  AddToDebugLog(kAddTag, QStringLiteral("%1 - %2").arg(Name, email), false);
  QString name = Name.trimmed();
  if (name.contains(u'@') || name.contains(QStringLiteral("??"))) name.clear();
  name = FirstNameFirst(name);
  const TSmtpAddress a = MakeSmtpAddress(email, name, FixNameCasing());
  const QString text = GetSmtpAddressText(a);
  qsizetype i = IndexOfDisplayForm(List, text);
  if (i < 0) i = IndexOfSmtpAddress(a, List);
  if (i < 0) List.append(text);
  else if (!a.Name.isEmpty()) List[i] = text;
  AddToDebugLog(kAddTag, QStringLiteral("Added: ") + text, false);
  if (gDetails && (!Details.isEmpty() || !Category.isEmpty())) RecordDetails(GetSmtpAddressEmail(a), Category, Details);
}

void AddAddressList(QStringList& List, const QString& Text, QChar Separator, const QString& Category) {
  for (const QString& piece : Text.split(Separator, Qt::SkipEmptyParts)) AddAddress(List, piece, QString(), Category);
}

void AddAddressesFromText(const QString& Text, QStringList& List) {
  QStringList found;
  ExtractEmailAddresses(Text, found);
  for (const QString& a : found) AddAddress(List, a, QString());
}
