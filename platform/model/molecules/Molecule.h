#pragma once
#include <algorithm>
#include <vector>

#include "platform/common/Rational.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane {

class BaseCollection;
class Bond;
class Filter;
class Atom;
class Molecule;
class OrdCollection;
class SetCollection;

// Something bonds attach to: atoms and pseudoatoms. Bond i and attached object i correspond.
class Bondable : public Geometric3d {
    VELTRANE_MODEL_CLASS(Bondable)
public:
    explicit Bondable(TreeNode* parent = nullptr) : Geometric3d(parent) {}
    ~Bondable() override;

    // The position is the stored one (GetStoredXYZ) for every atom and pseudoatom.
    Geometry::Point3d GetXYZ() const final { return Geometric3d::GetXYZ(); }
    void SetXYZ(const Geometry::Point3d& p) final { Geometric3d::SetXYZ(p); }

    int GetNumBonds() const { return int(bonds_.size()); }
    Bond* GetBond(int i) const { return i >= 0 && size_t(i) < bonds_.size() ? bonds_[size_t(i)] : nullptr; }
    const CompactList<Bond*>& GetBonds() const { return bonds_; }
    // Makes room for `count` bonds, for builders that know how many will come.
    void ReserveBonds(size_t count) { bonds_.reserve(count); }
    int GetNumAttached() const { return GetNumBonds(); }
    Bondable* GetAttached(int i) const;
    Bond* FindBond(const Bondable* other) const;
    bool IsBonded(const Bondable* other) const { return FindBond(other) != nullptr; }
    // The index of the bond in this object's bond list (-1 when it is none of its bonds), and a
    // move of the bond to another index (the others keep their order).
    int GetBondPosition(const Bond* bond) const;
    bool SetBondPosition(Bond* bond, int position);
    // A bond from this object to `other` under the nearest container above both. On a bonded
    // pair the existing bond is returned, given `bondType` and turned to run from this object.
    // With `updateRings` a bond that closes a ring brings the ring flags of its fragment up to
    // date (a bond between two fragments is no ring bond and changes no other flag). Null for
    // itself, null or an object of another tree. Defined in StructureEditing.cpp.
    Bond* MakeBond(Bondable* other, int bondType = 1, bool updateRings = false);

    // ---- Structure editing (StructureEditing.cpp) ----
    // The attached objects in bond order (all, or those passing the filter), added to `out`.
    void GetAttached(BaseCollection& out) const;
    void GetAttached(BaseCollection& out, const Filter& filter) const;
    // Ring membership and aromaticity as the last ring perception left them.
    bool IsInRing() const { return inRing_; }
    void SetInRing(bool on) { inRing_ = on; }
    bool IsAromatic() const { return aromatic_; }
    void SetAromatic(bool on) { aromatic_ = on; }
    // Whether `other` is reached from this object through bonds (itself included).
    bool IsInSameFragment(const Bondable* other) const;
    // The fragment: this object and every bondable reached from it through bonds, with those
    // bonds, added to `atoms` and `bonds` in walk order. The walk does not go on past `limit1`
    // or `limit2` (they are taken in, their other bonds are not followed).
    void GetFragment(SetCollection& atoms, SetCollection& bonds, const Bondable* limit1 = nullptr,
                     const Bondable* limit2 = nullptr, bool = false) const;
    // Whether the object belongs to a conformer model of its molecule that holds a conformer
    // (platform/model/conformations/Conformer.cpp).
    bool HasConformers() const;

    // Scratch slot of the platform's graph walks over bonds, one walk at a time: a walk takes a
    // new stamp and marks each object it reaches with it and an index of its own.
    static uint32_t NewWalk();

    // A process-wide number that moves whenever an element, a formal charge or a bond type
    // changes anywhere; with the shape generation it tells perceived chemistry (hydrogen-bond
    // roles, charges) is still current.
    static uint64_t GetChemistryGeneration() { return chemistryGeneration_; }
    static void NoteChemistryChange() { ++chemistryGeneration_; }
    int GetWalkIndex(uint32_t walk) const { return walkStamp_ == walk ? walkIndex_ : -1; }
    // The stamp of the last walk that reached the object (0: none).
    uint32_t GetWalkStamp() const { return walkStamp_; }
    void SetWalkIndex(uint32_t walk, int index) const
    {
        walkStamp_ = walk;
        walkIndex_ = index;
    }

private:
    friend class Bond;
    CompactList<Bond*> bonds_;
    static inline uint64_t chemistryGeneration_ = 1;
    mutable uint32_t walkStamp_ = 0;
    mutable int walkIndex_ = -1;
    bool inRing_ = false;
    bool aromatic_ = false;
};

// An atom: element, position, charges and its display settings.
class Atom : public Bondable {
    VELTRANE_MODEL_CLASS(Atom)
public:
    // The atom display styles. The "Single" styles draw every bond as a single bond; the others
    // (but for off, space-filling and polyhedra) show bond orders. New atoms are drawn as lines.
    enum DisplayStyle {
        StyleNone = 0,  // off
        StyleLine = 1,
        StyleStick = 2,
        StyleBallAndStick = 3,
        StyleCPK = 4,  // space-filling
        StylePolyhedron = 5,
        StyleLineSingle = 6,
        StyleStickSingle = 7,
        StyleBallAndStickSingle = 8,
        StyleScaledBallAndStick = 9,
        StyleScaledBallAndStickSingle = 10,
    };
    // Bond-order display, as the style says: false for the "Single" styles (see AtomStyles.h).
    bool GetShowBondOrder() const;

    explicit Atom(TreeNode* parent = nullptr, int atomicNumber = 6);

    int GetAtomicNumber() const { return atomicNumber_; }
    int GetElementType() const { return atomicNumber_; }
    Element* GetElement() const;
    bool SetAtomicNumber(int z);
    bool ChangeElement(const CString& symbol);
    CString GetElementSymbol() const;

    // The formal charge is an exact fraction; GetFormalCharge gives it rounded towards zero.
    int GetFormalCharge() const { return formalCharge_ / chargeDenominator_; }
    void SetFormalCharge(int charge)
    {
        formalCharge_ = int16_t(charge);
        chargeDenominator_ = 1;
        NoteChemistryChange();
    }
    Common::Rational GetFormalChargeRational() const { return Common::Rational(formalCharge_, chargeDenominator_); }
    // Charges beyond +-MaxFormalCharge, or with a denominator above 255, are refused (false).
    static constexpr int MaxFormalCharge = 32;
    bool SetFormalCharge(const Common::Rational& charge);
    static bool IsValidFormalCharge(const Common::Rational& charge);
    // The name of the formal charge among the atom's properties ("Formal Charge").
    static CString GetFormalChargePropertyName();
    // Lone pairs the atom gives to metal centres (pi and donor bonds).
    int GetNumDonatedLonePairs() const { return donatedLonePairs_; }
    void SetNumDonatedLonePairs(int n) { donatedLonePairs_ = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n); }
    void ClearDonatedLonePairs() { donatedLonePairs_ = 0; }
    double GetPartialCharge() const { return partialCharge_; }
    void SetPartialCharge(double q) { partialCharge_ = q; }
    // Hybridization types are the numbers 0 (unknown) to 12; 12 has the model work the
    // hybridization out again.
    enum HybridizationType { HybridizationUnknown = 0, HybridizationSp = 1, HybridizationSp2 = 2, HybridizationSp3 = 3,
                             HybridizationSp3d = 4, HybridizationSp3d2 = 5, HybridizationPerceive = 12 };
    static constexpr int MaxHybridizationType = HybridizationPerceive;
    int GetHybridization() const { return hybridization_; }
    void SetHybridization(int h) { hybridization_ = h; }
    bool IsHydrogen() const { return atomicNumber_ == 1; }

    float GetCPKScale() const { return cpkScale_; }
    void SetCPKScale(float s) { cpkScale_ = s; }
    float GetBallSize() const { return ballSize_; }
    void SetBallSize(float s) { ballSize_ = s; }
    float GetStickRadius() const { return stickRadius_; }
    void SetStickRadius(float r) { stickRadius_ = r; }
    static void SetCPKScaleDefault(float s);
    static void SetBallSizeDefault(float s);
    static void SetStickRadiusDefault(float r);
    static float GetCPKScaleDefault();
    static float GetBallSizeDefault();
    static float GetStickRadiusDefault();
    // The drawn radius for the present style.
    double GetDisplaySize() const;

    Common::Color GetDefaultColor() const override;

    // ---- Hydrogens (StructureEditing.cpp) ----
    // Which hydrogens an operation treats: those on atoms other than carbon, those on carbon, all.
    enum HydrogenSet { PolarHydrogens = 0, CarbonHydrogens = 1, AllHydrogens = 2 };
    // The terminal hydrogens bonded to this atom (hydrogen atoms with this one bond).
    int GetNumHydrogens() const;
    void GetHydrogens(BaseCollection& out) const;
    // A hydrogen atom with exactly one bond.
    bool IsTerminalHydrogen() const;
    // The hydrogens the atom lacks for the valence its element, charge and bonds call for.
    int GetNumImplicitHydrogens() const;

    // ---- Chemistry (platform/chemistry_services/AtomChemistry.cpp) ----
    // Bond categories of GetNumBonds: every bond, or the covalent ones (coordinate bonds left out).
    enum BondCategory { AllBonds = 0, CovalentBonds = 6 };
    using Bondable::GetNumBonds;
    int GetNumBonds(int category) const;
    // The formal oxidation state the user gave the atom (0 until set), and the name of the
    // property its annotation shows.
    int GetOxidationState() const { return oxidationState_; }
    void SetOxidationState(int state) { oxidationState_ = int8_t(state); }
    static CString GetOxidationStatePropertyName() { return "Oxidation State"; }
    // The number of neighbours a hybridization holds (sp 2, sp2 3, sp3 4, sp3d 5, sp3d2 6;
    // 8 for unknown and perceive, which set no limit).
    static int GetCoordinationNumber(int hybridization);
    // "sp", "sp2", "sp3", "sp3d", "sp3d2", "unknown", "perceive" (any case, blanks around
    // allowed) or a number 0 to 12; -1 for anything else.
    static int HybridizationFromString(const CString& text);
    // Bonds from 3D coordinates among the atoms below a residue or molecule (BondPerception.cpp).
    static void ConstructBonds(Object* residueOrMolecule);
    // Stereo descriptors: 1 no stereocentre, 2 R, 3 S, 4 r, 5 s (CIP rules from the 3D
    // geometry); 6 and 7 are the extended marks "either" and "unknown" a user may set.
    enum Chirality { ChiralityUnknown = 0, NotChiral = 1, ChiralityR = 2, ChiralityS = 3, ChiralityPseudoR = 4,
                     ChiralityPseudoS = 5, ChiralityEither = 6, ChiralityQuery = 7 };
    // The atom's CIP descriptor, perceived from its fragment's geometry when `perceive` is true,
    // else the last one perceived (FragmentTools.cpp).
    int GetChirality(bool perceive = true) const;
    int GetChiralityExt() const { return chiralityExt_; }
    void SetChiralityExt(int chirality) { chiralityExt_ = int8_t(chirality); }
    // The stereo parity a query atom asks for: 0 any, 1 odd, 2 even, 3 either.
    int GetQueryStereoParity() const { return queryStereoParity_; }
    void SetQueryStereoParity(int parity) { queryStereoParity_ = int8_t(parity); }

    // ---- Fusing (StructureEditing.cpp) ----
    // Absorbs `absorbed` into this atom: its terminal hydrogens are deleted, its other bonds
    // are remade from this atom (a neighbour already bonded to this atom keeps that bond), and
    // it is deleted. Ring flags of the joined fragment are brought up to date. False (nothing
    // changes) for a null atom or this atom itself.
    bool Fuse(Atom* absorbed);
    // Lays the fragment `atoms` onto this atom: moved rigidly (torsion `twist` in degrees about
    // the new bond) so that member `index` sits on this atom with its neighbours pointing the way
    // this atom's free valence points, then member `index` is fused into this atom and its entry
    // set to null. An `index` outside the collection attaches the first member by a single bond
    // instead, at the bond length. One of this atom's hydrogens gives way to each new neighbour.
    // With `keepPlace` the fragment is not moved. False when nothing could be laid on.
    bool FuseChain(OrdCollection& atoms, float twist, int index, bool keepPlace);
    // Lays the ring `atoms` (in ring order) onto this atom, spiro-fashion: the ring's member
    // `index` lands on this atom, the ring's centre along its free valence, then that member is
    // fused into this atom and its entry set to null.
    bool FuseRing(OrdCollection& atoms, int index);

private:
    float cpkScale_, ballSize_, stickRadius_;
    double partialCharge_ = 0.0;
    int16_t formalCharge_ = 0;
    uint8_t chargeDenominator_ = 1;
    uint8_t donatedLonePairs_ = 0;
    uint8_t atomicNumber_;
    int8_t hybridization_ = 0;
    int8_t oxidationState_ = 0;
    int8_t chiralityExt_ = 0;
    int8_t queryStereoParity_ = 0;
    mutable int8_t chirality_ = 0;
};

class Atom3d : public Atom {
    VELTRANE_MODEL_CLASS(Atom3d)
public:
    explicit Atom3d(TreeNode* parent = nullptr, int atomicNumber = 6) : Atom(parent, atomicNumber) {}
    Atom3d(TreeNode* parent, const CString& elementSymbol);

    // ---- Structure editing (StructureEditing.cpp) ----
    // Brings the atom's terminal hydrogens of `hydrogenSet` to the number its element, charge
    // and bonds call for: surplus ones are deleted (those nearest the other neighbours first),
    // missing ones are added as new visible, active atoms beside it, and when the number changed
    // all of them are placed at ideal positions. Kept hydrogens keep their activation and
    // visibility. Returns the number added (> 0), minus the number removed (< 0), or 0.
    int UpdateHydrogens(int hydrogenSet, bool addMissing = true, bool removeSurplus = true);
    // Deletes the atom's terminal hydrogens of `hydrogenSet`; returns how many.
    int RemoveHydrogens(int hydrogenSet);
    // A new atom of `element` (a symbol or an atomic number) bonded to this one with `bondType`,
    // at the bond length of the two elements towards `target` (which receives the position
    // used). With `hasHydrogens` the new atom takes the place of this atom's hydrogen nearest
    // that direction; with `updateHydrogens` this atom's hydrogens are regenerated afterwards.
    // The new atom has this atom's parent and display style and the next atom ID of the
    // molecule. Null when the element is unknown or this atom lies in no molecule.
    Atom3d* SproutAtom(Geometry::Point3d& target, CString element, long bondType, bool hasHydrogens,
                       bool updateHydrogens);
    // The same in a direction of the atom's own choosing (that of the hydrogen it replaces).
    Atom3d* SproutAtom(CString element, long bondType, bool hasHydrogens, bool updateHydrogens);

    // A chain of carbons under `parent`, single-bonded in order, laid out as a planar all-trans
    // zig-zag (bond angle 109.47 degrees, every torsion 180) from `start` towards `end`: the
    // first atom at `start`. `count` atoms, or with `fitToSpan` as many as the span from start
    // to end holds (2 to `count`). The new atoms and bonds are added to `atoms` and `bonds` in
    // chain order. Nothing (0) for a parent that is no container, a count below 1 or above
    // MaxChainAtoms, or a bond length that is not finite and positive; else the atom count.
    static constexpr int MaxChainAtoms = 1000;
    static int CreateChain(Object* parent, int count, double bondLength, const Geometry::Point3d& start,
                           const Geometry::Point3d& end, bool fitToSpan, OrdCollection& atoms, OrdCollection& bonds);
    // A ring of `size` carbons under `parent`: a regular planar polygon with sides of
    // `bondLength`, its first atom at `start` and its centre on the way to `end`, in the plane
    // of that direction and the screen's x-y plane (the y-z plane for a direction along z).
    // With `unsaturated` the ring bonds alternate double and single (a Kekule ring). Atoms and
    // bonds are added to the collections in ring order. Nothing (0) for a size outside 3 to
    // MaxRingAtoms or the cases of CreateChain; else the atom count.
    static constexpr int MaxRingAtoms = 64;
    static int CreateRing(Object* parent, int size, double bondLength, const Geometry::Point3d& start,
                          const Geometry::Point3d& end, bool unsaturated, OrdCollection& atoms, OrdCollection& bonds);
};

// A point at the centre of a group of atoms that bonds as one (a ring or a double bond giving
// its electrons to a metal).
class PseudoAtom : public Bondable {
    VELTRANE_MODEL_CLASS(PseudoAtom)
public:
    explicit PseudoAtom(TreeNode* parent = nullptr) : Bondable(parent) {}
    // A pseudoatom at the centre of two or more atoms, under their nearest common container,
    // labelled "X"; null for fewer atoms or atoms in no common container.
    static PseudoAtom* CreatePseudoAtom(const BaseCollection& atoms);
    // The atoms of its group that still exist, added to `out`.
    void GetAtomsInAtomGroup(BaseCollection& out) const;
    // Sets the group to the atoms among the members (the stored form).
    void SetAtomGroup(const BaseCollection& atoms);

private:
    std::vector<uint32_t> group_;
};

// Marker atoms of a fragment's attachment points: the head, the tail and an R group. They
// have no element (type 0) and are replaced by real atoms when a structure is completed.
class Head : public Atom3d {
    VELTRANE_MODEL_CLASS(Head)
public:
    explicit Head(TreeNode* parent = nullptr) : Atom3d(parent, 0) {}
};

class Tail : public Atom3d {
    VELTRANE_MODEL_CLASS(Tail)
public:
    explicit Tail(TreeNode* parent = nullptr) : Atom3d(parent, 0) {}
};

class RGroup : public Atom3d {
    VELTRANE_MODEL_CLASS(RGroup)
public:
    explicit RGroup(TreeNode* parent = nullptr) : Atom3d(parent, 0) {}
};

// A bond between two bondables. Deleting either end deletes the bond.
class Bond : public TreeNode {
    VELTRANE_MODEL_CLASS(Bond)
public:
    // Bonds to metal centres: 11 from one donor atom, 12, 13 and 14 from a pseudoatom at the
    // centre of donors joined by a single, a multiple or a delocalised bond.
    enum BondType { Unknown = 0, Single = 1, Double = 2, Triple = 3, Amide = 4, Aromatic = 5, Delocalized = 6,
                    DonorMetal = 11, MetalPi = 12, Pseudo = 13, MetalPiDelocalized = 14 };
    // One of the named bond types above.
    static constexpr bool IsBondType(int type)
    {
        return (type >= Unknown && type <= Delocalized) || (type >= DonorMetal && type <= MetalPiDelocalized);
    }

    Bond(TreeNode* parent, Bondable* first, Bondable* second, int bondType = Single);
    ~Bond() override;

    Bondable* GetAtom(int end) const { return end == 0 ? first_ : end == 1 ? second_ : nullptr; }
    Bondable* GetOther(const Bondable* end) const { return end == first_ ? second_ : end == second_ ? first_ : nullptr; }
    int GetBondType() const { return bondType_; }
    void SetBondType(int type);
    double GetBondOrder() const { return bondOrder_; }
    void SetBondOrder(double order) { bondOrder_ = order; }
    static double GetBondOrderDefault(int type);
    double GetLength() const;

    // ---- Structure editing (StructureEditing.cpp) ----
    // Ring membership and aromaticity as the last ring perception left them.
    bool IsInRing() const { return inRing_; }
    void SetInRing(bool on) { inRing_ = on; }
    bool IsAromatic() const { return aromatic_; }
    void SetAromatic(bool on) { aromatic_ = on; }
    // A coordinate bond of a donor to a metal, or a bond of a pseudoatom (types 11 to 14).
    bool IsCoordinateBond() const;
    // Makes `from` the bond's first end; nothing changes when it is no end of the bond.
    void SetDirection(const Bondable* from);
    // Lays the ring `atoms` (in ring order, as CreateRing makes it) onto this bond: members
    // `first` and `second` (neighbours in the ring) land on the bond's first and second atom,
    // the ring in the plane of the bond's neighbourhood on the side away from its other
    // neighbours, then both members are fused into the bond's atoms and their entries set to
    // null. `tolerance` is the largest mismatch (angstrom) between the ring's side and the bond
    // that is laid on without rescaling the ring. False when nothing could be laid on.
    bool FuseRing(OrdCollection& atoms, float tolerance, int first, int second);
    // Lays a fragment onto this bond so that its bonded atoms `end1` and `end2` land on the
    // bond's first and second atom (turned by `twist` degrees about the bond from the side away
    // from the bond's other neighbours), keeping the fragment's own geometry, and fuses them into
    // the bond's atoms; their entries become null. Bridges, when both are given, are neighbours
    // the user named on each side: the fragment end bonded to `bridge2` lands on the bond atom
    // bonded to `bridge1`, whatever order the ends came in. False when nothing could be laid on.
    bool FuseFragment(OrdCollection& fragment, float twist, Atom* end1, Atom* end2, Atom* bridge1, Atom* bridge2);
    // Whether the bond belongs to a conformer model of its molecule that holds a conformer
    // (platform/model/conformations/Conformer.cpp).
    bool HasConformers() const;

private:
    Bondable* first_;
    Bondable* second_;
    double bondOrder_;
    int bondType_;
    bool inRing_ = false;
    bool aromatic_ = false;
};

class SubUnit : public TreeNode {
    VELTRANE_MODEL_CLASS(SubUnit)
public:
    explicit SubUnit(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

// A residue: its name is the label; number and insertion code as read from the file.
class Residue : public SubUnit {
    VELTRANE_MODEL_CLASS(Residue)
public:
    explicit Residue(TreeNode* parent = nullptr) : SubUnit(parent) {}
    int GetResidueNumber() const { return number_; }
    void SetResidueNumber(int n) { number_ = n; }
    char GetInsertionCode() const { return insertionCode_; }
    void SetInsertionCode(char c) { insertionCode_ = c; }

    // ---- Ribbon width (drawing) ----
    // The numeric residue property that modulates the ribbon's width here, with the range it is
    // scaled over; "" when the width is fixed.
    const CString& GetRibbonSizeProperty() const { return ribbonSizeProperty_; }
    float GetRibbonSizeMinimum() const { return ribbonSizeMinimum_; }
    float GetRibbonSizeMaximum() const { return ribbonSizeMaximum_; }
    void SetRibbonSizeProperty(const CString& name, float minimum, float maximum)
    {
        ribbonSizeProperty_ = name;
        ribbonSizeMinimum_ = minimum;
        ribbonSizeMaximum_ = maximum;
    }
    void ClearRibbonSizeProperty() { SetRibbonSizeProperty(CString(), 0.0f, 0.0f); }

private:
    int number_ = 0;
    char insertionCode_ = ' ';
    CString ribbonSizeProperty_;
    float ribbonSizeMinimum_ = 0.0f;
    float ribbonSizeMaximum_ = 0.0f;
};

class AminoAcid : public Residue {
    VELTRANE_MODEL_CLASS(AminoAcid)
public:
    explicit AminoAcid(TreeNode* parent = nullptr) : Residue(parent) {}
    // The atom labelled "CA", or null.
    Atom* GetCAlpha() const;
};

class NucleicAcid : public Residue {
    VELTRANE_MODEL_CLASS(NucleicAcid)
public:
    explicit NucleicAcid(TreeNode* parent = nullptr) : Residue(parent) {}
};

// A chain: its label is the chain id.
class Chain : public TreeNode {
    VELTRANE_MODEL_CLASS(Chain)
public:
    explicit Chain(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // Gives the hydrogens of the chain's residues their standard names (HydrogenNames.cpp):
    // the PDB names in amino-acid chains, the heavy atom's name with H in front elsewhere.
    virtual void NameHydrogens();

    // ---- Drawing settings (import) ----
    // The tessellation quality of every chain of the process (0 draft, 1 normal, 2 fine), kept
    // for the renderer.
    static void SetDisplayQuality(int quality) { displayQuality_ = quality; }
    static int GetDisplayQuality() { return displayQuality_; }

private:
    static inline int displayQuality_ = 1;
};

// A protein chain; its amino acids are its children in sequence order.
class AminoAcidChain : public Chain {
    VELTRANE_MODEL_CLASS(AminoAcidChain)
public:
    // How the chain is drawn. StylePerResidue is reported while the amino acids do not all
    // carry the chain's style (each is drawn in its own; see GetAminoAcidDisplayStyle).
    enum DisplayStyle {
        StyleOff = 0,
        StyleLineRibbon = 1,
        StyleFlatRibbon = 2,
        StyleSolidRibbon = 3,
        StyleCAlpha = 4,
        StyleTube = 5,
        StyleSchematic = 6,
        StyleCAlphaWire = 7,
        StylePerResidue = 8,
    };
    explicit AminoAcidChain(TreeNode* parent = nullptr) : Chain(parent) {}
    void NameHydrogens() override;

    int GetDisplayStyle() const override;
    // The chain's style; with `propagate` every amino acid of the chain takes it too.
    void SetDisplayStyle(int style) override { SetDisplayStyle(style, false); }
    void SetDisplayStyle(int style, bool propagate) override;
    // The style of the first amino acid (the chain's own without amino acids).
    int GetAminoAcidDisplayStyle() const;
    // The width scale of ribbons and tubes, 1.0 for a new chain.
    float GetDisplaySize() const { return displaySize_; }
    void SetDisplaySize(float size) { displaySize_ = size; }
    // Whether any amino acid of the chain carries a secondary structure.
    bool HasSecondaryStructure() const;

    // ---- Drawing settings (import styles) ----
    // A chain with fewer amino acids is drawn as a small molecule, not as a protein.
    static int GetMinimumNumberOfAminoAcidsNeededForDisplay() { return 3; }

private:
    float displaySize_ = 1.0f;
};

// A DNA or RNA chain; its nucleotides are its children in sequence order.
class NucleicAcidChain : public Chain {
    VELTRANE_MODEL_CLASS(NucleicAcidChain)
public:
    // How the backbone (arrows or tubes) and the bases (ladder or rings) are drawn.
    enum DisplayStyle {
        StyleOff = 0,
        StyleArrowLadder = 1,
        StyleArrowRings = 2,
        StyleArrows = 3,
        StyleTubeLadder = 4,
        StyleTubeRings = 5,
        StyleTubes = 6,
    };
    explicit NucleicAcidChain(TreeNode* parent = nullptr) : Chain(parent) {}

    // Which piece of the style (backbone, bases) a later style change is meant for; -1 for all.
    void SpecifyDisplayStylePiece(int piece) { displayStylePiece_ = piece; }
    int GetDisplayStylePiece() const { return displayStylePiece_; }
    // The backbone's colour when no scheme colours it: light grey.
    Common::Color GetDefaultColor() const override;

    // ---- Drawing settings (import styles) ----
    // A chain with fewer nucleotides cannot show backbone arrows or a backbone tube.
    static int GetMinimumNumberOfNucleicAcidsNeededForBackboneArrowDisplay() { return 3; }
    static int GetMinimumNumberOfNucleicAcidsNeededForBackboneTubeDisplay() { return 2; }

private:
    int displayStylePiece_ = -1;
};

class Molecule : public TreeNode {
    VELTRANE_MODEL_CLASS(Molecule)
public:
    explicit Molecule(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // The centre of the molecule's atoms (the origin when it has none).
    Geometry::Point3d CalculateCenter() const;
    // The corners of the box around the molecule's atoms: the largest corner first, so that
    // `high - low` is the box's size (both at the origin when it has no atom).
    void CalculateExtents(Geometry::Point3d& high, Geometry::Point3d& low) const;
    int GetNumAtoms() const;
    // The highest atom ID the molecule has held (not lowered when atoms leave): a new atom numbered
    // one past it takes an ID no atom of the molecule has.
    int GetHighestAtomId() const { return highestAtomId_; }
    void NoteAtomId(int id) override { highestAtomId_ = std::max(highestAtomId_, id); }

    // ---- Partial charges (surfaces, clean-up) ----
    // Whether commands that need partial charges compute them for this molecule before use
    // (Gasteiger charges); on for a new molecule.
    bool GetAutoCalculateCharges() const { return autoCalculateCharges_; }
    void SetAutoCalculateCharges(bool on) { autoCalculateCharges_ = on; }

private:
    bool autoCalculateCharges_ = true;
    int highestAtomId_ = 0;
};

} // namespace Veltrane
