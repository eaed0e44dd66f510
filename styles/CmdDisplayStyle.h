#pragma once
// The base of every display-style command and the text grammar their factories share.
//
// A style command keeps each setting beside a defined flag and changes only what is defined.
// `Do` runs the style's own `Execute`, then the `Execute` of every added display-style command,
// all of them even after a failure, and succeeds when all did. `Execute` is pure here, so no
// style can fall back on the base command's `Execute`, which would run `Do` again.
#include <memory>
#include <vector>

#include "framework/detail/Defined.h"
#include "platform/common/Color.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/utils/ColorMapParameters.h"

namespace Veltrane {
class TreeRoot;
}

namespace Veltrane_Commands {

class CmdDisplayStyle : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdDisplayStyle)
public:
    // The spectra of the typed constructors (GetSpectrumName gives their names).
    enum SpectrumType {
        BlackWhite = 0,
        BlueGreenRed = 1,
        BlueRed = 2,
        BlueWhiteRed = 3,
        RedBlue = 4,
        Rainbow1 = 5,
        Rainbow1Reversed = 6,
        Rainbow2 = 7,
        Rainbow2Reversed = 8,
        RedWhiteBlue = 9,
        RedGreenBlue = 10,
        WhiteBlack = 11,
    };

    // What ParseParameters read from a factory's text.
    struct Parameters {
        bool styleDefined = false;
        CString style;
        bool schemeDefined = false;
        CString scheme;
        bool spectrumDefined = false;
        CString spectrum = "BlueGreenRed";
        bool bandsDefined = false;
        int bands = 4;
        bool clipDefined = false;
        bool clip = false;
        bool minDefined = false;
        double min = 0.0;
        bool maxDefined = false;
        double max = 1.0;
        bool gridDefined = false;
        CString grid;
    };

    CmdDisplayStyle();
    // Colour mapping over the spectrum from 0.0 to 1.0, with the range taken from the data.
    CmdDisplayStyle(SpectrumType spectrum, int bands, bool clip);
    CmdDisplayStyle(SpectrumType spectrum, int bands, float min, float max, bool clip);
    CmdDisplayStyle(const CmdDisplayStyle& other);
    ~CmdDisplayStyle() override;
    // Keeps the target's own object list.
    CmdDisplayStyle& operator=(const CmdDisplayStyle& other);

    // ---- Command ----
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    // The style's own changes; Do runs it and then the added commands.
    bool Execute(Veltrane::ChemDoc* doc) override = 0;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // ---- Display style ----
    virtual int GetObjectCount() const;
    virtual CString GetDefaultColorSchemeName();
    virtual void GetObjectList(Veltrane::OrdCollection& out) const;
    virtual void SetObjectList(const Veltrane::OrdCollection& objects);
    // Reads the present values of the targets into the command (empty here).
    virtual void SetInitialValues(const Veltrane::TreeRoot* root);
    virtual long GetStyle() const;
    virtual void SetStyle(long style);
    virtual bool IsStyleDefined() const;
    virtual void UndefineStyle();
    virtual Common::Color GetColor();
    virtual void SetColor(const Common::Color& color);
    virtual bool IsColorDefined() const;
    virtual void UndefineColor();
    // True when the scheme is the custom-colour scheme and a colour is defined.
    virtual bool IsCustomColorDefined() const;
    virtual CString GetSchemeName();
    // A scheme other than the custom-colour scheme drops a defined custom colour.
    virtual void SetSchemeName(const CString& name);
    virtual bool IsSchemeDefined() const;
    virtual void UndefineScheme();
    // Adds a copy of the command; false (nothing kept) when it cannot be copied.
    virtual bool AddDisplayStyleCommand(const Veltrane::Command* command);
    virtual Veltrane::ColorMapParameters GetColorMapParameters();
    virtual void SetColorMapParameters(const Veltrane::ColorMapParameters& parameters);
    virtual bool IsColorMappingDefined() const;
    virtual void UndefineColorMapping();

protected:
    // The colour map's minimum and maximum become the range of the property named by the
    // scheme over the objects (unchanged when no object has it).
    virtual void CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects);
    // The same for the property of that exact name.
    void CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects, const CString& propertyName);
    virtual void SetDefaultColorSchemeName(const CString& name);

public:
    // Root objects: when there are any, the command works only under them.
    int GetRootObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& out) const;
    bool HasRootObjects() const { return !rootObjects_.IsEmpty(); }
    void SetRootObjects(const Veltrane::BaseCollection& objects);

    // The lists a dialog offers; the overloads with an argument append to it.
    const CStringArray& GetSchemeList() const { return schemeList_; }
    CStringArray& GetSchemeList() { return schemeList_; }
    void GetSchemeList(CStringArray& out) const { out.Append(schemeList_); }
    const CStringArray& GetColorMappablePropertyNames() const { return colorMappablePropertyNames_; }
    CStringArray& GetColorMappablePropertyNames() { return colorMappablePropertyNames_; }
    void GetColorMappablePropertyNames(CStringArray& out) const { out.Append(colorMappablePropertyNames_); }
    const CStringArray& GetColorMappableSchemeNames() const { return colorMappableSchemeNames_; }
    CStringArray& GetColorMappableSchemeNames() { return colorMappableSchemeNames_; }
    void GetColorMappableSchemeNames(CStringArray& out) const { out.Append(colorMappableSchemeNames_); }
    // Whether the property list (as last built) holds the name exactly; false while it is empty.
    bool CheckColorMappableProperty(const CString& name) const;

    bool GetAutoMinMax() const { return autoMinMax_; }
    void SetAutoMinMax(bool on) { autoMinMax_ = on; }
    void SetWantsCheckpoint(HowBadly howBadly) { howBadly_ = howBadly; }
    // Sets (replace) or adds to the update hint.
    void UpdateUpdateHint(UpdateHint hint, bool replace);

    // The schemes the prototypes of the tree's classes of that type offer, then those the
    // objects offer; appended to `out`, each once.
    static void BuildSchemeList(const Veltrane::TreeRoot* root, uint16_t classType, CStringArray& out);
    // The spectrum name of a value; "" outside the enumeration.
    static CString GetSpectrumName(SpectrumType spectrum);

protected:
    // The schemes offered by the first descendant of `firstType` and by the first child of each
    // container of `secondType` objects, appended to the scheme list (colour-map schemes to
    // the colour-map scheme list), each once per call.
    void MakeSchemeList(const Veltrane::Object* object, uint16_t firstType, uint16_t secondType);
    void MakeColorMappableSchemeList(const Veltrane::Object* object, uint16_t firstType, uint16_t secondType);
    // Appends the numeric property names of the objects, sorted, that are not yet among the
    // schemes, colour-map schemes or properties, and rebuilds the property look-up set.
    void MakeColorMappablePropertiesList(const Veltrane::BaseCollection& objects,
                                         const Veltrane::ClassTypeArray& classTypes);

    // The grammar: a style word, or "ColorScheme" with a scheme name (and a grid name after
    // the grid scheme), then the options "Spectrum", "Bands", "Clip", "Min" and "Max" in any
    // order; other words are skipped. False when a clause is malformed; what was read before
    // stays in `p`.
    static bool ParseParameters(const char* text, Parameters& p);
    // Splits the text at its first blank.
    static void ParseStyle(const char* text, CString& style, CString& rest);
    // The standard use of a scheme clause: the scheme name, the automatic range unless both
    // bounds were given, and the colour map when a spectrum was given.
    void ApplySchemeClause(const Parameters& p);

private:
    void CopySubCommands(const CmdDisplayStyle& other);

    detail::Defined<int> style_{0};
    bool colorMappingDefined_ = false;
    bool schemeDefined_ = false;
    detail::Defined<Common::Color> color_;
    CString schemeName_;
    CString defaultColorSchemeName_;
    CStringArray schemeList_;
    CStringArray colorMappablePropertyNames_;
    CMapStringToPtr colorMappablePropertyMap_;
    CStringArray colorMappableSchemeNames_;
    std::unique_ptr<Veltrane::OrdCollection> objectList_;
    Veltrane::ColorMapParameters colorMapParameters_;
    bool autoMinMax_ = false;
    Veltrane::OIV::Array rootObjects_;
    HowBadly howBadly_ = NoCheckpoint;
    std::vector<std::unique_ptr<Veltrane::Command>> subCommands_;
    UpdateHint updateHint_ = HintContent;
};

} // namespace Veltrane_Commands
