/*
 * Copies an option set under another model id, looks up lights by index with a fallback, and
 * applies a set to a document. Applying works on a local copy, so the source set itself never
 * changes.
 */
#include "platform/model/core/Options.h"

#include "platform/model/core/ChemDoc.h"

namespace Veltrane {

DataModelOptions::DataModelOptions(const DataModelOptions& other, uint16_t modelId) : DataModelOptions(other)
{
    const Ostrel::ObjectId id = other.objectId;
    objectId = Ostrel::ObjectId::Make(modelId, id.GetClassType(), id.GetObjectNumber(), id.IsOffline());
}

const DataModelOptions::Light& DataModelOptions::LightAt(int i) const
{
    // The static light outlives the call, so the returned reference stays valid; with four lights,
    // index 4 or -1 ends up here.
    static const Light dark;
    return ValidLight(i) ? lights[size_t(i)] : dark;
}

std::array<DataModelOptions::Light, DataModelOptions::kMaxLights> DataModelOptions::DefaultLights()
{
    std::array<Light, kMaxLights> lights;
    lights[0].enabled = true;   // a head light
    lights[1].direction = Geometry::Point3d(1.0, 1.0, -1.0);
    lights[2].direction = Geometry::Point3d(-1.0, 1.0, -1.0);
    lights[3].direction = Geometry::Point3d(0.0, -1.0, -1.0);
    return lights;
}

void DataModelOptions::UpdateOptions(ChemDoc* doc) const
{
    if (!doc) return;
    DataModelOptions applied = *this;
    const DataModelOptions current = doc->GetOptions();
    // SetOptions takes the whole set, so the document's own switches must be copied in before it.
    applied.showHydrogens = current.showHydrogens;
    applied.updateHydrogens = current.updateHydrogens;
    doc->SetOptions(applied, true);
    doc->SetMatrix(modelMatrix, true);
    doc->SetViewSize(viewSize);
}

} // namespace Veltrane
