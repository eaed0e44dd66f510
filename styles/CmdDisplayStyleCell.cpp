/*
 * Carries style, stick radius, axis labelling and colour to the unit cells of a document. Each
 * setting has a defined flag, and Execute skips those that are undefined. SetInitialValues works
 * the other way round: it reads the cells and defines the settings on which they agree, so a
 * dialog can start from the present state. Create fills in nothing but the style.
 */
#include "styles/CmdDisplayStyleCell.h"

#include <climits>
#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/presentation/ColorSchemes.h"

using Veltrane::Cell;
using Veltrane::OrdCollection;

namespace Veltrane_Commands {

using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleCell, CmdDisplayStyle)

namespace {
// Radii that differ by no more than this count as one value for a dialog.
const float kRadiusTolerance = 0.01f;
} // namespace

CmdDisplayStyleCell::CmdDisplayStyleCell() = default;

CmdDisplayStyleCell::CmdDisplayStyleCell(Cell::DisplayStyle style, double stickRadius, bool labelAxes)
{
    SetStyle(style);
    // A radius of zero or below leaves the setting undefined, so Execute keeps the radius each
    // cell already has.
    if (stickRadius > 0.0) SetStickRadius(float(stickRadius));
    SetLabelAxes(labelAxes);
}

CmdDisplayStyleCell::CmdDisplayStyleCell(const CmdDisplayStyleCell& other) = default;
CmdDisplayStyleCell::~CmdDisplayStyleCell() = default;
CmdDisplayStyleCell& CmdDisplayStyleCell::operator=(const CmdDisplayStyleCell& other) = default;

Veltrane::Command* CmdDisplayStyleCell::Copy() const { return new CmdDisplayStyleCell(*this); }

void CmdDisplayStyleCell::SetStickRadius(float radius)
{
    stickRadius_ = radius;
    stickRadiusDefined_ = true;
}

void CmdDisplayStyleCell::SetLabelAxes(bool on)
{
    labelAxes_ = on;
    labelAxesDefined_ = true;
}

CmdDisplayStyleCell* CmdDisplayStyleCell::Create(const char* text)
{
    auto* command = new CmdDisplayStyleCell();
    if (!text) return command;
    // ParseStyle splits the text into the style word and a remainder, which is dropped here.
    // Trimming lets a word with blanks around it still match.
    CString style, rest;
    ParseStyle(text, style, rest);
    style.Trim();
    // The index is the style number: "Off" gives 0, "Line" 1 and "Stick" 2, compared without
    // regard to case. Reordering the words would change which style is set. An unknown word leaves
    // the command as constructed.
    const char* const words[] = {"Off", "Line", "Stick"};
    for (int k = 0; k < 3; ++k)
        if (style.CompareNoCase(words[k]) == 0) command->SetStyle(k);
    return command;
}

bool CmdDisplayStyleCell::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Cell::classType, 1, INT_MAX, 0);
}

bool CmdDisplayStyleCell::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection cells;
    root->GetApplicableObjects(cells, Veltrane::Cell3d::classType, false);
    for (Veltrane::Object* object : cells) {
        Cell* cell = ModelCast<Cell>(object);
        if (!cell) continue;
        int flags = cell->GetAuxDisplay();
        if (IsStyleDefined()) cell->SetDisplayStyle(int(GetStyle()));
        // Bit 1 of the auxiliary display flags holds the axis labelling and the other bits are
        // kept: 6 becomes 7 when labelling is switched on, and 7 becomes 6 when it is switched
        // off.
        if (labelAxesDefined_) flags = labelAxes_ ? (flags | 1) : (flags & ~1);
        if (stickRadiusDefined_) cell->SetStickRadius(stickRadius_);
        if (IsColorDefined()) {
            Veltrane::CustomColorScheme(GetColor()).ApplyScheme(cell, true);
            UpdateUpdateHint(HintColors, false);
        }
        // Written on every pass; with labelling undefined the flags go back just as they were
        // read.
        cell->SetAuxDisplay(flags);
    }
    return true;
}

void CmdDisplayStyleCell::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    OrdCollection cells;
    root->GetApplicableObjects(cells, Cell::classType, false);
    SetObjectList(cells);
    bool first = true, styleCommon = false, radiusCommon = false, colorCommon = false, axesCommon = false;
    int style = 0;
    float radius = 0.0f;
    Common::Color color;
    bool axes = false;
    for (Veltrane::Object* object : cells) {
        const Cell* cell = ModelCast<Cell>(object);
        if (!cell) continue;
        const bool cellAxes = (cell->GetAuxDisplay() & 1) != 0;
        // The first cell that casts becomes the reference and starts every setting as common.
        // Later cells are compared with it, not with their neighbours.
        if (first) {
            style = cell->GetDisplayStyle();
            radius = cell->GetStickRadius();
            color = cell->GetColor();
            axes = cellAxes;
            styleCommon = radiusCommon = colorCommon = axesCommon = true;
            first = false;
            continue;
        }
        styleCommon = styleCommon && cell->GetDisplayStyle() == style;
        // With a reference of 0.20, a radius of 0.205 still counts as equal and 0.25 does not.
        // Because the test is a negated greater-than, a difference that is not a number also
        // counts as equal. The value later set is that of the first cell.
        radiusCommon = radiusCommon && !(std::fabs(cell->GetStickRadius() - radius) > kRadiusTolerance);
        colorCommon = colorCommon && cell->GetColor() == color;
        axesCommon = axesCommon && cellAxes == axes;
    }
    // No cell was found, so there are no reference values to take over and the settings stay as
    // they were.
    if (first) return;
    if (styleCommon) SetStyle(style);
    if (radiusCommon) SetStickRadius(radius);
    if (colorCommon) SetColor(color);
    if (axesCommon) SetLabelAxes(axes);
}

} // namespace Veltrane_Commands
