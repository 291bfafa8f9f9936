#include "mainwindow/FolderExtractionProgramServices.h"

#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgAddFromFolder.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"

namespace {

// The add/remove request's source: addresses loaded from files.
constexpr int kLoadedAddresses = 1;

}  // namespace

void InstallFolderExtractionServices(Tfrmmain& Window) {
  SetExtractAddressesFromFolderHook([&Window] {
    TFolderExtractionSteps steps;
    steps.ProcessWebForm = [](const QString& FileName) { return ProcessWebFormFile(FileName); };
    steps.ProcessAddresses = [](const QString& Caption, const QString& Heading, const QStringList& Addresses) {
      RunProcessAddressesDialog(Caption, {Caption, Heading, kLoadedAddresses, Addresses});
    };
    RunAddFromFolder(GetSettingsIniFilename(), std::move(steps), &Window);
    return true;
  });
}
