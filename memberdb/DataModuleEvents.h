#pragma once

class TdmML;

// Connects the cache resets of the data module's tables: the group name
// caches on opening, posting and deleting in tblGroups, the group selection
// cache also on tblLinks, the custom-field caches on tblCustomFieldList.
void ConnectDataModuleEvents(TdmML& DM);
