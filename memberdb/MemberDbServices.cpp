#include "memberdb/MemberDbServices.h"

namespace {

TMemberDbServices DefaultServices;
TMemberDbServices* InstalledServices = nullptr;

}  // namespace

void SetMemberDbServices(TMemberDbServices* Services) { InstalledServices = Services; }

TMemberDbServices& MemberDbServices() { return InstalledServices ? *InstalledServices : DefaultServices; }
