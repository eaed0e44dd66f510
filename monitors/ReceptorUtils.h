#pragma once
// The receptor of a binding-site study.
namespace Veltrane {
class Molecule;
class TreeRoot;
} // namespace Veltrane

namespace ReceptorUtils {

// The first member of the root's first child group labelled "RLX_Receptor" when that member is a
// molecule; otherwise (no such group, or its first member is no molecule) the first molecule of
// the tree; null without molecules.
Veltrane::Molecule* GetCurrentReceptor(const Veltrane::TreeRoot& root);

} // namespace ReceptorUtils
