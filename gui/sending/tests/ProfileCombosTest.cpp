#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>

#include "foundation/IniFile.h"
#include "gui/sending/SendingProfileCombo.h"
#include "gui/sending/SignatureCombo.h"
#include "sending/tests/ProfilesFixture.h"

namespace {

class ProfileCombos : public ProfilesFixture {
protected:
  void SetUp() override {
    ProfilesFixture::SetUp();
    SetEditSendingSignatureHook({});
  }
  void TearDown() override {
    SetEditSendingSignatureHook({});
    ProfilesFixture::TearDown();
  }
  void WriteProfiles() {
    TMemIniFile ini(ProfilesFile());
    ini.WriteString("Settings", "SendingProfileCount", "3");
    const struct {
      int id;
      int method;
      const char* name;
    } rows[] = {{101, 4, "Main server"}, {202, 2, "Texts"}, {303, 8, "Trial"}};
    for (int i = 0; i < 3; ++i) {
      const QString section = SendingProfileSectionName(i + 1);
      ini.WriteString(section, "ID", QString::number(rows[i].id));
      ini.WriteString(section, "SendingMethod", QString::number(rows[i].method));
      ini.WriteString(section, "ProfileName", rows[i].name);
    }
    ini.UpdateFile();
  }
  static QStringList Texts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
    return texts;
  }
};

}  // namespace

TEST_F(ProfileCombos, FillingLeavesOutAMethodAndKeepsTheSelection) {
  WriteProfiles();
  QComboBox combo;
  AddSendingProfilesToCombo(SendingProfiles(), &combo, true, 2);
  EXPECT_EQ(Texts(combo), QStringList({"Main server", "Trial", "New Sending Profile..."}));
  SetSelectedSendingProfileIDInCombo(&combo, 303);
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), 303);
  AddSendingProfilesToCombo(SendingProfiles(), &combo, false, -1);
  EXPECT_EQ(Texts(combo), QStringList({"Main server", "Texts", "Trial"}));
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), 303);
  SetSelectedSendingProfileIDInCombo(&combo, 30);  // the admin role: the first profile
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), 101);
  SetSelectedSendingProfileIDInCombo(&combo, 999);
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), 101);
  EXPECT_EQ(SendingProfileComboItemText(&combo, 0, "a@example.org"), "Main server, Sender: a@example.org");
  EXPECT_EQ(SendingProfileComboItemText(&combo, 0, ""), "Main server");
}

TEST_F(ProfileCombos, ExtraItemsGiveNoProfile) {
  QComboBox combo;
  AddSendingProfilesToCombo(SendingProfiles(), &combo, true, -1);
  EXPECT_EQ(Texts(combo), QStringList({"< None >", "New Sending Profile..."}));
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), -1);
  EXPECT_EQ(GetSendingProfileIDInComboOrZero(&combo), 0);
  combo.setCurrentIndex(1);
  EXPECT_EQ(GetSelectedSendingProfileIDInCombo(&combo), -1);

  int id = 0, method = 0;
  QString name;
  EXPECT_TRUE(ParseSendingProfileComboItem("17~4~Name~with~tildes", id, method, name));
  EXPECT_EQ(id, 17);
  EXPECT_EQ(method, 4);
  EXPECT_EQ(name, "Name~with~tildes");
  EXPECT_FALSE(ParseSendingProfileComboItem("New Sending Profile...", id, method, name));
}

TEST_F(ProfileCombos, NewProfileFromTheCombo) {
  WriteProfiles();
  QComboBox combo;
  AddSendingProfilesToCombo(SendingProfiles(), &combo, true, -1);
  combo.setCurrentIndex(combo.count() - 1);
  EXPECT_FALSE(CheckNewSendingProfileInCombo(&combo));  // the editor was cancelled
  EXPECT_EQ(combo.currentIndex(), 0);

  SetEditSendingProfileHook([](TSendingProfile& p, bool) {
    p.ProfileName = "Fresh";
    p.SendingMethod = 8;
    return true;
  });
  combo.setCurrentIndex(combo.count() - 1);
  EXPECT_TRUE(CheckNewSendingProfileInCombo(&combo));
  EXPECT_EQ(Texts(combo), QStringList({"Main server", "Texts", "Trial", "Fresh", "New Sending Profile..."}));
  const int id = GetSelectedSendingProfileIDInCombo(&combo);
  TSendingProfile stored;
  ASSERT_TRUE(SendingProfiles().LoadProfile(id, stored));
  EXPECT_EQ(stored.ProfileName, "Fresh");
  combo.setCurrentIndex(0);
  EXPECT_FALSE(CheckNewSendingProfileInCombo(&combo));
}

TEST_F(ProfileCombos, SignatureListsSelectByTheWholeID) {
  SendingProfiles().AddSignatureText("beta", "b", "");
  SendingProfiles().AddSignatureText("Alpha", "a", "");
  // IDs chosen so that one is the start of the other.
  TMemIniFile ini(ProfilesFile());
  ini.WriteString("Signature_1", "ID", "123");
  ini.WriteString("Signature_2", "ID", "12");
  ini.UpdateFile();
  QComboBox combo;
  QString text;
  FillSignatureList(&combo, 12, true, &text);
  EXPECT_EQ(Texts(combo), QStringList({"< None >", "Alpha", "beta", "New Signature..."}));
  EXPECT_EQ(GetSelectedSignatureIDInCombo(&combo), 12);
  EXPECT_EQ(text, "a");
  SetSelectedSignatureIDInCombo(&combo, 123);
  EXPECT_EQ(combo.currentText(), "beta");
  combo.setCurrentIndex(0);
  EXPECT_EQ(GetSelectedSignatureIDInCombo(&combo), -1);

  QMenu menu;
  QList<int> clicked;
  AddSignaturesToMenu(&menu, true, true, [&](int tag) { clicked << tag; });
  QStringList actions;
  for (QAction* action : menu.actions()) actions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(actions, QStringList({"Alpha", "beta", "-", "New Signature...", "Edit Signatures..."}));
  menu.actions()[1]->trigger();
  menu.actions()[4]->trigger();
  EXPECT_EQ(clicked, QList<int>({123, -2}));
}

TEST_F(ProfileCombos, NewSignatureFromTheCombo) {
  SendingProfiles().AddSignatureText("Old", "o", "");
  QComboBox combo;
  FillSignatureList(&combo, 0, true, nullptr);
  int indexOrID = 1;
  combo.setCurrentIndex(combo.count() - 1);
  EXPECT_FALSE(CheckNewSignatureInCombo(&combo, indexOrID));
  EXPECT_EQ(combo.currentIndex(), 1);

  SetEditSendingSignatureHook([](int) { return SendingProfiles().AddSignatureText("Made", "m", ""); });
  combo.setCurrentIndex(combo.count() - 1);
  EXPECT_TRUE(CheckNewSignatureInCombo(&combo, indexOrID));
  EXPECT_GT(indexOrID, 0);
  EXPECT_EQ(combo.currentText(), "Made");
  EXPECT_EQ(GetSelectedSignatureIDInCombo(&combo), indexOrID);
}
