/*
 * Styles the combo, fills it, then connects the picker check to activated, which Qt emits for the
 * user's choices and not for the filling.
 */
#include "gui/outlook/ExportFolderCombo.h"

#include <QComboBox>

#include "gui/outlook/OutlookFolderCombo.h"

void SetUpExportFolderCombo(QComboBox* Combo, const QString& FolderText) {
  SetUpOutlookFolderCombo(Combo);
  SetOutlookContactsFolderCombo(Combo, StrToOutlookFolder(FolderText), OutlookFolderListFile(true), true);
  QObject::connect(Combo, &QComboBox::activated, Combo,
                   [Combo] { CheckOtherContactsFolderInCombo(Combo, OutlookFolderListFile(true)); });
}
