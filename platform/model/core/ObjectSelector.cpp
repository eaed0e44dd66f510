/*
 * Turns one step of an object path into a test and collects the tree nodes that pass it. The
 * constructor parses the text once and sets the valid flag only on success, so a malformed step
 * makes later calls return false. GetObjects then drops repeated and nested sources and gathers
 * the descendants of the rest, either from a tree root's index or by the walk in AddBelow, with
 * Matches as the shared test. NamedProperty splits its text with the same trimming and unquoting
 * helpers.
 */
#include "platform/model/core/ObjectSelector.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/model/core/ClassTypes.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane {

namespace {

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Unquote(const std::string& s)
{
    // The size test keeps a lone quote, which is both first and last character, from being cut as
    // a pair.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

// Remembers only the latest star: on a mismatch that star takes one more character and matching
// restarts after it. With "*ab" on "aab", 'b' fails on the second 'a', so the star takes the first
// 'a' and "ab" then matches. Earlier stars need no retry, since the text before the latest one was
// already matched as early as possible.
bool MatchWildcard(const char* pattern, const char* text)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        // A '*' in the pattern is kept out of the literal comparison, so a star in the text cannot
        // use it up as a plain character.
        if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

ObjectSelector::ObjectSelector(const CString& text)
{
    const std::string word = Trim(text.str());
    if (word.empty()) return;
    if (word == "*") {
        any_ = valid_ = true;
        return;
    }
    // The first separator decides the form, so a '#' inside a label pattern stays part of the
    // pattern.
    const size_t cut = word.find_first_of("=#");
    const std::string className = Trim(word.substr(0, cut));
    classType_ = ClassRegistry::FindClassType(className.c_str());
    if (classType_ == 0) return;
    if (cut == std::string::npos) {
        valid_ = true;
        return;
    }
    const std::string rest = Trim(word.substr(cut + 1));
    if (word[cut] == '=') {
        if (rest.empty()) return;
        pattern_ = CString(Unquote(rest));
        byLabel_ = valid_ = true;
        return;
    }
    // "#n" or "#n-m"; the range may hold negative bounds ("#-3--1").
    const size_t dash = rest.find('-', 1);
    // The dash is searched from index 1 to leave a leading minus to the first number: "-3--1" is
    // cut at index 2 into -3 and -1.
    int low = 0, high = 0;
    if (dash == std::string::npos) {
        if (!StringUtils::StringToInteger(CString(rest), low)) return;
        high = low;
    } else if (!StringUtils::StringToInteger(CString(rest.substr(0, dash)), low) ||
               !StringUtils::StringToInteger(CString(rest.substr(dash + 1)), high) || high < low) {
        return;
    }
    idLow_ = low;
    idHigh_ = high;
    byId_ = valid_ = true;
}

bool ObjectSelector::Matches(const Object& object) const
{
    if (!valid_) return false;
    if (any_) return true;
    if (!object.IsA(classType_)) return false;
    if (byLabel_) return MatchWildcard(pattern_, object.GetLabel());
    if (byId_) return object.GetID() >= idLow_ && object.GetID() <= idHigh_;
    return true;
}

// Results are gathered in a vector first, so `next` is not changed while `current` is still being
// read.
bool ObjectSelector::GetObjects(const BaseCollection& current, BaseCollection& next) const
{
    std::vector<TreeNode*> found;
    if (!GetObjects(current, found)) return false;
    next.Reserve(size_t(next.GetSize()) + found.size());
    for (TreeNode* node : found) next.Add(node);
    return true;
}

bool ObjectSelector::GetObjects(const BaseCollection& current, std::vector<TreeNode*>& next) const
{
    if (!valid_) return false;
    // Walk each source once: a source below another source is covered by the other's walk.
    std::unordered_set<const Object*> sources;
    for (int i = 0; i < current.GetSize(); ++i)
        if (current.GetAt(i)) sources.insert(current.GetAt(i));
    std::unordered_set<const Object*> added;
    for (int i = 0; i < current.GetSize(); ++i) {
        const TreeNode* top = ModelCast<TreeNode>(current.GetAt(i));
        if (!top) continue;
        bool covered = false;
        for (const Object* a = top->GetParent(); a && !covered; a = a->GetParent()) covered = sources.count(a) != 0;
        // `added` catches a node listed twice, which the ancestor test does not see.
        if (covered || !added.insert(top).second) continue;
        // Below a tree root, a geometric class is read from the root's dense index.
        const size_t from = next.size();
        const TreeRoot* root = ModelCast<TreeRoot>(top);
        if (any_ || !root || !root->GetGeometricDescendants(classType_, next)) {
            AddBelow(*top, next);
        } else if (byLabel_ || byId_) {
            // The index is asked by class alone, so label or ID is tested here, starting at `from`
            // to keep what `next` held before this source.
            next.erase(std::remove_if(next.begin() + long(from), next.end(), [&](const TreeNode* n) { return !Matches(*n); }),
                       next.end());
        }
    }
    return true;
}

void ObjectSelector::AddBelow(const TreeNode& top, std::vector<TreeNode*>& next) const
{
    // Preorder, as Descendants walks; the nodes a few siblings ahead are loaded while one is
    // tested, since siblings (atoms, bonds) are many and lie apart in memory.
    struct Level {
        const ChildList* children;
        size_t next;
    };
    constexpr size_t ahead = 16;
    std::vector<Level> stack;
    if (!top.GetChildren().empty()) stack.push_back(Level{&top.GetChildren(), 0});
    while (!stack.empty()) {
        Level& level = stack.back();
        const ChildList& children = *level.children;
        if (level.next == children.size()) {
            stack.pop_back();
            continue;
        }
        if (level.next + ahead < children.size()) {
            const TreeNode* soon = children[level.next + ahead];
            __builtin_prefetch(soon);
            __builtin_prefetch(&soon->GetChildren());
        }
        // The position moves on before the push below, which may reallocate the stack and leave
        // `level` dangling.
        TreeNode* node = children[level.next++];
        if (Matches(*node)) next.push_back(node);
        if (!node->GetChildren().empty()) stack.push_back(Level{&node->GetChildren(), 0});
    }
}

void NamedProperty::Parse(const CString& text)
{
    const std::string s = text.str();
    const size_t eq = s.find('=');
    if (eq == std::string::npos) {
        name_ = CString(Trim(s));
        value_ = CString();
        return;
    }
    name_ = CString(Trim(s.substr(0, eq)));
    value_ = CString(Unquote(Trim(s.substr(eq + 1))));
}

} // namespace Veltrane
