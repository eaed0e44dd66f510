/*
 * Paints one fixed colour on a set of objects, and separately refreshes the atoms that are
 * coloured by element. The colour command works from its stored targets, optionally widened to
 * group members and descendants; with none stored it asks the document root for the applicable
 * objects. Each object takes the custom scheme and may then lose its selection, and the update
 * hint records what happened. The element command walks the root's atoms with an enumerator that
 * counts real changes. Both commands return false without a root or when nothing was painted.
 */
#include "coloring/CmdSetColor.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;

namespace Veltrane_Commands {

namespace {

// Each target, its group members, then their descendants level by level; each object once.
void Widen(OrdCollection& objects)
{
    // Shared by all targets, so an object that is both a target and a descendant of an earlier
    // target is listed once, at its first position.
    std::unordered_set<const Object*> taken;
    OrdCollection out;
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* target = objects.GetAt(i);
        if (!target || !taken.insert(target).second) continue;
        std::deque<Object*> queue{target};
        if (const NamedCollection* group = ModelCast<NamedCollection>(target)) {
            OrdCollection members;
            group->GetMembers(members);
            for (int m = 0; m < members.GetSize(); ++m)
                if (members.GetAt(m) && taken.insert(members.GetAt(m)).second) queue.push_back(members.GetAt(m));
        }
        // Objects are marked as taken when queued, not when removed, so none can enter the queue
        // twice. A group G with members A and B, where A has a child a1, comes out as G, A, B, a1.
        while (!queue.empty()) {
            Object* object = queue.front();
            queue.pop_front();
            out.Add(object);
            for (int c = 0; c < object->GetNumChildren(); ++c) {
                Object* child = object->GetChild(c);
                if (child && taken.insert(child).second) queue.push_back(child);
            }
        }
    }
    // Always the widened list: a target listed twice could otherwise leave the sizes equal and
    // paint one object twice and its descendants not at all.
    objects.RemoveAll();
    objects.Add(out);
}

} // namespace

CmdSetColor::CmdSetColor(const Object& object, const Common::Color& color) : color_(color) { targets_.Add(&object); }
CmdSetColor::CmdSetColor(const OIDArray& ids, const Common::Color& color) : color_(color) { targets_.AddObjects(ids); }
CmdSetColor::CmdSetColor(const OIV::Array& targets, const Common::Color& color) : color_(color), targets_(targets) {}
CmdSetColor::CmdSetColor(const Common::Color& color) : color_(color) {}
// The casts keep only the low eight bits, so 256 would become 0; Create clamps its numbers before
// it calls this.
CmdSetColor::CmdSetColor(int red, int green, int blue)
    : color_(Common::Color::FromBytes(uint8_t(red), uint8_t(green), uint8_t(blue), 255))
{
}
CmdSetColor::CmdSetColor(const Object* object, const Common::Color& color, bool expand, bool unselect)
    : color_(color), expand_(expand), unselect_(unselect)
{
    // A null object leaves the target list empty, which makes Do fall back to the root's
    // applicable objects.
    if (object) targets_.Add(object);
}
CmdSetColor::~CmdSetColor() = default;

CmdSetColor* CmdSetColor::Create(const char* text)
{
    // Up to three decimal integers, each clamped to 0-255 (however large); reading stops at the
    // first word that is no integer.
    long rgb[3] = {0, 0, 0};
    const char* p = text ? text : "";
    for (long& c : rgb) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        const char* start = p;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        if (*p < '0' || *p > '9') {
            p = start;
            break;
        }
        long value = 0;
        // Capping after each digit keeps a long run of digits from overflowing, while the whole
        // number is still consumed so that the next one starts in the right place.
        for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), 100000L);
        // "300 -5 12" gives 255, 0, 12, and "10,20" gives 10, 0, 0 because the comma ends the
        // reading.
        c = std::max(0L, std::min(255L, negative ? -value : value));
    }
    return new CmdSetColor(int(rgb[0]), int(rgb[1]), int(rgb[2]));
}

Command* CmdSetColor::Copy() const { return new CmdSetColor(*this); }

bool CmdSetColor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckAnySelected(1, 0x7FFFFFFF, 0);
}

bool CmdSetColor::Do(ChemDoc* doc)
{
    updateHint_ = 0;
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection objects;
    if (targets_.IsEmpty()) {
        // Widening is skipped here: the expand flag matters only for stored targets.
        root->GetApplicableObjects(objects, Object::classType, false);
    } else {
        targets_.GetObjects(root, objects);
        if (expand_) Widen(objects);
    }
    CustomColorScheme scheme(color_);
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        scheme.ApplyScheme(object, true);
        TreeNode* node = ModelCast<TreeNode>(object);
        if (unselect_ && node && node->IsSelected()) {
            node->UnSelect(true);
            updateHint_ |= HintSelection;
        }
    }
    // Stored targets may resolve to nothing under this root; the hint then stays 0.
    if (objects.IsEmpty()) return false;
    updateHint_ |= HintColors;
    return true;
}

CmdSetElementColor::~CmdSetElementColor() = default;

Command* CmdSetElementColor::Copy() const { return new CmdSetElementColor(*this); }

bool CmdSetElementColor::UpdateColor::Enumerate(Object* object, void*)
{
    Atom* atom = ModelCast<Atom>(object);
    // Atoms under another scheme keep their colours, even where these differ from the element's.
    if (!atom || !atom->HasValidColorScheme() || !atom->IsColorSchemeA(ColorSchemeElement::classType)) return true;
    const Element* element = atom->GetElement();
    // Equal colours are not rewritten, so the count, and with it the result of Do, reflects real
    // changes only.
    if (element && element->GetColor() != atom->GetColor()) {
        atom->SetColor(element->GetColor());
        ++changed_;
    }
    return true;
}

bool CmdSetElementColor::Do(ChemDoc* doc)
{
    ClearUpdateHint();
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    DescendentIterator atoms(root, FilterType(Atom::classType, Filter::Pass), false, 0);
    UpdateColor update;
    if (atoms.Enumerate(update) && update.GetNumChanged() > 0) {
        AddUpdateHint(HintColors);
        return true;
    }
    return false;
}

} // namespace Veltrane_Commands
