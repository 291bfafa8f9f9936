#include "memberdb/DataModuleEvents.h"

#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

void ConnectDataModuleEvents(TdmML& DM) {
  const TDataSetNotifyEvent Groups = [](TDataSet*) { ClearGroupNameCaches(); };
  DM.tblGroups->AfterOpen = DM.tblGroups->AfterPost = DM.tblGroups->AfterDelete = Groups;
  const TDataSetNotifyEvent Links = [](TDataSet*) { GroupSelectionCache().Clear(); };
  DM.tblLinks->AfterOpen = DM.tblLinks->AfterPost = DM.tblLinks->AfterDelete = Links;
  const TDataSetNotifyEvent Fields = [](TDataSet*) { ClearCustomFieldCaches(); };
  DM.tblCustomFieldList->AfterOpen = DM.tblCustomFieldList->AfterPost = DM.tblCustomFieldList->AfterDelete = Fields;
}
