#pragma once
// The public headers of the framework family.
#include "framework/CmdEvent.h"
#include "framework/CmdNull.h"
#include "framework/CommandDecorator.h"
#include "framework/CommandWithMultipleResults.h"
#include "framework/CommandWithUpdateHint.h"
#include "framework/MacroCommand.h"
