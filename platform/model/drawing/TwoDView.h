#pragma once
// 2D interaction diagrams. A TwoDView (a tree node) draws one molecule flat, as RDKit's 2D
// depiction lays it out, with the residues of its environment around it and the interactions
// between them. It holds one proxy child (a Geometric2d in diagram coordinates) for each item
// it shows; a proxy keeps that item's 2D display settings and never changes the 3D object.
//
// Items are held by reference (OIV): an item deleted from the tree drops out of every list,
// and a deleted proxy is simply not found again.
#include <unordered_map>

#include "platform/common/Color.h"
#include "platform/common/Font.h"
#include "platform/database/ObjectId.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {

class BaseCollection;
class Molecule;

// The display settings of one diagram item. The style numbers are the 2D model's own: for
// atoms a ProxyAtom::DisplayStyle, for the others 0 hidden, 1 line, 2 dashed, 4 labelled (bits).
class ProxyObject : public Geometric2d {
    VELTRANE_MODEL_CLASS(ProxyObject)
public:
    // Starts with display style 1 and white (the display style and colour are the object's own).
    explicit ProxyObject(TreeNode* parent = nullptr);
    // The tree object the proxy shows.
    const OIV& GetItem() const { return item_; }
    void SetItem(const Object* item) { item_ = OIV(item); }
    unsigned GetColorScheme() const { return scheme_; }
    void SetColorScheme(unsigned scheme) { scheme_ = scheme; }

private:
    OIV item_;
    unsigned scheme_ = 0;
};

class ProxyAtom : public ProxyObject {
    VELTRANE_MODEL_CLASS(ProxyAtom)
public:
    enum DisplayStyle : unsigned { StyleNone = 0, StyleLabel = 1, StyleBall = 2, StyleBallAndStick = 3 };
    explicit ProxyAtom(TreeNode* parent = nullptr);
    float GetBallSize() const { return ballSize_; }
    void SetBallSize(float size) { ballSize_ = size; }
    float GetStickRadius() const { return stickRadius_; }
    void SetStickRadius(float radius) { stickRadius_ = radius; }
    bool GetShowSas() const { return showSas_; }
    void SetShowSas(bool on) { showSas_ = on; }
    const Common::Color& GetSasColor() const { return sasColor_; }
    void SetSasColor(const Common::Color& color) { sasColor_ = color; }
    // The sizes new atom proxies start with (process-wide).
    static void SetBallSizeDefault(float size);
    static void SetStickRadiusDefault(float radius);
    static float GetBallSizeDefault();
    static float GetStickRadiusDefault();

private:
    float ballSize_;
    float stickRadius_;
    bool showSas_ = false;
    Common::Color sasColor_ = Common::Color::Blue();
};

class ProxyResidue : public ProxyObject {
    VELTRANE_MODEL_CLASS(ProxyResidue)
public:
    explicit ProxyResidue(TreeNode* parent = nullptr);
    double GetDisplayRadius() const { return displayRadius_; }
    void SetDisplayRadius(double radius) { displayRadius_ = radius; }
    // The radius new residue proxies start with (process-wide).
    static void SetDisplayRadiusDefault(float radius);
    static float GetDisplayRadiusDefault();
    bool GetShowSas() const { return showSas_; }
    void SetShowSas(bool on) { showSas_ = on; }
    const Common::Color& GetSasColor() const { return sasColor_; }
    void SetSasColor(const Common::Color& color) { sasColor_ = color; }
    float GetPlateHeight() const { return plateHeight_; }
    void SetPlateHeight(float height) { plateHeight_ = height; }
    float GetPlateWidth() const { return plateWidth_; }
    void SetPlateWidth(float width) { plateWidth_ = width; }

private:
    double displayRadius_;
    bool showSas_ = false;
    Common::Color sasColor_ = Common::Color::Blue();
    float plateHeight_ = 0.6f;
    float plateWidth_ = 2.0f;
};

class ProxyInteraction : public ProxyObject {
    VELTRANE_MODEL_CLASS(ProxyInteraction)
public:
    explicit ProxyInteraction(TreeNode* parent = nullptr) : ProxyObject(parent) {}
    // Hydrogen bonds and pi interactions are drawn; plain contacts are not.
    bool IsViewableType() const { return viewable_; }
    void SetViewableType(bool on) { viewable_ = on; }
    bool GetShowLength() const { return showLength_; }
    void SetShowLength(bool on) { showLength_ = on; }

private:
    bool viewable_ = true;
    bool showLength_ = false;
};

class ProxyPiBond : public ProxyInteraction {
    VELTRANE_MODEL_CLASS(ProxyPiBond)
public:
    explicit ProxyPiBond(TreeNode* parent = nullptr) : ProxyInteraction(parent) {}
};

// A bond of the drawn molecule: its position is its first atom's; GetEnd gives the other.
class ProxyBond : public Geometric2d {
    VELTRANE_MODEL_CLASS(ProxyBond)
public:
    explicit ProxyBond(TreeNode* parent = nullptr) : Geometric2d(parent) {}
    const OIV& GetItem() const { return item_; }
    void SetItem(const Object* bond) { item_ = OIV(bond); }
    // The ends from the two atom proxies as they stand; false when one is gone.
    bool GetEnds(Geometry::Point2d& first, Geometry::Point2d& second) const;
    void SetAtoms(const ProxyAtom* first, const ProxyAtom* second);
    // The two atom proxies, or null when gone.
    ProxyAtom* GetFirstAtom() const;
    ProxyAtom* GetSecondAtom() const;

private:
    OIV item_, first_, second_;
};

// A contact between an environment residue (object A) and an atom of the drawn molecule
// (object B), a child of the view.
class Interaction : public TreeNode {
    VELTRANE_MODEL_CLASS(Interaction)
public:
    enum Kind { Contact = 0, HydrogenBond = 1, PiStacking = 2 };
    explicit Interaction(TreeNode* parent = nullptr) : TreeNode(parent) {}
    Object* GetObjectA() const;
    Object* GetObjectB() const;
    void SetObjects(const Object* a, const Object* b);
    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    double GetDistance() const { return distance_; }
    void SetDistance(double distance) { distance_ = distance; }

private:
    OIV a_, b_;
    int kind_ = Contact;
    double distance_ = 0.0;
};

// A pi interaction between aromatic atoms.
class ObservedPiBond : public Interaction {
    VELTRANE_MODEL_CLASS(ObservedPiBond)
public:
    explicit ObservedPiBond(TreeNode* parent = nullptr) : Interaction(parent) { SetKind(PiStacking); }
};

Common::Color GetInteractionColor(Interaction& interaction);
Common::Color GetResidueColor(Interaction& interaction);

// Background and label fonts of one view.
class View2dProperties {
public:
    const Common::Color& GetBgColor() const { return bgColor_; }
    void SetBgColor(const Common::Color& color) { bgColor_ = color; }
    const Common::Font& GetResidueFont() const { return residueFont_; }
    void SetResidueFont(const Common::Font& font) { residueFont_ = font; }
    float GetResidueFontScale() const { return residueFontScale_; }
    void SetResidueFontScale(float scale) { residueFontScale_ = scale; }
    const Common::Font& GetInteractionFont() const { return interactionFont_; }
    void SetInteractionFont(const Common::Font& font) { interactionFont_ = font; }
    float GetInteractionFontScale() const { return interactionFontScale_; }
    void SetInteractionFontScale(float scale) { interactionFontScale_ = scale; }

private:
    Common::Color bgColor_ = Common::Color::White();
    Common::Font residueFont_ = Common::Font::DefaultFont();
    float residueFontScale_ = 1.0f;
    Common::Font interactionFont_ = Common::Font::DefaultFont();
    float interactionFontScale_ = 1.0f;
};

class TwoDView : public TreeNode {
    VELTRANE_MODEL_CLASS(TwoDView)
public:
    // Which items a query covers: those with a drawn interaction, those without, or all.
    enum EnvironmentSet { EnvironmentViewable = 0, EnvironmentOther = 1, EnvironmentAll = 2 };
    // Molecules above this size are not depicted.
    static constexpr int kMaxAtoms = 2000;
    // Residues with an atom this close (Angstrom) to the molecule form its environment.
    static constexpr double kEnvironmentRadius = 4.0;

    explicit TwoDView(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // A diagram of the molecule under `parent` (labelled "2D " + the molecule's label): its atoms
    // and bonds where RDKit's 2D depiction puts them (1.5 units a bond), the residues of other
    // molecules within kEnvironmentRadius around it and one interaction per residue (its closest
    // contact). Null (nothing made) for a parent that is no tree node, a molecule without atoms,
    // with more than kMaxAtoms, of another tree, or one RDKit cannot lay out.
    static TwoDView* Create(TreeNode* parent, Molecule* molecule);

    // The drawn molecule's atoms (the 3D atoms), in depiction order.
    void GetAtoms(BaseCollection& out) const;
    void GetInteractions(BaseCollection& out, EnvironmentSet set) const;
    // The residues of the environment.
    void GetEnvironmentObjects(BaseCollection& out, EnvironmentSet set) const;
    // The interactions and the atoms of the molecule they reach.
    void GetInteractionComponents(BaseCollection& out, EnvironmentSet set) const;
    View2dProperties& GetView2dProperties() { return properties_; }
    const View2dProperties& GetView2dProperties() const { return properties_; }

    // The proxy of an item (by its object id), or null when the view shows no such item.
    ProxyObject* FindProxy(Ostrel::ObjectId item) const;
    // The lists as they resolve now, in order.
    void GetAtomList(BaseCollection& out) const;
    void GetResidueList(BaseCollection& out) const;
    void GetInteractionList(BaseCollection& out) const;
    // Sets the three lists and finds the proxies again among the view's children (the stored
    // form, after the children are read).
    void RestoreLists(const BaseCollection& atoms, const BaseCollection& residues, const BaseCollection& interactions);
    template <class T> T* FindProxy(const Object* item) const
    {
        return item ? ModelCast<T>(FindProxy(item->GetObjectId())) : nullptr;
    }

private:
    void AddProxy(const Object* item, const ProxyObject* proxy);
    bool InSet(const Interaction& interaction, EnvironmentSet set) const;

    OIV::Array atoms_, residues_, interactions_;
    std::unordered_map<uint32_t, OIV> proxies_;  // item object number -> proxy
    View2dProperties properties_;
};

} // namespace Veltrane
