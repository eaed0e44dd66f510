#pragma once
// Colouring of isosurfaces: a custom colour, a scheme (the grid scheme over a named grid) and the
// volumetric display; the reverse-side colour, transparency, histogram and style are carried for
// the host, which shows and edits them.
#include "coloring/CmdColorBase.h"

namespace Veltrane_Commands {

class CmdColorIsosurface : public CmdColorBase {
public:
    CmdColorIsosurface();
    CmdColorIsosurface(const CmdColorIsosurface& other);
    CmdColorIsosurface& operator=(const CmdColorIsosurface& other);
    ~CmdColorIsosurface() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Surfaces"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    // Keeps the reverse-side colour, its switch and the style.
    void UndefineAll() override;

    CString GetGrid() const { return grid_.Get(); }
    // An empty name undefines the current level only.
    void SetGrid(const CString& name);
    // An empty name undefines both levels.
    void DefineGrid(const CString& name);
    void UndefineGrid() { grid_.Undefine(); }
    bool IsGridDefined() const { return grid_.IsDefined(); }
    const CStringArray& GetGridList() const { return gridList_; }
    CStringArray& GetGridList() { return gridList_; }
    void InitializeGridList(const Veltrane::TreeRoot* root);
    bool IsGridListEmpty() const { return gridList_.GetSize() < 1; }
    bool IsGridValid() const { return gridList_.GetSize() >= 1; }
    // The grid scheme over the named grid with these parameters; an empty name changes nothing.
    void UseGridColors(const CString& grid, const Veltrane::ColorMapParameters& parameters);

#define VELTRANE_PAIR(Name, Type, member)                                                          \
    Type Get##Name() const { return member.Get(); }                                                \
    void Set##Name(const Type& v) { member.Set(v); }                                               \
    void Define##Name(const Type& v) { member.Define(v); }                                         \
    void Undefine##Name() { member.Undefine(); }                                                   \
    bool Is##Name##Defined() const { return member.IsDefined(); }
    VELTRANE_PAIR(ReverseSideColor, Common::Color, reverseSideColor_)
    VELTRANE_PAIR(ReverseSideColorEnabled, bool, reverseSideColorEnabled_)
    VELTRANE_PAIR(Transparent, bool, transparent_)
    VELTRANE_PAIR(TransparencyLevel, float, transparencyLevel_)
#undef VELTRANE_PAIR
    const Coloring::HistogramData& GetHistogram() const { return histogram_.Get(); }
    Coloring::HistogramData& GetHistogram() { return histogram_.Get(); }
    void SetHistogram(const Coloring::HistogramData& v) { histogram_.Set(v); }
    void DefineHistogram(const Coloring::HistogramData& v) { histogram_.Define(v); }
    void UndefineHistogram() { histogram_.Undefine(); }
    bool IsHistogramDefined() const { return histogram_.IsDefined(); }
    const Coloring::VolumetricDisplayData& GetVolumetricDisplay() const { return volumetric_.Get(); }
    Coloring::VolumetricDisplayData& GetVolumetricDisplay() { return volumetric_.Get(); }
    void SetVolumetricDisplay(const Coloring::VolumetricDisplayData& v) { volumetric_.Set(v); }
    void DefineVolumetricDisplay(const Coloring::VolumetricDisplayData& v) { volumetric_.Define(v); }
    void UndefineVolumetricDisplay() { volumetric_.Undefine(); }
    bool IsVolumetricDisplayDefined() const { return volumetric_.IsDefined(); }
    // The style is defined and solid (1).
    bool IsSolidStyle() const { return style_.IsDefined() && style_.Get() == 1; }

private:
    DefinableValuePair<CString> grid_;
    CStringArray gridList_;
    DefinableValuePair<Common::Color> reverseSideColor_;
    DefinableValuePair<bool> reverseSideColorEnabled_;
    DefinableValuePair<bool> transparent_;
    DefinableValuePair<float> transparencyLevel_;
    DefinableValuePair<Coloring::HistogramData> histogram_;
    DefinableValuePair<Coloring::VolumetricDisplayData> volumetric_;
    DefinableValue<int> style_;
};

} // namespace Veltrane_Commands
