#include "mainwindow/PhoneNumberHook.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const QString&)> gValidPhone{"SetValidPhoneNumberHook", "the phone-number test"};

}  // namespace

void SetValidPhoneNumberHook(std::function<bool(const QString&)> Hook) { gValidPhone.Set(std::move(Hook)); }

bool ValidPhoneNumber(const QString& Number) { return gValidPhone.Provided() && gValidPhone(Number); }
