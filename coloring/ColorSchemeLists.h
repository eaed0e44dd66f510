#pragma once
// The lists a colouring dialog offers, gathered from the document tree: colour schemes,
// colour-map schemes and numeric properties usable for colour mapping; the tests on a scheme
// holder; the protein chains and residues a protein colouring applies to.
//
// Every list function appends to its output and never empties it. The scheme lists append a
// name only once per call (exact, case-sensitive match); names that stood in the output before
// the call are not looked at, so a call may repeat one of them.
#include <cstdint>

#include "platform/mfc/Collections.h"
#include "platform/model/core/PropertyUtils.h"

namespace Veltrane {
class BaseCollection;
class ColorSchemeWrapper;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {
namespace Coloring {

// Appends names to an array, each at most once for the life of the appender; names that stood
// in the array before are not looked at.
class UniqueNameAppender {
public:
    explicit UniqueNameAppender(CStringArray& out);
    ~UniqueNameAppender();
    UniqueNameAppender(const UniqueNameAppender&) = delete;
    UniqueNameAppender& operator=(const UniqueNameAppender&) = delete;
    void Add(const CString& name);
    void Add(const CStringArray& names);

private:
    CStringArray& out_;
    CMapStringToPtr seen_;
};

// The schemes offered by the prototypes of the tree's classes of `classType`, then those
// offered by the first child of every container of such objects.
void BuildSchemeList(const Veltrane::TreeRoot* root, uint16_t classType, CStringArray& out);

// The schemes (colour-map schemes) offered by the objects, in collection order.
void MakeSchemeList(const Veltrane::BaseCollection& objects, CStringArray& out);
void MakeColorMappableSchemeList(const Veltrane::BaseCollection& objects, CStringArray& out);

// The schemes (colour-map schemes) offered by the first descendant of type `firstType`, then
// by the first child of type `secondType` of every node with children, depth first in tree
// order.
void MakeSchemeList(const Veltrane::TreeRoot* root, uint16_t firstType, uint16_t secondType, CStringArray& out);
void MakeColorMappableSchemeList(const Veltrane::TreeRoot* root, uint16_t firstType, uint16_t secondType,
                                 CStringArray& out);

// The numeric user property names, then the numeric intrinsic ones, as the model returns them.
void MakeColorMappablePropertyList(const Veltrane::TreeRoot* root, const Veltrane::BaseCollection& objects,
                                   const Veltrane::ClassTypeArray& classTypes, CStringArray& out);
// The same names sorted (byte order, each once), leaving out the scheme names, the colour-map
// scheme names and the names already in `out`.
void MakeColorMappablePropertyListExcludingSchemes(const Veltrane::TreeRoot* root,
                                                   const Veltrane::BaseCollection& objects,
                                                   const Veltrane::ClassTypeArray& classTypes,
                                                   const CStringArray& schemeNames,
                                                   const CStringArray& colorMapSchemeNames, CStringArray& out);

// The scheme lists gathered through the model's collector (its order, its duplicate rule).
class SchemeListAssembler {
public:
    SchemeListAssembler(const Veltrane::TreeRoot* root, uint16_t firstType, uint16_t secondType)
        : root_(root), firstType_(firstType), secondType_(secondType)
    {
    }
    void Assemble(CStringArray& out) const;

private:
    const Veltrane::TreeRoot* root_;
    uint16_t firstType_;
    uint16_t secondType_;
};

class ColorMappableSchemeListAssembler {
public:
    ColorMappableSchemeListAssembler(const Veltrane::TreeRoot* root, uint16_t firstType, uint16_t secondType)
        : root_(root), firstType_(firstType), secondType_(secondType)
    {
    }
    void Assemble(CStringArray& out) const;

private:
    const Veltrane::TreeRoot* root_;
    uint16_t firstType_;
    uint16_t secondType_;
};

// Keeps the collection and the class types by address: both must outlive the assembler.
class ColorMappablePropertyListAssembler {
public:
    ColorMappablePropertyListAssembler(const Veltrane::TreeRoot* root, const Veltrane::BaseCollection& objects,
                                       const Veltrane::ClassTypeArray& classTypes)
        : root_(root), objects_(&objects), classTypes_(&classTypes)
    {
    }
    void Assemble(const CStringArray& schemeNames, const CStringArray& colorMapSchemeNames, CStringArray& out) const;

private:
    const Veltrane::TreeRoot* root_;
    const Veltrane::BaseCollection* objects_;
    const Veltrane::ClassTypeArray* classTypes_;
};

// Whether the holder holds a scheme of that kind.
bool IsAtomicColorScheme(const Veltrane::ColorSchemeWrapper& wrapper);
bool IsColorMapColorScheme(const Veltrane::ColorSchemeWrapper& wrapper);
bool IsGridColorScheme(const Veltrane::ColorSchemeWrapper& wrapper);

// The visible amino-acid chains and amino acids a protein colouring applies to: with anything
// selected, the selected ones only. Invisible molecules are skipped whole; a chosen amino acid's
// atoms are not looked at. Both outputs are emptied first; a null root leaves them as they were.
void GetAminoAcidChainApplicableObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& chains,
                                        Veltrane::BaseCollection& residues);
// The same; without `withResidues`, and with nothing selected, the amino acids of protein chains
// are not gathered (nor visited), only those outside them.
void GetAminoAcidChainApplicableObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& chains,
                                        Veltrane::BaseCollection& residues, bool withResidues);

} // namespace Coloring
} // namespace Veltrane_Commands
