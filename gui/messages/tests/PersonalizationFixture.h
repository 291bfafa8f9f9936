#pragma once

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include "foundation/SettingsFolder.h"
#include "memberdb/CustomFields.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "messages/MessageSettings.h"
#include "messages/editor/personalization/PersonalizationServices.h"
#include "gui/messages/tests/EditorWorkFixture.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"
#include "testsupport/TempDir.h"

// The child named Name of Parent (a test failure when there is none).
template <class T>
T* Child(QWidget* Parent, const char* Name) {
  T* c = Parent->findChild<T*>(Name);
  EXPECT_NE(c, nullptr) << Name;
  return c;
}
inline void Click(QWidget* Parent, const char* Name) { Child<QPushButton>(Parent, Name)->click(); }

// An editor frame over a real member database of the test's folder with
// two custom fields, its settings folder in "Database/Config/" and its
// message folder "Messages".
class PersonalizationTest : public EditorWorkTest {
protected:
  // The database every test starts from, made once for the program (the
  // folder goes when the program ends).
  static QString TemplateFolder() {
    static qvt::test::TempDir dir;
    static bool made = false;
    const QString folder = QString::fromStdString(dir.path().string());
    if (made) return folder;
    made = true;
    GetEngine()->Core().SyncCommits = false;
    CreateOrUpgradeTables(folder, QString(), true, false, false, {}, true);
    ClearCustomFieldCaches();
    {
      TdmML module;
      module.SetDatabaseFolder(folder);
      module.OpenAllTables();
      CreateCustomField(module, "Shoe Size", cftNumber, "");
      CreateCustomField(module, "Renewal Date", cftDate, "");
    }
    ShutdownEngine();
    return folder;
  }
  void SetUp() override {
    const QDir source(TemplateFolder());
    GetEngine()->Core().SyncCommits = false;
    MakeDir("Database");
    MakeDir("Messages");
    for (const QString& name : source.entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(source.filePath(name), Path("Database/" + name))) << name.toStdString();
    SetDatabaseSettings(Path("Database") + "/", true);
    ClearCustomFieldCaches();
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Path("Database"));
    dm->OpenAllTables();
    ASSERT_EQ(LoadCustomFieldNames(*dm), (QStringList{"Renewal Date", "Shoe Size"}));
    SetPersonalizationDatabaseHook([this] { return dm.get(); });
    SetMessageSettingsHook([this] {
      TMessageSettings s;
      s.MessageFolders = {Path("Messages")};
      return s;
    });
    EditorWorkTest::SetUp();
  }
  void TearDown() override {
    EditorWorkTest::TearDown();
    SetMessageSettingsHook({});
    SetPersonalizationDatabaseHook({});
    dm.reset();
    ClearCustomFieldCaches();
    SetDatabaseSettings(QString(), false);
    ShutdownEngine();
  }
  QAction* Action(const char* Name) const { return frame->findChild<QAction*>(Name); }
  // The item of Menu (or a submenu) whose text begins with Caption.
  static QAction* MenuItem(QMenu* Menu, const QString& Caption) {
    for (QAction* a : Menu->actions()) {
      if (a->text().startsWith(Caption)) return a;
      if (a->menu())
        if (QAction* inner = MenuItem(a->menu(), Caption)) return inner;
    }
    return nullptr;
  }
  QString Body() { return frame->GetMessageBody(false, false); }

  std::unique_ptr<TdmML> dm;
};
