#pragma once
// Colouring of molecular surfaces: a custom colour or a scheme (by atom, by charge, by an atom
// property, the grid scheme over a named grid) painted on the surfaces' vertices, and the four
// transparency values. The legend, the reverse-side colour and its switch are carried for the
// host. Failures carry a message: "No objects specified", "No changes specified".
#include "coloring/CmdColorBase.h"
#include "coloring/ColorSchemeNames.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

class CmdColorSurface : public CmdColorBase {
public:
    CmdColorSurface();
    CmdColorSurface(Coloring::SurfaceColorScheme scheme, const CString& grid);
    CmdColorSurface(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min, float max, bool clip,
                    const CString& grid);
    CmdColorSurface(const CmdColorSurface& other);
    CmdColorSurface& operator=(const CmdColorSurface& other);
    ~CmdColorSurface() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Surfaces"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    // Keeps the legend, the reverse-side colour, its switch and the wire-mesh style.
    void UndefineAll() override;

    // The stored surfaces that still resolve to solid surfaces under the root, in order.
    Veltrane::OrdCollection GetSurfacesToColor(Veltrane::TreeRoot* root) const;
    void SetSurfacesToColor(const Veltrane::OrdCollection& surfaces);

    CString GetGrid() const { return grid_.Get(); }
    void SetGrid(const CString& name);
    void DefineGrid(const CString& name);
    void UndefineGrid() { grid_.Undefine(); }
    bool IsGridDefined() const { return grid_.IsDefined(); }
    const CStringArray& GetGridList() const { return gridList_; }
    CStringArray& GetGridList() { return gridList_; }
    void InitializeGridList(const Veltrane::TreeRoot* root);
    bool IsGridListEmpty() const { return gridList_.GetSize() < 1; }
    bool IsGridValid() const { return gridList_.GetSize() >= 1; }
    bool IsColorSchemeValid() const { return true; }
    void UseGridColors(const CString& grid, const Veltrane::ColorMapParameters& parameters);

#define VELTRANE_PAIR(Name, Type, member)                                                          \
    Type Get##Name() const { return member.Get(); }                                                \
    void Set##Name(const Type& v) { member.Set(v); }                                               \
    void Define##Name(const Type& v) { member.Define(v); }                                         \
    void Undefine##Name() { member.Undefine(); }                                                   \
    bool Is##Name##Defined() const { return member.IsDefined(); }
    VELTRANE_PAIR(DisplayLegend, bool, displayLegend_)
    VELTRANE_PAIR(ReverseSideColor, Common::Color, reverseSideColor_)
    VELTRANE_PAIR(ReverseSideColorEnabled, bool, reverseSideColorEnabled_)
    VELTRANE_PAIR(Transparent, bool, transparent_)
    VELTRANE_PAIR(TransparencyLevel, float, transparencyLevel_)
    VELTRANE_PAIR(ReverseSideTransparent, bool, reverseSideTransparent_)
    VELTRANE_PAIR(ReverseSideTransparencyLevel, float, reverseSideTransparencyLevel_)
#undef VELTRANE_PAIR
    bool IsDisplayAsWireMeshStyle() const { return wireMesh_.IsDefined() && wireMesh_.Get(); }

private:
    DefinableValuePair<CString> grid_;
    CStringArray gridList_;
    DefinableValuePair<bool> displayLegend_;
    DefinableValuePair<Common::Color> reverseSideColor_;
    DefinableValuePair<bool> reverseSideColorEnabled_;
    DefinableValuePair<bool> transparent_;
    DefinableValuePair<float> transparencyLevel_;
    DefinableValuePair<bool> reverseSideTransparent_;
    DefinableValuePair<float> reverseSideTransparencyLevel_;
    DefinableValue<bool> wireMesh_;
    Veltrane::OIV::Array surfacesToColor_;
};

} // namespace Veltrane_Commands
