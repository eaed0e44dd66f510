/*
 * Turns a binding site and its points into colours and writes them to the objects, together with a
 * record of the scheme when asked. Both ApplyScheme overloads and ComputeColor end in the virtual
 * ComputeSiteColor, which the concrete schemes answer from the site, the point's position and the
 * number of points. A false answer leaves that object's colour and record as they were.
 */
#include "platform/model/presentation/SiteColorSchemes.h"

#include <string>

#include "platform/model/core/Collections.h"
#include "platform/model/molecules/BindingSite.h"

namespace Veltrane {

namespace {

// The site's points in order, and the position of `point` among them (-1 when it is not one).
int PointsOf(const BindingSite& site, const Object* point, int& position)
{
    int count = 0;
    position = -1;
    for (const TreeNode* child : site.GetChildren()) {
        if (!child->IsA(ClassTypes::BindingSitePoint)) continue;
        // A null point matches no child, so a caller that needs just the count passes null.
        if (child == point) position = count;
        ++count;
    }
    return count;
}

} // namespace

bool SiteColorScheme::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    if (const BindingSite* site = ModelCast<BindingSite>(&object)) {
        int unused;
        return ComputeSiteColor(*site, -1, PointsOf(*site, nullptr, unused), context, color);
    }
    // The point must lie directly under the site; its position comes from a walk over its
    // siblings.
    const BindingSite* site = object.IsA(ClassTypes::BindingSitePoint) ? ModelCast<BindingSite>(object.GetParent()) : nullptr;
    if (!site) return false;
    int position;
    const int count = PointsOf(*site, &object, position);
    return ComputeSiteColor(*site, position, count, context, color);
}

void SiteColorScheme::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void SiteColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    // A site stands for itself and its points; each point's position is worked out once.
    const ColorSchemeWrapper holder(record ? std::shared_ptr<const ColorScheme>(Clone()) : nullptr);
    Context context;
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        BindingSite* site = ModelCast<BindingSite>(object);
        if (!site) {
            Common::Color color;
            // Points picked without their site come through here, while null entries and objects
            // that belong to no site are skipped.
            if (object && ComputeColor(*object, context, color)) {
                object->SetColor(color);
                if (record) object->SetColorSchemeWrapper(holder);
            }
            continue;
        }
        int unused;
        const int count = PointsOf(*site, nullptr, unused);
        Common::Color color;
        if (ComputeSiteColor(*site, -1, count, context, color)) {
            site->SetColor(color);
            if (record) site->SetColorSchemeWrapper(holder);
        }
        int index = 0;
        for (TreeNode* child : site->GetChildren()) {
            if (!child->IsA(ClassTypes::BindingSitePoint)) continue;
            // The index moves on even when the scheme gives no colour, so later points keep their
            // place.
            if (ComputeSiteColor(*site, index++, count, context, color)) {
                child->SetColor(color);
                if (record) child->SetColorSchemeWrapper(holder);
            }
        }
    }
}

bool ColorSchemeSite::ComputeSiteColor(const BindingSite& site, int, int, Context& context, Common::Color& color) const
{
    ColorByIndexTables* tables = context.GetTables(site);
    if (!tables) return false;
    color = tables->GetColor("Site", std::to_string(site.GetOID()));
    return true;
}

bool ColorSchemePoints::ComputeSiteColor(const BindingSite&, int index, int, Context&, Common::Color& color) const
{
    if (index < 0) return false;  // the points only
    color = ColorByIndexTables::GetPaletteColor(index);
    return true;
}

bool ColorSchemePartition::ComputeSiteColor(const BindingSite& site, int index, int count, Context&,
                                            Common::Color& color) const
{
    if (index < 0) return false;
    const int parts = site.GetColorPartitioning() > 0 ? site.GetColorPartitioning() : 1;
    // Rounding up keeps the runs within the number of parts: 7 points in 3 parts give runs of (7 +
    // 2) / 3 = 3, so points 0-2, 3-5 and 6 take palette colours 0, 1 and 2.
    const int run = count > 0 ? (count + parts - 1) / parts : 1;
    color = ColorByIndexTables::GetPaletteColor(index / run);
    return true;
}

} // namespace Veltrane
