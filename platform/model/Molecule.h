#pragma once
#include <vector>

#include "platform/model/Element.h"
#include "platform/model/Geometric.h"

namespace Veltrane {

class Bond;
class Molecule;

// Something bonds attach to: atoms and pseudoatoms. Bond i and attached object i correspond.
class Bondable : public Geometric3d {
    VELTRANE_MODEL_CLASS(Bondable)
public:
    explicit Bondable(TreeNode* parent = nullptr) : Geometric3d(parent) {}
    ~Bondable() override;

    int GetNumBonds() const { return int(bonds_.size()); }
    Bond* GetBond(int i) const { return i >= 0 && size_t(i) < bonds_.size() ? bonds_[size_t(i)] : nullptr; }
    const std::vector<Bond*>& GetBonds() const { return bonds_; }
    int GetNumAttached() const { return GetNumBonds(); }
    Bondable* GetAttached(int i) const;
    Bond* FindBond(const Bondable* other) const;
    bool IsBonded(const Bondable* other) const { return FindBond(other) != nullptr; }
    // A bond to `other` under the two objects' common ancestor; on a bonded pair the existing
    // bond is returned unchanged. Null for itself, null or an object of another tree.
    Bond* MakeBond(Bondable* other, int bondType = 1, bool = false);

private:
    friend class Bond;
    std::vector<Bond*> bonds_;
};

// An atom: element, position, charges and its display settings.
class Atom : public Bondable {
    VELTRANE_MODEL_CLASS(Atom)
public:
    enum DisplayStyle { StyleNone = 0, StyleLine = 1, StyleStick = 2, StyleBallAndStick = 3, StyleCPK = 4 };

    explicit Atom(TreeNode* parent = nullptr, int atomicNumber = 6);

    int GetAtomicNumber() const { return atomicNumber_; }
    int GetElementType() const { return atomicNumber_; }
    Element* GetElement() const;
    bool SetAtomicNumber(int z);
    bool ChangeElement(const CString& symbol);
    CString GetElementSymbol() const;

    int GetFormalCharge() const { return formalCharge_; }
    void SetFormalCharge(int charge) { formalCharge_ = charge; }
    double GetPartialCharge() const { return partialCharge_; }
    void SetPartialCharge(double q) { partialCharge_ = q; }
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

private:
    float cpkScale_, ballSize_, stickRadius_;
    double partialCharge_ = 0.0;
    int16_t formalCharge_ = 0;
    uint8_t atomicNumber_;
    int8_t hybridization_ = 0;
};

class Atom3d : public Atom {
    VELTRANE_MODEL_CLASS(Atom3d)
public:
    explicit Atom3d(TreeNode* parent = nullptr, int atomicNumber = 6) : Atom(parent, atomicNumber) {}
    Atom3d(TreeNode* parent, const CString& elementSymbol);
};

// A bond between two bondables. Deleting either end deletes the bond.
class Bond : public TreeNode {
    VELTRANE_MODEL_CLASS(Bond)
public:
    enum BondType { Unknown = 0, Single = 1, Double = 2, Triple = 3, Amide = 4, Aromatic = 5, Delocalized = 6,
                    DonorMetal = 11, Pseudo = 13 };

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

private:
    Bondable* first_;
    Bondable* second_;
    double bondOrder_;
    int bondType_;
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

private:
    int number_ = 0;
    char insertionCode_ = ' ';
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
};

class AminoAcidChain : public Chain {
    VELTRANE_MODEL_CLASS(AminoAcidChain)
public:
    explicit AminoAcidChain(TreeNode* parent = nullptr) : Chain(parent) {}
};

class NucleicAcidChain : public Chain {
    VELTRANE_MODEL_CLASS(NucleicAcidChain)
public:
    explicit NucleicAcidChain(TreeNode* parent = nullptr) : Chain(parent) {}
};

class Molecule : public TreeNode {
    VELTRANE_MODEL_CLASS(Molecule)
public:
    explicit Molecule(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // The centre of the molecule's atoms (the origin when it has none).
    Geometry::Point3d CalculateCenter() const;
    int GetNumAtoms() const;
};

} // namespace Veltrane
