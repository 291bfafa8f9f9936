#pragma once

#include <QDialog>

#include <memory>

#include "messages/editor/EditorDialogHooks.h"
#include "messages/editor/TableDefaults.h"

class IHtmlEditor;
class QButtonGroup;
class QGroupBox;

namespace Ui {
class TdlgTableProperties;
}

// "Table Properties": the attributes of a new or existing table
// ("Table Properties" page) and of its current cell ("Cell Properties"
// page). The defaults are [HTML_Table_Defaults] of IniFileName; the checks
// are TTableRules.
class TdlgTableProperties : public QDialog {
  Q_OBJECT
public:
  explicit TdlgTableProperties(QWidget* Parent = nullptr, const QString& IniFileName = QString());
  ~TdlgTableProperties() override;

  // The picture chooser and the embedding of background pictures.
  TTableDialogServices Services;
  // OK checks the number of cells only for a new table.
  bool NewTable = false;

  void LoadDefaults();
  void SaveDefaults(bool WithCell);
  void LoadFromTable(const IHtmlEditor& Editor);
  void LoadFromCell(const IHtmlEditor& Editor);
  // Copy the controls into the control's table / cell attributes; a
  // background picture changed here is embedded first.
  void ApplyTableAttributes(IHtmlEditor& Editor);
  void ApplyCellAttributes(IHtmlEditor& Editor);
  // Inserts the new table the controls describe at the caret.
  void InsertTable(IHtmlEditor& Editor);
  void ShowCellPage(bool Visible);
  bool IsCellPageShown() const;
  TTableDefaults Values() const;
  void SetValues(const TTableDefaults& Values);

  void btnOKClick();
  void btnBackgroundClick();
  void btnCellBackgroundClick();

private:
  void FormCreate();
  QButtonGroup* MakeRadioGroup(QGroupBox* Box, const QStringList& Items);
  void EnableUnits();
  // The attributes with a background picture changed here embedded.
  THtmlTableAttributes TableAttributes();
  THtmlCellAttributes CellAttributes();
  QString Embedded(const QString& Image, const QString& Loaded);
  std::unique_ptr<Ui::TdlgTableProperties> ui;
  QString fIniFileName;
  QButtonGroup* fTableAlignment;
  QButtonGroup* fCellHorzAlignment;
  QButtonGroup* fCellVertAlignment;
  QString fLoadedTableImage;  // the background the document holds (valid as it is)
  QString fLoadedCellImage;
};

// The table window as the editor uses it: for a new table the defaults
// with the cell page, and on OK the defaults saved with the cell keys and
// the table inserted; for the table at the caret its values (the cell page
// only in a cell), and on OK the table keys saved and the attributes set.
// True on OK.
bool RunTablePropertiesDialog(QWidget* Parent, IHtmlEditor& Editor, bool NewTable,
                              const TTableDialogServices& Services);
