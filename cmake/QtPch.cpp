// The object of the precompiled header the Qt libraries share.
