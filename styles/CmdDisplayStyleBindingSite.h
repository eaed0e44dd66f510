#pragma once
// The binding-site display style: how every applicable site is drawn (none, points, mesh or
// solid surface, spheres), whether its surface is transparent, how its points are partitioned,
// and its colouring (by partition, by points, by site, or one custom colour). The probe radius
// travels with the command for the host; running it does not apply the radius.
#include "platform/model/molecules/BindingSite.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleBindingSite : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleBindingSite)
public:
    enum ColorScheme { Partition = 0, Points = 1, Site = 2 };

    CmdDisplayStyleBindingSite(Veltrane::BindingSite::DisplayStyle style, bool transparent, int partitions);
    // Colour mapping over "Blue-Green-Red"; the scheme "Partition", "Site", or "Points" for any
    // other value. Transparent and defined.
    explicit CmdDisplayStyleBindingSite(int scheme = Points);
    CmdDisplayStyleBindingSite(const CmdDisplayStyleBindingSite& other);
    ~CmdDisplayStyleBindingSite() override;
    CmdDisplayStyleBindingSite& operator=(const CmdDisplayStyleBindingSite& other);

    // In this order only, each optional: a style word ("none", "points", "meshsurface",
    // "solidsurface", "spheres"), "colorscheme NAME", "transparent" or "opaque", an integer
    // partitioning. A word that fits none of the items still to come ends the reading. Never null.
    static CmdDisplayStyleBindingSite* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    // ---- Binding-site style ----
    virtual bool IsPartitioningDefined() const { return partitioningDefined_; }
    virtual bool IsPartitioningSuitable() const { return partitioningSuitable_; }
    virtual int GetPartitioning() const { return partitioning_; }
    virtual const CStringArray& GetPartitionList() const { return partitionList_; }
    virtual void SetPartitioning(long partitioning);
    virtual void UndefinePartitioning() { partitioningDefined_ = false; }
    virtual bool IsTransparentDefined() const { return transparentDefined_; }
    virtual bool GetTransparent() const { return transparent_; }
    virtual void SetTransparent(bool transparent);
    virtual void UndefineTransparent() { transparentDefined_ = false; }
    virtual bool IsProbeRadiusDefined() const { return probeRadiusDefined_; }
    virtual double GetProbeRadius() const { return probeRadius_; }
    virtual void SetProbeRadius(double radius);
    virtual void UndefineProbeRadius() { probeRadiusDefined_ = false; }
    // Appends "Partition 1" .. "Partition n" to the partition list.
    virtual void SetInitialPartitionValues(int count);

    static double GetDefaultProbeRadius() { return 1.5; }
    static double GetProbeRadiusMinimum() { return 0.1; }
    static double GetProbeRadiusMaximum() { return 5.0; }
    static bool ValidateProbeRadius(double radius) { return radius >= 0.1 && radius <= 5.0; }
    static CString GetColorSchemeName(int scheme);

protected:
    static bool ParseDisplayStyle(const CString& word, int& style);

private:
    int partitioning_ = -1;
    bool partitioningDefined_ = false;
    bool partitioningSuitable_ = false;
    CStringArray partitionList_;
    double probeRadius_ = 1.5;
    bool probeRadiusDefined_ = false;
    bool transparent_ = true;
    bool transparentDefined_ = true;
};

} // namespace Veltrane_Commands
