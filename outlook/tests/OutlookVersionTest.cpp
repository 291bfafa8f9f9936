#include "outlook/tests/MailClientFixture.h"

#include "foundation/Exceptions.h"
#include "foundation/ServiceHooks.h"
#include "platform/RegistryStore.h"
#include "sending/SendingHooks.h"

using namespace qvt::test;

namespace {

class OutlookVersion_ : public TOutlookTest<TMemoryMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    for (const char* key : {"Outlook.Application", "Outlook.Application.12", "Outlook.Application.16",
                            "Outlook.Application.9"})
      Reg().DeleteKey(TRegRoot::ClassesRoot, QLatin1String(key));
    Reg().DeleteKey(TRegRoot::LocalMachine, "Software\\Microsoft\\Office");
    Reg().DeleteKey(TRegRoot::LocalMachine, "Software\\Wow6432Node");
  }
  static TRegistryStore& Reg() { return TRegistryStore::Default(); }
  void SetVersion(const QString& V) {
    std::static_pointer_cast<TMemoryMailClient>(Env.Client())->VersionText = V;
  }
};

TEST_F(OutlookVersion_, VersionTextsGiveCodesAndNames) {
  struct Case {
    const char* Text;
    int Code;
    const char* Name;
  };
  const Case cases[] = {
      {"9.0.0.2711", 1, "Outlook 2000"}, {"7.0", 1, "Outlook 2000"},     {"10.0.0.6626", 2, "Outlook 2002"},
      {"11.0.8303", 3, "Outlook XP"},    {"12.0.6019", 4, "Outlook 2007"}, {"14.0.7268", 5, "Outlook 2010 (32 bit)"},
      {"15.0.5589", 6, "Outlook 2013 (32 bit)"}, {"16.0.17928", 7, "Outlook 2016+ (32 bit)"}, {"16", 3, "Outlook XP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(OutlookVersion(QString::fromLatin1(c.Text)), c.Code);
    EXPECT_EQ(OutlookVersionName(c.Code), c.Name);
    EXPECT_EQ(GetOutlookVersionName(), c.Name);
  }
  // Unknown and empty texts keep the code known before.
  EXPECT_EQ(OutlookVersion("12.0"), 4);
  EXPECT_EQ(OutlookVersion("17.0.1"), 4);
  EXPECT_EQ(OutlookVersion(""), 4);
  EXPECT_EQ(OutlookVersionName(0), "Unknown");
  EXPECT_EQ(OutlookVersionName(8), "Unknown");
}

TEST_F(OutlookVersion_, VersionIsCachedAndUnknownCountsAsLater) {
  EXPECT_EQ(GetOutlookVersionName(), "Outlook");
  EXPECT_TRUE(IsOutlook2007OrLater());
  SetVersion("11.0.1");
  EXPECT_EQ(GetOutlookVersion(Env.Client().get()), 3);
  EXPECT_FALSE(IsOutlook2007OrLater());
  SetVersion("16.0.1");
  EXPECT_EQ(GetOutlookVersion(Env.Client().get()), 3);  // cached
  EXPECT_EQ(GetOutlookVersion(nullptr), 3);
  ResetOutlookModule();
  EXPECT_EQ(GetOutlookVersion(nullptr), 0);
  GetOutlookApp();  // reads the version
  EXPECT_EQ(GetOutlookVersion(nullptr), 7);
  EXPECT_TRUE(IsOutlook2007OrLater());
}

TEST_F(OutlookVersion_, BitnessFromTheRegistry) {
  SetVersion("16.0.17928");
  EXPECT_FALSE(ReadOutlookIs64Bit());
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Wow6432Node\\Microsoft\\Office\\16.0\\Outlook",
                               "Bitness", "X64"));
  EXPECT_TRUE(ReadOutlookIs64Bit());
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Office\\16.0\\Outlook", "Bitness", "x86"));
  EXPECT_FALSE(ReadOutlookIs64Bit());  // the first key wins when it has a value
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Office\\16.0\\Outlook", "Bitness", "x64"));
  EXPECT_TRUE(ReadOutlookIs64Bit());
  EXPECT_TRUE(OutlookIs64Bit());  // the installed hook
  EXPECT_EQ(OutlookVersionName(7), "Outlook 2016+ (64 bit)");
  // Before 2010 there is one build.
  ResetOutlookModule();
  SetVersion("12.0.1");
  EXPECT_FALSE(ReadOutlookIs64Bit());
}

TEST_F(OutlookVersion_, ExtendedMAPISwitchIsSettledOncePerRun) {
  SetVersion("16.0.1");
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Office\\16.0\\Outlook", "Bitness", "x64"));
  EXPECT_FALSE(ExtendedMAPISwitch());
  EXPECT_FALSE(UsesExtendedMapi());  // the sending layer's hook
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Office\\16.0\\Outlook", "Bitness", "x86"));
  EXPECT_FALSE(ExtendedMAPISwitch());
  InitializeExtendedMAPI();
  EXPECT_FALSE(ExtendedMAPIInitialized());

  Settings = TOutlookSettings();  // a new run: 32-bit
  EXPECT_TRUE(ExtendedMAPISwitch());
  EXPECT_TRUE(UsesExtendedMapi());
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  EXPECT_TRUE(ExtendedMAPIInitialized());
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::LocalMachine, "Software\\Microsoft\\Office\\16.0\\Outlook", "Bitness", "x64"));
  EXPECT_TRUE(ExtendedMAPISwitch());
  UninitializeExtendedMAPI();
  EXPECT_FALSE(ExtendedMAPIInitialized());
  UninitializeExtendedMAPI();  // twice is harmless

  Settings = TOutlookSettings();
  Settings.UseExtendedMAPI = false;
  EXPECT_FALSE(ExtendedMAPISwitch());
}

TEST_F(OutlookVersion_, ClassKeysAreFoundInOrder) {
  EXPECT_EQ(FindOutlookApplicationClass(), "Outlook.Application");
  EXPECT_TRUE(Logged("No Outlook classes found on this system"));
  ASSERT_TRUE(Reg().CreateKey(TRegRoot::ClassesRoot, "Outlook.Application.12"));
  ASSERT_TRUE(Reg().CreateKey(TRegRoot::ClassesRoot, "Outlook.Application.9"));
  EXPECT_EQ(FindOutlookApplicationClass(), "Outlook.Application.12");
  ASSERT_TRUE(Reg().CreateKey(TRegRoot::ClassesRoot, "Outlook.Application"));
  EXPECT_EQ(FindOutlookApplicationClass(), "Outlook.Application");
  EXPECT_TRUE(ClassKeyExists("outlook.application.9"));
  EXPECT_FALSE(ClassKeyExists("Outlook.Application.10"));
}

TEST_F(OutlookVersion_, BaseKeyIsCopiedOnceAfterYes) {
  CheckOutlookClassDefinitions();
  EXPECT_TRUE(Logged("No versioned Outlook classes found"));
  EXPECT_TRUE(Boxes->texts.isEmpty());

  ASSERT_TRUE(Reg().WriteValue(TRegRoot::ClassesRoot, "Outlook.Application.12\\CLSID", "Id", "{OLD}"));
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::ClassesRoot, "Outlook.Application.16", "Name", "Outlook 16"));
  ASSERT_TRUE(Reg().WriteValue(TRegRoot::ClassesRoot, "Outlook.Application.16\\CLSID", "Id", "{NEW}"));
  CheckOutlookClassDefinitions();  // answered No
  EXPECT_EQ(Boxes->texts,
            QStringList{"Your Outlook base class is not defined. Do you want Quorvant to rectify this?"});
  EXPECT_FALSE(ClassKeyExists("Outlook.Application"));

  Answer(TMessageAnswer::Yes);
  CheckOutlookClassDefinitions();
  EXPECT_EQ(Boxes->texts.size(), 1);
  QString value;
  ASSERT_TRUE(Reg().ReadValue(TRegRoot::ClassesRoot, "Outlook.Application\\CLSID", "Id", value));
  EXPECT_EQ(value, "{NEW}");
  ASSERT_TRUE(Reg().ReadValue(TRegRoot::ClassesRoot, "Outlook.Application", "Name", value));
  EXPECT_EQ(value, "Outlook 16");
  EXPECT_TRUE(ClassKeyExists("Outlook.Application.16\\CLSID"));  // the source stays
  EXPECT_TRUE(Logged("Outlook base class defined: True"));

  CheckOutlookClassDefinitions();  // now correct: nothing asked
  EXPECT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Logged("Outlook classes are correctly defined"));
}

TEST_F(OutlookVersion_, ApplicationClassFallsBackToAVersionedClass) {
  // Only a versioned class is registered and its key exists.
  RegisterMailClientClass("Outlook.Application", {});
  RegisterMailClientClass("Outlook.Application.16", [this] { return Env.Client(); });
  ASSERT_TRUE(Reg().CreateKey(TRegRoot::ClassesRoot, "Outlook.Application.16"));
  EXPECT_EQ(GetOutlookApp(), Env.Client());
  // Checked once per run when the setting says so.
  Debug.AlwaysCheckOutlookAutomationClass = true;
  ResetOutlookModule();
  EXPECT_EQ(GetOutlookApp(), Env.Client());
  // Nothing registered at all: the creation error names the class.
  RegisterMailClientClass("Outlook.Application.16", {});
  Debug.AlwaysCheckOutlookAutomationClass = false;
  Reg().DeleteKey(TRegRoot::ClassesRoot, "Outlook.Application.16");
  try {
    GetOutlookApp();
    FAIL() << "no error";
  } catch (const EError& E) {
    EXPECT_EQ(E.MessageText(), "Invalid class string, ProgID: \"Outlook.Application\"");
  }
}

TEST_F(OutlookVersion_, InstalledServicesOpenTheFolderStore) {
  TempDir dir;
  TOutlookProgramSettings s;
  s.MailStoreRoot = QString::fromStdString(dir.file("client"));
  InstallOutlookServices(s);
  ReleaseActiveMailClient("Outlook.Application");
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  EXPECT_TRUE(std::dynamic_pointer_cast<TFolderMailClient>(app));
  EXPECT_EQ(ns->Folders().size(), 1);
  EXPECT_EQ(ns->GetDefaultFolder(olFolderInbox)->Parent()->Name(), "Personal Folders");
  EXPECT_EQ(GetActiveMailClient("Outlook.Application"), app);  // now running
  EXPECT_EQ(DefaultFolderItemCount(olFolderSentMail, false), 0);
  EXPECT_TRUE(QFileInfo::exists(s.MailStoreRoot + "/Personal Folders/Junk/.folder"));
  EXPECT_FALSE(OutlookIs64Bit());
}

}  // namespace
