#pragma once

#include <QString>
#include <QVector>

// The getting-started panel of the main window's help area: five pages, the
// mode boxes of pages 1 to 4 and the common tasks of page 0.

constexpr int kHelpPageCount = 5;

// The title of page Index ("Features of Quorvant", "Mailing List Modes",
// ...); empty for an unknown index.
QString GetHelpPageTitle(int Index);
// The page shown for a main-window display mode (1 → 0, 2 → 1, 7 → 2,
// 12 → 3, 20 → 4); -1 for any other mode.
int HelpPageForMode(int Mode);

struct THelpModeBox {
  int Page;        // 1 to 4
  QString Title;
  QString Detail;
  int Mode;        // the display mode the box switches to (its tag)
};
// Every mode box, in page order.
const QVector<THelpModeBox>& HelpModeBoxes();

// The main-window command a task's "Do it!" runs.
enum class THelpTaskAction {
  None,
  CheckForNew,        // actCheckForNew
  AddressBook,        // "Sync with Outlook" with Outlook, else "Add from Address Book..."
  AddFromOutlook,     // "Add from Outlook"
  ImportMembers,      // "Import Members..."
  NewEmail,           // "New Email to Mailing List..."
  ValidateAddresses,  // "Validate Addresses"
};

struct THelpTask {
  QString Text;            // the task's line
  THelpTaskAction DoIt;
  int SettingsPage;        // the Options page of "Settings"; -1 none
  QString MoreInfo;        // the help topic of "More Info"
};

constexpr int kEmailSoftwareOutlook = 1;
constexpr int kEmailSoftwareEudora = 4;

// The ten tasks of page 0 for the e-mail software code (setting
// EmailSoftware); the second is the address-book task.
QVector<THelpTask> HelpTasks(int EmailSoftware);
constexpr int kAddressBookTask = 1;
// The hint shown under the address-book task.
QString AddressBookHint(int EmailSoftware);

// The settings the panel's content depends on.
struct THelpContentInput {
  int EmailSoftware = 0;
  bool ArchivedTasks = false;       // the mode tree offers "Archived Tasks"
  bool DoubleOptIn = false;         // IsDoubleOptEnabled
  bool StatisticsDisabled = false;  // [Database] DisableStatistics
};

struct TRgb {
  int R, G, B;
  bool operator==(const TRgb&) const = default;
};
constexpr TRgb kHelpBoxRgb{255, 255, 255};          // an enabled box
constexpr TRgb kHelpBoxHoverRgb{235, 235, 235};     // the mouse over a box
constexpr TRgb kHelpBoxDisabledRgb{242, 242, 242};  // a disabled box

// Whether the mode box of Mode is enabled under Input.
bool HelpModeBoxEnabled(int Mode, const THelpContentInput& Input);

// The "More Help" links of page 0.
enum class THelpLinkKind { Topic, WebPage };
struct THelpLink {
  QString ObjectName;
  QString Caption;
  THelpLinkKind Kind;
  QString Target;  // the topic, or the setting holding the web address
};
const QVector<THelpLink>& HelpMoreLinks();
