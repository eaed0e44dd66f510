#pragma once
// Whole-document style sets: one walk over the tree gives small molecules, protein chains and
// nucleic-acid chains (and their residues and atoms) a coherent look, from a global recipe or
// from the importer's preferences.
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class BaseCollection;
class ChemDoc;
class Object;
class OrdCollection;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// An item of the style walk. Kinds: 0 not yet known, 1 small molecule or ligand (or a chain
// too short to be drawn as a polymer), 2 protein chain, 3 nucleic-acid chain, 4 a marker that
// revisits an amino-acid chain after its subtree (import only).
struct StyleTarget {
    Veltrane::Object* object;
    int kind;
};

// 1 for a molecule or any chain, 0 for everything else.
int GetStyleTargetKind(const Veltrane::Object* object);

// Applies one of the document model's global display-style recipes to the whole tree and
// colours protein chains by secondary structure. Molecules that are not visible keep their
// styles.
class CmdApplyDisplayStyleRecipe : public Veltrane::Command {
public:
    CmdApplyDisplayStyleRecipe() = default;
    CmdApplyDisplayStyleRecipe(const CmdApplyDisplayStyleRecipe& other) = default;
    CmdApplyDisplayStyleRecipe& operator=(const CmdApplyDisplayStyleRecipe& other) = default;
    ~CmdApplyDisplayStyleRecipe() override = default;

    int GetRecipeIndex() const { return recipeIndex_; }
    void SetRecipeIndex(int index) { recipeIndex_ = index; }

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // False without a document, a tree root or a recipe of that index (nothing changes then).
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    int recipeIndex_ = 0;
};

// Applies the importer's preferred display styles and atom colour scheme to the root objects
// (or to the whole tree when it has none), and gives protein chains of C-alpha atoms only a
// tube. Its update hint is 0 and Do answers false even after styling; the import command
// ignores both.
class CmdImportApplyStyle : public Veltrane::Command {
public:
    CmdImportApplyStyle() = default;
    CmdImportApplyStyle(const CmdImportApplyStyle& other) = default;
    CmdImportApplyStyle& operator=(const CmdImportApplyStyle& other) = default;
    ~CmdImportApplyStyle() override = default;

    // Replaces the root objects by references to the collection's objects.
    void SetRootObjects(const Veltrane::BaseCollection& objects);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    bool HasRootObjects() const { return !rootObjects_.IsEmpty(); }
    // Adds the root objects that still exist to `out`; returns how many (0 for a null root).
    int GetRootObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& out) const;

private:
    Veltrane::OIV::Array rootObjects_;
};

// Styles the given objects as the importer prefers (the whole tree when the collection is null
// or empty), through a CmdImportApplyStyle run on the document.
void ApplyImportStyleToRoots(Veltrane::ChemDoc* doc, const Veltrane::BaseCollection* roots);
// The import command's entry: the same for a collection of newly imported objects.
void ApplyImportStyle(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& roots);

} // namespace Veltrane_Commands
