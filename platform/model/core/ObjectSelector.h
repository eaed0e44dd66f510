#pragma once
// The object paths of the property commands.
//
// An object path names objects: "step;step;...:property". Each step
// narrows the set left by the one before it (the first works on the tree root):
//
//   *                  every descendant of the objects of the set
//   Class              the descendants of that class (a class name such as Chain, Residue, Atom;
//                      derived classes match: "Residue" takes amino acids)
//   Class=pattern      those whose label matches the pattern: exact and case-sensitive, with
//                      '*' for any run of characters and '?' for one; a pattern in double quotes
//                      may hold blanks
//   Class#n, Class#n-m those whose numeric ID is n, or lies from n to m
//
// Blanks around a step are ignored. The property part is "name" or "name=value"
// (NamedProperty). A malformed step (unknown class, empty text, bad number) fails;
// one that matches nothing succeeds with an empty set.
#include <cstdint>
#include <vector>

#include "platform/mfc/CString.h"

namespace Veltrane {

class BaseCollection;
class Object;
class TreeNode;

class ObjectSelector {
public:
    explicit ObjectSelector(const CString& text);

    // Adds to `next`, once each and in tree order, the objects the step selects below
    // the objects of `current`; false (nothing added) when the text is malformed.
    bool GetObjects(const BaseCollection& current, BaseCollection& next) const;
    // The same objects appended to `next`.
    bool GetObjects(const BaseCollection& current, std::vector<TreeNode*>& next) const;
    bool IsValid() const { return valid_; }
    // Whether one object meets the step's test (class, label or ID).
    bool Matches(const Object& object) const;

private:
    // Appends the matching descendants of `top` in tree order.
    void AddBelow(const TreeNode& top, std::vector<TreeNode*>& next) const;

    bool valid_ = false;
    bool any_ = false;         // "*"
    uint16_t classType_ = 0;
    bool byLabel_ = false;
    CString pattern_;
    bool byId_ = false;
    long idLow_ = 0, idHigh_ = 0;
};

// The property part of an object path: "name" or "name=value".
class NamedProperty {
public:
    NamedProperty() = default;
    // Splits at the first '=': the name (trimmed) and the value (trimmed; double quotes around it
    // are dropped). Without '=' the whole text is the name and the value is empty.
    void Parse(const CString& text);
    const CString& GetName() const { return name_; }
    const CString& GetValue() const { return value_; }

private:
    CString name_;
    CString value_;
};

// Whether `text` matches `pattern` with '*' (any run) and '?' (one character); linear in the
// lengths times the number of stars.
bool MatchWildcard(const char* pattern, const char* text);

} // namespace Veltrane
