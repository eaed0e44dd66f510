#pragma once
// Colour schemes of binding sites. Applied to a site they colour the site and its points and
// record themselves on the site; applied to a point, they colour the point as its site would.
//  - site: one colour per site from the model's colour-by-index table "Site" (keyed by the site's
//    object number), on the site and every point;
//  - points: each point its own palette colour, in point order;
//  - partition: the points split into the site's colour-partitioning number of runs of equal
//    length in point order, each run one palette colour (one run when the site has none).
#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

class BindingSite;

class SiteColorScheme : public ColorScheme {
public:
    using ColorScheme::ColorScheme;

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    // The colour of the point at `index` of `count` points of the site; the site itself has index -1.
    virtual bool ComputeSiteColor(const BindingSite& site, int index, int count, Context& context,
                                  Common::Color& color) const = 0;

public:
    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;
};

class ColorSchemeSite : public SiteColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeSite)
public:
    explicit ColorSchemeSite(Ostrel::ObjectId id = Ostrel::ObjectId()) : SiteColorScheme(id) {}
    CString GetName() const override { return "Site"; }

protected:
    bool ComputeSiteColor(const BindingSite& site, int index, int count, Context& context,
                          Common::Color& color) const override;
};

class ColorSchemePoints : public SiteColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemePoints)
public:
    explicit ColorSchemePoints(Ostrel::ObjectId id = Ostrel::ObjectId()) : SiteColorScheme(id) {}
    CString GetName() const override { return "Points"; }

protected:
    bool ComputeSiteColor(const BindingSite& site, int index, int count, Context& context,
                          Common::Color& color) const override;
};

class ColorSchemePartition : public SiteColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemePartition)
public:
    explicit ColorSchemePartition(Ostrel::ObjectId id = Ostrel::ObjectId()) : SiteColorScheme(id) {}
    CString GetName() const override { return "Partition"; }

protected:
    bool ComputeSiteColor(const BindingSite& site, int index, int count, Context& context,
                          Common::Color& color) const override;
};

} // namespace Veltrane
