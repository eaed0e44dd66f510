/*
 * Gives the colouring commands a common set of accessors, nearly all of which forward to one
 * private ColoringState, so that a derived command adds just its own values and its target type. A
 * derived SetInitialValues fills the state and the name lists from the tree, the host reads or
 * edits them through the accessors, and the derived Do then writes what is defined to the objects.
 * The base itself does none of this work: its Copy gives null and its Do gives false.
 */
#pragma once
// The base of the colouring commands: a colouring state and the objects a dialog was filled from.
#include <memory>

#include "coloring/ColoringState.h"
#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/Collections.h"

namespace Veltrane {
// A forward declaration is enough because this header uses TreeRoot through pointers alone.
class TreeRoot;
}

namespace Veltrane_Commands {

class CmdColorBase : public CommandWithUpdateHint {
public:
    CmdColorBase();
    CmdColorBase(Coloring::SpectrumType spectrum, int bands, bool clip);
    CmdColorBase(Coloring::SpectrumType spectrum, int bands, float min, float max, bool clip);
    CmdColorBase(const CmdColorBase& other);
    CmdColorBase& operator=(const CmdColorBase& other);
    ~CmdColorBase() override;

    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    // The base is never copied or applied as such.
    Veltrane::Command* Copy() const override { return nullptr; }
    bool Do(Veltrane::ChemDoc*) override { return false; }
    CString GetName() const override { return "Color Objects"; }

    virtual bool IsCustomColorDefined() const { return state_.IsCustomColorDefined(); }
    // Fills the state from what the targets share (each colouring command its own way).
    virtual void SetInitialValues(const Veltrane::TreeRoot*) {}
    // A derived command with values of its own overrides this and calls the base version as well.
    // SetInitialValues in the derived commands calls it when there are no targets, and virtual
    // dispatch then clears the derived values too.
    virtual void UndefineAll() { state_.UndefineAll(); }

    void DefineColor(const Common::Color& c) { state_.DefineColor(c); }
    void SetColor(const Common::Color& c) { state_.SetColor(c); }
    Common::Color GetColor() const { return state_.GetColor(); }
    bool IsColorDefined() const { return state_.IsColorDefined(); }
    void UndefineColor() { state_.UndefineColor(); }
    void DefineScheme(const CString& name) { state_.DefineScheme(name); }
    void SetScheme(const CString& name) { state_.SetScheme(name); }
    CString GetScheme() const { return state_.GetScheme(); }
    bool IsSchemeDefined() const { return state_.IsSchemeDefined(); }
    void UndefineScheme() { state_.UndefineScheme(); }
    void DefineColorMap(const Veltrane::ColorMapParameters& p) { state_.DefineColorMap(p); }
    void SetColorMap(const Veltrane::ColorMapParameters& p) { state_.SetColorMap(p); }
    Veltrane::ColorMapParameters GetColorMap() const { return state_.GetColorMap(); }
    bool IsColorMapDefined() const { return state_.IsColorMapDefined(); }
    void UndefineColorMap() { state_.UndefineColorMap(); }
    void DefineDefaultScheme(const CString& name) { state_.DefineDefaultScheme(name); }
    CString GetDefaultScheme() const { return state_.GetDefaultScheme(); }
    bool IsDefaultSchemeDefined() const { return state_.IsDefaultSchemeDefined(); }
    void UndefineDefaultScheme() { state_.UndefineDefaultScheme(); }
    bool CheckAutoCalculateMinMaxValues() const { return state_.CheckAutoCalculateMinMaxValues(); }
    void SetAutoCalculateMinMaxValues(bool on) { state_.SetAutoCalculateMinMaxValues(on); }
    void CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects)
    {
        state_.CalculateMinMaxColorMappingValues(objects);
    }
    const CStringArray& GetSchemeList() const { return state_.GetSchemeList(); }
    // Gives the state's own array, not a copy, so a derived command can clear, refill or filter
    // the list in place and the const overload shows the result.
    CStringArray& GetSchemeList() { return state_.GetSchemeList(); }
    void GetSchemeList(CStringArray& out) const { state_.GetSchemeList(out); }
    const CStringArray& GetColorMappableSchemeList() const { return state_.GetColorMappableSchemeList(); }
    CStringArray& GetColorMappableSchemeList() { return state_.GetColorMappableSchemeList(); }
    void GetColorMappableSchemeList(CStringArray& out) const { state_.GetColorMappableSchemeList(out); }
    const CStringArray& GetColorMappablePropertyList() const { return state_.GetColorMappablePropertyList(); }
    CStringArray& GetColorMappablePropertyList() { return state_.GetColorMappablePropertyList(); }
    void GetColorMappablePropertyList(CStringArray& out) const { state_.GetColorMappablePropertyList(out); }

    // The objects SetInitialValues looked at, kept for the host; Do finds its targets anew.
    void SetApplicableObjects(const Veltrane::OrdCollection& objects);
    // Overwrites whatever the caller had in out: with nothing stored it is emptied, so old
    // contents never pass for applicable objects.
    void GetApplicableObjects(Veltrane::OrdCollection& out) const;

protected:
    void AssembleSchemeList(const Coloring::SchemeListAssembler& a) { state_.AssembleSchemeList(a); }
    void AssembleColorMappableSchemeList(const Coloring::ColorMappableSchemeListAssembler& a)
    {
        state_.AssembleColorMappableSchemeList(a);
    }
    void AssembleColorMappablePropertyList(const Coloring::ColorMappablePropertyListAssembler& a)
    {
        state_.AssembleColorMappablePropertyList(a);
    }
    const Coloring::ColoringState& GetColoringState() const { return state_; }
    // The derived Do methods hand the whole state to the functions that apply a scheme, so those
    // can read more than the scheme name.
    Coloring::ColoringState& GetColoringState() { return state_; }

private:
    Coloring::ColoringState state_;
    // Null until SetApplicableObjects is first called; GetApplicableObjects reports that the same
    // way as an empty collection.
    std::shared_ptr<Veltrane::OrdCollection> applicableObjects_;
};

} // namespace Veltrane_Commands
