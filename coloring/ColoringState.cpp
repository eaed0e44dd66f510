/*
 * Holds the optional colour, scheme and colour map of a colouring command, and fills the lists a
 * user picks from. Setting a scheme can discard a custom colour, so the scheme goes first and the
 * colour after it. The property list is built from the two scheme lists, so those are assembled
 * before it.
 */
#include "coloring/ColoringState.h"

#include "platform/model/core/Collections.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;

namespace Veltrane_Commands::Coloring {

ColoringState::ColoringState() = default;

ColoringState::ColoringState(SpectrumType spectrum, int bands, bool clip)
{
    // No range is given, so 0 to 1 stands in until the bounds are calculated.
    autoCalculateMinMax_ = true;
    colorMap_.Define(ColorMapParameters(GetSpectrumName(spectrum), clip, 0.0, 1.0, bands));
}

ColoringState::ColoringState(SpectrumType spectrum, int bands, float min, float max, bool clip)
{
    colorMap_.Define(ColorMapParameters(GetSpectrumName(spectrum), clip, double(min), double(max), bands));
}

void ColoringState::SetScheme(const CString& name)
{
    scheme_.Set(name);
    // The name test ignores case. Undefine clears both levels of the colour, including one found
    // in the document.
    if (name.CompareNoCase(CustomColorScheme::GetDefaultName()) != 0) color_.Undefine();
}

void ColoringState::DefineScheme(const CString& name)
{
    const bool wasDefined = scheme_.IsDefined();
    scheme_.Define(name);  // the current level only when it had none
    // Read before Define, which would make it true. A scheme already set stays current, and its
    // colour survives.
    if (!wasDefined) SetScheme(name);
}

bool ColoringState::IsCustomColorDefined() const
{
    return scheme_.IsDefined() && color_.IsDefined() &&
           scheme_.Get().CompareNoCase(CustomColorScheme::GetDefaultName()) == 0;
}

void ColoringState::UndefineAll()
{
    color_.Undefine();
    scheme_.Undefine();
    colorMap_.Undefine();
}

void ColoringState::AssembleSchemeList(const SchemeListAssembler& assembler)
{
    schemeList_.RemoveAll();
    assembler.Assemble(schemeList_);
}

void ColoringState::AssembleColorMappableSchemeList(const ColorMappableSchemeListAssembler& assembler)
{
    colorMappableSchemeList_.RemoveAll();
    assembler.Assemble(colorMappableSchemeList_);
}

void ColoringState::AssembleColorMappablePropertyList(const ColorMappablePropertyListAssembler& assembler)
{
    colorMappablePropertyList_.RemoveAll();
    assembler.Assemble(schemeList_, colorMappableSchemeList_, colorMappablePropertyList_);
}

void ColoringState::CalculateMinMaxColorMappingValues(const OrdCollection& objects)
{
    // The bounds go in as the starting values, so the call can leave either one as it was.
    float min = colorMap_.Get().GetMin();
    float max = colorMap_.Get().GetMax();
    PropertyUtils::GetMinMaxPropertyValues(objects, scheme_.Get(), min, max);
    colorMap_.Get().SetMin(double(min));
    colorMap_.Get().SetMax(double(max));
}

} // namespace Veltrane_Commands::Coloring
