/*
 * Reads one table or view of an ODBC data source through a Qt SQL connection that each reader
 * opens for itself. The constructor connects, matches the wanted name against the source's own
 * list and keeps the driver-quoted form, which the later SQL texts are built from. It also takes
 * the column list that fixes how many values a record has. Counting and reading are separate
 * queries on that connection, each started at its first use, and reading moves forward only.
 */
#include "importexport/OdbcImportReader.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <memory>

#include "foundation/Exceptions.h"

namespace {

// Qt keeps connections in a process-wide table by name, and adding a name twice replaces the first
// one. The counter gives names ending in 0, 1, 2 and so on, and being atomic it hands out no
// number twice when threads open readers together.
QString NewConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("qvt_import_odbc_%1").arg(counter.fetchAndAddRelaxed(1));
}

// One connection of its own, removed again when done.
class TOdbcConnection {
public:
  // The object keeps just the name and fetches a handle when needed, since Qt wants no handle or
  // query left when a connection is removed. If opening fails the destructor will not run, so the
  // constructor removes the connection itself.
  explicit TOdbcConnection(const QString& ConnectionString) : fName(NewConnectionName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), fName);
    if (!db.isValid()) throw EError(QStringLiteral("The ODBC driver of Qt is not installed"));
    db.setDatabaseName(ConnectionString);
    if (!db.open()) {
      // The error text is taken first, because the handle must be emptied before the connection
      // can be removed.
      const QString error = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(fName);
      throw EError(QStringLiteral("The data source cannot be opened: ") + error);
    }
  }
  ~TOdbcConnection() {
    {
      // The inner block ends this handle's life before the removal that follows it.
      QSqlDatabase db = QSqlDatabase::database(fName, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(fName);
  }
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;
  QSqlDatabase Database() const { return QSqlDatabase::database(fName, false); }

private:
  QString fName;
};

// Maps the Qt type that the driver reports to a column kind; types without a case, such as byte
// arrays, become Other.
TImportColumnKind KindOfField(const QSqlField& F) {
  switch (F.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TImportColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return TImportColumnKind::Float;
    case QMetaType::QDate: return TImportColumnKind::Date;
    case QMetaType::QTime: return TImportColumnKind::Time;
    case QMetaType::QDateTime: return TImportColumnKind::DateTime;
    case QMetaType::Bool: return TImportColumnKind::Boolean;
    case QMetaType::QString: return TImportColumnKind::Text;
    default: return TImportColumnKind::Other;
  }
}

// Dates and times get fixed ISO-like forms that do not depend on the locale. Null and binary
// values both give an empty text, so a row holding nothing else counts as empty in NextRecord.
QString ValueText(const QVariant& V) {
  if (V.isNull()) return QString();
  switch (V.typeId()) {
    case QMetaType::QDate: return V.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return V.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return V.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString();
    default: return V.toString();
  }
}

}  // namespace

// Members are destroyed in reverse order, so Query goes before Connection. Keep Query declared
// after it, or the connection would be removed while a query still uses it.
struct TOdbcImportReader::TImpl {
  std::unique_ptr<TOdbcConnection> Connection;
  QString Table;          // as the source lists it
  QString QuotedTable;    // quoted by the driver
  std::unique_ptr<QSqlQuery> Query;
  QList<TImportColumn> Columns;
  int Count = -1;
};

// The key is matched only at the start or after a semicolon, and kept as written. A value in
// braces is tried first, so a semicolon inside it does not end it: "DSN=a;Pwd={x;y};UID=b" becomes
// "DSN=a;Pwd=***;UID=b".
QString MaskConnectionPassword(const QString& ConnectionString) {
  static const QRegularExpression kPassword(QStringLiteral("((?:^|;)\\s*(?:PWD|PASSWORD)\\s*=\\s*)(\\{[^}]*\\}|[^;]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
  QString text = ConnectionString;
  return text.replace(kPassword, QStringLiteral("\\1***"));
}

QStringList TOdbcImportReader::TableNames(const QString& ConnectionString) {
  TOdbcConnection connection(ConnectionString);
  const QSqlDatabase db = connection.Database();
  QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
  names.removeDuplicates();
  return names;
}

TOdbcImportReader::TOdbcImportReader(const QString& ConnectionString, const QString& TableName)
    : fImpl(std::make_unique<TImpl>()) {
    fImpl->Connection = std::make_unique<TOdbcConnection>(ConnectionString);
    const QSqlDatabase db = fImpl->Connection->Database();
    QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
    // Case is ignored in the search, but the source's own spelling is used from here on.
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const QString& n) { return n.compare(TableName, Qt::CaseInsensitive) == 0; });
    if (it == names.end()) throw EError(QStringLiteral("The data source has no table %1").arg(TableName));
    fImpl->Table = *it;
    fImpl->QuotedTable = db.driver()->escapeIdentifier(fImpl->Table, QSqlDriver::TableName);
    const QSqlRecord record = db.record(fImpl->Table);
    for (int i = 0; i < record.count(); ++i) {
      const QSqlField f = record.field(i);
      TImportColumn c;
      c.Name = f.name();
      c.Kind = KindOfField(f);
      // Size is 0 for columns that are not text and for texts whose length the driver does not
      // tell.
      c.Size = c.Kind == TImportColumnKind::Text && f.length() > 0 ? f.length() : 0;
      fImpl->Columns << c;
    }
}

TOdbcImportReader::~TOdbcImportReader() = default;

QList<TImportColumn> TOdbcImportReader::Columns() { return fImpl->Columns; }

int TOdbcImportReader::RecordCount() {
  // -1 means not counted yet; the result is kept, so rows added later do not change it. Rows that
  // NextRecord skips as empty are included.
  if (fImpl->Count < 0) {
    QSqlQuery q(fImpl->Connection->Database());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + fImpl->QuotedTable) || !q.next())
      throw EError(QStringLiteral("The table %1 cannot be read: %2").arg(fImpl->Table, q.lastError().text()));
    fImpl->Count = q.value(0).toInt();
  }
  return fImpl->Count;
}

bool TOdbcImportReader::NextRecord(QStringList& Values) {
  if (!fImpl->Query) {
    fImpl->Query = std::make_unique<QSqlQuery>(fImpl->Connection->Database());
    // This has to be set before the query is executed; it spares the driver from caching rows
    // already passed.
    fImpl->Query->setForwardOnly(true);
    if (!fImpl->Query->exec(QStringLiteral("SELECT * FROM ") + fImpl->QuotedTable))
      throw EError(QStringLiteral("The table %1 cannot be read: %2").arg(fImpl->Table, fImpl->Query->lastError().text()));
  }
  while (fImpl->Query->next()) {
    // Skipped rows advance the index too: with an empty second row, the records returned have the
    // indexes 0 and 2.
    ++fRecordIndex;
    Values.clear();
    const int n = int(fImpl->Columns.size());
    for (int i = 0; i < n; ++i) Values << ValueText(fImpl->Query->value(i));
    bool empty = true;
    for (const QString& v : Values) empty = empty && v.isEmpty();
    if (!empty) return true;
  }
  // next() returns false both at the end and on a failed fetch; only the error tells them apart,
  // so a broken read is not taken for the end of the table.
  if (fImpl->Query->lastError().isValid())
    throw EError(QStringLiteral("The table %1 cannot be read: %2").arg(fImpl->Table, fImpl->Query->lastError().text()));
  return false;
}
