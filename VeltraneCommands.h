#pragma once
// Every public header of the command library; a host includes this and platform/Platform.h.

// Command framework
#include "framework/CmdNull.h"
#include "framework/CommandDecorator.h"
#include "framework/CommandWithMultipleResults.h"
#include "framework/CommandWithUpdateHint.h"
#include "framework/MacroCommand.h"
