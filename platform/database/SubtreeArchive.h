#pragma once
// The stored form of a loaded subtree, as an offline record keeps it: every node's class, label,
// numeric ID, properties, display style, colour, selection, visibility, lock, activation and
// expansion, positions, the element and charges of atoms, residue numbers, bonds (by their ends
// inside the subtree), and the members of named groups (inside the subtree by place, outside it
// by object number).
//
// Layout (little-endian): "VSUB" magic, version byte, node count (u32), then one record per node
// in tree order: class type (u16), parent record index (i32, -1 for the top), label, numeric ID
// (i32), display style (i32), colour (RGBA bytes), state byte, deactivation count (i16),
// properties (u32 count; each: name, kind byte 0 bool / 1 integer / 2 real / 3 text, value, flags
// i32, visible byte), then the class's own fields. Texts are a u32 length and bytes.
#include <string>

namespace Veltrane {
class TreeNode;
}

namespace OstrelDatabase {

class SubtreeArchive {
public:
    // Appends the stored form of the subtree of `top` to `out`; false, leaving `out` as it was,
    // when the subtree holds a node of a class this form does not keep.
    static bool Write(const Veltrane::TreeNode& top, std::string& out);
    // Builds the stored subtree under `parent` at child `index` (past the end: last). All or
    // nothing: null, with nothing changed, when the bytes are not a complete stored subtree.
    static Veltrane::TreeNode* Read(const std::string& bytes, Veltrane::TreeNode* parent, int index);
    // Whether the form keeps nodes of this class.
    static bool IsStorableClass(unsigned short classType);
};

} // namespace OstrelDatabase
