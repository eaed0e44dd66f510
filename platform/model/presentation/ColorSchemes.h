#pragma once
// Colour schemes of the document model.
//
// A scheme computes a colour for each object it is applied to and sets it; with the record
// flag of ApplyScheme it also leaves a holder of itself (ColorSchemeWrapper) on every object it
// coloured, which the object reports as its scheme until another scheme replaces it. An object
// a scheme does not colour (an element scheme on a molecule) is left as it was.
//
// What the schemes paint:
//  - element: the element's present colour in the element table;
//  - parent colour, molecule colour: the colour of the parent, of the molecule above;
//  - chirality: by the atom's text property "Chirality": "R" orange, "S" cyan, else grey;
//  - molecule, chain and the named container schemes: one colour per container, taken from the
//    model's colour-by-index tables (the first container met takes the first palette colour,
//    and so on; resetting a table starts again); atoms outside such a container take their
//    element colour;
//  - carbons only: carbon atoms by molecule as above, other atoms by element;
//  - custom colour: one colour for every object; custom carbons: that colour on carbon atoms,
//    other atoms by element;
//  - colour-map schemes: a numeric value through ColorMapParameters (partial charge, the
//    property "Isotropic Displacement", or a named property as PropertyUtils reads it);
//    objects without the value, and clipped values, are grey.
// The object id a scheme is built with is kept and compared, and has no other effect.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/common/Color.h"
#include "platform/database/ObjectId.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"
#include "platform/utils/ColorMapParameters.h"

namespace Veltrane {

class BaseCollection;
class Object;
class TreeRoot;

// Numeric types of the scheme classes, with a parent each (ColorSchemes.cpp); IsA follows it.
// Add new classes before Count and to the table.
namespace ColorSchemeTypes {
enum : uint16_t {
    None = 0,
    ColorScheme,
    ColorSchemeElement, ColorSchemeParentColor, ColorSchemeMoleculeColor, ColorSchemeChirality,
    ColorSchemeMolecule, ColorSchemeCarbonsOnly, ColorSchemeChain, ColorSchemeNamed,
    CustomColorScheme, CustomCarbonsColorScheme,
    ColorMapColorSchemeBase, ColorSchemePartialCharge, ColorSchemeIsotropicDisplacement,
    ColorMapColorScheme, AtomicColorScheme, GridColorScheme,
    SecondaryColorScheme,  // SecondaryStructure.h
    // ResidueColorSchemes.h
    ColorSchemeHydrophobicity, ColorSchemeResidue, ColorSchemepKa, ColorSchemeCAlpha, ColorSchemeNCTerm,
    ColorSchemeAminoAcidChain, ColorSchemeNucleicAcid, ColorSchemeBaseType,
    ColorSchemePartition, ColorSchemePoints, ColorSchemeSite,
    // ResidueColorSchemes.h
    ColorSchemeAminoAcidCustom, BackboneColorScheme, BasepairColorScheme,
    ColorSchemeLabelDefault,
    Count
};
// Whether `type` is `ancestor` or derives from it. A type outside the table is itself, and
// derives from what RegisterType gave it.
bool IsDerived(uint16_t type, uint16_t ancestor);
// Gives a scheme type numbered outside the table (Count or above) its parent.
void RegisterType(uint16_t type, uint16_t parent);
} // namespace ColorSchemeTypes

// The colour-by-index tables of one model: named tables (the general one is named "") that
// give each key met a colour of a fixed palette, in the order the keys were first met.
class ColorByIndexTables {
public:
    static constexpr const char* General = "";

    // The tables of a model; null when there are none and `create` is false.
    static ColorByIndexTables* GetInstance(uint16_t modelId, bool create);
    // The tables of the tree's model. A model id that now names another document's tree (ids
    // wrap around) starts with empty tables.
    static ColorByIndexTables* GetInstance(const TreeRoot* root, bool create);
    // The palette colour of an index (the palette repeats).
    static const Common::Color& GetPaletteColor(int index);
    static int GetPaletteSize();

    // The colour of a key; a new key takes the next palette colour.
    Common::Color GetColor(const CString& table, const std::string& key);
    // The number of keys in a table.
    int GetSize(const CString& table) const;
    // Empties one table.
    void Reset(const CString& table);

    // A scoped lock of the tables: 0 read, 1 write. Nested locks are counted.
    class Locker {
    public:
        Locker(ColorByIndexTables* tables, int mode);
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        ColorByIndexTables* tables_;
        int mode_;
    };
    bool IsWriteLocked() const { return writeLocks_ > 0; }
    // How many times a write lock was taken (a test can see that a reset was locked).
    int GetWriteLockCount() const { return writeLockCount_; }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, int>> tables_;
    uint32_t rootNumber_ = 0;  // the tree whose tables these are, once known
    int readLocks_ = 0;
    int writeLocks_ = 0;
    int writeLockCount_ = 0;
};

class ColorScheme {
public:
    static constexpr uint16_t classType = ColorSchemeTypes::ColorScheme;

    explicit ColorScheme(Ostrel::ObjectId id = Ostrel::ObjectId()) : id_(id) {}
    virtual ~ColorScheme();

    virtual uint16_t GetClassType() const { return classType; }
    bool IsA(uint16_t type) const { return ColorSchemeTypes::IsDerived(GetClassType(), type); }
    // The name the scheme is known by ("Element", a property name, ...).
    virtual CString GetName() const = 0;
    virtual ColorScheme* Clone() const = 0;
    Ostrel::ObjectId GetObjectId() const { return id_; }

    // Same class and same arguments.
    bool IsEqual(const ColorScheme& other) const;

    virtual void ApplyScheme(Object* object, bool record);
    virtual void ApplyScheme(const BaseCollection& objects, bool record);
    // The colour the scheme gives an object, without setting it; false when it gives none.
    bool GetObjectColor(const Object& object, Common::Color& color) const;

protected:
    // What one application needs again and again: the colour-by-index tables of the tree.
    struct Context {
        ColorByIndexTables* GetTables(const Object& object);
        const TreeRoot* root = nullptr;
        ColorByIndexTables* tables = nullptr;
    };
    virtual bool ComputeColor(const Object& object, Context& context, Common::Color& color) const = 0;
    // Compares the arguments with those of a scheme of the same class.
    virtual bool SameArguments(const ColorScheme& other) const;

private:
    Ostrel::ObjectId id_;
};

// Declares the class type and the copy of a scheme class.
#define VELTRANE_COLOR_SCHEME(Name)                                                                \
public:                                                                                            \
    static constexpr uint16_t classType = ::Veltrane::ColorSchemeTypes::Name;                      \
    uint16_t GetClassType() const override { return classType; }                                   \
    ::Veltrane::ColorScheme* Clone() const override { return new Name(*this); }                    \
                                                                                                   \
private:

class ColorSchemeElement : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeElement)
public:
    explicit ColorSchemeElement(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Element"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeParentColor : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeParentColor)
public:
    explicit ColorSchemeParentColor(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Parent Color"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeMoleculeColor : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeMoleculeColor)
public:
    explicit ColorSchemeMoleculeColor(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Molecule Color"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeChirality : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeChirality)
public:
    explicit ColorSchemeChirality(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Chirality"; }
    static const char* GetChiralityPropertyName() { return "Chirality"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeMolecule : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeMolecule)
public:
    explicit ColorSchemeMolecule(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Molecule"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeCarbonsOnly : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeCarbonsOnly)
public:
    explicit ColorSchemeCarbonsOnly(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Carbons Only"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

class ColorSchemeChain : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeChain)
public:
    explicit ColorSchemeChain(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Chain"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

// A scheme known by name. The names it paints (without regard to case): "Chain", "Residue"
// (by residue name), "Group" (by parent), "Cell", "Molecule", "Charge" (formal charge: negative
// red, neutral white, positive blue), and "AminoAcid", "AminoAcidChain", "Nucleotide" and
// "NucleicAcidChain", each with a colour-by-index table of that name. Any other name colours
// nothing.
class ColorSchemeNamed : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeNamed)
public:
    explicit ColorSchemeNamed(const CString& name, Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return name_; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    enum class Kind { None, Chain, Residue, Group, Cell, Molecule, Charge, AminoAcid, AminoAcidChain, Nucleotide,
                      NucleicAcidChain };
    CString name_;
    Kind kind_;
};

class CustomColorScheme : public ColorScheme {
    VELTRANE_COLOR_SCHEME(CustomColorScheme)
public:
    explicit CustomColorScheme(const Common::Color& color, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), color_(color)
    {
    }
    static CString GetDefaultName() { return "Custom"; }
    CString GetName() const override { return GetDefaultName(); }
    const Common::Color& GetColor() const { return color_; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    Common::Color color_;
};

class CustomCarbonsColorScheme : public ColorScheme {
    VELTRANE_COLOR_SCHEME(CustomCarbonsColorScheme)
public:
    explicit CustomCarbonsColorScheme(const Common::Color& color, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), color_(color)
    {
    }
    static CString GetDefaultName() { return "Custom Carbons"; }
    CString GetName() const override { return GetDefaultName(); }
    const Common::Color& GetColor() const { return color_; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    Common::Color color_;
};

// Labels in their default colour (the object's own default).
class ColorSchemeLabelDefault : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeLabelDefault)
public:
    explicit ColorSchemeLabelDefault(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Label Default"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
};

// Base of the schemes that map a numeric value through colour-map parameters.
class ColorMapColorSchemeBase : public ColorScheme {
public:
    static constexpr uint16_t classType = ColorSchemeTypes::ColorMapColorSchemeBase;
    uint16_t GetClassType() const override { return classType; }

    explicit ColorMapColorSchemeBase(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), parameters_(parameters)
    {
    }
    const ColorMapParameters& GetColorMapParameters() const { return parameters_; }

protected:
    // The value of an object; false when it has none.
    virtual bool GetValue(const Object& object, double& value) const = 0;
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    ColorMapParameters parameters_;
};

// Atoms by partial charge.
class ColorSchemePartialCharge : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(ColorSchemePartialCharge)
public:
    explicit ColorSchemePartialCharge(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id)
    {
    }
    CString GetName() const override { return "Partial Charge"; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool GetValue(const Object& object, double& value) const override;
};

// Objects by their numeric property "Isotropic Displacement".
class ColorSchemeIsotropicDisplacement : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(ColorSchemeIsotropicDisplacement)
public:
    explicit ColorSchemeIsotropicDisplacement(const ColorMapParameters& parameters,
                                              Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id)
    {
    }
    CString GetName() const override { return "Isotropic Displacement"; }
    static const char* GetPropertyName() { return "Isotropic Displacement"; }

protected:
    bool GetValue(const Object& object, double& value) const override;
};

// Objects by a named numeric property.
class ColorMapColorScheme : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(ColorMapColorScheme)
public:
    ColorMapColorScheme(const CString& propertyName, const ColorMapParameters& parameters,
                        Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id), propertyName_(propertyName)
    {
    }
    CString GetName() const override { return propertyName_; }
    const CString& GetPropertyName() const { return propertyName_; }

protected:
    bool GetValue(const Object& object, double& value) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    CString propertyName_;
};

// Objects (surfaces) by a numeric property of the atoms; here it reads the objects' own values.
class AtomicColorScheme : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(AtomicColorScheme)
public:
    AtomicColorScheme(const ColorMapParameters& parameters, const CString& propertyName,
                      Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id), propertyName_(propertyName)
    {
    }
    CString GetName() const override { return propertyName_; }
    const CString& GetPropertyName() const { return propertyName_; }

protected:
    bool GetValue(const Object& object, double& value) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    CString propertyName_;
};

// Colouring by the values of a named volume grid. The grid lookup belongs to the surfaces;
// until a grid is attached the scheme colours nothing.
class GridColorScheme : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(GridColorScheme)
public:
    GridColorScheme(const ColorMapParameters& parameters, const CString& gridName,
                    Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id), gridName_(gridName)
    {
    }
    // The fixed name of the grid scheme.
    static CString GetColorSchemeName() { return "Grid"; }
    CString GetName() const override { return GetColorSchemeName(); }
    const CString& GetGridName() const { return gridName_; }

protected:
    bool GetValue(const Object& object, double& value) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    CString gridName_;
};

// The holder of an object's scheme: empty (no scheme) or a shared, unchangeable scheme.
class ColorSchemeWrapper {
public:
    ColorSchemeWrapper() = default;
    // Holds a copy of the scheme.
    explicit ColorSchemeWrapper(const ColorScheme& scheme) : scheme_(scheme.Clone()) {}
    explicit ColorSchemeWrapper(std::shared_ptr<const ColorScheme> scheme) : scheme_(std::move(scheme)) {}

    bool IsEmpty() const { return !scheme_; }
    const ColorScheme* GetColorScheme() const { return scheme_.get(); }
    const std::shared_ptr<const ColorScheme>& GetShared() const { return scheme_; }
    // The scheme's name; "" when empty.
    CString GetColorSchemeName() const;

    // Equal when both are empty, or both hold schemes of one class with equal arguments.
    bool operator==(const ColorSchemeWrapper& other) const;
    bool operator!=(const ColorSchemeWrapper& other) const { return !(*this == other); }

private:
    std::shared_ptr<const ColorScheme> scheme_;
};

// Gathers scheme names from objects: each name once, in the order first offered.
class ColorSchemeCollectorV1 {
public:
    void AddScheme(const CString& name);
    void AddSchemes(const CStringArray& names);
    // Appends the names gathered to `out`.
    void GetSchemes(CStringArray& out) const;
    int GetCount() const { return names_.GetSize(); }

private:
    CStringArray names_;
    std::unordered_map<std::string, int> seen_;
};

// The scheme names the objects of a class offer (the classes not listed offer none).
void GetClassColorSchemes(uint16_t classType, CStringArray& out);
void GetClassColorMapSchemes(uint16_t classType, CStringArray& out);

} // namespace Veltrane
