#pragma once
#include <cstdint>

#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/Filters.h"

namespace Veltrane_Commands {

// A radius filter that also passes an object with an atom descendant within the radius.
class SpecialRadiusFilter : public Veltrane::FilterRadius {
public:
    SpecialRadiusFilter(const Veltrane::OrdCollection& centres, double radius, Veltrane::Filter::FilterMode mode);
    SpecialRadiusFilter(const SpecialRadiusFilter& other) = default;
    SpecialRadiusFilter& operator=(const SpecialRadiusFilter& other) = default;
    ~SpecialRadiusFilter() override;
    Veltrane::Filter* Copy() const override;
    bool DoTest(const Veltrane::Object* object) const override;
};

// Adds to the selection the objects within a radius of the selected geometric objects (or, in
// the outside mode, beyond it), optionally of one class only and completing residues.
class CmdSelectByRadius : public Veltrane::Command {
public:
    CmdSelectByRadius(bool outside, double radius, unsigned short targetClassType);
    CmdSelectByRadius(double radius, const CString& className, bool outside);
    CmdSelectByRadius(const CmdSelectByRadius& other) = default;
    CmdSelectByRadius& operator=(const CmdSelectByRadius& other) = default;
    ~CmdSelectByRadius() override;

    // "[inside|outside] RADIUS [CLASS]": null for a missing, negative or non-finite radius and
    // for a class word that names no class.
    static CmdSelectByRadius* Create(const char* text);

    void SetPostProcess(bool postProcess) { postProcess_ = postProcess; }
    bool IsPostProcessingRequired() const { return postProcess_; }
    void SetIncludeHiddenMolecules(bool include) { includeHiddenMolecules_ = include; }
    double GetRadius() const { return radius_; }
    bool IsOutside() const { return outside_; }
    unsigned short GetTargetClassType() const { return targetClassType_; }

    // Selects the whole residue of every selected atom (and keeps selected residues whole).
    static void PostProcessSelect(Veltrane::ChemDoc* doc, bool includeHiddenMolecules);

    UpdateHint GetUpdateHint() const override;
    // A geometric object is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    // The hidden-molecule rule, always applied.
    static bool HiddenMoleculeExcluded(Veltrane::Object* object);

private:
    double radius_;
    bool outside_;
    bool postProcess_ = false;
    unsigned short targetClassType_;
    bool includeHiddenMolecules_ = true;
};

} // namespace Veltrane_Commands

// Shows the atoms of the visible molecules that lie within a radius of the selection and hides
// the others. Visibility-locked atoms keep their visibility.
class CmdShowByRadius : public Veltrane_Commands::CommandWithUpdateHint {
public:
    explicit CmdShowByRadius(double radius);
    CmdShowByRadius(const CmdShowByRadius& other) = default;
    CmdShowByRadius& operator=(const CmdShowByRadius& other);
    ~CmdShowByRadius() override;

    // A leading number is the radius; 7.0 without one (or for a null text).
    static CmdShowByRadius* Create(const char* text);

    double GetRadius() const { return radius_; }
    // Something is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    double radius_;
};
