#pragma once

class TdmML;

// The refresh of the data module's caches: the statistics counters held in
// memory are written to the statistics table, and the group-name, custom
// field, group information, reminder and web-form schema-name caches are
// emptied, so everything shown next is read again from the tables.
void ClearCaches(TdmML& DM);
