#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "foundation/IniFile.h"
#include "gui/sending/profiles/SendingProfileList.h"
#include "gui/sending/profiles/SignatureWindows.h"
#include "gui/sending/profiles/dlgEditSignature.h"
#include "gui/sending/profiles/dlgSendingProfileEdit.h"
#include "gui/sending/profiles/dlgSendingProfiles.h"
#include "gui/sending/profiles/dlgSignatureList.h"
#include "gui/sending/profiles/tests/ProfileWindowsFixture.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/SendingSignature.h"

using qvt::test::OnModal;

namespace {

class ProfileList : public ProfileWindowsFixture {
protected:
  void WriteProfiles(const QStringList& Names) {
    TMemIniFile ini(File("Accounts.ini"));
    ini.WriteString("Settings", "SendingProfileCount", QString::number(Names.size()));
    for (int i = 0; i < Names.size(); ++i) {
      const QString section = SendingProfileSectionName(i + 1);
      ini.WriteString(section, "ID", QString::number(1000 + i));
      ini.WriteString(section, "SendingMethod", "4");
      ini.WriteString(section, "ProfileName", Names[i]);
      ini.WriteString(section, "SMTP_Host", "smtp.example.org");
      ini.WriteString(section, "EmailAddress", "ann@example.org");
    }
    ini.UpdateFile();
  }
  QStringList StoredNames() {
    TAllSendingProfilesList list;
    list.LoadFromIni(File("Accounts.ini"));
    QStringList names;
    for (int i = 0; i < list.Count(); ++i) names << list.Get(i).GetName();
    return names;
  }
};

using SignatureWindows = ProfileList;

}  // namespace

TEST_F(ProfileList, TheOnlyProfileCannotBeRemoved) {
  WriteProfiles({"Only"});
  TdlgSendingProfiles d;
  d.show();
  ASSERT_EQ(d.lstProfiles->count(), 1);
  EXPECT_EQ(d.lstProfiles->currentRow(), 0);
  EXPECT_FALSE(d.btnUp->isEnabled());
  EXPECT_FALSE(d.btnDown->isEnabled());
  d.btnRemove->click();
  EXPECT_EQ(boxes, QStringList{"You cannot delete the default sending profile.  Create a new profile before deleting "
                               "this one."});
  QTest::keyClick(d.lstProfiles, Qt::Key_Delete);
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_EQ(d.lstProfiles->count(), 1);
  Screenshot(d, "profile-list");
}

TEST_F(ProfileList, ReorderChangesTheDefaultProfileOnOK) {
  WriteProfiles({"First", "Second", "Third"});
  EXPECT_EQ(SendingProfiles().GetProfileID(kAdminRole), 1000);
  TdlgSendingProfiles d;
  d.show();
  d.lstProfiles->setCurrentRow(2);
  EXPECT_FALSE(d.btnDown->isEnabled());
  d.btnUp->click();
  d.btnUp->click();
  EXPECT_EQ(d.lstProfiles->currentRow(), 0);
  EXPECT_FALSE(d.btnUp->isEnabled());
  d.btnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(StoredNames(), QStringList({"Third", "First", "Second"}));
  EXPECT_EQ(SendingProfiles().GetProfileID(kAdminRole), 1002);
}

TEST_F(ProfileList, RemovingAsksAndCancelWritesNothing) {
  WriteProfiles({"First", "Second"});
  TdlgSendingProfiles d;
  d.show();
  d.lstProfiles->setCurrentRow(1);
  answer = TMessageAnswer::No;
  d.btnRemove->click();
  EXPECT_EQ(boxes.value(0), "Are you sure you want to delete the profile, \"Second\"?");
  EXPECT_EQ(d.lstProfiles->count(), 2);
  answer = TMessageAnswer::Yes;
  d.btnRemove->click();
  EXPECT_EQ(d.lstProfiles->count(), 1);
  d.btnCancel->click();
  EXPECT_EQ(StoredNames(), QStringList({"First", "Second"}));
}

TEST_F(ProfileList, CancelAfterAddKeepsTheAddedProfile) {
  WriteProfiles({"First"});
  TdlgSendingProfiles d;
  d.show();
  OnModal<TdlgSendingProfileEdit>([](TdlgSendingProfileEdit& e) {
    e.rdbInternalServer->click();
    e.btnNext->click();
    e.btnNext->click();
    e.edtProfileName->clear();
    QTest::keyClicks(e.edtProfileName, "Added");
    e.edtEmailAddress->setText("bob@example.org");
    e.btnFinish->click();
  });
  d.btnAdd->click();
  ASSERT_EQ(d.lstProfiles->count(), 2);
  EXPECT_TRUE(d.lstProfiles->item(1)->text().startsWith("Added, Sender: "));
  d.btnCancel->click();
  EXPECT_EQ(StoredNames(), QStringList({"First", "Added"}));
}

TEST_F(SignatureWindows, ANewSignatureWithBothTextsEmptyIsNotStored) {
  OnModal<TdlgEditSignature>([](TdlgEditSignature& e) {
    e.edtName->setText("Nothing");
    e.btnOK->click();
  });
  EXPECT_EQ(EditSendingSignature(0, nullptr), 0);
  EXPECT_FALSE(TMemIniFile(File("Accounts.ini")).SectionExists("Signature_1"));
}

TEST_F(SignatureWindows, UncheckingCustomHtmlClearsTheStoredHtml) {
  const int id = SendingProfiles().AddSignatureText("Board", "Plain line", "<b>Custom</b>");
  bool seen = false;
  OnModal<TdlgEditSignature>([&](TdlgEditSignature& e) {
    EXPECT_TRUE(e.chkCustomHtml->isChecked());
    EXPECT_EQ(e.HtmlText(), "<b>Custom</b>");
    EXPECT_TRUE(e.btnLoadHtml->isEnabled());
    Screenshot(e, "signature-editor");
    e.chkCustomHtml->setChecked(false);
    EXPECT_FALSE(e.btnLoadHtml->isEnabled());
    e.memPlainText->setPlainText("One\nTwo");
    EXPECT_EQ(e.HtmlText(), "One<BR>Two");  // mirrored while custom HTML is off
    seen = true;
    e.btnOK->click();
  });
  EXPECT_EQ(EditSendingSignature(id, nullptr), id);
  ASSERT_TRUE(seen);
  TSendingSignature s;
  ASSERT_TRUE(SendingProfiles().GetSignature(id, s, false));
  EXPECT_EQ(s.PlainSignature.remove(QLatin1Char('\r')), "One\nTwo");
  EXPECT_EQ(s.HTMLSignature, "");
}

TEST_F(SignatureWindows, PlainAndHtmlTextsEditedInPlace) {
  QStringList plain{"Header"}, html;
  OnModal<TdlgEditSignature>([](TdlgEditSignature& e) {
    EXPECT_FALSE(e.chkCustomHtml->isChecked());
    EXPECT_TRUE(e.pnlName->isHidden());
    EXPECT_EQ(e.lblHeading->text(), "The text above each message");
    e.memPlainText->setPlainText("New header");
    e.btnCancel->click();
  });
  EXPECT_FALSE(EditPlainAndHtmlText("Header", "The text above each message", plain, html, nullptr));
  EXPECT_EQ(plain, QStringList{"Header"});
  OnModal<TdlgEditSignature>([](TdlgEditSignature& e) {
    e.memPlainText->setPlainText("New header");
    e.chkCustomHtml->setChecked(true);
    e.btnOK->click();
  });
  EXPECT_TRUE(EditPlainAndHtmlText("Header", "The text above each message", plain, html, nullptr));
  EXPECT_EQ(plain, QStringList{"New header"});
  EXPECT_EQ(html, QStringList{"New header"});
}

TEST_F(SignatureWindows, TheListPreviewsAndDeletes) {
  const int a = SendingProfiles().AddSignatureText("Beta", "beta text", "");
  SendingProfiles().AddSignatureText("Alpha", "alpha text", "");
  TdlgSignatureList d;
  d.show();
  ASSERT_EQ(d.lstSignatures->count(), 2);
  EXPECT_EQ(d.lstSignatures->item(0)->text(), "Alpha");
  EXPECT_FALSE(d.btnEdit->isEnabled());
  d.lstSignatures->setCurrentRow(1);
  EXPECT_EQ(d.memPreview->toPlainText(), "beta text");
  EXPECT_TRUE(d.btnDelete->isEnabled());
  Screenshot(d, "signature-list");
  answer = TMessageAnswer::Yes;
  d.btnDelete->click();
  ASSERT_EQ(d.lstSignatures->count(), 1);
  TSendingSignature s;
  EXPECT_FALSE(SendingProfiles().GetSignature(a, s, false));
}
