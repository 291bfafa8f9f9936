#include "outlook/OutlookRoutines.h"

#include "outlook/OutlookItemRoutines.h"

#include <QCoreApplication>

#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/ProgramSettings.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookServices.h"
#include "outlook/RedemptionObjects.h"
#include "platform/MailClientClasses.h"
#include "platform/Registry.h"

namespace {

const QString kApplicationClass = QStringLiteral("Outlook.Application");

// What lives for the run.
struct TModule {
  bool ExtendedMAPIInitialized = false;
  std::unique_ptr<TMapiUtils> MAPIUtils;
  int VersionCode = 0;
  QString ClassName;  // found by FindOutlookApplicationClass; '' not yet
  TOutlookSettings OwnSwitch;  // the switch when the program gives no settings

  // The module's finalisation at the end of the run (the debug log may be gone by then).
  ~TModule() {
    if (ExtendedMAPIInitialized && MAPIUtils) MAPIUtils->CleanUp();
  }
};

TModule& Module() {
  static TModule module;
  return module;
}

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString VersionedClass(int N) { return QStringLiteral("Outlook.Application.%1").arg(N); }

// The registry store of the class keys.
TRegistryStore& Classes() { return TRegistryStore::Default(); }

// One row per version: the text prefixes, the code and the name (with the
// bitness for the versions that come in two builds).
struct TVersionRow {
  QStringList Prefixes;
  int Code;
  const char* Name;
  bool HasBitness;
};

const QList<TVersionRow>& VersionTable() {
  static const QList<TVersionRow> rows{
      {{QStringLiteral("10")}, 2, "Outlook 2002", false},
      {{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, 1, "Outlook 2000", false},
      {{QStringLiteral("11")}, 3, "Outlook XP", false},
      {{QStringLiteral("12")}, 4, "Outlook 2007", false},
      {{QStringLiteral("14")}, 5, "Outlook 2010", true},
      {{QStringLiteral("15")}, 6, "Outlook 2013", true},
      {{QStringLiteral("16")}, 7, "Outlook 2016+", true},
  };
  return rows;
}

// The path walk from the session's stores; raises EError.
PMailFolder WalkPath(IMailSession& NameSpace, const QString& Path) {
  QStringList segments;
  if (!SplitStoreFolderPath(Path, segments))
    throw EError(QStringLiteral("The folder path \"%1\" is not valid").arg(Path));
  PMailFolder folder;
  for (const QString& s : segments) {
    PMailFolder next;
    if (!folder) {
      for (const PMailFolder& store : NameSpace.Folders())
        if (store->Name().compare(s, Qt::CaseInsensitive) == 0) {
          next = store;
          break;
        }
    } else {
      next = folder->Folder(s);
    }
    if (!next) throw EError(QStringLiteral("The folder \"%1\" does not exist").arg(s));
    folder = next;
  }
  return folder;
}

QString ErrorText(const std::exception& E) { return ExceptionMessage(E); }

}  // namespace

// Settings

namespace {
TOutlookSettings& SwitchSettings() {
  TOutlookSettings* s = OutlookProgramSettings().Outlook;
  return s ? *s : Module().OwnSwitch;
}
bool AlwaysCheckClass() {
  const TDebugSettings* d = OutlookProgramSettings().Debug;
  return d && d->AlwaysCheckOutlookAutomationClass;
}
QString ProfileName() {
  const TLegacyOptions* l = OutlookProgramSettings().Legacy;
  return l ? l->ProfileName.trimmed() : QString();
}
QString ProfilePassword() {
  const QString* p = OutlookProgramSettings().ProfilePassword;
  return p ? *p : QString();
}
}  // namespace

// The application and session

PMailClient GetOutlookApp() {
  QString cls = kApplicationClass;
  const bool always = AlwaysCheckClass();
  if (always) {
    if (Module().ClassName.isEmpty()) Module().ClassName = FindOutlookApplicationClass();
    cls = Module().ClassName;
  }
  PMailClient app;
  try {
    app = GetActiveMailClient(cls);
  } catch (const std::exception& E) {
    if (ErrorText(E).contains(QStringLiteral("Invalid class string"), Qt::CaseInsensitive) && !always) {
      const QString other = FindOutlookApplicationClass();
      if (other.compare(cls, Qt::CaseInsensitive) != 0) {
        cls = other;
        try {
          app = GetActiveMailClient(cls);
        } catch (const std::exception&) {
          // A new instance is made below.
        }
      }
    }
  }
  if (!app) {
    try {
      app = CreateMailClient(cls);
    } catch (const std::exception& E) {
      throw EError(ObjectCreationError(ErrorText(E), cls));
    }
  }
  GetOutlookVersion(app.get());
  return app;
}

void GetOutlookAppAndNameSpace(PMailClient& App, PMailSession& NameSpace) {
  InitializeExtendedMAPI();
  App = GetOutlookApp();
  try {
    NameSpace = App->GetNameSpace(QStringLiteral("MAPI"));
  } catch (const std::exception& E) {
    throw EError(ErrorText(E));
  }
  MAPIProfileLogin(*NameSpace);
}

void MAPIProfileLogin(IMailSession& NameSpace) {
  const QString profile = ProfileName();
  try {
    if (profile.isEmpty()) {
      NameSpace.Logon();
    } else {
      NameSpace.Logoff();
      NameSpace.Logon(profile, ProfilePassword(), true, true);
    }
  } catch (const std::exception& E) {
    Log(QStringLiteral("MAPIProfileLogin"), ErrorText(E));
    throw EError(QStringLiteral("An error was encountered logging into your profile: ") + ErrorText(E));
  }
}

bool HasMAPIProfile() { return !ProfileName().isEmpty(); }

// Extended MAPI

bool ExtendedMAPISwitch() { return ResolveUseExtendedMAPI(SwitchSettings()); }

void InitializeExtendedMAPI() {
  try {
    if (!ExtendedMAPISwitch() || Module().ExtendedMAPIInitialized) return;
    AddToDebugLog(QStringLiteral("InitializeExtendedMAPI"),
                  QStringLiteral("Extended MAPI library version ") + QCoreApplication::applicationVersion(), false);
    Module().ExtendedMAPIInitialized = true;
    Module().MAPIUtils = CreateRedemptionMapiUtils();
  } catch (const std::exception& E) {
    Log(QStringLiteral("InitializeExtendedMAPI"), ErrorText(E));
  }
}

void UninitializeExtendedMAPI() {
  if (!Module().ExtendedMAPIInitialized) return;
  Module().ExtendedMAPIInitialized = false;
  try {
    if (!Module().MAPIUtils) throw EError(QStringLiteral("There is no MAPIUtils object"));
    Module().MAPIUtils->CleanUp();
  } catch (const std::exception& E) {
    Log(QStringLiteral("UninitializeExtendedMAPI"), QStringLiteral("Error: ") + ErrorText(E));
  }
}

bool ExtendedMAPIInitialized() { return Module().ExtendedMAPIInitialized; }

// Class keys

bool ClassKeyExists(const QString& Key) {
  try {
    TRegistry reg(TRegRoot::ClassesRoot, &Classes());
    const bool found = reg.OpenKeyReadOnly(Key);
    reg.CloseKey();
    return found;
  } catch (const std::exception& E) {
    Log(QStringLiteral("ClassKeyExists"), QStringLiteral("ERROR: ") + ErrorText(E));
    return false;
  }
}

bool CopyClassKey(const QString& Source, const QString& Target) {
  try {
    TRegistryStore& store = Classes();
    if (!store.KeyExists(TRegRoot::ClassesRoot, Source)) return false;
    if (!store.CreateKey(TRegRoot::ClassesRoot, Target)) return false;
    for (const QString& name : store.ValueNames(TRegRoot::ClassesRoot, Source)) {
      QString value;
      if (!store.ReadValue(TRegRoot::ClassesRoot, Source, name, value) ||
          !store.WriteValue(TRegRoot::ClassesRoot, Target, name, value))
        return false;
    }
    for (const QString& sub : store.SubKeyNames(TRegRoot::ClassesRoot, Source))
      if (!CopyClassKey(Source + u'\\' + sub, Target + u'\\' + sub)) return false;
    return true;
  } catch (const std::exception& E) {
    Log(QStringLiteral("CopyClassKey"), QStringLiteral("ERROR: ") + ErrorText(E));
    return false;
  }
}

QString FindOutlookApplicationClass() {
  if (ClassKeyExists(kApplicationClass)) return kApplicationClass;
  for (int n = 18; n >= 8; --n)
    if (ClassKeyExists(VersionedClass(n))) return VersionedClass(n);
  Log(QStringLiteral("FindOutlookApplicationClass"), QStringLiteral("No Outlook classes found on this system"));
  return kApplicationClass;
}

void CheckOutlookClassDefinitions() {
  const QString tag = QStringLiteral("CheckOutlookClassDefinitions");
  try {
    const bool base = ClassKeyExists(kApplicationClass);
    int highest = 0;
    for (int n = 8; n <= 18; ++n)
      if (ClassKeyExists(VersionedClass(n))) highest = n;
    if (highest == 0) {
      Log(tag, QStringLiteral("No versioned Outlook classes found"));
      return;
    }
    if (base) {
      Log(tag, QStringLiteral("Outlook classes are correctly defined"));
      return;
    }
    const QString question = QStringLiteral("Your Outlook base class is not defined. Do you want %1 to rectify this?")
                                 .arg(QStringLiteral("Quorvant"));
    if (ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo) != TMessageAnswer::Yes) return;
    CopyClassKey(VersionedClass(highest), kApplicationClass);
    Log(tag, QStringLiteral("Outlook base class defined: ") +
                 (ClassKeyExists(kApplicationClass) ? QStringLiteral("True") : QStringLiteral("False")));
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("ERROR: ") + ErrorText(E));
  }
}

// Version and bitness

int GetOutlookVersion(const IMailClient* App) {
  if (Module().VersionCode != 0 || !App) return Module().VersionCode;
  try {
    OutlookVersion(App->Version());
  } catch (const std::exception& E) {
    Log(QStringLiteral("GetOutlookVersion"), ErrorText(E));
  }
  return Module().VersionCode;
}

int OutlookVersion(const QString& VersionText) {
  if (VersionText.isEmpty()) return Module().VersionCode;
  int code = 0;
  if (VersionText.size() <= 2) {
    code = 3;
  } else {
    for (const TVersionRow& row : VersionTable()) {
      for (const QString& p : row.Prefixes)
        if (VersionText.startsWith(p)) code = row.Code;
      if (code) break;
    }
  }
  if (code) Module().VersionCode = code;
  return Module().VersionCode;
}

QString OutlookVersionName(int Code) {
  for (const TVersionRow& row : VersionTable()) {
    if (row.Code != Code) continue;
    QString name = QLatin1String(row.Name);
    if (row.HasBitness) name += OutlookIs64Bit() ? QStringLiteral(" (64 bit)") : QStringLiteral(" (32 bit)");
    return name;
  }
  return QStringLiteral("Unknown");
}

QString GetOutlookVersionName() {
  const int code = Module().VersionCode;
  return code == 0 ? QStringLiteral("Outlook") : OutlookVersionName(code);
}

bool IsOutlook2007OrLater() {
  const int code = Module().VersionCode;
  return code == 0 || (code >= 4 && code <= 7);
}

bool ReadOutlookIs64Bit() {
  try {
    const PMailClient app = GetOutlookApp();
    const int code = GetOutlookVersion(app.get());
    if (code < 5 || code > 7) return false;
    const QString version = app->Version().left(4);
    QString bitness = ReadRegKeyString(QStringLiteral("Software\\Microsoft\\Office\\%1\\Outlook").arg(version),
                                       QStringLiteral("Bitness"), TRegRoot::LocalMachine);
    if (bitness.isEmpty())
      bitness = ReadRegKeyString(QStringLiteral("Software\\Wow6432Node\\Microsoft\\Office\\%1\\Outlook").arg(version),
                                 QStringLiteral("Bitness"), TRegRoot::LocalMachine);
    return bitness.compare(u"x64", Qt::CaseInsensitive) == 0;
  } catch (const std::exception& E) {
    Log(QStringLiteral("OutlookIs64Bit"), ErrorText(E));
    return false;
  }
}

// Folders and items

bool NavigateToOLFolder(IMailSession& NameSpace, const TOutlookFolder& Folder, PMailFolder& OutlookFolder,
                        const QString& ErrorPrefix, bool ShowError, int DefaultKind) {
  OutlookFolder.reset();
  try {
    if (Folder.IsEmpty()) {
      OutlookFolder = NameSpace.GetDefaultFolder(DefaultKind);
    } else if (Folder.IsInbox()) {
      OutlookFolder = NameSpace.GetDefaultFolder(olFolderInbox);
    } else if (Folder.Path.compare(u"Outlook Contacts", Qt::CaseInsensitive) == 0) {
      OutlookFolder = NameSpace.GetDefaultFolder(olFolderContacts);
    } else if (!Folder.EntryID.isEmpty()) {
      try {
        OutlookFolder = NameSpace.GetFolderFromID(Folder.EntryID);
      } catch (const std::exception&) {
        try {
          OutlookFolder = WalkPath(NameSpace, Folder.Path);
        } catch (const std::exception&) {
          OutlookFolder = WalkPath(NameSpace, QStringLiteral("Personal Folders//") + Folder.Path);
        }
      }
    } else {
      OutlookFolder = WalkPath(NameSpace, Folder.Path);
    }
    if (!OutlookFolder) throw EError(QStringLiteral("The folder was not found"));
    return true;
  } catch (const std::exception& E) {
    OutlookFolder.reset();
    Log(QStringLiteral("NavigateToOLFolder"),
        QStringLiteral("The folder, %1, could not be opened: %2").arg(Folder.ToString(), ErrorText(E)));
    if (ShowError)
      ShowUserMessage(TMessageKind::Error, ErrorPrefix + QStringLiteral("Unable to navigate to the folder, %1.")
                                                             .arg(Folder.GetDisplayName()));
    return false;
  }
}

bool GetItemPathFromEntryID(IMailSession& NameSpace, const QString& EntryID, QStringList& Names, bool ShowError) {
  Names.clear();
  if (EntryID.isEmpty()) return false;
  try {
    for (PMailFolder f = NameSpace.GetFolderFromID(EntryID); f; f = f->Parent()) Names.prepend(f->Name());
  } catch (const std::exception& E) {
    Names.clear();
    Log(QStringLiteral("GetItemPathFromEntryID"), ErrorText(E));
    if (ShowError) ShowUserMessage(TMessageKind::Error, QStringLiteral("The specified Outlook folder could not be found."));
    return false;
  }
  return !Names.isEmpty();
}

int GetItemFromEntryID(IMailSession& NameSpace, const QString& EntryID, PMailItem& Item, bool ShowError) {
  Item.reset();
  try {
    Item = NameSpace.GetItemFromID(EntryID);
  } catch (const std::exception&) {
    Item.reset();
  }
  if (!Item) {
    try {
      for (const PMailFolder& store : NameSpace.Folders()) {
        try {
          Item = NameSpace.GetItemFromID(EntryID, store->StoreID());
        } catch (const std::exception&) {
          Item.reset();
        }
        if (Item) break;
      }
    } catch (const std::exception& E) {
      Log(QStringLiteral("GetItemFromEntryID"), ErrorText(E));
    }
  }
  if (!Item) {
    Log(QStringLiteral("GetItemFromEntryID"), QStringLiteral("Item not found"));
    if (ShowError)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("The specified Outlook item could not be found.\r\n\r\nIt may already have been deleted."));
    return -1;
  }
  switch (Item->Class()) {
    case olContact: return olContactItem;
    case olMail: return olMailItem;
    case olDistributionList: return olDistributionListItem;
    default: return -1;
  }
}

bool CreateOutlookFolder(const TOutlookFolder& Parent, const QString& Name, bool AskFirst, TOutlookFolder& NewFolder,
                         bool ShowErrors) {
  NewFolder.Clear();
  const THourglass hourglass = ShowHourglass();
  const QString path = Parent.Path.isEmpty() ? Name : Parent.Path + QStringLiteral("//") + Name;
  try {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    PMailFolder parent;
    if (Parent.IsEmpty()) {
      parent = ns->GetDefaultFolder(olFolderInbox)->Parent();
    } else if (!NavigateToOLFolder(*ns, Parent, parent, QString(), true, olFolderInbox)) {
      parent.reset();
    }
    if (!parent) throw EError(QStringLiteral("Cannot locate folder"));
    PMailFolder folder;
    if (AskFirst) {
      try {
        folder = parent->Folder(Name);
      } catch (const std::exception&) {
        folder.reset();
      }
      if (folder) {
        NewFolder.Init(path);
        NewFolder.EntryID = folder->EntryID();
        return true;
      }
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("The Outlook folder, %1, does not exist. Do you want to create it?").arg(Name),
                          TMessageButtons::YesNo) == TMessageAnswer::No)
        return false;
    }
    folder = parent->AddFolder(Name);
    NewFolder.Init(path);
    NewFolder.EntryID = folder->EntryID();
    return true;
  } catch (const std::exception& E) {
    NewFolder.Clear();
    Log(QStringLiteral("CreateOutlookFolder"), ErrorText(E));
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Warning,
                      QStringLiteral("An error was encountered creating the Outlook folder, %1: %2").arg(Name, ErrorText(E)));
    return false;
  }
}

int OutlookFolderItemCount(const TOutlookFolder& Folder, int DefaultKind, bool ShowErrors) {
  try {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    PMailFolder folder;
    if (DefaultKind == -1) {
      if (!NavigateToOLFolder(*ns, Folder, folder, QString(), ShowErrors, olFolderInbox)) return -1;
    } else {
      folder = ns->GetDefaultFolder(DefaultKind);
    }
    return folder->ItemCount();
  } catch (const std::exception& E) {
    Log(QStringLiteral("OutlookFolderItemCount"), ErrorText(E));
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered connecting to Outlook: ") + ErrorText(E));
    return -1;
  }
}

int DefaultFolderItemCount(int DefaultKind, bool ShowErrors) {
  return OutlookFolderItemCount(TOutlookFolder(), DefaultKind, ShowErrors);
}

int CountOutlookFolderItems(const TOutlookFolder& Folder, bool ShowErrors) {
  return OutlookFolderItemCount(Folder, -1, ShowErrors);
}

bool TestOutlookFolder(const TOutlookFolder& Folder, bool ShowResult) {
  const int count = CountOutlookFolderItems(Folder, true);
  if (ShowResult && count >= 0)
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Quorvant successfully connected to the specified Outlook folder.\r\n\r\n"
                                   "It contains %1 messages.")
                        .arg(count));
  return count >= 0;
}

void ResetOutlookModule() {
  ResetItemRoutines();
  UninitializeExtendedMAPI();
  Module().MAPIUtils.reset();
  Module().VersionCode = 0;
  Module().ClassName.clear();
  Module().OwnSwitch = TOutlookSettings();
}
