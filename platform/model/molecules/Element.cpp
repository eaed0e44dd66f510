/*
 * Builds the element table once from constant rows and serves lookups by symbol, name or atomic
 * number. Callers get pointers to the shared Element objects, so a changed colour or radius is
 * seen by everyone who reads it from there. Reset writes the row values back into the same
 * objects, which keeps those pointers valid.
 */
#include "platform/model/molecules/Element.h"

namespace Veltrane {

namespace {
struct ElementRow {
    int number;
    const char* symbol;
    const char* name;
    float vdw, covalent;
    uint32_t rgba;
};
const ElementRow kElements[] = {
    {0, "Du", "Dummy", 1.50f, 1.50f, 0xFF1493FFu},
#include "platform/model/molecules/detail/ElementTable.inc"
};

// Red is in the highest byte and alpha in the lowest: 0xFF1493FF gives 255, 20, 147, 255.
Common::Color FromRGBA(uint32_t v)
{
    return Common::Color::FromBytes(uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}
} // namespace

// defaultColor_ copies color_, which relies on color_ being declared before it in the class.
Element::Element(int number, const char* symbol, const char* name, float vdwRadius, float covalentRadius, uint32_t rgba)
    : number_(number), symbol_(symbol), name_(name), vdwRadius_(vdwRadius), covalentRadius_(covalentRadius),
      color_(FromRGBA(rgba)), defaultColor_(color_)
{
}

ElementFactory::ElementFactory()
{
    // Rows are placed by their number, not their position. They must cover 0 to 118, because the
    // array starts uninitialised and the searches dereference every slot.
    for (const ElementRow& r : kElements) elements_[r.number] = new Element(r.number, r.symbol, r.name, r.vdw, r.covalent, r.rgba);
}

ElementFactory* ElementFactory::GetElementFactory()
{
    static ElementFactory* factory = new ElementFactory();   // lives for the process
    return factory;
}

Element* ElementFactory::FindElement(const CString& symbol) const
{
    for (Element* e : elements_)
        if (e->GetSymbol().CompareNoCase(symbol) == 0) return e;
    return nullptr;
}

Element* ElementFactory::FindElementByName(const CString& name) const
{
    for (Element* e : elements_)
        if (e->GetName() == name) return e;
    return nullptr;
}

Element* ElementFactory::FindElementByAtomicNumber(int z) const
{
    return z >= 0 && z <= MaxAtomicNumber ? elements_[z] : nullptr;
}

CString ElementFactory::GetElementSymbol(int z) const
{
    Element* e = FindElementByAtomicNumber(z);
    return e ? e->GetSymbol() : CString();
}

bool ElementFactory::ChangeVDWRadius(int z, float radius)
{
    Element* e = FindElementByAtomicNumber(z);
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!e || !(radius > 0.0f)) return false;
    e->SetVDWRadius(radius);
    return true;
}

bool Element::IsMetal(int z)
{
    if (z <= 0 || z > ElementFactory::MaxAtomicNumber) return false;
    // These metals lie outside the ranges tested below; 13 is accepted here, while 14 matches
    // neither test and is no metal.
    switch (z) {
    case 3: case 4: case 11: case 12: case 13: case 31: case 49: case 50: case 81: case 82: case 83: case 84:
        return true;
    default:
        break;
    }
    // K..Zn, Rb..Cd, Cs..Hg (lanthanides included) and Fr..Lv (actinides, transactinides).
    return (z >= 19 && z <= 30) || (z >= 37 && z <= 48) || (z >= 55 && z <= 80) || (z >= 87 && z <= 116);
}

void ElementFactory::Reset()
{
    for (const ElementRow& r : kElements) {
        elements_[r.number]->SetColor(FromRGBA(r.rgba));
        elements_[r.number]->SetVDWRadius(r.vdw);
    }
}

} // namespace Veltrane
