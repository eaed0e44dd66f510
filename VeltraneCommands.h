#pragma once
// Every public header of the command library; a host includes this and platform/Platform.h.

// Command framework
#include "framework/CmdNull.h"
#include "framework/CommandDecorator.h"
#include "framework/CommandWithMultipleResults.h"
#include "framework/CommandWithUpdateHint.h"
#include "framework/MacroCommand.h"

// Document commands: view fitting
#include "document/CmdFitView.h"
#include "document/CmdIsosurfaceCenter.h"

// Selection
#include "selection/CmdSelect.h"

// Labels and the 3D pointer
#include "labels/CmdAnnotation3d.h"
#include "labels/CmdGoto3dPointer.h"
#include "labels/Pointer3dState.h"
#include "labels/Pointer3dUtils.h"

// Monitors
#include "monitors/CmdDistanceMonitor.h"
#include "monitors/CmdMonitor.h"

// Structure editing
#include "editing/CmdSketch.h"
#include "editing/CmdSketchAtom.h"

// Display styles and colouring
#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
#include "styles/CmdDisplayStyle.h"
#include "styles/CmdDisplayStyleAtom.h"
#include "styles/Styling.h"

// Molecule import and the import style sets
#include "exchange/CmdImport.h"
#include "styles/CmdImportApplyStyle.h"

// Surfaces and their display styles
#include "styles/CmdDisplayStyleIsosurface.h"
#include "styles/CmdDisplayStyleSurface.h"
#include "styles/VolumeHistogram.h"
#include "surfaces/CmdSurface.h"
