/*
 * Applies the document's view matrix to the coordinates of its 3D objects, screen annotations
 * excepted, then resets the matrix to identity so that it does not act twice.
 */
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

void ChemDoc::ApplyMatrix()
{
    if (root_) {
        for (Geometric3d* object : Descendants<Geometric3d>(root_.get()))
            if (!object->IsA(ScreenAnnotation::classType)) object->SetXYZ(matrix_.Transform(object->GetXYZ()));
    }
    matrix_.SetIdentity();
}

} // namespace Veltrane
