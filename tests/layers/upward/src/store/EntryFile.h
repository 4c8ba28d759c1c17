#pragma once
// A store that reaches up into the program that runs it: what the layer check must refuse.
#include "app/Startup.h"
#include "console/Console.h"
