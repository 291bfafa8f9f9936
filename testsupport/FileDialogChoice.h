#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QString>

// Chooses Path in a shown (non-native) file dialog and accepts it. The path
// is typed into the name field and the file list's selection cleared, since
// the dialog answers with the selected files first: selectFile and typing
// each leave a selection or the field as it was, depending on which of the
// dialog's widgets has the focus.
inline void ChooseInFileDialog(QFileDialog& Dialog, const QString& Path) {
  QLineEdit* name = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    Dialog.selectFile(Path);
  } else {
    name->setText(Path);
    for (QAbstractItemView* view : Dialog.findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clearSelection();
  }
  static_cast<QDialog&>(Dialog).accept();
}
