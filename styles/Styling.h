#pragma once
// Bond-order rules of the atom styles, and tests for one common style or size of a collection.
namespace Veltrane {
class BaseCollection;
}

namespace Veltrane_Commands {
namespace Styling {

// The twin of a style with bond orders shown (6 to 1, 7 to 2, 8 to 3, 10 to 9); other styles
// are returned unchanged.
int FixAtomDisplayStyleShowBondOrder(int style);
// The twin with bond orders hidden (1 to 6, 2 to 7, 3 to 8, 9 to 10); others unchanged.
int FixAtomDisplayStyleHideBondOrder(int style);
// False for the styles that hide bond orders (6, 7, 8, 10).
bool CheckAtomDisplayStyleShowBondOrder(int style);

// True, with the style, when the collection is not empty and every object has the same
// display style; `style` is 0 otherwise.
bool IsStyleDefined(const Veltrane::BaseCollection& objects, int& style);
// The same over atoms only (any other object gives false), comparing the styles with bond
// orders shown; the answer is that style.
bool IsAtomStyleDefined(const Veltrane::BaseCollection& objects, int& style);
// True, with the value, when the collection is not empty, every object is an atom and all
// have exactly the same size; `value` is 0.0 otherwise.
bool IsAtomBallSizeDefined(const Veltrane::BaseCollection& objects, float& value);
bool IsAtomCPKScaleDefined(const Veltrane::BaseCollection& objects, float& value);
bool IsAtomStickRadiusDefined(const Veltrane::BaseCollection& objects, float& value);
// The same over solid surfaces and their wire-mesh display; `flag` is false otherwise.
bool IsSurfaceDisplayAsWireMeshDefined(const Veltrane::BaseCollection& objects, bool& flag);

} // namespace Styling
} // namespace Veltrane_Commands
