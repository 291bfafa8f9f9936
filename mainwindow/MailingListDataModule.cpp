#include "mainwindow/MailingListDataModule.h"

#include "mainwindow/MemberDataModule.h"

namespace {
TMailingListDataModule* gDataModule = nullptr;
TMailingListDataModuleFactory& Factory() {
  static TMailingListDataModuleFactory factory;
  return factory;
}
}  // namespace

TMailingListDataModule::TMailingListDataModule() { gDataModule = this; }

TMailingListDataModule::~TMailingListDataModule() {
  if (gDataModule == this) gDataModule = nullptr;
}

TMailingListDataModule* dmML() { return gDataModule; }

void SetMailingListDataModuleFactory(TMailingListDataModuleFactory F) { Factory() = std::move(F); }

std::unique_ptr<TMailingListDataModule> CreateMailingListDataModule() {
  if (Factory()) return Factory()();
  return std::make_unique<TMemberDataModule>();
}
