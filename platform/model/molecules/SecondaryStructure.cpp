#include "platform/model/molecules/SecondaryStructure.h"

#include <cmath>
#include <vector>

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

bool HasSecondaryStructure(const Chain* chain)
{
    if (!chain) return false;
    for (const AminoAcid* residue : Descendants<AminoAcid>(chain))
        if (residue->HasProperty(kSecondaryStructureProperty)) return true;
    return false;
}

int SecondaryPredict::Predict(Chain* chain)
{
    if (!chain) return 0;
    std::vector<AminoAcid*> residues;
    std::vector<const Atom*> alphas;
    for (AminoAcid* residue : Descendants<AminoAcid>(chain)) {
        residues.push_back(residue);
        alphas.push_back(residue->GetCAlpha());
    }
    const size_t n = residues.size();
    auto distance = [&](size_t i, size_t k) {
        if (i + k >= n || !alphas[i] || !alphas[i + k]) return -1.0;
        for (size_t j = i; j < i + k; ++j)
            if (!alphas[j]) return -1.0;
        const Geometry::Point3d d = alphas[i + k]->GetXYZ() - alphas[i]->GetXYZ();
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    };
    auto near = [](double value, double target, double tolerance) {
        return value >= 0 && std::abs(value - target) <= tolerance;
    };
    // 0 coil, 1 helix, 2 strand, per residue.
    std::vector<int> kind(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const double d2 = distance(i, 2), d3 = distance(i, 3), d4 = distance(i, 4);
        if (near(d2, 5.5, 0.5) && near(d3, 5.3, 0.5) && near(d4, 6.4, 0.6)) {
            for (size_t j = i; j <= i + 3; ++j) kind[j] = 1;
        } else if (near(d2, 6.7, 0.6) && near(d3, 9.9, 0.9) && near(d4, 12.4, 1.1)) {
            for (size_t j = i + 1; j <= i + 3; ++j)
                if (kind[j] == 0) kind[j] = 2;
        }
    }
    int assigned = 0;
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && kind[end] == kind[start]) ++end;
        const int k = kind[start];
        if ((k == 1 && end - start >= 5) || (k == 2 && end - start >= 3))
            for (size_t j = start; j < end; ++j) {
                residues[j]->SetProperty(kSecondaryStructureProperty, k == 1 ? "Helix" : "Sheet");
                ++assigned;
            }
        start = end;
    }
    return assigned;
}

} // namespace Veltrane
