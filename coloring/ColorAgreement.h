#pragma once
// Whether the objects of a collection share one value of a colour attribute, and the functions
// that apply the scheme a colouring state names to atoms, chains, binding sites, isosurfaces and
// surfaces.
#include "coloring/ColoringState.h"
#include "platform/common/Color.h"
#include "platform/model/core/Collections.h"
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {
class NucleicAcidChain;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands::Coloring {

// Each query answers true, with the shared value in its output, when every object shares the
// value of the first; false (output reset) for an empty collection or a disagreement. Queries that
// name a class answer false for an object of another class.
bool IsColorDefined(const Veltrane::BaseCollection& objects, Common::Color& color);
bool HasDefinedColor(const Veltrane::BaseCollection& objects, const Common::Color& color);
bool IsColorSchemeDefined(const Veltrane::BaseCollection& objects, Veltrane::ColorSchemeWrapper& scheme);
bool HasDefinedColorScheme(const Veltrane::BaseCollection& objects, const Veltrane::ColorSchemeWrapper& scheme);
// The colour of the carbons (other atoms skipped); false when there is no carbon.
bool IsAtomCarbonsOnlyColorDefined(const Veltrane::BaseCollection& atoms, Common::Color& color);
bool IsBindingSiteColorPartitioningDefined(const Veltrane::BaseCollection& sites, int& partitioning);
bool IsBindingSitePropertyCountDefined(const Veltrane::BaseCollection& sites, int& count);
bool IsIsosurfaceReverseSideColorDefined(const Veltrane::BaseCollection& isosurfaces, Common::Color& color);
bool IsIsosurfaceReverseSideColorEnabledDefined(const Veltrane::BaseCollection& isosurfaces, bool& enabled);
bool IsIsosurfaceTransparencyLevelDefined(const Veltrane::BaseCollection& isosurfaces, float& level);
bool IsIsosurfaceTransparentDefined(const Veltrane::BaseCollection& isosurfaces, bool& transparent);
bool IsIsosurfaceGridDefined(const Veltrane::BaseCollection& isosurfaces, CString& grid);
bool IsIsosurfaceHistogramDefined(const Veltrane::BaseCollection& isosurfaces, HistogramData& histogram);
bool IsIsosurfaceVolumetricDisplayDefined(const Veltrane::BaseCollection& isosurfaces, VolumetricDisplayData& data);
bool IsSurfaceDisplayLegendDefined(const Veltrane::BaseCollection& surfaces, bool& legend);
bool IsSurfaceReverseSideColorDefined(const Veltrane::BaseCollection& surfaces, Common::Color& color);
bool IsSurfaceReverseSideColorEnabledDefined(const Veltrane::BaseCollection& surfaces, bool& enabled);
bool IsSurfaceReverseSideTransparencyLevelDefined(const Veltrane::BaseCollection& surfaces, float& level);
bool IsSurfaceReverseSideTransparentDefined(const Veltrane::BaseCollection& surfaces, bool& transparent);
bool IsSurfaceTransparencyLevelDefined(const Veltrane::BaseCollection& surfaces, float& level);
bool IsSurfaceTransparentDefined(const Veltrane::BaseCollection& surfaces, bool& transparent);
bool IsSurfaceGridDefined(const Veltrane::BaseCollection& surfaces, CString& grid);

// The histogram of an isosurface's grid in 100 bins (default data without a grid).
HistogramData DescribeIsosurfaceVolume(const Veltrane::Object& isosurface);
VolumetricDisplayData GetIsosurfaceVolumetricDisplay(const Veltrane::Object& isosurface);

// Each applies the state's current scheme; true when a scheme was applied.
bool ApplyAtomColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& atoms, ColoringState& state);
bool ApplyAminoAcidChainColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& chains,
                                    const Veltrane::OrdCollection& residues, ColoringState& state);
bool ApplyNucleicAcidChainColorScheme(Veltrane::TreeRoot* root, const Veltrane::NucleicAcidChain* chain,
                                      ColoringState& state);
bool ApplyNucleicAcidChainColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& chains,
                                      ColoringState& state);
bool ApplyBindingSiteColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& sites, ColoringState& state);
bool ApplyIsosurfaceColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& isosurfaces,
                                const CString& grid, ColoringState& state);
bool ApplySurfaceColorScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& surfaces, const CString& grid,
                             ColoringState& state);

} // namespace Veltrane_Commands::Coloring
