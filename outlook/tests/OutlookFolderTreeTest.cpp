#include "outlook/tests/MailClientFixture.h"

#include "outlook/OutlookFolderComboList.h"
#include "outlook/OutlookFolderTree.h"

using namespace qvt::test;

namespace {

class FolderTree : public TOutlookTest<TDiskMailEnv> {
protected:
  static TFolderTreeNode* Child(TFolderTreeNode* Node, const QString& Text) {
    for (auto& c : Node->Children)
      if (c->Text == Text) return c.get();
    return nullptr;
  }
  TFolderTreeNode* Root(const QString& Text) {
    for (auto& r : Tree.Roots)
      if (r->Text == Text) return r.get();
    return nullptr;
  }
  static QStringList Texts(const std::vector<std::unique_ptr<TFolderTreeNode>>& Nodes) {
    QStringList r;
    for (const auto& n : Nodes) r << n->Text;
    return r;
  }
  TOutlookFolder ByEntryID(const PMailFolder& F) {
    TOutlookFolder f;
    f.EntryID = F->EntryID();
    return f;
  }
  TOutlookFolderTree Tree;
};

TEST_F(FolderTree, AFolderThreeLevelsDeepIsSelectedWithOnlyItsPathLoaded) {
  AddFoldersToOutlookTreeView(Tree, ByEntryID(Env.Year));
  ASSERT_NE(Tree.Selected, nullptr);
  EXPECT_EQ(Tree.Selected->PathTexts(), (QStringList{"Personal Folders", "Lists", "Clients", "2024"}));
  EXPECT_EQ(Texts(Tree.Roots), (QStringList{"Personal Folders", "Archive"}));  // the stores keep their order
  TFolderTreeNode* personal = Root("Personal Folders");
  EXPECT_EQ(personal->ImageIndex, fkStore);
  // Sorted by text, each with its kind.
  EXPECT_EQ(Texts(personal->Children),
            (QStringList{"Contacts", "Deleted Items", "Drafts", "Inbox", "Junk", "Lists", "Outbox", "Sent Items"}));
  const QList<int> kinds{fkContacts, fkDeletedItems, fkDrafts, fkInbox, fkJunk, fkMailFolder, fkOutbox, fkSentItems};
  for (int i = 0; i < kinds.size(); ++i) EXPECT_EQ(personal->Children[i]->ImageIndex, kinds[i]) << i;
  // Off the path nothing below is loaded; a folder with subfolders is marked.
  TFolderTreeNode* archive = Root("Archive");
  EXPECT_TRUE(archive->Children.empty());
  EXPECT_TRUE(archive->HasChildren);
  EXPECT_TRUE(Child(personal, "Inbox")->Children.empty());
  EXPECT_FALSE(Child(personal, "Inbox")->HasChildren);
  TFolderTreeNode* clients = Child(Child(personal, "Lists"), "Clients");
  ASSERT_NE(clients, nullptr);
  EXPECT_EQ(Texts(clients->Children), QStringList{"2024"});
  // Lazy loading on expansion.
  ExpandOutlookFolderNode(Tree, archive, false);
  EXPECT_EQ(Texts(archive->Children), QStringList{"Old"});
  EXPECT_FALSE(archive->HasChildren);
  EXPECT_EQ(Tree.Selected->Text, "2024");
  TOutlookFolder picked;
  NodeToOutlookFolder(Tree, Tree.Selected, picked);
  EXPECT_EQ(picked.EntryID, Env.Year->EntryID());
  EXPECT_EQ(picked.Path, "Lists//Clients//2024");
  EXPECT_EQ(picked.FolderType, fkMailFolder);
  NodeToOutlookFolder(Tree, Child(archive, "Old"), picked);
  EXPECT_EQ(picked.Path, "Archive//Old");
  EXPECT_EQ(picked.EntryID, Env.Old->EntryID());
}

TEST_F(FolderTree, DefaultFoldersAndHiddenFolders) {
  Env.Personal->AddFolder("RSS Feeds");
  Env.Personal->AddFolder("Calendar");
  Env.Contacts->AddFolder("{Sync Issues}");
  Env.Contacts->AddFolder("Club");
  const struct {
    const char* Select;
    const char* Selected;
  } cases[] = {{"Inbox", "Inbox"}, {"Outlook Contacts", "Contacts"}};
  for (const auto& c : cases) {
    AddFoldersToOutlookTreeView(Tree, StrToOutlookFolder(c.Select));
    ASSERT_NE(Tree.Selected, nullptr) << c.Select;
    EXPECT_EQ(Tree.Selected->Text, c.Selected);
    TOutlookFolder picked;
    NodeToOutlookFolder(Tree, Tree.Selected, picked);
    EXPECT_EQ(picked.Path, c.Select);
  }
  TFolderTreeNode* personal = Root("Personal Folders");
  EXPECT_EQ(Child(personal, "RSS Feeds"), nullptr);
  ASSERT_NE(Child(personal, "Calendar"), nullptr);  // a mail folder of that name, which cannot be picked
  ExpandOutlookFolderNode(Tree, Child(personal, "Contacts"), false);
  EXPECT_EQ(Texts(Child(personal, "Contacts")->Children), QStringList{"Club"});
  EXPECT_EQ(Child(Child(personal, "Contacts"), "Club")->ImageIndex, fkContacts);
}

TEST_F(FolderTree, WithoutEntryIDNavigationEverythingIsLoadedByPath) {
  Debug.NavigateOutlookByEntryID = false;
  AddFoldersToOutlookTreeView(Tree, ByEntryID(Env.Year));
  EXPECT_TRUE(Tree.EntryIDs.isEmpty());
  ASSERT_NE(Tree.Selected, nullptr);  // its path found through its entry ID
  EXPECT_EQ(Tree.Selected->Text, "2024");
  TFolderTreeNode* archive = Root("Archive");
  EXPECT_EQ(Texts(archive->Children), QStringList{"Old"});
  TFolderTreeNode* inbox = Child(Root("Personal Folders"), "Inbox");
  TOutlookFolder picked;
  NodeToOutlookFolder(Tree, inbox, picked);
  EXPECT_EQ(picked.Path, "Inbox");
  EXPECT_TRUE(picked.EntryID.isEmpty());
  EXPECT_EQ(picked.FolderType, fkInbox);
}

TEST_F(FolderTree, SelectionRules) {
  Env.Personal->AddFolder("Tasks");
  Env.Personal->AddFolder("Starred*");
  AddFoldersToOutlookTreeView(Tree, TOutlookFolder());
  TFolderTreeNode* personal = Root("Personal Folders");
  EXPECT_TRUE(personal->Children.empty());  // nothing to select: the stores only
  ExpandOutlookFolderNode(Tree, personal, false);
  const struct {
    TFolderTreeNode* Node;
    bool AllowContacts, AllowInbox, Result;
    const char* Message;
  } cases[] = {
      {nullptr, false, true, false, "Select a message folder."},
      {personal, true, true, false, "Select a message or contacts folder."},
      {Child(personal, "Tasks"), false, true, false, "Select a message folder."},
      {Child(personal, "Starred*"), false, true, false, "Select a message folder."},
      {Child(personal, "Starred*"), true, true, true, ""},
      {Child(personal, "Inbox"), false, false, false, "You cannot select the Inbox.  Choose a different folder."},
      {Child(personal, "Inbox"), false, true, true, ""},
      {Child(personal, "Contacts"), true, false, true, ""},
  };
  for (const auto& c : cases) {
    Boxes->texts.clear();
    EXPECT_EQ(IsSelectableOutlookFolderNode(c.Node, c.AllowContacts, c.AllowInbox, true), c.Result) << c.Message;
    EXPECT_EQ(Boxes->texts.value(0), QString::fromLatin1(c.Message));
    EXPECT_LE(Boxes->texts.size(), 1);
    EXPECT_EQ(IsSelectableOutlookFolderNode(c.Node, c.AllowContacts, c.AllowInbox, false), c.Result);
    EXPECT_LE(Boxes->texts.size(), 1);
  }
}

TEST_F(FolderTree, PickerRefusesMailFoldersForContactsAndPlainNamesOnly) {
  TOutlookFolderPicker picker;
  picker.ContactsOnly = true;
  picker.AllowInbox = false;
  picker.FolderToSelect = ByEntryID(Env.Clients);
  picker.Fill();
  ASSERT_NE(picker.Tree.Selected, nullptr);
  EXPECT_FALSE(picker.CanAccept());
  EXPECT_EQ(Boxes->texts, QStringList{"You have not selected a Contacts folder."});
  picker.Tree.Selected = Child(picker.Tree.Roots[0].get(), "Contacts");
  EXPECT_TRUE(picker.CanAccept());
  EXPECT_EQ(picker.Result().Path, "Outlook Contacts");

  // New folders: only plain base names.
  picker.Tree.Selected = Child(Child(picker.Tree.Roots[0].get(), "Lists"), "Clients");
  Boxes->texts.clear();
  for (const QString& bad : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("x\ty"),
                             QStringLiteral("..\\up"), QStringLiteral(".hidden")}) {
    EXPECT_FALSE(picker.CreateFolder(bad));
    ASSERT_FALSE(Boxes->texts.isEmpty());
    EXPECT_TRUE(Boxes->texts.last().contains("cannot be the name of a folder")) << Boxes->texts.last().toStdString();
  }
  EXPECT_EQ(Env.Clients->Folders().size(), 1);
  EXPECT_TRUE(picker.CreateFolder("2025"));
  EXPECT_EQ(Texts(picker.Tree.Selected->Children), (QStringList{"2024", "2025"}));
  EXPECT_NE(Env.Clients->Folder("2025"), nullptr);
}

TEST_F(FolderTree, NewFolderWithoutEntryIDNavigationShowsOnlyWhenOpenedAgain) {
  Debug.NavigateOutlookByEntryID = false;
  TOutlookFolderPicker picker;
  picker.Fill();
  picker.Tree.Selected = Child(picker.Tree.Roots[1].get(), "Old");
  ASSERT_NE(picker.Tree.Selected, nullptr);
  EXPECT_TRUE(picker.CreateFolder("Older"));
  EXPECT_TRUE(picker.Tree.Selected->Children.empty());
  EXPECT_NE(Env.Old->Folder("Older"), nullptr);
  picker.Fill();
  EXPECT_EQ(Texts(Child(picker.Tree.Roots[1].get(), "Old")->Children), QStringList{"Older"});
}

TEST(FolderComboList, ChosenFolderFirstThenTenOthersThenOtherFolder) {
  QStringList file;
  for (int i = 1; i <= 15; ++i) file << StrToOutlookFolder(QStringLiteral("Archive//F%1").arg(i)).ToString();
  file.insert(3, "");
  file.insert(5, kOtherFolderItem);
  TOutlookFolder chosen = StrToOutlookFolder("Archive//F7");
  TOutlookFolderComboList l = OutlookFolderComboItems(file, chosen, "Inbox", false);
  ASSERT_EQ(l.Items.size(), 12);
  EXPECT_EQ(l.Selected, 0);
  EXPECT_EQ(l.Items[0], chosen.ToString());
  EXPECT_EQ(l.Items.count(chosen.ToString()), 1);
  EXPECT_EQ(StrToOutlookFolder(l.Items[10]).Path, "Archive//F11");  // F7 taken out, F1 to F11 left
  EXPECT_EQ(l.Items.last(), kOtherFolderItem);
  // Defaults: nothing chosen and nothing kept.
  const struct {
    bool Contacts;
    const char* Default;
    QStringList Items;
    int Selected;
  } cases[] = {
      {false, "Inbox", {"Inbox", kOtherFolderItem}, 0},
      {true, "Outlook Contacts", {"Outlook Contacts", kOtherFolderItem}, 0},
      {false, "", {"Inbox", kOtherFolderItem}, -1},
      {true, "", {"Outlook Contacts", kOtherFolderItem}, -1},
  };
  for (const auto& c : cases) {
    l = OutlookFolderComboItems({kOtherFolderItem, " "}, TOutlookFolder(), c.Default, c.Contacts);
    EXPECT_EQ(l.Items, c.Items) << c.Default;
    EXPECT_EQ(l.Selected, c.Selected);
  }
}

}  // namespace
