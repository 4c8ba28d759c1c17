#pragma once
// The app layer may include the store, but not a folder the table does not know.
#include "store/EntryFile.h"
#include "gadgets/Widget.h"
