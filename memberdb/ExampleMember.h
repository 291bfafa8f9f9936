#pragma once

class TdmML;
struct TDatabaseProperties;

// The example member a new database shows until the first real subscription.
constexpr const char* ExampleMemberEmail = "example.member@example.com";

// Only while the member table, unfiltered, is empty: appends the example
// member with its details and "Web Site" value, joins it to the default
// group (source tag 113) and sets ContainsExampleEntry. Errors are swallowed.
void AddExampleMember(TdmML& DM, TDatabaseProperties& Properties);
// While ContainsExampleEntry is set: deletes the example member with its
// memberships and custom values and clears the flag (also when it is gone
// already and the member table is not filtered).
void RemoveExampleMember(TdmML& DM, TDatabaseProperties& Properties);
