#pragma once
// The MFC-style collections: CArray and its typed arrays, CStringArray, CMap, CMapStringToPtr.
#include "platform/mfc/Array.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Types.h"
