#pragma once
// Small helpers every command uses: the tree root of a document and the model casts and walks.
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"

namespace Veltrane_Commands::detail {

inline Veltrane::TreeRoot* RootOf(Veltrane::ChemDoc* doc) { return doc ? doc->GetTreeRoot() : nullptr; }
inline const Veltrane::TreeRoot* RootOf(const Veltrane::ChemDoc* doc) { return doc ? doc->GetTreeRoot() : nullptr; }

using Veltrane::Descendants;
using Veltrane::ModelCast;

} // namespace Veltrane_Commands::detail
