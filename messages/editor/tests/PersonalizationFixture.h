#pragma once

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "foundation/SettingsFolder.h"
#include "memberdb/CustomFields.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "messages/MessageSettings.h"
#include "messages/editor/personalization/PersonalizationServices.h"
#include "messages/editor/tests/EditorWorkFixture.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/storage/DataEngine.h"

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
  void SetUp() override {
    GetEngine()->Core().SyncCommits = false;
    MakeDir("Database");
    MakeDir("Messages");
    SetDatabaseSettings(Path("Database") + "/", true);
    CreateOrUpgradeTables(Path("Database"), QString(), true, false, false, {}, true);
    ClearCustomFieldCaches();
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Path("Database"));
    dm->OpenAllTables();
    ASSERT_GE(CreateCustomField(*dm, "Shoe Size", cftNumber, ""), 0);
    ASSERT_GE(CreateCustomField(*dm, "Renewal Date", cftDate, ""), 0);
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
