#pragma once
#include <cstdint>

#include "platform/common/Color.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

// One element of the periodic table; its colour and radius may be changed for the process.
class Element {
public:
    Element(int number, const char* symbol, const char* name, float vdwRadius, float covalentRadius, uint32_t rgba);
    int GetType() const { return number_; }
    int GetAtomicNumber() const { return number_; }
    const CString& GetSymbol() const { return symbol_; }
    const CString& GetName() const { return name_; }
    float GetVDWRadius() const { return vdwRadius_; }
    float GetCovalentRadius() const { return covalentRadius_; }
    const Common::Color& GetColor() const { return color_; }
    const Common::Color& GetDefaultColor() const { return defaultColor_; }
    void SetColor(const Common::Color& c) { color_ = c; }
    void SetVDWRadius(float r) { vdwRadius_ = r; }

    // ---- Element classes (structure editing) ----
    // Metals: the alkali and alkaline-earth metals, the transition metals, lanthanides and
    // actinides, and Al, Ga, In, Sn, Tl, Pb, Bi and Po. Metalloids are no metals.
    static bool IsMetal(int elementType);
    // Whether an element takes an oxidation state: -4 to +8 for element 0 (any element) and for
    // the elements of the table, nothing outside it (AtomChemistry.cpp).
    static bool IsValidOxidationState(int elementType, int state);
    // Whether atoms of the element are given hydrogens to fill their valence (the organic
    // elements: H, B, C, N, O, F, Si, P, S, Cl, Ge, As, Se, Br, Te, I).
    static bool HasImplicitHydrogens(int elementType);

private:
    int number_;
    CString symbol_, name_;
    float vdwRadius_, covalentRadius_;
    Common::Color color_, defaultColor_;
};

// The process-wide element table: elements 1 to 118, plus 0 for an unknown element ("Du").
class ElementFactory {
public:
    static ElementFactory* GetElementFactory();
    static constexpr int MaxAtomicNumber = 118;

    Element* FindElement(const CString& symbol) const;          // symbol, case-insensitive
    Element* FindElementByName(const CString& name) const;      // exact name
    Element* FindElementByAtomicNumber(int z) const;            // null outside 0..118
    CString GetElementSymbol(int z) const;
    bool ChangeVDWRadius(int z, float radius);
    // Restores every colour and radius of the table.
    void Reset();

private:
    ElementFactory();
    Element* elements_[MaxAtomicNumber + 1];
};

} // namespace Veltrane
