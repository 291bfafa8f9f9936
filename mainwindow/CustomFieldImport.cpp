#include "mainwindow/CustomFieldImport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <exception>

#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "memberdb/CustomFields.h"

bool ImportCustomFieldValues(TdmML& DM, TXStringGrid& Grid, const QString& FileName) {
  bool result = false;
  try {
    // A value file is small; anything larger is no such file.
    if (QFileInfo(FileName).size() > 16 * 1024 * 1024) throw EError(QStringLiteral("Import file is too large"));
    bool ok = false;
    const QString text = ReadTextFile(FileName, &ok);
    if (!ok) throw EError(QStringLiteral("Unable to read file: ") + FileName);
    if (text.trimmed().isEmpty()) throw EError(QStringLiteral("Import file is empty"));
    const qsizetype comma = text.indexOf(u','), equals = text.indexOf(u'=');
    if (comma < 0 && equals < 0)
      throw EError(QStringLiteral("Import file does not contain any separating characters (comma or equals)"));
    const QChar separator = comma >= 0 && (equals < 0 || comma < equals) ? u',' : u'=';
    int addUnknown = -1;  // -1 not asked, 0 no, 1 yes
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
      if (line.trimmed().isEmpty()) continue;
      const qsizetype at = line.indexOf(separator);
      if (at < 0) continue;
      const QString name = line.left(at).trimmed(), value = line.mid(at + 1).trimmed();
      if (name.isEmpty()) continue;
      int row = -1;
      for (int r = 0; r < Grid.RowCount(); ++r)
        if (Grid.Cells(0, r).compare(name, Qt::CaseInsensitive) == 0) {
          row = r;
          break;
        }
      if (row >= 0) {
        Grid.SetCells(1, row, value);
        result = true;
        continue;
      }
      if (value.isEmpty()) continue;
      if (addUnknown < 0)
        addUnknown = ShowUserMessage(TMessageKind::Question,
                                     QStringLiteral("Your import file contains some unknown fields, such as %1. Do you "
                                                    "want to add these as new custom fields?\r\n(Otherwise they will be "
                                                    "skipped)")
                                         .arg(name),
                                     TMessageButtons::YesNo) == TMessageAnswer::Yes;
      if (addUnknown != 1 || CreateCustomField(DM, name, cftText, QString()) <= 0) continue;
      row = Grid.RowCount();
      if (row == 1 && Grid.Cells(0, 0).isEmpty()) row = 0;
      else Grid.SetRowCount(row + 1);
      Grid.SetCells(0, row, name);
      Grid.SetCells(1, row, value);
      result = true;
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered importing your custom field data: ") + ExceptionMessage(e));
  }
  return result;
}
