// Links a library that has an entry, but has none of its own.
extern "C" __attribute__((visibility("default"))) int noEntryPluginMarker() { return 1; }
