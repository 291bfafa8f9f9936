#include "outlook/processing/AddressCollection.h"

#include <QHash>

#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/HtmlRegExprRoutines.h"
#include "foundation/MailRoutines.h"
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

// The positions of the addresses of the list last added to, by e-mail in
// lower case (the first of equal ones). Snapshot shares the list's data, so
// any change made elsewhere detaches the list and the index is rebuilt.
struct TAddressIndex {
  const QStringList* Owner = nullptr;
  QStringList Snapshot;
  QHash<QString, qsizetype> ByEmail;

  static QString KeyOf(const QString& Entry) { return CleanEmailAddress(Entry).toLower(); }
  bool Current(const QStringList& List) const {
    return Owner == &List && Snapshot.size() == List.size() && Snapshot.constData() == List.constData();
  }
  void Rebuild(const QStringList& List) {
    Owner = &List;
    Snapshot = List;
    ByEmail.clear();
    for (qsizetype i = List.size() - 1; i >= 0; --i) ByEmail.insert(KeyOf(List[i]), i);
  }
  qsizetype IndexOf(const QStringList& List, const QString& Email) {
    if (!Current(List)) Rebuild(List);
    return ByEmail.value(Email.toLower(), -1);
  }
  // Appends or replaces through the list itself, then shares it again.
  void Store(QStringList& List, qsizetype Index, const QString& Text) {
    Snapshot = QStringList();
    if (Index < 0) {
      ByEmail.insert(KeyOf(Text), List.size());
      List.append(Text);
    } else {
      List[Index] = Text;
    }
    Snapshot = List;
  }
};
thread_local TAddressIndex gIndex;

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
  const qsizetype i = gIndex.IndexOf(List, GetSmtpAddressEmail(a));
  if (i < 0 || !a.Name.isEmpty()) gIndex.Store(List, i, text);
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
