#pragma once
// The atom display style: the drawing style of atoms and bonds, the three atom sizes, and the
// atoms' colours by scheme, by a numeric property or by one custom colour.
#include "framework/detail/Defined.h"
#include "platform/model/molecules/Molecule.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleAtom : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleAtom)
public:
    // The built-in atom schemes (GetColorSchemeName gives their names).
    enum ColorScheme {
        CarbonsOnly = 0,
        Chirality = 1,
        Charge = 2,
        Element = 3,
        Group = 4,
        IsotropicDisplacement = 5,
        Molecule = 6,
        ParentColor = 7,
        PartialCharge = 8,
        MoleculeColor = 9,
        Cell = 10,
        Chain = 11,
        Residue = 12,
    };

    CmdDisplayStyleAtom();
    // Colour mapping by a scheme or property over the given range.
    CmdDisplayStyleAtom(const CString& scheme, SpectrumType spectrum, int bands, float min, float max, bool clip);
    // A style with its bond-order display; each size greater than 0.0 is set.
    CmdDisplayStyleAtom(Veltrane::Atom::DisplayStyle style, double stickSize, double ballSize, double cpkScale,
                        bool setSizeDefaults);
    explicit CmdDisplayStyleAtom(ColorScheme scheme);
    CmdDisplayStyleAtom(const CmdDisplayStyleAtom& other);
    ~CmdDisplayStyleAtom() override;
    CmdDisplayStyleAtom& operator=(const CmdDisplayStyleAtom& other);

    // A style word ("BallandStick", ...) or a scheme clause, with the options of the common
    // grammar and "CPKScale", "BallSize", "StickSize" followed by a size within its limits.
    // Never null: a text that matches nothing gives a command with nothing defined.
    static CmdDisplayStyleAtom* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    // Every atom under the root objects, each once, added to `out`; returns the size of `out`,
    // or the number of root objects found (0) when none is found.
    int GetApplicableObjectsFromRootObjects(Veltrane::TreeRoot* root, Veltrane::OrdCollection& out) const;
    // Whether a visible atom lies under one of the root objects.
    bool HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const;

    // Sizes: each setter also defines the value; the limits are checked by the factory only.
    float GetCPKScale() const { return cpkScale_.Get(); }
    void SetCPKScale(float scale);
    bool IsCPKScaleDefined() const { return cpkScale_.IsDefined(); }
    void UndefineCPKScale() { cpkScale_.Undefine(); }
    float GetBallSize() const { return ballSize_.Get(); }
    void SetBallSize(float size);
    bool IsBallSizeDefined() const { return ballSize_.IsDefined(); }
    void UndefineBallSize() { ballSize_.Undefine(); }
    float GetStickSize() const { return stickSize_.Get(); }
    void SetStickSize(float size);
    bool IsStickSizeDefined() const { return stickSize_.IsDefined(); }
    void UndefineStickSize() { stickSize_.Undefine(); }
    bool GetShowBondOrder() const { return showBondOrder_.Get(); }
    void SetShowBondOrder(bool show);
    bool IsShowBondOrderDefined() const { return showBondOrder_.IsDefined(); }
    void UndefineShowBondOrder() { showBondOrder_.Undefine(); }
    Common::Color GetCarbonsOnlyColor() const { return carbonsOnlyColor_.Get(); }
    void SetCarbonsOnlyColor(const Common::Color& color);
    bool IsCarbonsOnlyColorDefined() const { return carbonsOnlyColor_.IsDefined(); }
    void UndefineCarbonsOnlyColor() { carbonsOnlyColor_.Undefine(); }
    // The custom colour goes to carbon atoms only.
    void SetCarbonsOnly(bool on) { carbonsOnly_ = on; }
    bool GetCarbonsOnly() const { return carbonsOnly_; }
    bool GetSetSizeDefaults() const { return setSizeDefaults_; }
    void SetSetSizeDefaults(bool on) { setSizeDefaults_ = on; }

    // Size limits, inclusive.
    static double GetCPKScaleMinimum() { return 0.1; }
    static double GetCPKScaleMaximum() { return 2.5; }
    static bool ValidateCPKScale(double value);
    static double GetBallSizeMinimum() { return 0.1; }
    static double GetBallSizeMaximum() { return 2.0; }
    static bool ValidateBallSize(double value);
    static double GetStickSizeMinimum() { return 0.1; }
    static double GetStickSizeMaximum() { return 1.0; }
    static bool ValidateStickSize(double value);

    // The bond-order twins of the styles (see Styling).
    static int FixShowBondOrder(int style);
    static int FixHideBondOrder(int style);
    static bool CheckShowBondOrder(int style);

    // The name of a built-in scheme; "" for any other value.
    static CString GetColorSchemeName(ColorScheme scheme);

private:
    // Defines the bond-order display that a style implies (none for off, CPK and polyhedra).
    void SetBondOrderOfStyle(int style);
    void ApplyColor(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& targets);
    bool ApplyNamedScheme(Veltrane::TreeRoot* root, const Veltrane::OrdCollection& targets);
    void ApplyStyleAndSizes(const Veltrane::OrdCollection& targets) const;

    detail::Defined<float> cpkScale_{0.0f};
    detail::Defined<float> ballSize_{0.0f};
    detail::Defined<float> stickSize_{0.0f};
    detail::Defined<bool> showBondOrder_{false};
    detail::Defined<Common::Color> carbonsOnlyColor_;
    bool carbonsOnly_ = false;
    bool setSizeDefaults_ = true;
};

} // namespace Veltrane_Commands
