/*
 * Builds the lookup table in a work folder inside the target folder, then moves its files over the
 * old ones. CreateAndFill defines the fields and indexes, creates the table and appends one record
 * per row. WriteLookupTable starts replacing files only after that table is closed, so an
 * exception while filling leaves the existing table as it was.
 */
#include "tools/addressdata/LookupTableWriter.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kLookupWidth = 64;
const char* const kTableExtensions[] = {".dat", ".idx", ".blb"};

void CreateAndFill(const QString& Folder, const QList<TLookupRow>& Rows) {
  TLORNEXTable table;
  table.SetDatabaseName(Folder);
  table.SetTableName(QStringLiteral("Lookup"));
  table.FieldDefs().Add(QStringLiteral("Index"), ftAutoInc);
  table.FieldDefs().Add(QStringLiteral("Type"), ftSmallint);
  table.FieldDefs().Add(QStringLiteral("Lookup"), ftString, kLookupWidth);
  table.FieldDefs().Add(QStringLiteral("Value"), ftMemo);
  table.IndexDefs().Add(QString(), QStringLiteral("Index"), ixPrimary | ixUnique);
  table.IndexDefs().Add(QStringLiteral("ByTypeLookup"), QStringLiteral("Type;Lookup"), ixCaseInsensitive);
  table.CreateTable();
  table.SetExclusive(true);
  table.Open();
  for (const TLookupRow& row : Rows) {
    // The limit counts UTF-8 bytes, not characters: 40 letters "é" take 80 bytes and are refused.
    if (row.Lookup.toUtf8().size() > kLookupWidth) throw std::runtime_error("key too long: " + row.Lookup.toStdString());
    table.Append();
    // Index is not set here because it is an auto-increment field.
    table.FieldByName(QStringLiteral("Type"))->SetAsInteger(row.Type);
    table.FieldByName(QStringLiteral("Lookup"))->SetAsString(row.Lookup);
    table.FieldByName(QStringLiteral("Value"))->SetAsString(row.Value);
    table.Post();
  }
  table.FlushBuffers();
  table.Close();
}

}  // namespace

void WriteLookupTable(const QString& Folder, const QList<TLookupRow>& Rows) {
  // Being a subfolder of the target, it is on the same file system, so the moves below are plain
  // renames.
  const QString work = QDir(Folder).filePath(QStringLiteral(".Lookup.new"));
  // Clears what an interrupted run may have left, so the table is created in an empty folder.
  QDir(work).removeRecursively();
  if (!QDir().mkpath(work)) throw std::runtime_error("cannot create " + work.toStdString());
  CreateAndFill(work, Rows);
  for (const char* ext : kTableExtensions) {
    const QString name = QStringLiteral("Lookup") + QLatin1String(ext);
    const QString from = QDir(work).filePath(name);
    const QString to = QDir(Folder).filePath(name);
    if (!QFile::exists(from)) continue;
    // QFile::rename does not overwrite, so the old file has to go first.
    if (QFile::exists(to) && !QFile::remove(to)) throw std::runtime_error("cannot replace " + to.toStdString());
    if (!QFile::rename(from, to)) throw std::runtime_error("cannot move " + from.toStdString());
  }
  QDir(work).removeRecursively();
}
