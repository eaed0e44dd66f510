#include "platform/model/molecules/SecondaryStructure.h"

#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// The amino acid an object is or lies in.
const Object* EnclosingAminoAcid(const Object& object)
{
    for (const Object* o = &object; o; o = o->GetParent())
        if (o->IsA(ClassTypes::AminoAcid)) return o;
    return nullptr;
}

} // namespace

Common::Color SecondaryColorScheme::GetSecondaryColor(const CString& structure)
{
    if (structure.CompareNoCase("Helix") == 0) return Common::Color::Red();
    if (structure.CompareNoCase("Sheet") == 0) return Common::Color::Yellow();
    if (structure.CompareNoCase("Turn") == 0) return Common::Color::Blue();
    return Common::Color::White();
}

bool SecondaryColorScheme::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Object* aminoAcid = EnclosingAminoAcid(object);
    if (!aminoAcid) return false;
    CString structure;
    aminoAcid->GetProperty(kSecondaryStructureProperty, structure);
    color = GetSecondaryColor(structure);
    return true;
}

void SecondaryColorScheme::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void SecondaryColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    // Containers stand for the amino acids below them.
    OrdCollection targets;
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        if (!object) continue;
        if (EnclosingAminoAcid(*object)) {
            targets.Add(object);
            continue;
        }
        if (record) object->SetColorSchemeWrapper(ColorSchemeWrapper(*this));
        DescendentIterator aminoAcids(object, ClassTypes::AminoAcid);
        while (Object* aminoAcid = aminoAcids.GetNext()) targets.Add(aminoAcid);
    }
    ColorScheme::ApplyScheme(targets, record);
}

bool SecondaryColorScheme::SameArguments(const ColorScheme& other) const
{
    return external_ == static_cast<const SecondaryColorScheme&>(other).external_;
}

} // namespace Veltrane
