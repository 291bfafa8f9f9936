#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QString>

// Chooses Path in a shown (non-native) file dialog and accepts it: the
// dialog goes to Path's folder, its name is typed into the name field and
// the file list's selection cleared, since the dialog answers with the
// selected files first. selectFile, and typing alone, each leave a selection
// or the field as it was, depending on which of the dialog's widgets has the
// focus.
inline void ChooseInFileDialog(QFileDialog& Dialog, const QString& Path) {
  QLineEdit* name = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!name) {
    Dialog.selectFile(Path);
  } else {
    const QFileInfo info(Path);
    Dialog.setDirectory(info.absolutePath());
    name->setText(info.fileName());
    for (QAbstractItemView* view : Dialog.findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clearSelection();
  }
  static_cast<QDialog&>(Dialog).accept();
}
