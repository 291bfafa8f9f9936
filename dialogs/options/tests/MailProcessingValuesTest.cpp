/*
 * Checks how stored settings become the values shown on the mail-processing pages of the options
 * dialog, and how those values are written back. Most tests send a settings record through one
 * helper that loads it, optionally edits the loaded values and stores the result into a copy, so
 * one call yields both what the user would see and what OK would save. Table-driven cases cover
 * the conversions where the two sides differ, such as counts with an off value, clamped numbers
 * and switches that depend on files. The last test saves to a real temporary folder under a
 * process-wide file-size limit, which has to be lifted again before the results are read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include <cmath>
#include <functional>
#include <limits>

#include "dialogs/options/MailProcessingValues.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "incoming/RetrievalAccounts.h"

namespace qvt::test {
namespace {

// Loads the pages from R (message files: those named in Files), lets Edit
// change the values, and stores them into a copy of R.
struct TRoundTrip {
  TOptionsValues Shown;
  TSettingsRecords Stored;
};

// Shown is taken before Edit runs, so it reflects loading alone, while Stored reflects loading,
// the edit and storing together. Without an Edit the result is what pressing OK on an untouched
// dialog would save, which is where normalising such as clamping or trimming becomes visible.
TRoundTrip RoundTrip(const TSettingsRecords& R, const QSet<QString>& Files = {},
                     const std::function<void(TOptionsValues&)>& Edit = {}) {
  TRoundTrip t;
  LoadMailProcessingValues(R, [&Files](const QString& Name) { return Files.contains(Name); }, t.Shown);
  TOptionsValues edited = t.Shown;
  if (Edit) Edit(edited);
  // Storing writes onto a copy of R, so settings that the pages don't write keep their loaded
  // values and R stays usable for another trip.
  t.Stored = R;
  StoreMailProcessingValues(edited, t.Stored);
  return t;
}

// One stored number and the box-and-spin pair it should load as. The functions pick the field, so
// a single loop can serve settings that live in different records.
struct CountCase {
  const char* name;
  std::function<void(TSettingsRecords&)> stored;
  std::function<TCountOption(const TOptionsValues&)> shown;
  bool on;
  int spin;
  std::function<int(const TSettingsRecords&)> after;  // the value OK stores untouched
  int storedAgain;
};

// The value that means off differs by setting: BounceMax uses -1, while the months and days use 0.
// An unchecked box still needs a usable spin number, so BounceMax -1 loads as off with 5, yet an
// untouched OK must write -1 again and not 5. Clamping does reach the record: 5000 days load as
// 1000, and 1000 is stored although nobody edited it.
TEST(MailProcessingValuesTest, CountsShowAsBoxAndSpinAndStoreBack) {
  const auto bounceMax = [](const TOptionsValues& v) { return v.DeliveryFailure.RemoveAtCount; };
  const auto resetMonths = [](const TOptionsValues& v) { return v.DeliveryFailure.ResetAfterMonths; };
  const auto reminders = [](const TOptionsValues& v) { return v.OptIn.Reminders; };
  const auto deleteOld = [](const TOptionsValues& v) { return v.OptIn.DeleteOld; };
  const std::vector<CountCase> cases = {
      {"BounceMax -1: unchecked with 5, stored -1", [](TSettingsRecords& r) { r.Bounce.BounceMax = -1; }, bounceMax,
       false, 5, [](const TSettingsRecords& r) { return r.Bounce.BounceMax; }, -1},
      {"BounceMax 8: checked with 8", [](TSettingsRecords& r) { r.Bounce.BounceMax = 8; }, bounceMax, true, 8,
       [](const TSettingsRecords& r) { return r.Bounce.BounceMax; }, 8},
      {"ResetBounceMonths 0: unchecked with 12, stored 0", [](TSettingsRecords& r) { r.Bounce.ResetBounceMonths = 0; },
       resetMonths, false, 12, [](const TSettingsRecords& r) { return r.Bounce.ResetBounceMonths; }, 0},
      {"ResetBounceMonths 7: checked with 7", [](TSettingsRecords& r) { r.Bounce.ResetBounceMonths = 7; }, resetMonths,
       true, 7, [](const TSettingsRecords& r) { return r.Bounce.ResetBounceMonths; }, 7},
      {"reminder days 0: unchecked, stored 0", [](TSettingsRecords& r) { r.OptIn.RemindOldOptIns = 0; }, reminders,
       false, 10, [](const TSettingsRecords& r) { return r.OptIn.RemindOldOptIns; }, 0},
      {"reminder days 10: checked with 10", [](TSettingsRecords& r) { r.OptIn.RemindOldOptIns = 10; }, reminders, true,
       10, [](const TSettingsRecords& r) { return r.OptIn.RemindOldOptIns; }, 10},
      {"deletion days above the spin's range are clamped", [](TSettingsRecords& r) { r.OptIn.DeleteOldOptIns = 5000; },
       deleteOld, true, 1000, [](const TSettingsRecords& r) { return r.OptIn.DeleteOldOptIns; }, 1000},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsRecords r;
    c.stored(r);
    const TRoundTrip t = RoundTrip(r);
    EXPECT_EQ(c.shown(t.Shown).On, c.on);
    EXPECT_EQ(c.shown(t.Shown).Count, c.spin);
    EXPECT_EQ(c.after(t.Stored), c.storedAgain);
  }
}

TEST(MailProcessingValuesTest, SwitchingACountOffOrOnStoresItsValue) {
  TSettingsRecords r;
  r.Bounce.BounceMax = -1;
  r.OptIn.RemindOldOptIns = 10;
  const TRoundTrip t = RoundTrip(r, {}, [](TOptionsValues& v) {
    // Only the box changes here, so the stored 5 proves that checking it takes over the number
    // which loading put in the spin for -1.
    v.DeliveryFailure.RemoveAtCount.On = true;  // the spin still shows 5
    // The spin keeps its 10, but an unchecked box wins and the off value 0 is stored.
    v.OptIn.Reminders.On = false;
  });
  EXPECT_EQ(t.Stored.Bounce.BounceMax, 5);
  EXPECT_EQ(t.Stored.OptIn.RemindOldOptIns, 0);
}

// Times are fractions of a day, so 22.0 / 24 is ten in the evening and 7.0 / 24 is seven in the
// morning. A start later than the end is therefore valid, as the period runs over midnight. NaN
// has its own case because comparisons such as less-than or greater-than with it are false, which
// a plain range test can miss.
TEST(MailProcessingValuesTest, AnUnreadableIgnoreHoursTimeLoadsTheExceptionOff) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double from, to;
    bool shownOn;
  } cases[] = {
      {"both times read", 22.0 / 24, 7.0 / 24, true},
      {"start not a number", nan, 7.0 / 24, false},
      {"end beyond a day", 22.0 / 24, 1.5, false},
      {"negative start", -0.25, 7.0 / 24, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsRecords r;
    r.MailCheck.IgnoreHours = true;
    r.MailCheck.IgnoreHoursFrom = c.from;
    r.MailCheck.IgnoreHoursTo = c.to;
    const TRoundTrip t = RoundTrip(r);
    EXPECT_EQ(t.Shown.EmailProcessing.IgnoreHours, c.shownOn);
    EXPECT_EQ(t.Stored.MailCheck.IgnoreHours, c.shownOn);
    // The times must be usable even where the exception was switched off, so that a NaN, 1.5 or
    // -0.25 isn't carried back into the settings.
    EXPECT_TRUE(IsTimeOfDay(t.Stored.MailCheck.IgnoreHoursFrom));
    EXPECT_TRUE(IsTimeOfDay(t.Stored.MailCheck.IgnoreHoursTo));
  }
}

TEST(MailProcessingValuesTest, AnAutomaticMessageShowsOnOnlyWithItsFile) {
  const struct {
    const char* name;
    TAutoMessage message;
    bool setting;
    bool fileThere;
    bool shown;
  } cases[] = {
      {"welcome on, file missing", TAutoMessage::Welcome, true, false, false},
      {"welcome on, file there", TAutoMessage::Welcome, true, true, true},
      {"birthday off, file there", TAutoMessage::Birthday, false, true, false},
      {"vacation on, file there", TAutoMessage::VacationAck, true, true, true},
      {"subscribe ack on, file missing", TAutoMessage::SubscribeAck, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsRecords r;
    TAutoEmailsPageValues set;
    // Message returns a reference to the switch for that kind of message, so it can be assigned as
    // well as read.
    set.Message(c.message) = c.setting;
    // Every switch of the records set the same way through the store.
    TOptionsValues v;
    v.AutoEmails = set;
    // Going through the store puts the switch into whichever record field belongs to the message,
    // so the table doesn't need to know the field names.
    StoreMailProcessingValues(v, r);
    QSet<QString> files;
    if (c.fileThere) files << AutoMessageFile(c.message);
    const TRoundTrip t = RoundTrip(r, files);
    EXPECT_EQ(t.Shown.AutoEmails.Message(c.message), c.shown);
    TOptionsValues again;
    // A second load from the stored records, with the same files, must give the same picture. A
    // welcome message that was on without its file is shown off, and it has to stay off after OK.
    LoadMailProcessingValues(t.Stored, [&files](const QString& Name) { return files.contains(Name); }, again);
    EXPECT_EQ(again.AutoEmails.Message(c.message), c.shown) << "stored as shown";
  }
  TSettingsRecords r;
  r.Automated.SendWelcomeMessageForUnassignedGroups = true;
  // No edit is made and no file exists, yet the switch that was true in R comes back false.
  EXPECT_FALSE(RoundTrip(r).Stored.Automated.SendWelcomeMessageForUnassignedGroups);
}

// Each of the four acknowledgement boxes is enough by itself, and so is the warning message, which
// the reminder case proves because a reminder doesn't count as an acknowledgement. The check after
// the loop covers the remaining state, with no box checked and no warning.
TEST(MailProcessingValuesTest, TheAcknowledgementControlsFollowTheFourBoxesOrTheWarningMessage) {
  const struct {
    const char* name;
    TAutoMessage on;  // the one box checked (Welcome, Birthday, Reminder: not an acknowledgement)
    bool warning;
    bool enabled;
  } cases[] = {
      {"welcome only", TAutoMessage::Welcome, false, false},
      {"birthday only", TAutoMessage::Birthday, false, false},
      {"reminder with the warning message", TAutoMessage::Reminder, true, true},
      {"subscribe ack", TAutoMessage::SubscribeAck, false, true},
      {"unsubscribe ack", TAutoMessage::UnsubscribeAck, false, true},
      {"modify ack", TAutoMessage::ModifyAck, false, true},
      {"vacation ack", TAutoMessage::VacationAck, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAutoEmailsPageValues v;
    v.Message(c.on) = true;
    EXPECT_EQ(AckControlsEnabled(v, c.warning), c.enabled);
  }
  EXPECT_FALSE(AckControlsEnabled(TAutoEmailsPageValues{}, false));
}

// The box has no stored switch in this test: a non-empty address in the record is what makes it
// load as checked. That is why unchecking it has to store an empty address, as otherwise the box
// would be checked again at the next load.
TEST(MailProcessingValuesTest, TheFailureCopyIsStoredTrimmedOnlyWhileChecked) {
  TSettingsRecords r;
  r.Automated.AcknowledgementFailureEmail = " admin@example.com ";
  TRoundTrip t = RoundTrip(r);
  EXPECT_TRUE(t.Shown.AutoEmails.CopyFailures);
  EXPECT_EQ(t.Stored.Automated.AcknowledgementFailureEmail, "admin@example.com");
  t = RoundTrip(r, {}, [](TOptionsValues& v) { v.AutoEmails.CopyFailures = false; });
  EXPECT_EQ(t.Stored.Automated.AcknowledgementFailureEmail, "");
}

// Mode 1 depends on unsubscriber blocking and falls to 0 when that is 0, whereas mode 2 stands
// without it. Numbers past the last item are limited to it, so 9 becomes 2. The corrected mode is
// also what gets stored, so an untouched OK changes the record in the first and last cases.
TEST(MailProcessingValuesTest, TheBlockedAcknowledgementModeCountsOneOnlyWithUnsubscriberBlocking) {
  const struct {
    const char* name;
    int stored, unsubscriberBlocking, shown;
  } cases[] = {
      {"mode 1, blocking off: 0", 1, 0, 0},
      {"mode 1, blocking on: 1", 1, 2, 1},
      {"mode 2 always", 2, 0, 2},
      {"beyond the items: clamped", 9, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSettingsRecords r;
    r.Blocking.AcknowledgementsForBlockedAddresses = quint8(c.stored);
    r.Blocking.UnsubscriberBlocking = quint8(c.unsubscriberBlocking);
    const TRoundTrip t = RoundTrip(r);
    EXPECT_EQ(t.Shown.Blocking.BlockedAckMode, c.shown);
    EXPECT_EQ(t.Stored.Blocking.AcknowledgementsForBlockedAddresses, c.shown);
  }
}

TEST(MailProcessingValuesTest, AStoredImportFileStaysCheckedAndStoredWithAnEmptyBlockedTable) {
  TSettingsRecords r;
  r.Blocking.AutoImportBlockingFilename = "/data/global.txt";
  const TRoundTrip t = RoundTrip(r);
  EXPECT_TRUE(t.Shown.Blocking.AutoImport);
  // The first argument tells whether the blocked table has entries. With none, both controls are
  // disabled, but that affects just their enabling: the box stays checked and the file name is
  // still stored.
  const TAutoImportEnabling empty = AutoImportEnablingOf(false, t.Shown.Blocking.AutoImport);
  EXPECT_FALSE(empty.Box);
  EXPECT_FALSE(empty.File);
  EXPECT_EQ(t.Stored.Blocking.AutoImportBlockingFilename, "/data/global.txt");
  const TAutoImportEnabling full = AutoImportEnablingOf(true, true);
  EXPECT_TRUE(full.Box);
  EXPECT_TRUE(full.File);
  // The file control needs both conditions, entries in the table and a checked box.
  EXPECT_FALSE(AutoImportEnablingOf(true, false).File);
  // Unchecked, the name is dropped.
  EXPECT_EQ(RoundTrip(r, {}, [](TOptionsValues& v) { v.Blocking.AutoImport = false; })
                .Stored.Blocking.AutoImportBlockingFilename,
            "");
}

TEST(MailProcessingValuesTest, TheWorkingListsGoIntoTheOptionObjects) {
  TSettingsRecords r;
  r.Commands.SubscribeWords.Assign({"JOIN"});
  const TRoundTrip t = RoundTrip(r, {}, [](TOptionsValues& v) {
    v.Commands.SubscribeWords = {"SUBSCRIBE", "join", "ADD"};
    v.Commands.IgnoredWords = {"please"};
    v.Blocking.BlockedCountries = {"Nowhere"};
    v.Blocking.BlockedTexts = {"spam"};
    v.DeliveryFailure.UndeliverableSubjects = {"Bounced"};
    v.DeliveryFailure.OutOfOfficeSubjects = {"Away"};
  });
  EXPECT_EQ(t.Shown.Commands.SubscribeWords, QStringList{"JOIN"});
  // The option object holds the words sorted without regard to case and keeps their spelling, so
  // "join" lands between "ADD" and "SUBSCRIBE". A case-sensitive order would put it last. The new
  // list replaces the loaded "JOIN" instead of adding to it.
  EXPECT_EQ(t.Stored.Commands.SubscribeWords.Items(), QStringList({"ADD", "join", "SUBSCRIBE"}));
  EXPECT_EQ(t.Stored.Commands.IgnoredWords.Items(), QStringList{"please"});
  EXPECT_EQ(t.Stored.Blocking.BlockedCountries.Items(), QStringList{"Nowhere"});
  // The page's blocked texts are kept in the record's BlockedAddresses list, so the two names
  // refer to the same data.
  EXPECT_EQ(t.Stored.Blocking.BlockedAddresses.Items(), QStringList{"spam"});
  EXPECT_EQ(t.Stored.Bounce.UndeliverableSubjects.Items(), QStringList{"Bounced"});
  EXPECT_EQ(t.Stored.Bounce.OutOfOfficeSubjects.Items(), QStringList{"Away"});
}

// A page's image depends on whether its features are switched on, and -1 means that the page has
// none. Default values are enough for the idle automatic e-mail and opt-in pages.
TEST(MailProcessingValuesTest, ThePageImagesFollowTheirSwitches) {
  const struct {
    const char* name;
    TOptionsPage page;
    std::function<void(TOptionsValues&)> edit;
    int image;
  } cases[] = {
      {"automatic emails idle", TOptionsPage::AutoEmails, [](TOptionsValues&) {}, 165},
      {"automatic emails in use", TOptionsPage::AutoEmails,
       [](TOptionsValues& v) { v.AutoEmails.Message(TAutoMessage::Birthday) = true; }, 145},
      {"double opt-in in use", TOptionsPage::OptIn, [](TOptionsValues& v) { v.OptIn.UnsubscribeDoubleOptOut = true; },
       148},
      {"double opt-in idle", TOptionsPage::OptIn, [](TOptionsValues&) {}, 164},
      {"delivery failure idle", TOptionsPage::Undeliverable,
       [](TOptionsValues& v) { v.DeliveryFailure.ProcessUndeliverables = false; }, 167},
      {"delivery failure by out of office", TOptionsPage::Undeliverable,
       [](TOptionsValues& v) {
         // Processing is switched off explicitly, so the image for use can come only from the
         // out-of-office switch set next. Without that switch the case above expects the idle
         // image.
         v.DeliveryFailure.ProcessUndeliverables = false;
         v.DeliveryFailure.DeleteOutOfOffice = true;
       },
       92},
      {"commands: none", TOptionsPage::Synonym, [](TOptionsValues&) {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOptionsValues v;
    c.edit(v);
    EXPECT_EQ(OptionsPageImageIndex(c.page, v), c.image);
  }
}

// The caption uses the account type and host while there is no name, and the name with the user
// name in brackets once both are set. The password is filled in from the start, so a caption or
// summary built from the wrong field would show it.
TEST(MailProcessingValuesTest, TheAccountListNeverShowsAPassword) {
  TRetrievalAccount a;
  a.Clear();
  a.AccountType = kPopAccount;
  a.Pop.Host = "pop.example.net";
  a.Pop.Password = "hunter2";
  EXPECT_EQ(RetrievalAccountCaption(a), "Pop Account on pop.example.net");
  a.Pop.Username = "lists";
  a.Name = "Club mail";
  EXPECT_EQ(RetrievalAccountCaption(a), "Club mail (lists)");
  TRetrievalAccounts accounts;
  a.Enabled = true;
  accounts.Add(a);
  for (const QString& shown : {RetrievalAccountCaption(a), accounts.GetSummaryText()})
    EXPECT_FALSE(shown.contains("hunter2")) << shown.toStdString();
}

// The model loads and stores these pages with the rest.
TEST(MailProcessingValuesTest, TheModelLoadsAndStoresThePages) {
  TOptionsServices services;
  TOptionsModel model(services);
  TSettingsRecords r;
  r.Bounce.HardBounceRatio = 4;
  r.Commands.AllowGroupInfo = true;
  model.Load(r);
  EXPECT_EQ(model.Values().DeliveryFailure.HardBounceRatio, 4);
  // Values gives access to the model's own working copy, so assigning here is the equivalent of
  // the user changing a control.
  model.Values().DeliveryFailure.HardBounceRatio = 6;
  model.Values().Commands.AllowGroupInfo = false;
  const TSettingsRecords stored = model.Store(r).Records;
  EXPECT_EQ(stored.Bounce.HardBounceRatio, 6);
  EXPECT_FALSE(stored.Commands.AllowGroupInfo);
}

}  // namespace
}  // namespace qvt::test

namespace qvt::test {
namespace {

// Holds the process's file-size limit at Bytes (writes beyond it fail
// instead of raising the signal) until destroyed.
class TFileSizeLimit {
public:
  // The signal is ignored before the limit is lowered, because the default action of SIGXFSZ ends
  // the process. Only the soft limit changes: keeping the hard limit lets the destructor raise the
  // soft one again without special rights.
  explicit TFileSizeLimit(rlim_t Bytes) {
    fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &fOld);
    rlimit limit = fOld;
    limit.rlim_cur = Bytes;
    fSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // The limit goes back first and the handler second, the reverse of construction, so the default
  // signal action is never in force while the small limit still applies.
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &fOld);
    std::signal(SIGXFSZ, fOldHandler);
  }
  // A copy would restore the limit and handler a second time, possibly in the middle of another
  // object's scope.
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
  bool Set() const { return fSet; }

private:
  rlimit fOld{};
  void (*fOldHandler)(int) = SIG_DFL;
  bool fSet = false;
};

TEST(MailProcessingValuesTest, AFailedWordListWriteKeepsTheOldListWholeAndSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Directs the settings folder to the temporary directory, so the word list files of this test
  // are written there.
  SetDatabaseSettings(dir.path() + "/", true);
  TMemIniFile ini(GetSettingsIniFilename());
  TSettingsRecords r;
  r.Commands.SubscribeWords.Assign({"JOIN"});
  // The first save runs without a limit and leaves a complete one-word file, which is the state
  // that the failed save must preserve.
  ASSERT_TRUE(SaveOptions(ini, r.Commands));
  const QString file = SettingsFolderPath("Addstr.txt");
  ASSERT_EQ(ReadTextLines(file), QStringList{"JOIN"});
  QStringList many;
  // Each word has at least 16 characters, so 200 of them need more than 3200 bytes and can't fit
  // under the limit of 256 set below.
  for (int i = 0; i < 200; ++i) many << QStringLiteral("SUBSCRIBE_WORD_%1").arg(i);
  TOptionsValues v;
  LoadMailProcessingValues(r, {}, v);
  v.Commands.SubscribeWords = many;
  StoreMailProcessingValues(v, r);
  {
    // The inner scope ends the limit before the file is read back and the directory is listed. It
    // applies to the whole process, so leaving it on could also disturb writes that have nothing
    // to do with this test.
    const TFileSizeLimit limit(256);
    ASSERT_TRUE(limit.Set());
    EXPECT_FALSE(SaveOptions(ini, r.Commands)) << "the failed write is reported";
  }
  EXPECT_EQ(ReadTextLines(file), QStringList{"JOIN"}) << "the old list stays whole";
  // Hidden files are included because a temporary name may begin with a dot, and QDir leaves such
  // names out unless asked.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp*", ".*Addstr*"}, QDir::Files | QDir::Hidden), QStringList())
      << "no temporary file left";
  // Ends the redirection before the temporary directory is removed by its destructor.
  SetDatabaseSettings(QString(), false);
}

}  // namespace
}  // namespace qvt::test
