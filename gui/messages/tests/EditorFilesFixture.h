#pragma once

#include <QFileDialog>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "platform/SpecialFolders.h"
#include "testsupport/FileDialogChoice.h"

// The editor frame over a settings folder of the test's own, where drafts
// and the recent list live.
class EditorFilesTest : public EditorWorkTest {
protected:
  void SetUp() override {
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, Path("local"));
    SetSpecialFolderOverride(TSpecialFolder::AppData, Path("config"));
    SetDatabaseSettings(QString(), false);
    EditorWorkTest::SetUp();
    MakeDir("docs");
  }
  void TearDown() override {
    EditorWorkTest::TearDown();
    SetSpecialFolderOverride(TSpecialFolder::LocalAppData, QString());
    SetSpecialFolderOverride(TSpecialFolder::AppData, QString());
    SetDatabaseSettings(QString(), false);
  }
  static QString SettingsFolder() { return GetSettingsFolder(); }
  // A second frame in the host, as a second message window would have.
  TfraEditor* NewFrame(QLineEdit* edit) {
    auto* other = new TfraEditor(&host);
    other->InitializeEditor(1, edit, {}, 3);
    return other;
  }
  void TypePlain(TfraEditor* f, const QString& text) {
    f->TextControl()->setFocus();
    QTest::keyClicks(f->TextControl(), text);
  }
  QString Plain(TfraEditor* f) const { return f->TextControl()->toPlainText(); }
  // Accepts the next file dialog with File, after checking its name.
  void ChooseInFileDialog(const QString& File, const QString& ObjectName = QString()) {
    OnDialog<QFileDialog>([File, ObjectName, this](QFileDialog* d) {
      if (!ObjectName.isEmpty()) dialogName = d->objectName();
      ::ChooseInFileDialog(*d, QFileInfo(File).absoluteFilePath());
    });
  }
  QString dialogName;
};
