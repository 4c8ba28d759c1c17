#pragma once
#include "store/EntryFile.h"
#include "gadgets/Widget.h"
